#include "site/stylesheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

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
    "{stroke:currentColor;stroke-width:1;stroke-linejoin:round;paint-order:stroke}";

constexpr std::string_view kDefaultTheme = "default";

struct Scheme {
  std::string_view name;   // as in palettes.tsv
  std::string_view media;  // the media query whose rules apply in it
  std::string_view flavour;
};
constexpr std::array<Scheme, 2> kSchemes = {{
    {"light", "@media (prefers-color-scheme:light)", ".latte"},
    {"dark", "@media (prefers-color-scheme:dark)", ".dark\\:mocha"},
}};

std::string_view KnownTheme(std::string_view theme) {
  for (const ThemeColour& c : kThemeColours) {
    if (c.theme == theme) return theme;
  }
  return kDefaultTheme;
}

std::optional<std::uint32_t> Colour(std::string_view theme, std::string_view scheme,
                                    std::string_view name) {
  for (const ThemeColour& c : kThemeColours) {
    if (c.theme == theme && c.scheme == scheme && c.name == name) return c.rgb;
  }
  return std::nullopt;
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
// body carries; the default's are in the expanded stylesheet already.
void AppendPalette(std::string& out, std::string_view theme) {
  if (theme == kDefaultTheme) return;
  for (const Scheme& scheme : kSchemes) {
    bool dark = scheme.name == "dark";
    if (dark) {
      out += scheme.media;
      out += '{';
    }
    out += scheme.flavour;
    out += '{';
    for (const ThemeColour& c : kThemeColours) {
      if (c.theme == theme && c.scheme == scheme.name) AppendVariable(out, c.name, c.rgb);
    }
    out.back() = '}';
    if (dark) out += '}';
  }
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
                          std::string_view prefix) {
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
  if (!out.empty()) out += kOutline;
  return out;
}

std::string CompleteStylesheet(std::string_view theme,
                               std::span<const std::string_view> hexes) {
  theme = KnownTheme(theme);
  // Each colour once: cards of one brand repeat theirs.
  std::vector<std::string_view> colours(hexes.begin(), hexes.end());
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  hexes = colours;
  std::string out(kExpandedStylesheet);
  out += kAvatarRules;
  AppendPalette(out, theme);
  for (const Scheme& scheme : kSchemes) {
    std::string rest =
        GlyphOutlines(theme, scheme.name, CardState::kRest, hexes, "a>svg>");
    std::string hover =
        GlyphOutlines(theme, scheme.name, CardState::kHover, hexes, "a:hover>svg>");
    if (rest.empty() && hover.empty()) continue;
    out += scheme.media;
    out += '{';
    out += rest;
    out += hover;
    out += '}';
  }
  return out;
}

}  // namespace site
