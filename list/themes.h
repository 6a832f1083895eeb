// The names of the looks that `page: {theme: NAME}` selects. The reader
// checks a theme against them; the stylesheet holds a palette for each.
#ifndef LINKPAGE_LIST_THEMES_H_
#define LINKPAGE_LIST_THEMES_H_

#include <algorithm>
#include <array>
#include <string_view>

namespace linkpage {

// The default first.
inline constexpr std::array<std::string_view, 4> kThemeNames = {"default", "ocean",
                                                                "forest", "mono"};

inline bool IsTheme(std::string_view name) {
  return std::find(kThemeNames.begin(), kThemeNames.end(), name) != kThemeNames.end();
}

}  // namespace linkpage

#endif  // LINKPAGE_LIST_THEMES_H_
