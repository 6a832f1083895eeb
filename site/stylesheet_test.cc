#include "site/stylesheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/symbols.h"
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

// The glyph rules of one scheme: its media block after the palette.
std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size()))
    ++n;
  return n;
}

std::string GlyphRules(const std::string& sheet, std::string_view scheme) {
  std::string query = "@media (prefers-color-scheme:" + std::string(scheme) + "){a";
  std::size_t at = sheet.find(query, kExpandedStylesheet.size());
  if (at == std::string::npos) return "";
  return sheet.substr(at, sheet.find("@media", at + 1) - at);
}

TEST(Contrast, MatchesKnownRatios) {
  EXPECT_NEAR(Contrast(0x000000, 0xffffff), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(0xffffff, 0x000000), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(0x777777, 0x777777), 1.0, 1e-9);
  // GitHub's black on the default dark card, RSS orange on the light one.
  EXPECT_NEAR(Contrast(0x181717, 0x313244), 1.42, 0.01);
  EXPECT_NEAR(Contrast(0xFFA500, 0xccd0da), 1.28, 0.01);
}

TEST(CompleteStylesheet,
     IsTheExpandedStylesheetThenTheAvatarThenTheThemeThenTheGlyphRules) {
  for (std::string_view theme : linkpage::kThemeNames) {
    EXPECT_EQ(Sheet(theme, {"181717"})
                  .rfind(std::string(kExpandedStylesheet) + std::string(kAvatarRules), 0),
              0u)
        << theme;
  }
  // It styles the classes of both pages.
  for (std::string_view rule :
       {".bg-surface0{", ".hover\\:text-blue:hover{", ".text-subtext1{", ".underline{",
        ".dark\\:mocha{", ".latte{", "nav>a[href]{"}) {
    EXPECT_TRUE(Has(kExpandedStylesheet, rule)) << rule;
  }
  EXPECT_EQ(Sheet("default", {}),
            std::string(kExpandedStylesheet) + std::string(kAvatarRules));
  EXPECT_EQ(Sheet("no such theme", {"181717"}), Sheet("default", {"181717"}));
}

TEST(CompleteStylesheet, OutlinesEachColourWhereItFades) {
  // Where each colour is outlined: "rest" (in both states), "hover" (under
  // the pointer only) or "" (nowhere), per scheme.
  struct Case {
    std::string_view hex;
    std::string_view light, dark;
  };
  const Case cases[] = {
      {"181717", "", "rest"},  // near-black: fades on the dark card
      {"FFFFFF", "rest", ""},  // white: on the light one
      {"FFA500", "rest", ""},  // orange: on the light one
      {"0138A4", "", "rest"},  // deep blue: on the dark one
      {"707070", "hover",
       "rest"},  // mid-grey: on the darker light card under the pointer
  };
  std::vector<std::string_view> hexes;
  for (const Case& c : cases) hexes.push_back(c.hex);
  std::string sheet = Sheet("default", hexes);
  for (const Case& c : cases) {
    for (auto [scheme, where] :
         {std::pair{"light", c.light}, std::pair{"dark", c.dark}}) {
      std::string rules = GlyphRules(sheet, scheme);
      std::string hex(c.hex);
      bool rest = Has(rules, "a>svg>path[fill=\"#" + hex + "\"]");
      bool hover = Has(rules, "a:hover>svg>path[fill=\"#" + hex + "\"]");
      EXPECT_EQ(rest, where == "rest") << hex << " " << scheme;
      EXPECT_EQ(hover, where == "hover") << hex << " " << scheme;
      std::uint32_t rgb = std::stoul(hex, nullptr, 16);
      EXPECT_EQ(ReadsOnCard("default", scheme, CardState::kRest, rgb), where != "rest");
      EXPECT_EQ(ReadsOnCard("default", scheme, CardState::kHover, rgb), where == "")
          << hex << " " << scheme;
    }
  }
  EXPECT_TRUE(Has(sheet,
                  "{stroke:currentColor;stroke-width:1;stroke-linejoin:round;"
                  "paint-order:stroke;"));
}

TEST(CompleteStylesheet, ListsEachColourOnceAndPassesOverWhatIsNoColour) {
  std::string once = Sheet("default", {"181717"});
  EXPECT_NE(once, Sheet("default", {}));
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
    std::string tail =
        Sheet(theme, {}).substr(kExpandedStylesheet.size() + kAvatarRules.size());
    EXPECT_EQ(tail.rfind(".latte{--ctp-base:", 0), 0u) << theme;
    EXPECT_TRUE(Has(tail, "@media (prefers-color-scheme:dark){.dark\\:mocha{--ctp-base:"))
        << theme;
    for (std::string_view name :
         {"surface0", "surface2", "overlay0", "text", "subtext1", "blue", "lavender"}) {
      EXPECT_TRUE(Has(tail, "--ctp-" + std::string(name) + ":")) << theme << " " << name;
    }
  }
  // Each theme decides by its own cards: a mid-grey is outlined at rest on
  // the default's dark card, and nowhere on ocean's.
  EXPECT_TRUE(Has(GlyphRules(Sheet("default", {"7A7A7A"}), "dark"),
                  "a>svg>path[fill=\"#7A7A7A\"]"));
  EXPECT_EQ(GlyphRules(Sheet("ocean", {"7A7A7A"}), "dark"), "");
  EXPECT_TRUE(Has(GlyphRules(Sheet("ocean", {"7A7A7A"}), "light"),
                  "a:hover>svg>path[fill=\"#7A7A7A\"]"));
}

// Every theme's texts read on what is behind them as the browser test
// checks, and its symbols at 3:1 on its cards at rest and under the pointer
// (in a "brand" theme, the symbol's card under its white or black label).
TEST(ThemeColours, EveryThemeIsReadable) {
  for (const linkpage::ThemeScheme& row : linkpage::kThemeSchemes) {
    auto colour = [&](std::string_view name) {
      return *linkpage::ThemeColour(row, name);
    };
    std::string where = std::string(row.theme) + " " + std::string(row.scheme);
    EXPECT_GE(Contrast(colour("text"), colour("surface0")), 4.5) << where;
    EXPECT_GE(Contrast(colour("blue"), colour("surface2")), 4.5) << where;
    EXPECT_GE(Contrast(colour("lavender"), colour("base")), 4.5) << where;
    EXPECT_GE(Contrast(colour("subtext1"), colour("base")), 4.5) << where;
    if (row.brand_cards) {
      EXPECT_GE(
          std::max(Contrast(colour("symbol"), 0xffffff), Contrast(colour("symbol"), 0)),
          4.5)
          << where;
    } else {
      EXPECT_GE(Contrast(colour("symbol"), colour("surface0")), 3.0) << where;
      EXPECT_GE(Contrast(colour("symbol"), colour("surface2")), 3.0) << where;
    }
  }
}

// The symbols take their theme's colour in each scheme and are never
// outlined; a brand's glyph is.
TEST(CompleteStylesheet, DrawsTheSymbolsInTheThemesColour) {
  const std::string symbol(catalogue::Symbols()[0]->Hex);
  for (const linkpage::ThemeScheme& row : linkpage::kThemeSchemes) {
    if (row.brand_cards) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06x", *linkpage::ThemeColour(row, "symbol"));
    std::string rules = GlyphRules(Sheet(row.theme, {symbol, "FFFFFF"}), row.scheme);
    EXPECT_TRUE(Has(rules, "a>svg>path[fill=\"#" + symbol + "\"]{fill:" + hex + "}"))
        << row.theme << " " << row.scheme << ": " << rules;
    EXPECT_FALSE(Has(rules, "path[fill=\"#" + symbol + "\"]{stroke")) << row.theme;
  }
  // Only the page that draws a symbol has the rule.
  EXPECT_FALSE(Has(Sheet("default", {"FFFFFF"}), "{fill:#"));
}

// An outline may reach past the glyph's box; no page without a glyph needs
// the rule.
TEST(CompleteStylesheet, LetsTheOutlineReachPastTheGlyphsBox) {
  EXPECT_TRUE(Has(Sheet("default", {"FFFFFF"}), "a>svg{overflow:visible}"));
  EXPECT_FALSE(Has(Sheet("mono", {}), "overflow:visible"));
}

// A line-art glyph that would be outlined is drawn in the card's text
// colour instead, its outline narrower: a rule nested in each outline rule,
// at rest and under the pointer, in both schemes; a "brand" theme outlines
// nothing.
TEST(CompleteStylesheet, FillsTheLineArtThatWouldBeOutlinedWithTheTextColour) {
  constexpr std::string_view kNested =
      "paint-order:stroke;svg.line-art>&{fill:currentColor;stroke-width:.4}}";
  std::string sheet = Sheet("default", {"FFFFFF", "181717", "707070"});
  // White at rest in light, near-black at rest in dark, mid-grey under the
  // pointer in light and at rest in dark: three outline rules.
  EXPECT_EQ(Count(sheet, "{stroke:currentColor;"), 3u);
  EXPECT_EQ(Count(sheet, kNested), 3u);
  EXPECT_EQ(Count(sheet, "line-art"), 3u);
  EXPECT_FALSE(Has(Sheet("brand", {"FFFFFF"}), "line-art"));
  EXPECT_FALSE(Has(Sheet("default", {}), "line-art"));
}

// In a "brand" theme each card of a brand colour is filled with it by one
// rule a colour, whatever the number of its cards; the label is white or
// black, whichever reads better; no glyph is outlined.
TEST(CompleteStylesheet, FillsEachCardWithItsBrandsColourInTheBrandTheme) {
  std::string sheet = Sheet("brand", {"181717", "FFFC00", "181717", "0A66C2", "FFFC00"});
  std::string tail = sheet.substr(kExpandedStylesheet.size());
  for (auto [hex, label] : {std::pair{"181717", "#fff"}, std::pair{"FFFC00", "#000"},
                            std::pair{"0A66C2", "#fff"}}) {
    std::string lower(hex);
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    std::string rule = "a[href]:has(>svg>[fill=\"#" + std::string(hex) +
                       "\"]){background:#" + lower + ";color:" + label + "}";
    std::size_t at = tail.find(rule);
    EXPECT_NE(at, std::string::npos) << rule;
    EXPECT_EQ(tail.find(rule, at + 1), std::string::npos) << hex << " twice";
  }
  EXPECT_TRUE(Has(tail, "nav>a>svg>path{fill:currentColor}"));
  EXPECT_FALSE(Has(tail, "stroke"));
  // A page of no brand colour draws its cards in the palette.
  EXPECT_FALSE(Has(Sheet("brand", {}), "a[href]:has("));
}

// The symbols' colour is no brand's, so that a rule for it draws only
// symbols.
TEST(CompleteStylesheet, NoBrandHasTheSymbolsColour) {
  std::string symbol(catalogue::Symbols()[0]->Hex);
  for (const catalogue::Icon* row : catalogue::Rows())
    EXPECT_NE(row->Hex, symbol) << row->Slug;
}

}  // namespace
}  // namespace site
