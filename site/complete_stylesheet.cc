// Prints the complete stylesheet of a page in a theme that draws glyphs of
// the given colours, for the browser tests:
//
//   complete_stylesheet THEME [HEX...]
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "site/stylesheet.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: complete_stylesheet THEME [HEX...]\n", stderr);
    return 2;
  }
  std::vector<std::string_view> hexes(argv + 2, argv + argc);
  std::string css = site::CompleteStylesheet(argv[1], hexes);
  return std::fwrite(css.data(), 1, css.size(), stdout) == css.size() ? 0 : 1;
}
