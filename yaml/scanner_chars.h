// The character classes that the scanner's files share.
#ifndef LINKPAGE_YAML_SCANNER_CHARS_H_
#define LINKPAGE_YAML_SCANNER_CHARS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace linkpage::yaml::chars {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsHex(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// What a byte can end in a plain text; bit 3 marks a byte that continues
// a character.
inline constexpr uint8_t kBlankOrBreak = 1, kColon = 2, kFlow = 4, kContinuation = 8;
inline constexpr std::array<uint8_t, 256> kByteClass = [] {
  std::array<uint8_t, 256> t{};
  t[' '] = t['\t'] = t['\n'] = t['\r'] = kBlankOrBreak;
  t[':'] = kColon;
  for (char c : std::string_view(",[]{}")) t[static_cast<unsigned char>(c)] = kFlow;
  for (int b = 0x80; b < 0xC0; ++b) t[static_cast<size_t>(b)] = kContinuation;
  return t;
}();

// The byte-order mark U+FEFF in UTF-8.
inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Whether a document marker, "---" or "...", begins at `i`: followed by a
// blank, a line break or the end. (Whether `i` begins a line is the
// caller's to know.)
inline bool MarkerAt(std::string_view text, size_t i) {
  const std::string_view rest = text.substr(i, 4);
  if (!rest.starts_with("---") && !rest.starts_with("...")) return false;
  return rest.size() == 3 || rest[3] == ' ' || rest[3] == '\t' || rest[3] == '\n' ||
         rest[3] == '\r';
}

// The length in bytes of the UTF-8 character that begins with `c`.
inline size_t Utf8Length(unsigned char c) {
  return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

// A character for a message: 'x', or words when it is not plain ASCII.
inline std::string CharName(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c >= 0x21 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
  if (c == ' ') return "a space";
  if (c == '\t') return "a tab";
  return "this character";
}

}  // namespace linkpage::yaml::chars

#endif  // LINKPAGE_YAML_SCANNER_CHARS_H_
