// The looks that `page: {theme: NAME}` selects: the rows of list/themes.tsv,
// made into constant data at build time (kThemeColourNames, kThemeNames,
// ThemeScheme and kThemeSchemes, in the generated list/theme_table.h). The
// reader checks a theme against them; the stylesheet draws each.
#ifndef LINKPAGE_LIST_THEMES_H_
#define LINKPAGE_LIST_THEMES_H_

#include <algorithm>
#include <optional>
#include <string_view>

#include "list/theme_table.h"

namespace linkpage {

inline bool IsTheme(std::string_view name) {
  return std::find(kThemeNames.begin(), kThemeNames.end(), name) != kThemeNames.end();
}

// The row of `theme` in `scheme` ("light" or "dark"), or null.
inline const ThemeScheme* FindThemeScheme(std::string_view theme,
                                          std::string_view scheme) {
  for (const ThemeScheme& row : kThemeSchemes) {
    if (row.theme == theme && row.scheme == scheme) return &row;
  }
  return nullptr;
}

// The colour `name` of `row`, 0xRRGGBB, or none for a name that the table
// has no column for.
inline std::optional<std::uint32_t> ThemeColour(const ThemeScheme& row,
                                                std::string_view name) {
  for (std::size_t i = 0; i < kThemeColourNames.size(); ++i) {
    if (kThemeColourNames[i] == name) return row.colours[i];
  }
  return std::nullopt;
}

}  // namespace linkpage

#endif  // LINKPAGE_LIST_THEMES_H_
