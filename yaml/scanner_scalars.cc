// The scanner's scalars: plain, single- and double-quoted, literal and
// folded, with YAML's rules for escapes, line folding, block indentation
// and chomping.
#include <array>
#include <string>
#include <utility>

#include "yaml/byte_runs.h"
#include "yaml/scanner.h"
#include "yaml/scanner_chars.h"

namespace linkpage::yaml {

using namespace chars;  // NOLINT: the scanner's own character classes

namespace {

// What a backslash and the character after it stand for in a double-quoted
// text: a character, or a code point written in so many hexadecimal digits.
struct Escape {
  bool known = false;
  char32_t character = 0;
  int digits = 0;  // 2, 4 or 8 for \x, \u and \U
};

constexpr std::array<Escape, 128> kEscapes = [] {
  std::array<Escape, 128> t{};
  const std::pair<char, char32_t> characters[] = {
      {'0', 0},    {'a', '\a'},  {'b', '\b'}, {'t', '\t'}, {'\t', '\t'},  {'n', '\n'},
      {'v', '\v'}, {'f', '\f'},  {'r', '\r'}, {'e', 0x1B}, {' ', ' '},    {'"', '"'},
      {'/', '/'},  {'\\', '\\'}, {'N', 0x85}, {'_', 0xA0}, {'L', 0x2028}, {'P', 0x2029},
  };
  for (auto [c, character] : characters) t[static_cast<size_t>(c)] = {true, character, 0};
  t['x'] = {true, 0, 2};
  t['u'] = {true, 0, 4};
  t['U'] = {true, 0, 8};
  return t;
}();

constexpr char kMarkerInQuotes[] =
    "a document marker cannot stand inside a quoted text: the closing quote is missing";

}  // namespace

int Scanner::Acquire() {
  if (!free_buffers_.empty()) {
    int b = free_buffers_.back();
    free_buffers_.pop_back();
    buffers_[static_cast<size_t>(b)].clear();
    return b;
  }
  buffers_.emplace_back();
  return static_cast<int>(buffers_.size() - 1);
}

std::string* Scanner::Own(Token* t, size_t from, size_t to) {
  if (t->buffer < 0) {
    t->buffer = Acquire();
    buffers_[static_cast<size_t>(t->buffer)].assign(text_.substr(from, to - from));
  }
  return &buffers_[static_cast<size_t>(t->buffer)];
}

// The parts of ScanPlainScalar() and ScanFlowScalar() below are inlined
// into them: they run for every text.
//
// A run of a plain text on its line: from one byte that may end the text
// to the next (the text holds no NUL, and a character's bytes after its
// first add no column).
[[gnu::always_inline]] inline void Scanner::SkipPlainRun() {
  const char* const first = text_.data() + pos_.index;
  const char* p = first;
  const char* const stop = text_.data() + text_.size();
  const bool flow = flow_level_ > 0;
  const uint8_t ends = flow ? kBlankOrBreak | kColon | kFlow : kBlankOrBreak | kColon;
  int continuations = 0;
  while ((p = runs::PlainStop(p, stop, flow, &continuations)) < stop) {
    const char next = p + 1 < stop ? p[1] : '\0';
    if (*p == ' ' && next != '#' && next != '\0' &&
        !(kByteClass[static_cast<unsigned char>(next)] & ends)) {
      ++p;  // one space between words stays in the run
      continue;
    }
    if (*p != ':' || IsBlankOrEnd(next) || (flow && IsFlowIndicator(next))) break;
    ++p;
  }
  pos_.index = static_cast<size_t>(p - text_.data());
  pos_.column += static_cast<int>(p - first) - continuations;
}

// The white space and line breaks after a run of a plain text, up to the
// next text; `*leading_blanks` once a line break is passed, which the
// spaces after it indent, and `*breaks` counts them.
[[gnu::always_inline]] inline void Scanner::SkipPlainBlanks(bool* leading_blanks,
                                                            int* breaks) {
  while (true) {
    const char c = At();
    if (c == ' ') {
      // A run of spaces at once: most of them indent the next line.
      size_t n = 1;
      while (pos_.index + n < text_.size() && text_[pos_.index + n] == ' ') ++n;
      if (*leading_blanks && gap_.counting_indent)
        gap_.line_indent += static_cast<int>(n);
      pos_.index += n;
      pos_.column += static_cast<int>(n);
      continue;
    }
    if (c == '\t') {
      if (*leading_blanks && !gap_.tab_before) gap_.tab_pos = pos_;
      if (*leading_blanks) gap_.tab_before = true;
      gap_.counting_indent = false;
    } else if (c == '\n' || c == '\r') {
      SkipBreak();
      NewLine();
      *leading_blanks = true;
      ++*breaks;
      continue;
    } else {
      return;
    }
    ++pos_.index;
    ++pos_.column;
  }
}

// A plain text, over lines while they are indented more than the block
// around it: it ends at a blank before '#', at ": " (in a flow collection
// also at a flow indicator), at a document marker, or at a line indented no
// further than the block. The value lies in the text until a fold needs a
// copy.
bool Scanner::ScanPlainScalar(Token* t) {
  t->start = pos_;
  const size_t from = pos_.index;
  Pos end = pos_;
  const int indent = indent_ + 1;
  bool leading_blanks = false;
  int breaks = 0;  // line breaks in the white space before the next text
  size_t blank_from = 0;

  while (true) {
    if (AtDocumentMarker()) break;
    if (At() == '#') break;
    if (IsBlankOrEnd(At())) break;
    // A byte-order mark is no character of a text ([27] nb-char): at the
    // start of a line it ends the text, and may begin a document's prefix.
    if (pos_.column == 0 && AtBom()) break;
    // A run of text on this line.
    const size_t run = pos_.index;
    SkipPlainRun();
    if (pos_.index == run) break;
    if (leading_blanks) {
      // The text goes on after a line break: fold.
      Own(t, from, end.index);
      if (breaks == 1) {
        Buf(t)->push_back(' ');
      } else {
        Buf(t)->append(static_cast<size_t>(breaks - 1), '\n');
      }
      leading_blanks = false;
      breaks = 0;
    } else if ((t->buffer >= 0)) {
      Buf(t)->append(text_.substr(blank_from, run - blank_from));
    }
    if ((t->buffer >= 0)) Buf(t)->append(text_.substr(run, pos_.index - run));
    end = pos_;
    if (!IsBlank(At()) && !IsBreak(At())) break;
    // White space and line breaks, up to the next text.
    blank_from = pos_.index;
    SkipPlainBlanks(&leading_blanks, &breaks);
    if (leading_blanks) {
      if (flow_level_ == 0 && gap_.line_indent < indent) break;
      if (flow_level_ > 0 && gap_.line_indent <= indent_) break;
    }
  }
  t->view =
      t->buffer >= 0 ? std::string_view(*Buf(t)) : text_.substr(from, end.index - from);
  t->end = end;
  if (leading_blanks) {
    // The white space taken is the next line's indentation.
    gap_.into_next_line = true;
    gap_.simple_key_allowed = true;
  }
  return true;
}

// The text of a quoted scalar on the line at hand, up to a blank, the
// line's end, the closing quote or an escaped line break; `from` is where
// its text begins.
[[gnu::always_inline]] inline bool Scanner::ScanQuotedLine(bool single, size_t from,
                                                           Token* t) {
  const char quote = single ? '\'' : '"';
  while (!IsBlankOrEnd(At())) {
    const char c = At();
    if (single && c == '\'' && At(1) == '\'') {
      Own(t, from, pos_.index);
      Buf(t)->push_back('\'');
      SkipChar();
      SkipChar();
    } else if (c == quote) {
      break;
    } else if (!single && c == '\\' && IsBreak(At(1))) {
      // An escaped line break joins the lines without a space.
      break;
    } else if (!single && c == '\\') {
      Own(t, from, pos_.index);
      if (!ScanEscape(Buf(t))) return false;
    } else {
      // Up to the next quote, backslash, blank or line break.
      const size_t c0 = pos_.index;
      const char* const first = text_.data() + pos_.index;
      int continuations = 0;
      const char* p =
          runs::QuotedStop(first, text_.data() + text_.size(), quote, &continuations);
      pos_.index = static_cast<size_t>(p - text_.data());
      pos_.column += static_cast<int>(p - first) - continuations;
      if ((t->buffer >= 0)) Buf(t)->append(text_.substr(c0, pos_.index - c0));
    }
  }
  return true;
}

bool Scanner::FailQuotedIndent(const Token& t, char quote) {
  // A line without a quote that could close the text most likely begins the
  // next entry after a quote left open.
  const size_t eol = text_.find_first_of("\r\n", pos_.index);
  if (text_.substr(pos_.index, eol - pos_.index).find(quote) == std::string_view::npos) {
    return Fail(t.start, "this quote is not closed: the text runs on to line " +
                             std::to_string(pos_.line) +
                             ", which is indented no more than its key");
  }
  return Fail(pos_,
              "a quoted text that goes on over lines must indent them more than its key");
}

// A single- or double-quoted text. Its lines fold as a plain text's do; a
// double-quoted text has escapes, and a backslash before a line break
// joins the lines. The value lies in the text until an escape, a doubled
// quote or a fold needs a copy.
bool Scanner::ScanFlowScalar(bool single, Token* t) {
  t->start = pos_;
  const char quote = single ? '\'' : '"';
  SkipChar();
  const size_t from = pos_.index;
  size_t content_end = from;  // where the unchanged text ends, until a copy is made

  while (true) {
    if (AtDocumentMarker()) return Fail(pos_, kMarkerInQuotes);
    if (AtEnd())
      return Fail(t->start,
                  "the file ends inside a quoted text: its closing quote is missing");
    if (!ScanQuotedLine(single, from, t)) return false;
    if (!(t->buffer >= 0)) content_end = pos_.index;
    if (At() == quote) break;

    // White space and line breaks.
    bool escaped_break = false;
    if (!single && At() == '\\' && IsBreak(At(1))) {
      Own(t, from, pos_.index);
      SkipChar();
      escaped_break = true;
    }
    const size_t blank_from = pos_.index;
    int breaks = 0;
    if (!ScanQuotedBlanks(&breaks)) return false;
    if (breaks == 0) {
      // Spaces within a line are kept.
      if ((t->buffer >= 0))
        Buf(t)->append(text_.substr(blank_from, pos_.index - blank_from));
      continue;
    }
    if (AtDocumentMarker()) return Fail(pos_, kMarkerInQuotes);
    if (!AtEnd() && gap_.line_indent <= indent_) return FailQuotedIndent(*t, quote);
    // Folding: one line break is a space, each further one a line feed; an
    // escaped break is dropped.
    Own(t, from, content_end);
    if (breaks == 1 && !escaped_break) {
      Buf(t)->push_back(' ');
    } else {
      Buf(t)->append(static_cast<size_t>(breaks - 1), '\n');
    }
  }
  t->view =
      t->buffer >= 0 ? std::string_view(*Buf(t)) : text_.substr(from, content_end - from);
  SkipChar();  // the closing quote
  t->end = pos_;
  return true;
}

bool Scanner::ScanEscape(std::string* out) {
  const Pos at = pos_;
  const char e = At(1);
  const auto u = static_cast<unsigned char>(e);
  const Escape escape = u < kEscapes.size() ? kEscapes[u] : Escape();
  if (!escape.known) {
    if (u < 0x21 || u > 0x7E) {
      return Fail(
          at,
          "a backslash in a double-quoted text must begin an escape; write '\\\\' "
          "for a backslash");
    }
    return Fail(at, "unknown escape '\\" + std::string(1, e) +
                        "' in a double-quoted text; write '\\\\' for a backslash");
  }
  SkipChar();
  SkipChar();
  if (escape.digits == 0) {
    AppendUtf8(escape.character, out);
    return true;
  }
  char32_t cp = 0;
  for (int i = 0; i < escape.digits; ++i) {
    if (!IsHex(At())) {
      return Fail(at, "the escape '\\" + std::string(1, e) + "' needs " +
                          std::to_string(escape.digits) + " hexadecimal digits");
    }
    cp = cp * 16 + static_cast<char32_t>(HexValue(At()));
    SkipChar();
  }
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    return Fail(at, "the escape '" +
                        std::string(text_.substr(at.index, pos_.index - at.index)) +
                        "' names no character");
  }
  AppendUtf8(cp, out);
  return true;
}

bool Scanner::FailLongEmptyLine() {
  return Fail(pos_,
              "an empty line at the start of a block scalar has more spaces than its "
              "first line of text");
}

// The empty lines before a line of a block scalar's text, each a line
// break in `trailing`; the first such call also settles the indentation. A
// line of spaces alone is empty, even the last one without a line break.
bool Scanner::ScanBlockBreaks(BlockIndent* b, std::string* trailing) {
  int max_empty = 0;
  while (true) {
    while ((!b->known || pos_.column < b->indent) && At() == ' ') SkipChar();
    if (At() == '\t' && (!b->known || pos_.column < b->indent)) {
      // A tab where the indentation is still to come: the text's first
      // character when it lies past the indentation that must be there;
      // else only white space may follow to the end of the file, which
      // lies outside the document.
      const bool content = !b->known && pos_.column > b->parent;
      if (content && pos_.column < max_empty) return FailLongEmptyLine();
      if (!content) {
        size_t k = pos_.index;
        while (k < text_.size() && (IsBlank(text_[k]) || IsBreak(text_[k]))) ++k;
        if (k < text_.size())
          return Fail(pos_, "a tab cannot indent a line of a block scalar: use spaces");
        while (!AtEnd()) {
          if (IsBreak(At())) {
            SkipBreak();
            NewLine();
          } else {
            SkipChar();
          }
        }
        break;
      }
    }
    if (AtEnd() && pos_.column > 0 && pos_.line > b->header_line &&
        (!b->known || pos_.column <= b->indent)) {
      if (pos_.column > max_empty) max_empty = pos_.column;
      trailing->push_back('\n');
      break;
    }
    if (!IsBreak(At())) break;
    if (pos_.column > max_empty) max_empty = pos_.column;
    trailing->push_back('\n');
    SkipBreak();
    NewLine();
  }
  if (!b->known) {
    b->known = true;
    b->indent = AtEnd() ? max_empty : pos_.column;
    if (b->indent <= b->parent) b->indent = b->parent + 1;
    if (!AtEnd() && pos_.column >= b->indent && max_empty > pos_.column)
      return FailLongEmptyLine();
  }
  return true;
}

bool Scanner::ScanQuotedBlanks(int* breaks) {
  while (IsBlank(At()) || IsBreak(At())) {
    if (IsBlank(At())) {
      if (At() != ' ') {
        // A line within the text, empty or not, is indented with spaces
        // before any tab.
        if (*breaks > 0 && gap_.counting_indent && gap_.line_indent <= indent_) {
          return Fail(pos_, "a tab cannot indent a line of a quoted text: use spaces");
        }
        gap_.counting_indent = false;
      } else if (*breaks > 0 && gap_.counting_indent) {
        ++gap_.line_indent;
      }
      SkipChar();
    } else {
      SkipBreak();
      NewLine();
      ++*breaks;
    }
  }
  return true;
}

// A literal or folded block scalar: its header, then the lines indented at
// least as far as its first line of text (or as the header's digit says),
// kept as they are or folded, the final line breaks chomped as the header
// says.
bool Scanner::ScanBlockScalar(bool literal, Token* t) {
  t->start = pos_;
  t->buffer = Acquire();
  SkipChar();        // '|' or '>'
  int chomping = 0;  // -1 strip, 0 clip, +1 keep
  int increment = 0;
  for (int i = 0; i < 2; ++i) {
    char c = At();
    if ((c == '+' || c == '-') && chomping == 0) {
      chomping = c == '+' ? 1 : -1;
      SkipChar();
    } else if (IsDigit(c) && increment == 0) {
      if (c == '0')
        return Fail(pos_,
                    "a block scalar's indentation indicator is a digit from 1 to 9");
      increment = c - '0';
      SkipChar();
    }
  }
  if (!IsBlankOrEnd(At())) {
    if (At() == '#') return Fail(pos_, kCommentNeedsBlank);
    return Fail(pos_,
                "a block scalar's header is '|' or '>', then at most a chomping "
                "indicator '+' or '-' and an indentation digit");
  }
  if (!ScanToLineEnd("a block scalar's header")) return false;
  t->end = pos_;
  const int header_line = pos_.line;
  if (IsBreak(At())) {
    SkipBreak();
    NewLine();
  }

  // The indentation of the text: from the indicator, else from the first
  // line of text.
  BlockIndent b{indent_, header_line, increment > 0, 0};
  if (b.known) b.indent = b.parent >= 0 ? b.parent + increment : increment;
  std::string& out = *Buf(t);
  std::string trailing;  // line breaks not yet known to be kept
  bool leading_break = false;
  bool leading_blank = false;

  if (!ScanBlockBreaks(&b, &trailing)) return false;
  while (pos_.column == b.indent && !AtEnd() && !AtDocumentMarker()) {
    const bool trailing_blank = IsBlank(At());
    if (!literal && leading_break && !leading_blank && !trailing_blank) {
      // Folding: a single line break between two lines of text is a space.
      if (trailing.empty()) out.push_back(' ');
    } else if (leading_break) {
      out.push_back('\n');
    }
    out += trailing;
    trailing.clear();
    leading_blank = trailing_blank;
    const size_t line = pos_.index;
    SkipToBreak();
    out.append(text_.substr(line, pos_.index - line));
    t->end = pos_;
    // The end of the file ends the last line as a line break would.
    leading_break = true;
    if (AtEnd()) break;
    SkipBreak();
    NewLine();
    if (!ScanBlockBreaks(&b, &trailing)) return false;
  }
  if (chomping != -1 && leading_break) out.push_back('\n');
  if (chomping == 1) out += trailing;
  t->view = out;
  // The white space taken where the text ended is the indentation of the
  // line that follows.
  gap_.into_next_line = true;
  return true;
}

}  // namespace linkpage::yaml
