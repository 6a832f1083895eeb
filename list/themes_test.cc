#include "list/themes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "list/fields.h"

namespace linkpage {
namespace {

// Each theme has a light and then a dark row, once each; the default first.
TEST(ThemesTest, EachThemeHasALightAndADarkRow) {
  ASSERT_EQ(kThemeSchemes.size(), 2 * kThemeNames.size());
  EXPECT_EQ(kThemeNames[0], "default");
  for (std::size_t i = 0; i < kThemeNames.size(); ++i) {
    EXPECT_EQ(kThemeSchemes[2 * i].theme, kThemeNames[i]);
    EXPECT_EQ(kThemeSchemes[2 * i].scheme, "light") << kThemeNames[i];
    EXPECT_EQ(kThemeSchemes[2 * i + 1].theme, kThemeNames[i]);
    EXPECT_EQ(kThemeSchemes[2 * i + 1].scheme, "dark") << kThemeNames[i];
    EXPECT_EQ(kThemeSchemes[2 * i].brand_cards, kThemeSchemes[2 * i + 1].brand_cards)
        << kThemeNames[i];
  }
  for (std::string_view name : {"base", "surface0", "surface2", "overlay0", "text",
                                "subtext1", "blue", "lavender", "symbol"}) {
    EXPECT_TRUE(ThemeColour(kThemeSchemes[0], name)) << name;
  }
  EXPECT_FALSE(ThemeColour(kThemeSchemes[0], "pink"));
  EXPECT_EQ(FindThemeScheme("no such theme", "light"), nullptr);
}

std::string Read(const std::string& file) {
  std::ifstream in(std::string(LINKPAGE_SOURCE_DIR) + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// `names` each between `before` and `after`, joined by ", " with `last`
// before the last.
std::string Join(std::string_view before, std::string_view after, std::string_view last) {
  std::string out;
  for (std::size_t i = 0; i < kThemeNames.size(); ++i) {
    if (i > 0) out += i + 1 == kThemeNames.size() ? last : ", ";
    out += before;
    out += kThemeNames[i];
    out += after;
  }
  return out;
}

// The docs that list the themes list every one of list/themes.tsv, in its
// order; the one that misses one is named with what it must say.
TEST(ThemesTest, TheDocsListEveryTheme) {
  struct Case {
    std::string file;
    std::string text;  // what it must hold
  };
  std::string man;
  for (std::size_t i = 0; i < kThemeNames.size(); ++i) {
    man += ".Ql " + std::string(kThemeNames[i]);
    man += i + 2 < kThemeNames.size()    ? " ,\n"
           : i + 2 == kThemeNames.size() ? "\nor\n"
                                         : "\n";
  }
  std::vector<Case> cases = {
      {"README.md", Join("`", "`", " or ")},
      {"docs/link-list.md", "| `theme` | " + Join("`", "`", " or ") + " |"},
      {"docs/link-list.md",
       "the value of \"theme\" must be one of " + JoinQuoted(kThemeNames, "or")},
      {"man/linkpage.1", ".It Ql theme\n" + man},
  };
  for (std::string_view theme : kThemeNames) {
    for (std::string_view scheme : {"light", "dark"}) {
      std::string picture =
          "theme-" + std::string(theme) + "-" + std::string(scheme) + ".png)";
      cases.push_back({"README.md", "(docs/" + picture});
      cases.push_back({"docs/stylesheet.md", "(" + picture});
      cases.push_back({"docs/stylesheet.md",
                       "| `" + std::string(theme) + "` | " + std::string(scheme) + " |"});
    }
  }
  for (const Case& c : cases) {
    EXPECT_NE(Read(c.file).find(c.text), std::string::npos)
        << c.file << " must hold (for the themes of list/themes.tsv):\n"
        << c.text;
  }
}

}  // namespace
}  // namespace linkpage
