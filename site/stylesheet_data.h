// What the build makes of site/stylesheet.css and site/palettes.tsv (both
// written by css/build-complete.sh): the expanded stylesheet, and the
// colours of every theme.
#ifndef LINKPAGE_SITE_STYLESHEET_DATA_H_
#define LINKPAGE_SITE_STYLESHEET_DATA_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace site {

// The stylesheet expanded over a page with every class either page can hold.
extern const std::string_view kExpandedStylesheet;

// One colour of one scheme ("light" or "dark") of a theme.
struct ThemeColour {
  std::string_view theme;
  std::string_view scheme;
  std::string_view name;  // as the palette's variables name it: "base", "surface0", ...
  std::uint32_t rgb;      // 0xRRGGBB
};

// Every theme's colours, in the order of palettes.tsv.
extern const std::span<const ThemeColour> kThemeColours;

}  // namespace site

#endif  // LINKPAGE_SITE_STYLESHEET_DATA_H_
