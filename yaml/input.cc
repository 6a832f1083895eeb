#include "yaml/input.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "yaml/byte_runs.h"
#include "yaml/mark.h"

namespace linkpage::yaml {
namespace {

// YAML's printable set: tab, LF, CR, 0x20-0x7E, U+0085, U+00A0-U+D7FF,
// U+E000-U+FFFD, U+10000-U+10FFFF.
bool Printable(char32_t cp) {
  return cp == 0x09 || cp == 0x0A || cp == 0x0D || (cp >= 0x20 && cp <= 0x7E) ||
         cp == 0x85 || (cp >= 0xA0 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

std::string CodePoint(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

std::string Byte(unsigned char b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

// Collects the decoded text and keeps count of lines and columns, so that a
// failure can say where it is and show the line that leads up to it.
class Output {
 public:
  explicit Output(std::string* text) : text_(text) {}

  void Put(char32_t cp) {
    AppendUtf8(cp, text_);
    if (cp == '\r' || (cp == '\n' && !after_cr_)) {
      ++mark_.line;
      mark_.column = 1;
    } else if (cp != '\n') {
      ++mark_.column;
    }
    after_cr_ = cp == '\r';
  }

  // A failure at the character that would come next.
  Status Fail(std::string_view name, std::string_view message) const {
    // Show the text up to the offending character, which stands in the
    // excerpt as U+FFFD.
    std::string shown = *text_;
    AppendUtf8(0xFFFD, &shown);
    return Status::Fail(FormatWithExcerpt(shown, name, mark_, message));
  }

  Status Check(char32_t cp, std::string_view name) {
    if (!Printable(cp)) {
      return Fail(name,
                  "the character " + CodePoint(cp) + " is not allowed in a YAML file");
    }
    Put(cp);
    return Status::Ok();
  }

 private:
  std::string* text_;
  Mark mark_;
  bool after_cr_ = false;
};

// Whether `b` starts a multi-byte UTF-8 character; if so, how many
// continuation bytes follow and the code point bits that `b` carries.
bool StartsCharacter(unsigned char b, int* extra, char32_t* cp) {
  if (b >= 0xC2 && b <= 0xDF) {
    *extra = 1;
    *cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    *extra = 2;
    *cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    *extra = 3;
    *cp = b & 0x07;
  } else {
    return false;
  }
  return true;
}

Status DecodeUtf8(std::string_view in, std::string_view name, Output* out) {
  size_t i = 0;
  while (i < in.size()) {
    unsigned char b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      Status s = out->Check(b, name);
      if (!s.ok()) return s;
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    if (!StartsCharacter(b, &extra, &cp)) {
      if (b == 0xC0 || b == 0xC1) {
        return out->Fail(
            name, "invalid UTF-8: the byte " + Byte(b) + " starts an overlong encoding");
      }
      if (b >= 0x80 && b <= 0xBF) {
        return out->Fail(
            name, "invalid UTF-8: the byte " + Byte(b) + " continues no character");
      }
      return out->Fail(name,
                       "invalid UTF-8: the byte " + Byte(b) + " cannot occur in UTF-8");
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= in.size() || (static_cast<unsigned char>(in[i + k]) & 0xC0) != 0x80) {
        return out->Fail(name,
                         "invalid UTF-8: the character that starts "
                         "with the byte " +
                             Byte(b) + " is cut short");
      }
      cp = (cp << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) {
      return out->Fail(name, "invalid UTF-8: overlong encoding of " + CodePoint(cp));
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      return out->Fail(
          name, "invalid UTF-8: the surrogate " + CodePoint(cp) + " is not a character");
    }
    if (cp > 0x10FFFF) {
      return out->Fail(name, "invalid UTF-8: " + CodePoint(cp) +
                                 " is beyond the last character U+10FFFF");
    }
    Status s = out->Check(cp, name);
    if (!s.ok()) return s;
    i += extra + 1;
  }
  return Status::Ok();
}

Status DecodeUtf16(std::string_view in, bool big_endian, std::string_view name,
                   Output* out) {
  auto unit = [&](size_t i) -> char32_t {
    unsigned char a = static_cast<unsigned char>(in[i]);
    unsigned char b = static_cast<unsigned char>(in[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  size_t i = 0;
  while (i < in.size()) {
    if (i + 1 >= in.size()) {
      return out->Fail(name,
                       "invalid UTF-16: the input ends in the middle "
                       "of a character");
    }
    char32_t cp = unit(i);
    i += 2;
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return out->Fail(name, "invalid UTF-16: the low surrogate " + CodePoint(cp) +
                                 " follows no high surrogate");
    }
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      char32_t low = i + 1 < in.size() ? unit(i) : 0;
      if (low < 0xDC00 || low > 0xDFFF) {
        return out->Fail(name, "invalid UTF-16: the high surrogate " + CodePoint(cp) +
                                   " is not followed by a low surrogate");
      }
      i += 2;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    Status s = out->Check(cp, name);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

// Whether `in` is strict UTF-8 made only of printable characters: the
// check of DecodeUtf8() without its copy and its bookkeeping, for the common
// case of a file that passes. Whatever it refuses, DecodeUtf8() goes over
// again to say where and why.
bool ValidUtf8(std::string_view in) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
  const unsigned char* end = p + in.size();
  while (p < end) {
    // Printable ASCII, tabs and line breaks many bytes at a time.
    p = reinterpret_cast<const unsigned char*>(runs::AsciiStop(
        reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(end)));
    if (p == end) break;
    unsigned char b = *p;
    int extra;
    char32_t cp;
    if (!StartsCharacter(b, &extra, &cp)) {
      return false;  // a control character, or a byte that starts nothing
    }
    if (end - p <= extra) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || !Printable(cp)) {
      return false;  // overlong, a surrogate, beyond U+10FFFF, or unprintable
    }
    p += extra + 1;
  }
  return true;
}

}  // namespace

Status CheckInput(std::string_view bytes, std::string_view name, std::string* storage,
                  std::string_view* text) {
  storage->clear();
  *text = {};
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    storage->reserve(bytes.size() * 3 / 2);
    Output out(storage);
    Status s = DecodeUtf16(bytes.substr(2), bytes[0] == '\xFE', name, &out);
    if (s.ok()) *text = *storage;
    return s;
  }
  std::string_view utf8 = bytes.starts_with(chars::kBom) ? bytes.substr(3) : bytes;
  if (ValidUtf8(utf8)) {
    *text = utf8;
    return Status::Ok();
  }
  Output out(storage);
  Status s = DecodeUtf8(utf8, name, &out);
  storage->clear();
  if (s.ok()) *text = utf8;  // not expected: both checks take the same text
  return s;
}

Status DecodeInput(std::string_view bytes, std::string_view name, std::string* utf8) {
  std::string_view text;
  Status s = CheckInput(bytes, name, utf8, &text);
  if (s.ok() && text.data() != utf8->data()) utf8->assign(text);
  return s;
}

}  // namespace linkpage::yaml
