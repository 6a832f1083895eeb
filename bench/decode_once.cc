// Decodes one links.yaml once, for counting instructions: under
// `valgrind --tool=callgrind --toggle-collect='linkpage::DecodeLinkFile*'`
// the count is that of the decode alone. It prints the file's size and the
// scanner's tokens and the parser's events in it, so that the count can be
// taken per token.
//
//   decode_once FILE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "list/link_file.h"
#include "yaml/parser.h"
#include "yaml/scanner.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: decode_once FILE\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) {
    std::perror("decode_once: read");
    return 1;
  }
  size_t tokens = 0, events = 0;
  {
    linkpage::yaml::Scanner scanner(text, linkpage::yaml::Limits{});
    while (const linkpage::yaml::Token* t = scanner.Peek()) {
      ++tokens;
      if (t->type == linkpage::yaml::TokenType::kStreamEnd) break;
      scanner.Skip();
    }
    linkpage::yaml::Parser parser(text, linkpage::yaml::Limits{});
    linkpage::yaml::Event e;
    while (parser.Next(&e)) {
      ++events;
      if (e.type == linkpage::yaml::EventType::kStreamEnd) break;
    }
  }
  linkpage::LinkFile list;
  linkpage::Status status = linkpage::DecodeLinkFile(text, argv[1], &list);
  if (!status.ok()) {
    std::fprintf(stderr, "%s\n", status.message().c_str());
    return 1;
  }
  std::printf("bytes %zu tokens %zu events %zu links %zu\n", text.size(), tokens, events,
              list.Links.size());
  return 0;
}
