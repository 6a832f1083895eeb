// The stylesheet that linkpage writes beside a page with a `page` block:
// the expanded stylesheet built into the program, the palette of the
// page's theme, and the rules that only the glyph colours of that page need.
#ifndef LINKPAGE_SITE_STYLESHEET_H_
#define LINKPAGE_SITE_STYLESHEET_H_

#include <span>
#include <string>
#include <string_view>

namespace site {

// The whole stylesheet of a page in `theme` (one of linkpage::kThemeNames)
// that draws glyphs of the colours `hexes` (six upper-case hex digits each,
// as the catalogue has them, in any order, repeats allowed).
std::string CompleteStylesheet(std::string_view theme,
                               std::span<const std::string_view> hexes);

}  // namespace site

#endif  // LINKPAGE_SITE_STYLESHEET_H_
