/*
 * Writes a parser event as one line of text: a sign and a name for the kind, then the flow marker,
 * anchor, tag and value where the event has them. The result depends on that event alone, so a
 * caller can write out a stream one event after another.
 */
#include "yaml/notation.h"

#include <string_view>

namespace linkpage::yaml {
namespace {

// Goes byte by byte, as the bytes of a multi-byte UTF-8 character are all 0x80 or above and match
// no case here.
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

// Each property brings its own leading space, so a node without any adds nothing to the line.
std::string Properties(const Event& e) {
  std::string out;
  if (!e.anchor.empty()) out += " &" + std::string(e.anchor);
  if (!e.tag.empty()) out += " <" + std::string(e.tag) + ">";
  return out;
}

}  // namespace

std::string Notation(const Event& e) {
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
      // The style mark stands only before the value: a double-quoted x with the anchor a gives
      // =VAL &a "x with no closing quote.
      return "=VAL" + Properties(e) + " " + style + Escaped(e.value);
    }
  }
  return "?";
}

}  // namespace linkpage::yaml
