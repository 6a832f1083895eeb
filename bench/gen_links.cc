// Writes a links.yaml of a given number of links to standard output, the
// same list for the same number on every machine; or, with --icons, the
// catalogue as JSON (key: title, hex and path) for the Hugo site in
// bench/hugo, which draws the same cards from the same list.
//
//   gen_links COUNT > links.yaml
//   gen_links --icons > icons.json
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/link_lists.h"
#include "catalogue/catalogue.h"

namespace {

// A JSON string of `text`, which is catalogue data: printable, no control
// characters.
void AppendJson(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

std::string IconsJson() {
  std::string out = "{";
  bool first = true;
  for (const catalogue::Icon* row : catalogue::Rows()) {
    if (!first) out += ",\n";
    first = false;
    AppendJson(out, row->Slug);
    out += ": {\"title\": ";
    AppendJson(out, row->Title);
    out += ", \"hex\": ";
    AppendJson(out, row->Hex);
    out += ", \"path\": ";
    AppendJson(out, row->Path);
    out += '}';
  }
  out += "}\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string text;
  if (argc == 2 && std::string_view(argv[1]) == "--icons") {
    text = IconsJson();
  } else {
    char* end = nullptr;
    unsigned long long count = argc == 2 ? std::strtoull(argv[1], &end, 10) : 0;
    if (argc != 2 || end == argv[1] || *end != '\0') {
      std::fputs(
          "usage: gen_links COUNT > links.yaml\n       gen_links --icons > icons.json\n",
          stderr);
      return 2;
    }
    text = bench::LinkListYaml(count);
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
      std::fflush(stdout) != 0) {
    std::perror("gen_links: write");
    return 1;
  }
  return 0;
}
