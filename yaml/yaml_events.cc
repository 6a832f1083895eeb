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
#include "yaml/parser.h"

namespace {

using linkpage::yaml::Event;
using linkpage::yaml::EventType;
using linkpage::yaml::ScalarStyle;

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Properties(const Event& e) {
  std::string out;
  if (!e.anchor.empty()) out += " &" + std::string(e.anchor);
  if (!e.tag.empty()) out += " <" + std::string(e.tag) + ">";
  return out;
}

std::string Line(const Event& e) {
  switch (e.type) {
    case EventType::kStreamStart:
      return "+STR";
    case EventType::kStreamEnd:
      return "-STR";
    case EventType::kDocumentStart:
      return e.explicit_marker ? "+DOC ---" : "+DOC";
    case EventType::kDocumentEnd:
      return e.explicit_marker ? "-DOC ..." : "-DOC";
    case EventType::kSequenceStart:
      return std::string("+SEQ") + (e.flow ? " []" : "") + Properties(e);
    case EventType::kSequenceEnd:
      return "-SEQ";
    case EventType::kMappingStart:
      return std::string("+MAP") + (e.flow ? " {}" : "") + Properties(e);
    case EventType::kMappingEnd:
      return "-MAP";
    case EventType::kAlias:
      return "=ALI *" + std::string(e.anchor);
    case EventType::kScalar: {
      const char* style = ":";
      switch (e.style) {
        case ScalarStyle::kPlain:
          style = ":";
          break;
        case ScalarStyle::kSingleQuoted:
          style = "'";
          break;
        case ScalarStyle::kDoubleQuoted:
          style = "\"";
          break;
        case ScalarStyle::kLiteral:
          style = "|";
          break;
        case ScalarStyle::kFolded:
          style = ">";
          break;
      }
      return "=VAL" + Properties(e) + " " + style + Escaped(e.value);
    }
  }
  return "?";
}

}  // namespace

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
  linkpage::yaml::Parser parser(text, linkpage::yaml::Parser::Limits());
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
    out += Line(e);
    out += '\n';
    if (e.type == EventType::kStreamEnd) break;
  }
  std::fputs(out.c_str(), stdout);
  return 0;
}
