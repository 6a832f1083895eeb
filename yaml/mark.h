// Positions in a YAML text and the messages that point at them.
#ifndef LINKPAGE_YAML_MARK_H_
#define LINKPAGE_YAML_MARK_H_

#include <string>
#include <string_view>

namespace linkpage::yaml {

// A place in the text: line and column count characters from 1; a column of
// 0 means that only the line is known.
struct Mark {
  int line = 1;
  int column = 1;
};

// "NAME:LINE:COLUMN: message", or "NAME:LINE: message" without a column.
std::string FormatProblem(std::string_view name, Mark mark, std::string_view message);

// How many characters an excerpt shows on either side of the mark's column.
inline constexpr int kExcerptChars = 40;

// FormatProblem(), then on lines of their own the Excerpt() of `text` at
// `mark`, when there is one.
std::string FormatWithExcerpt(std::string_view text, std::string_view name, Mark mark,
                              std::string_view message);

// The line of `text` that `mark` points into, then a line with a caret under
// the mark's column (tabs before the column are repeated so that the caret
// lines up). Only the characters within kExcerptChars of the column are
// shown, with "..." where the line is cut; control characters and bidi
// controls show as U+FFFD, a no-break space as "\u00a0" and a byte-order
// mark as "\ufeff". Empty when the text has no such line.
std::string Excerpt(std::string_view text, Mark mark);

// Appends the UTF-8 form of the code point `cp` to `out`.
void AppendUtf8(char32_t cp, std::string* out);

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_MARK_H_
