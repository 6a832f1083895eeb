#include "yaml/mark.h"

#include <algorithm>

#include "base/quote.h"

namespace linkpage::yaml {

std::string FormatProblem(std::string_view name, Mark mark, std::string_view message) {
  std::string out(name);
  out += ':';
  out += std::to_string(mark.line);
  if (mark.column > 0) {
    out += ':';
    out += std::to_string(mark.column);
  }
  out += ": ";
  out += message;
  return out;
}

std::string FormatWithExcerpt(std::string_view text, std::string_view name, Mark mark,
                              std::string_view message) {
  std::string out = FormatProblem(name, mark, message);
  std::string excerpt = Excerpt(text, mark);
  if (!excerpt.empty()) out += "\n" + excerpt;
  return out;
}

std::string Excerpt(std::string_view text, Mark mark) {
  // Find the start of the line; CR, LF and CR LF each end a line.
  size_t pos = 0;
  for (int line = 1; line < mark.line; ++line) {
    size_t brk = text.find_first_of("\r\n", pos);
    if (brk == std::string_view::npos) return "";
    pos = brk + 1;
    if (text[brk] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  }
  size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(pos, end - pos);
  if (line.empty() && pos == text.size() && mark.line > 1) {
    // A mark past the last line break: there is no line to show.
    return "";
  }
  // The characters from kExcerptChars before the column to kExcerptChars
  // after it, each with its byte offset in the line.
  const int first = std::max(1, mark.column - kExcerptChars);
  const int last = std::max(mark.column, 1) + kExcerptChars;
  std::string shown;
  std::string caret;
  int column = 1;
  size_t i = 0;
  for (; i < line.size() && column <= last; ++column) {
    char32_t cp = 0xFFFD;
    size_t len = DecodeUtf8(line.substr(i), &cp);
    if (len == 0) len = 1;
    if (column >= first) {
      size_t width = 1;  // of what stands for the character
      if (cp == '\t') {
        shown += '\t';
      } else if (IsControlOrBidi(cp)) {
        // Nothing in a message may act on the terminal; one character
        // stands for it, so that the caret stays in place.
        AppendUtf8(0xFFFD, &shown);
      } else if (cp == 0xA0 || cp == 0xFEFF) {
        // A no-break space and a byte-order mark look like a space and like
        // nothing, while YAML takes them for text.
        shown += cp == 0xA0 ? "\\u00a0" : "\\ufeff";
        width = 6;
      } else {
        shown.append(line.substr(i, len));
      }
      if (column < mark.column) caret.append(width, cp == '\t' ? '\t' : ' ');
    }
    i += len;
  }
  for (; column < mark.column; ++column) caret += ' ';  // past the end of the line
  std::string out;
  if (first > 1) {
    out = "...";
    caret.insert(0, "   ");
  }
  out += shown;
  if (i < line.size()) out += "...";
  out += '\n';
  out += caret;
  out += '^';
  return out;
}

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace linkpage::yaml
