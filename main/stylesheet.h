// The stylesheet source that a CSS build step expands.
#ifndef LINKPAGE_MAIN_STYLESHEET_H_
#define LINKPAGE_MAIN_STYLESHEET_H_

#include <string_view>

namespace linkpage {

inline constexpr std::string_view tailwindCSS =
    "\n@tailwind base;\n@tailwind components;\n@tailwind utilities;\n";
static_assert(tailwindCSS.size() == 60);

}  // namespace linkpage

#endif  // LINKPAGE_MAIN_STYLESHEET_H_
