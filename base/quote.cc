/*
 * Rewrites text for messages one UTF-8 character at a time. Quote(), ShortName() and ShownPath()
 * differ only in the quotes and the cut they ask of AppendEscaped(). That takes each character
 * from DecodeUtf8() and either copies its bytes or writes an escape. A byte that does not decode
 * is escaped alone, and decoding resumes at the byte after it.
 */
#include "base/quote.h"

namespace linkpage {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(unsigned value, int digits, std::string* out) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    out->push_back(kHexDigits[(value >> shift) & 0xF]);
  }
}

void AppendEscaped(std::string_view text, bool quoted, std::string* out,
                   std::size_t shown = kShownChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Counts characters of the input, not of the output: an escape or an undecodable byte counts
    // as one. A text of exactly `shown` characters ends without the dots.
    if (++chars > shown) {
      out->append("...");
      return;
    }
    char32_t cp;
    std::size_t len = DecodeUtf8(text.substr(i), &cp);
    if (len == 0) {
      out->append("\\x");
      AppendHex(static_cast<unsigned char>(text[i]), 2, out);
      ++i;
      continue;
    }
    if (cp == '"' && quoted) {
      out->append("\\\"");
    } else if (cp == '\\') {
      out->append("\\\\");
    } else if (cp == '\n') {
      out->append("\\n");
    } else if (cp == '\r') {
      out->append("\\r");
    } else if (cp == '\t') {
      // Must come before the IsControlOrBidi() test, which matches these too and would write them
      // with four digits.
      out->append("\\t");
    } else if (cp < 0x20 || cp == 0x7F) {
      out->append("\\x");
      AppendHex(cp, 2, out);
    } else if (IsControlOrBidi(cp)) {
      // Four digits are enough, since the highest character that gets here is U+2069.
      out->append("\\u");
      AppendHex(cp, 4, out);
    } else {
      out->append(text.substr(i, len));
    }
    i += len;
  }
}

}  // namespace

bool IsControlOrBidi(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || IsBidiControl(cp) || cp == 0x2028 ||
         cp == 0x2029;
}

bool IsBidiControl(char32_t cp) {
  return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
         cp == 0x200E || cp == 0x200F || cp == 0x061C;
}

std::size_t DecodeUtf8(std::string_view text, char32_t* cp) {
  if (text.empty()) return 0;
  unsigned char b = static_cast<unsigned char>(text[0]);
  if (b < 0x80) {
    *cp = b;
    return 1;
  }
  std::size_t len;
  char32_t value;
  char32_t least;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2, value = b & 0x1F, least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, value = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, value = b & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    unsigned char c = static_cast<unsigned char>(text[k]);
    if ((c & 0xC0) != 0x80) return 0;
    value = (value << 6) | (c & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past Unicode's end: E0 80 AF gives 0x2F, below
  // the 0x800 that three bytes need.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *cp = value;
  return len;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  AppendEscaped(text, true, &out);
  out.push_back('"');
  return out;
}

std::string ShortName(std::string_view text) {
  std::string out;
  AppendEscaped(text, false, &out);
  return out;
}

std::string ShownPath(std::string_view path) {
  std::string out;
  AppendEscaped(path, false, &out, std::string_view::npos);
  return out;
}

}  // namespace linkpage
