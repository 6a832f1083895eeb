// Texts from outside (a list's values, keys, tags and names, command-line
// arguments) as messages show them: on one line, cut short when long, and
// with every character that could act on the terminal written as an escape.
#ifndef LINKPAGE_BASE_QUOTE_H_
#define LINKPAGE_BASE_QUOTE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace linkpage {

// The most characters of a text that a message shows; past them it ends in
// "...".
inline constexpr std::size_t kShownChars = 40;

// `text` in double quotes. The quote and the backslash are escaped ("\"",
// "\\"), so are line feed, carriage return and tab ("\n", "\r", "\t"), the
// other C0 controls and DEL ("\x1B"), the C1 controls, the bidi embeddings,
// overrides and isolates and the line and paragraph separators ("\u0085",
// "\u202E"), and bytes that are not UTF-8 ("\xFF"). Only the first
// kShownChars characters are shown.
std::string Quote(std::string_view text);

// The same escapes and cut, without the quotes, for a name that a message
// shows after a sign of its own ("*name" for an alias).
std::string ShortName(std::string_view text);

// A path from the command line as messages show it: the same escapes as
// ShortName(), none of it cut.
std::string ShownPath(std::string_view path);

// Whether `cp` is one of the characters that Quote() escapes for the
// terminal's sake: a C0 or C1 control, DEL, a bidi control (IsBidiControl),
// or U+2028, U+2029.
bool IsControlOrBidi(char32_t cp);

// Whether `cp` changes the direction of the text around it: an embedding,
// override or isolate (U+202A-U+202E, U+2066-U+2069), or one of the marks
// U+200E, U+200F and U+061C.
bool IsBidiControl(char32_t cp);

// Decodes the UTF-8 character at the start of `text`: returns its length
// in bytes and sets `*cp`, or returns 0 when the bytes are not UTF-8.
std::size_t DecodeUtf8(std::string_view text, char32_t* cp);

}  // namespace linkpage

#endif  // LINKPAGE_BASE_QUOTE_H_
