#include "site/stylesheet.h"

#include <algorithm>
#include <array>

namespace site {
namespace {

constexpr std::array<std::string_view, 4> kThemes = {"default", "ocean", "forest", "mono"};

}  // namespace

std::span<const std::string_view> ThemeNames() { return kThemes; }

bool IsTheme(std::string_view name) {
  return std::find(kThemes.begin(), kThemes.end(), name) != kThemes.end();
}

// Placeholder until the expanded stylesheet is built in.
std::string CompleteStylesheet(std::string_view, std::span<const std::string_view>) {
  return "\n@tailwind base;\n@tailwind components;\n@tailwind utilities;\n";
}

}  // namespace site
