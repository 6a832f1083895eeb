#include "site/stylesheet.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "list/themes.h"
#include "site/stylesheet_data.h"

namespace site {
namespace {

std::string Sheet(std::string_view theme, std::vector<std::string_view> hexes) {
  return CompleteStylesheet(theme, hexes);
}

bool Has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The glyph rules of one scheme: its media block of path selectors.
std::string GlyphRules(const std::string& sheet, std::string_view scheme) {
  std::string query = "@media (prefers-color-scheme:" + std::string(scheme) + "){a>svg";
  std::size_t at = sheet.find(query);
  if (at == std::string::npos) return "";
  return sheet.substr(at, sheet.find('}', at) - at);
}

TEST(Contrast, MatchesKnownRatios) {
  EXPECT_NEAR(Contrast(0x000000, 0xffffff), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(0xffffff, 0x000000), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(0x777777, 0x777777), 1.0, 1e-9);
  // GitHub's black on the default dark card, RSS orange on the light one.
  EXPECT_NEAR(Contrast(0x181717, 0x313244), 1.42, 0.01);
  EXPECT_NEAR(Contrast(0xFFA500, 0xccd0da), 1.28, 0.01);
}

TEST(CompleteStylesheet, IsTheExpandedStylesheetThenTheThemeThenTheGlyphRules) {
  for (std::string_view theme : linkpage::kThemeNames) {
    EXPECT_EQ(Sheet(theme, {"181717"}).rfind(kExpandedStylesheet, 0), 0u) << theme;
  }
  // It styles the classes of both pages.
  for (std::string_view rule :
       {".bg-surface0{", ".hover\\:text-blue:hover{", ".text-subtext1{", ".underline{",
        ".dark\\:mocha{", ".latte{", "nav>a[href]{"}) {
    EXPECT_TRUE(Has(kExpandedStylesheet, rule)) << rule;
  }
  EXPECT_EQ(Sheet("default", {}), kExpandedStylesheet);
  EXPECT_EQ(Sheet("no such theme", {"181717"}), Sheet("default", {"181717"}));
}

TEST(CompleteStylesheet, OutlinesOnlyTheColoursThatFadeInEachScheme) {
  struct Case {
    std::string_view hex;
    bool light, dark;  // whether it keeps its brand colour there
  };
  const Case cases[] = {
      {"181717", true, false},  // near-black: fades on the dark card
      {"FFFFFF", false, true},  // white: on the light one
      {"FFA500", false, true},  // orange: on the light one
      {"0138A4", true, false},  // deep blue: on the dark one
  };
  std::vector<std::string_view> hexes;
  for (const Case& c : cases) hexes.push_back(c.hex);
  std::string sheet = Sheet("default", hexes);
  std::string light = GlyphRules(sheet, "light");
  std::string dark = GlyphRules(sheet, "dark");
  for (const Case& c : cases) {
    std::uint32_t rgb = std::stoul(std::string(c.hex), nullptr, 16);
    EXPECT_EQ(KeepsBrandColour("default", "light", rgb), c.light) << c.hex;
    EXPECT_EQ(KeepsBrandColour("default", "dark", rgb), c.dark) << c.hex;
    std::string selector = "a>svg>path[fill=\"#" + std::string(c.hex) + "\"]";
    EXPECT_EQ(!Has(light, selector), c.light) << c.hex;
    EXPECT_EQ(!Has(dark, selector), c.dark) << c.hex;
  }
  EXPECT_TRUE(Has(sheet,
                  "{stroke:currentColor;stroke-width:1;stroke-linejoin:round;"
                  "paint-order:stroke}"));
}

TEST(CompleteStylesheet, ListsEachColourOnceAndPassesOverWhatIsNoColour) {
  std::string once = Sheet("default", {"181717"});
  EXPECT_NE(once, kExpandedStylesheet);
  EXPECT_EQ(
      Sheet("default", {"181717", "181717", "", "#181717", "18171", "GGGGGG", "181717"}),
      once);
  // Listed in one order whatever the page's order.
  EXPECT_EQ(Sheet("default", {"FFFFFF", "181717", "0138A4"}),
            Sheet("default", {"0138A4", "FFFFFF", "181717"}));
}

TEST(CompleteStylesheet, AThemeSetsItsColoursOnBothFlavoursAndDecidesTheOutlines) {
  for (std::string_view theme : linkpage::kThemeNames) {
    if (theme == "default") continue;
    std::string tail = Sheet(theme, {}).substr(kExpandedStylesheet.size());
    EXPECT_EQ(tail.rfind(".latte{--ctp-base:", 0), 0u) << theme;
    EXPECT_TRUE(Has(tail, "@media (prefers-color-scheme:dark){.dark\\:mocha{--ctp-base:"))
        << theme;
    for (std::string_view name :
         {"surface0", "surface2", "overlay0", "text", "subtext1", "blue", "lavender"}) {
      EXPECT_TRUE(Has(tail, "--ctp-" + std::string(name) + ":")) << theme << " " << name;
    }
  }
  // Mono's light card is paler than the default's: a mid-grey that reads on
  // one need not read on the other, and each theme decides by its own card.
  for (std::string_view theme : linkpage::kThemeNames) {
    for (std::string_view scheme : {"light", "dark"}) {
      std::uint32_t surface0 = 0;
      for (const ThemeColour& c : kThemeColours) {
        if (c.theme == theme && c.scheme == scheme && c.name == "surface0")
          surface0 = c.rgb;
      }
      EXPECT_FALSE(KeepsBrandColour(theme, scheme, surface0)) << theme << " " << scheme;
    }
  }
}

// Every theme has every colour in both schemes, and its texts read on what
// is behind them as the browser test checks.
TEST(ThemeColours, EveryThemeIsWholeAndReadable) {
  for (std::string_view theme : linkpage::kThemeNames) {
    for (std::string_view scheme : {"light", "dark"}) {
      auto colour = [&](std::string_view name) -> std::uint32_t {
        for (const ThemeColour& c : kThemeColours) {
          if (c.theme == theme && c.scheme == scheme && c.name == name) return c.rgb;
        }
        ADD_FAILURE() << theme << " " << scheme << " has no " << name;
        return 0;
      };
      EXPECT_GE(Contrast(colour("text"), colour("surface0")), 4.5)
          << theme << " " << scheme;
      EXPECT_GE(Contrast(colour("blue"), colour("surface2")), 4.5)
          << theme << " " << scheme;
      EXPECT_GE(Contrast(colour("lavender"), colour("base")), 4.5)
          << theme << " " << scheme;
      EXPECT_GE(Contrast(colour("subtext1"), colour("base")), 4.5)
          << theme << " " << scheme;
      colour("overlay0");
    }
  }
}

}  // namespace
}  // namespace site
