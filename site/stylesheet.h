// The stylesheet that linkpage writes beside a page with a `page` block:
// the expanded stylesheet built into the program, the palette of the
// page's theme, and the rules that only the glyph colours of that page need.
#ifndef LINKPAGE_SITE_STYLESHEET_H_
#define LINKPAGE_SITE_STYLESHEET_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace site {

// The whole stylesheet of a page in `theme` (one of linkpage::kThemeNames;
// any other name gives the default's) that draws glyphs of the colours
// `hexes` (six hex digits each, as the catalogue has them, in any order,
// repeats allowed; any other text is passed over).
std::string CompleteStylesheet(std::string_view theme,
                               std::span<const std::string_view> hexes);

// The WCAG 2 contrast ratio of two opaque colours, 0xRRGGBB each.
double Contrast(std::uint32_t a, std::uint32_t b);

// Whether a glyph of colour `rgb` keeps its brand colour in `scheme`
// ("light" or "dark") of `theme`: it reads at 3:1 or more on the card at
// rest and under the pointer. A glyph that does not is outlined in the
// card's text colour.
bool KeepsBrandColour(std::string_view theme, std::string_view scheme, std::uint32_t rgb);

// The colour `name` ("base", "surface0", "text", ...) of `scheme` ("light"
// or "dark") of `theme` (any other name: the default's), 0xRRGGBB; 0 for a
// name that no theme has.
std::uint32_t SchemeColour(std::string_view theme, std::string_view scheme,
                           std::string_view name);

// The rule that outlines, in `scheme` of `theme`, the glyphs of `hexes`
// that do not keep their brand colour there: `prefix` before each
// `path[fill="#HEX"]` selector; empty when every one keeps it.
std::string GlyphOutlines(std::string_view theme, std::string_view scheme,
                          std::span<const std::string_view> hexes,
                          std::string_view prefix);

}  // namespace site

#endif  // LINKPAGE_SITE_STYLESHEET_H_
