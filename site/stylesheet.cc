#include "site/stylesheet.h"

namespace site {

// Placeholder until the expanded stylesheet is built in.
std::string CompleteStylesheet(std::string_view, std::span<const std::string_view>) {
  return "\n@tailwind base;\n@tailwind components;\n@tailwind utilities;\n";
}

}  // namespace site
