#include "site/stylesheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "catalogue/symbols.h"
#include "list/themes.h"
#include "site/stylesheet_data.h"

namespace site {

namespace {

// Graphics read at 3:1 against what is behind them (the same limit as
// css/palette.js, which the stylesheet of a page without `page` is made by).
// A glyph keeps its brand colour alone wherever it reaches it: on the card
// at rest, under the pointer, or both.
constexpr double kGlyphContrast = 3.0;

// The outline of a glyph below it: 1/24 of its box wide, in the card's text
// colour (so in the hover colour under the pointer), under its fill, so that
// both the brand colour and the shape stay.
constexpr std::string_view kOutline =
    "stroke:currentColor;stroke-width:1;stroke-linejoin:round;paint-order:stroke";

// A line-art glyph (drawn in thin strokes, see catalogue/line_art.h) that
// would be outlined is drawn in the card's text colour instead, its outline
// in that colour too and narrower, so that it only thickens the strokes a
// little (the thinnest marks are a hairline wide) where an outline of
// another colour would draw each stroke twice. Nested in each outline rule,
// so that it holds for the glyphs that rule outlines, and outweighs it; a
// browser without nesting outlines them.
constexpr std::string_view kLineArtFill =
    "svg.line-art>&{fill:currentColor;stroke-width:.4}";

// The glyph's drawing may reach past its box, so that an outline along the
// box's edge is drawn whole rather than cut there.
constexpr std::string_view kUnclipped = "a>svg{overflow:visible}";

// The glyph, border and focus of a brand's card (see AppendBrandCards). At
// rest the border is a faint line of the page's border colour over the
// card's own, so that a card of the page's colour keeps its edge.
constexpr std::string_view kBrandCardRules =
    "nav>a>svg>path{fill:currentColor}"
    "a[href]:has(>svg>:not([fill=\"#\"])){border-color:rgba(var(--ctp-overlay0),.4)}"
    "a[href]:has(>svg>:not([fill=\"#\"])):hover{border-color:currentColor}"
    "a[href]:focus-visible{box-shadow:0 0 0 2px currentColor}";

// The table's column of the symbols' colour.
constexpr std::string_view kSymbolColour = "symbol";

constexpr std::string_view kDefaultTheme = "default";

struct Scheme {
  std::string_view name;   // as in list/themes.tsv
  std::string_view media;  // the media query whose rules apply in it
  std::string_view flavour;
};
constexpr std::array<Scheme, 2> kSchemes = {{
    {"light", "@media (prefers-color-scheme:light)", ".latte"},
    {"dark", "@media (prefers-color-scheme:dark)", ".dark\\:mocha"},
}};

std::string_view KnownTheme(std::string_view theme) {
  return linkpage::IsTheme(theme) ? theme : kDefaultTheme;
}

std::optional<std::uint32_t> Colour(std::string_view theme, std::string_view scheme,
                                    std::string_view name) {
  const linkpage::ThemeScheme* row = linkpage::FindThemeScheme(theme, scheme);
  if (!row) return std::nullopt;
  return linkpage::ThemeColour(*row, name);
}

// WCAG's relative luminance. The 256 linear values of a channel are worked
// out once, on first use: a page may draw a thousand colours.
double Luminance(std::uint32_t rgb) {
  static const std::array<double, 256> kLinear = [] {
    std::array<double, 256> t{};
    for (std::size_t v = 0; v < t.size(); ++v) {
      double c = static_cast<double>(v) / 255.0;
      t[v] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return 0.2126 * kLinear[rgb >> 16 & 0xff] + 0.7152 * kLinear[rgb >> 8 & 0xff] +
         0.0722 * kLinear[rgb & 0xff];
}

std::optional<std::uint32_t> ParseHex(std::string_view hex) {
  if (hex.size() != 6) return std::nullopt;
  std::uint32_t rgb = 0;
  for (char c : hex) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
  }
  return rgb;
}

// The variables of the palette as its plugin writes them: "r,g,b".
void AppendVariable(std::string& out, std::string_view name, std::uint32_t rgb) {
  out += "--ctp-";
  out += name;
  out += ':';
  out += std::to_string(rgb >> 16 & 0xff);
  out += ',';
  out += std::to_string(rgb >> 8 & 0xff);
  out += ',';
  out += std::to_string(rgb & 0xff);
  out += ';';
}

// A theme's colours over the default's, on the flavour classes that the
// body carries; the default's are in the expanded stylesheet already. The
// symbols' colour is no class's: the symbol rules below write it.
void AppendPalette(std::string& out, std::string_view theme) {
  if (theme == kDefaultTheme) return;
  for (const Scheme& scheme : kSchemes) {
    const linkpage::ThemeScheme* row = linkpage::FindThemeScheme(theme, scheme.name);
    if (!row) continue;
    bool dark = scheme.name == "dark";
    if (dark) {
      out += scheme.media;
      out += '{';
    }
    out += scheme.flavour;
    out += '{';
    for (std::size_t i = 0; i < linkpage::kThemeColourNames.size(); ++i) {
      if (linkpage::kThemeColourNames[i] != kSymbolColour)
        AppendVariable(out, linkpage::kThemeColourNames[i], row->colours[i]);
    }
    out.back() = '}';
    if (dark) out += '}';
  }
}

// Whether `hex` is the colour that the catalogue draws its symbols in (no
// brand has it; this folder's stylesheet test holds that).
bool IsSymbolColour(std::string_view hex) {
  std::span<const catalogue::Icon* const> symbols = catalogue::Symbols();
  return !symbols.empty() && hex.size() == symbols[0]->Hex.size() &&
         std::equal(hex.begin(), hex.end(), symbols[0]->Hex.begin(),
                    [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

// The rule that paints the cards whose glyph is drawn in `hex` in
// `ground` under a label of `label`, at rest and under the pointer ("a[href]"
// and the argument outweigh the hover utilities).
void AppendCard(std::string& out, std::string_view hex, std::uint32_t ground,
                std::uint32_t label) {
  out += "a[href]:has(>svg>[fill=\"#";
  out += hex;
  out += "\"]){background:";
  out += CssHex(ground);
  out += ";color:";
  out += label == 0xffffff ? "#fff}" : "#000}";
}

// The label on a card of colour `rgb` in a "brand" theme: white or black,
// whichever reads better (4.58:1 or more on any colour).
std::uint32_t LabelOn(std::uint32_t rgb) {
  return Contrast(rgb, 0xffffff) >= Contrast(rgb, 0x000000) ? 0xffffff : 0x000000;
}

// The rules of a "brand" theme that hold in both schemes: each card that
// draws a brand's glyph filled with that colour under a white or black label
// (one rule a colour), its glyph in the label's colour, its border faint at
// rest and in the label's colour under the pointer; the focused card gets a
// ring in its label's colour inside the lavender one, so that the focus
// shows against the card and the page alike.
void AppendBrandCards(std::string& out, std::span<const std::string_view> brands) {
  for (std::string_view hex : brands) {
    std::uint32_t rgb = *ParseHex(hex);
    AppendCard(out, hex, rgb, LabelOn(rgb));
  }
  out += kBrandCardRules;
}

// The rules of one scheme for the symbols (the glyphs in the catalogue's
// symbol colour `hex`): their own colour of the theme, or in a "brand"
// theme, their card in it.
void AppendSymbols(std::string& out, const linkpage::ThemeScheme& row,
                   std::string_view hex) {
  std::uint32_t symbol = linkpage::ThemeColour(row, kSymbolColour).value_or(0);
  if (row.brand_cards) {
    AppendCard(out, hex, symbol, LabelOn(symbol));
    return;
  }
  out += "a>svg>path[fill=\"#";
  out += hex;
  out += "\"]{fill:";
  out += CssHex(symbol);
  out += '}';
}

}  // namespace

double Contrast(std::uint32_t a, std::uint32_t b) {
  double la = Luminance(a);
  double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool ReadsOnCard(std::string_view theme, std::string_view scheme, CardState state,
                 std::uint32_t rgb) {
  std::optional<std::uint32_t> card = Colour(
      KnownTheme(theme), scheme, state == CardState::kRest ? "surface0" : "surface2");
  return !card || Contrast(rgb, *card) >= kGlyphContrast;
}

std::uint32_t SchemeColour(std::string_view theme, std::string_view scheme,
                           std::string_view name) {
  return Colour(KnownTheme(theme), scheme, name).value_or(0);
}

std::string GlyphOutlines(std::string_view theme, std::string_view scheme,
                          CardState state, std::span<const std::string_view> hexes,
                          std::string_view prefix, std::string_view nested) {
  // The card's colours, looked up once for all the glyphs.
  theme = KnownTheme(theme);
  const std::optional<std::uint32_t> rest = Colour(theme, scheme, "surface0");
  const std::optional<std::uint32_t> hover = Colour(theme, scheme, "surface2");
  auto reads = [](std::optional<std::uint32_t> card, std::uint32_t rgb) {
    return !card || Contrast(rgb, *card) >= kGlyphContrast;
  };
  std::vector<std::string_view> faint;
  for (std::string_view hex : hexes) {
    std::optional<std::uint32_t> rgb = ParseHex(hex);
    if (!rgb || reads(state == CardState::kRest ? rest : hover, *rgb)) continue;
    if (state == CardState::kHover && !reads(rest, *rgb)) continue;
    faint.push_back(hex);
  }
  std::sort(faint.begin(), faint.end());
  faint.erase(std::unique(faint.begin(), faint.end()), faint.end());
  std::string out;
  for (std::string_view hex : faint) {
    if (!out.empty()) out += ',';
    out += prefix;
    out += "path[fill=\"#";
    out += hex;
    out += "\"]";
  }
  if (out.empty()) return out;
  out += '{';
  out += kOutline;
  if (!nested.empty()) {
    out += ';';
    out += nested;
  }
  out += '}';
  return out;
}

std::string CompleteStylesheet(std::string_view theme,
                               std::span<const std::string_view> hexes) {
  theme = KnownTheme(theme);
  // Each colour once: cards of one brand repeat theirs. The symbols' colour
  // apart from the brands'.
  std::vector<std::string_view> colours;
  std::string_view symbol;
  for (std::string_view hex : hexes) {
    if (!ParseHex(hex)) continue;
    if (IsSymbolColour(hex)) {
      symbol = hex;
    } else {
      colours.push_back(hex);
    }
  }
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  const bool brand = linkpage::FindThemeScheme(theme, kSchemes[0].name)->brand_cards;
  std::string out(kExpandedStylesheet);
  out += kAvatarRules;
  AppendPalette(out, theme);
  if (brand) {
    if (!colours.empty() || !symbol.empty()) AppendBrandCards(out, colours);
  } else if (!colours.empty()) {
    out += kUnclipped;
  }
  for (const Scheme& scheme : kSchemes) {
    std::string rules;
    if (!brand) {
      rules += GlyphOutlines(theme, scheme.name, CardState::kRest, colours, "a>svg>",
                             kLineArtFill);
      rules += GlyphOutlines(theme, scheme.name, CardState::kHover, colours,
                             "a:hover>svg>", kLineArtFill);
    }
    if (!symbol.empty())
      AppendSymbols(rules, *linkpage::FindThemeScheme(theme, scheme.name), symbol);
    if (rules.empty()) continue;
    out += scheme.media;
    out += '{';
    out += rules;
    out += '}';
  }
  return out;
}

std::string CssHex(std::uint32_t rgb) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06x", rgb);
  return hex;
}

}  // namespace site
