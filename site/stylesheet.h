// The stylesheet that linkpage writes beside a page with a `page` block:
// the expanded stylesheet built into the program, the avatar's rules, the
// palette of the page's theme, and the rules that only the glyph colours of
// that page need.
#ifndef LINKPAGE_SITE_STYLESHEET_H_
#define LINKPAGE_SITE_STYLESHEET_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace site {

// The avatar in the theme's colours: an image on a neutral circle whose
// alternative text, when the image does not load, stands in the middle in
// the text colour, wrapped inside the circle rather than cut by it (a broken
// image draws its :after, a loaded one never does); and the circle of
// initials drawn when the block gives no avatar.
inline constexpr std::string_view kAvatarRules =
    "img.avatar{position:relative;color:transparent;"
    "background-color:rgb(var(--ctp-surface0))}"
    "img.avatar:after{content:attr(alt);position:absolute;inset:0;display:flex;"
    "align-items:center;justify-content:center;padding:1.25rem;border-radius:9999px;"
    "background-color:rgb(var(--ctp-surface0));color:rgb(var(--ctp-text));"
    "font-size:.75rem;line-height:1rem;text-align:center;overflow-wrap:anywhere}"
    "svg.avatar circle{fill:rgb(var(--ctp-surface0))}"
    "svg.avatar text{fill:rgb(var(--ctp-text))}";

// The whole stylesheet of a page in `theme` (one of linkpage::kThemeNames;
// any other name gives the default's) that draws glyphs of the colours
// `hexes` (six hex digits each, as the catalogue has them, in any order,
// repeats allowed; any other text is passed over).
std::string CompleteStylesheet(std::string_view theme,
                               std::span<const std::string_view> hexes);

// The WCAG 2 contrast ratio of two opaque colours, 0xRRGGBB each.
double Contrast(std::uint32_t a, std::uint32_t b);

// The two states of a card: at rest (its background "surface0") and under
// the pointer ("surface2").
enum class CardState { kRest, kHover };

// Whether a glyph of colour `rgb` reads at 3:1 or more on the card of
// `scheme` ("light" or "dark") of `theme` in `state`. A glyph that does not
// is outlined in the card's text colour there.
bool ReadsOnCard(std::string_view theme, std::string_view scheme, CardState state,
                 std::uint32_t rgb);

// The colour `name` ("base", "surface0", "text", ...) of `scheme` ("light"
// or "dark") of `theme` (any other name: the default's), 0xRRGGBB; 0 for a
// name that no theme has.
std::uint32_t SchemeColour(std::string_view theme, std::string_view scheme,
                           std::string_view name);

// `rgb` (0xRRGGBB) as a stylesheet writes it, "#rrggbb".
std::string CssHex(std::uint32_t rgb);

// The rule that outlines, in `scheme` of `theme`, the glyphs of `hexes`
// that do not read on the card in `state` (under the pointer, only those
// that read at rest: a rule at rest holds in both states): `prefix` before
// each `path[fill="#HEX"]` selector, `nested` (rules nested in it, for the
// glyphs it outlines) after its declarations; empty when every one reads.
std::string GlyphOutlines(std::string_view theme, std::string_view scheme,
                          CardState state, std::span<const std::string_view> hexes,
                          std::string_view prefix, std::string_view nested = {});

}  // namespace site

#endif  // LINKPAGE_SITE_STYLESHEET_H_
