// Writes a links.yaml of a given number of links to standard output, the
// same list for the same number on every machine.
//
//   gen_links COUNT > links.yaml
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/link_lists.h"

int main(int argc, char** argv) {
  char* end = nullptr;
  unsigned long long count = argc == 2 ? std::strtoull(argv[1], &end, 10) : 0;
  if (argc != 2 || end == argv[1] || *end != '\0') {
    std::fputs("usage: gen_links COUNT > links.yaml\n", stderr);
    return 2;
  }
  std::string text = bench::LinkListYaml(count);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
      std::fflush(stdout) != 0) {
    std::perror("gen_links: write");
    return 1;
  }
  return 0;
}
