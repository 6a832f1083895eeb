// Writes a links.yaml of a given number of links to standard output, the
// same list for the same number on every machine; or, with --icons, the
// catalogue rows that list draws as JSON (key: title, hex and path), for the
// Hugo site in bench/hugo, which builds the same cards from the same list.
//
//   gen_links COUNT > links.yaml
//   gen_links --icons COUNT > icons.json
#include <cstdio>
#include <cstdlib>
#include <set>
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

std::string IconsJson(std::size_t count) {
  std::set<std::string> keys;
  for (const linkpage::Link& link : bench::LinkList(count)) keys.insert(link.IconName);
  std::string out = "{";
  bool first = true;
  for (const catalogue::Icon* row : catalogue::Rows()) {
    if (keys.count(std::string(row->Slug)) == 0) continue;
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

// COUNT as a number; false if it is not one.
bool Count(const char* text, unsigned long long* count) {
  char* end = nullptr;
  *count = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  const bool icons = argc == 3 && std::string_view(argv[1]) == "--icons";
  unsigned long long count = 0;
  if ((argc != 2 && !icons) || !Count(argv[argc - 1], &count)) {
    std::fputs(
        "usage: gen_links COUNT > links.yaml\n       gen_links --icons COUNT > "
        "icons.json\n",
        stderr);
    return 2;
  }
  std::string text = icons ? IconsJson(count) : bench::LinkListYaml(count);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
      std::fflush(stdout) != 0) {
    std::perror("gen_links: write");
    return 1;
  }
  return 0;
}
