// Prints the events of a whole YAML stream, one a line, in the notation of
// the YAML test suite ("+STR", "+DOC ---", "=VAL :text", "-SEQ" ...). For
// checking the reader against the suite's expected events.
//
//   yaml_events FILE    exit 0 with the events; 1 with a message when the
//                       stream is refused
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "yaml/input.h"
#include "yaml/notation.h"
#include "yaml/parser.h"

using linkpage::yaml::Event;
using linkpage::yaml::EventType;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: yaml_events FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 2;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string bytes = buf.str();
  std::string storage;
  std::string_view text;
  linkpage::Status s = linkpage::yaml::CheckInput(bytes, argv[1], &storage, &text);
  if (!s.ok()) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  linkpage::yaml::Parser parser(text, linkpage::yaml::Limits());
  std::string out;
  Event e;
  while (true) {
    if (!parser.Next(&e)) {
      std::fputs(out.c_str(), stdout);
      const auto& err = parser.error();
      std::fprintf(stderr, "%s:%d:%d: %s\n", argv[1], err.mark.line, err.mark.column,
                   err.message.c_str());
      return 1;
    }
    out += linkpage::yaml::Notation(e);
    out += '\n';
    if (e.type == EventType::kStreamEnd) break;
  }
  std::fputs(out.c_str(), stdout);
  return 0;
}
