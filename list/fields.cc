/*
 * Looks up the fields of the link list, tests the text given for them and words the messages about
 * text that does not fit. FindLinkField() and FindPageField() turn a key into its table entry,
 * Fits() tests a text against a page field's entry, and MustBe() and DidYouMean() supply phrases
 * for the message. The address, e-mail and language checks judge spelling alone: nothing is
 * fetched or looked up in a registry, and no state is kept between calls.
 */
#include "list/fields.h"

#include <algorithm>
#include <vector>

#include "base/edit_distance.h"
#include "base/quote.h"

namespace linkpage {

namespace {

// These helpers know ASCII only and ignore the locale, so the bytes of a UTF-8 letter are neither
// letters nor digits.
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsAlpha(c) || IsDigit(c); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True for an empty string, so a caller that needs at least one character must check the length
// itself.
bool All(std::string_view s, bool (*is)(char)) {
  return std::all_of(s.begin(), s.end(), is);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The tags that BCP 47 keeps whole from before its grammar, lower-cased.
constexpr std::string_view kGrandfathered[] = {
    "en-gb-oed",   "i-ami",   "i-bnn",     "i-default", "i-enochian", "i-hak",
    "i-klingon",   "i-lux",   "i-mingo",   "i-navajo",  "i-pwn",      "i-tao",
    "i-tay",       "i-tsu",   "sgn-be-fr", "sgn-be-nl", "sgn-ch-de",  "art-lojban",
    "cel-gaulish", "no-bok",  "no-nyn",    "zh-guoyu",  "zh-hakka",   "zh-min",
    "zh-min-nan",  "zh-xiang"};

// Keys must match exactly, case included. The result points into the table itself and is null for
// an unknown key.
template <typename Field, std::size_t N>
const Field* Find(const std::array<Field, N>& fields, std::string_view key) {
  for (const Field& f : fields) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

}  // namespace

bool IsAvatarAddress(std::string_view address) {
  for (char c : address) {
    unsigned char u = static_cast<unsigned char>(c);
    // Browsers drop tabs and line breaks inside an address, so one in the middle of a scheme would
    // make it look relative here and still be read as a scheme there.
    if (u < 0x20 || u == 0x7F) return false;
  }
  // Browsers drop the spaces around an address before they read its scheme.
  std::size_t start = address.find_first_not_of(' ');
  // Also guarantees that `rest` has a first character to read below.
  if (start == std::string_view::npos) return false;
  std::string_view rest = address.substr(start);
  // A scheme is a letter, then letters, digits, "+", "-" and ".", up to ":".
  std::size_t end = 0;
  if (IsAlpha(rest[0])) {
    end = 1;
    while (end < rest.size() && (IsAlnum(rest[end]) || rest[end] == '+' ||
                                 rest[end] == '-' || rest[end] == '.'))
      ++end;
  }
  if (end == 0 || end == rest.size() || rest[end] != ':') return true;  // relative
  std::string scheme;
  for (char c : rest.substr(0, end)) scheme += Lower(c);
  return scheme == "https" &&
         rest.find_first_not_of(":/ ", end) != std::string_view::npos;
}

// Blanks around the address are ignored for the test only; the caller's text keeps them.
bool IsEmailAddress(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  std::size_t at = text.find('@');
  if (at == 0 || at == std::string_view::npos ||
      text.find('@', at + 1) != std::string_view::npos)
    return false;
  std::string_view domain = text.substr(at + 1);
  std::size_t dot = domain.find('.');
  return dot != std::string_view::npos && dot != 0 && domain.back() != '.' &&
         domain.find("..") == std::string_view::npos;
}

// Tests the form of a tag, not whether its parts are registered. In "zh-Hant-TW", "zh" is the
// language, "hant" the script and "tw" the region, which uses up the subtags and passes.
bool IsLanguageTag(std::string_view tag) {
  std::string lower;
  for (char c : tag) lower += Lower(c);
  // These come first because the grammar below would refuse many of them, such as "i-klingon" with
  // its one-letter start.
  for (std::string_view g : kGrandfathered) {
    if (lower == g) return true;
  }
  // The subtags are views into `lower`, which must stay unchanged from here on.
  std::vector<std::string_view> subtags;
  for (std::size_t from = 0;;) {
    std::size_t dash = lower.find('-', from);
    std::string_view s = std::string_view(lower).substr(
        from, dash == std::string::npos ? std::string::npos : dash - from);
    // An empty subtag covers an empty tag and a leading, trailing or doubled hyphen, so `subtags`
    // has a first element after the loop.
    if (s.empty() || s.size() > 8 || !All(s, IsAlnum)) return false;
    subtags.push_back(s);
    if (dash == std::string::npos) break;
    from = dash + 1;
  }
  const std::size_t n = subtags.size();
  std::size_t i = 0;
  // Checks the bound before it reads, so each optional part below can be tried even when the tag
  // has ended.
  auto at = [&](auto fits) { return i < n && fits(subtags[i]); };
  // A private use tag: "x" and subtags of one to eight letters and digits.
  auto private_use = [&] {
    if (!at([](std::string_view s) { return s == "x"; })) return false;
    ++i;
    if (i == n) return false;
    // The split has already checked the length and characters of the remaining subtags.
    i = n;
    return true;
  };
  if (subtags[0] == "x") return private_use();
  // The language: two or three letters with up to three extended languages
  // of three, or four to eight letters.
  if (subtags[0].size() < 2 || !All(subtags[0], IsAlpha)) return false;
  ++i;
  if (subtags[0].size() <= 3) {
    for (int k = 0;
         k < 3 && at([](std::string_view s) { return s.size() == 3 && All(s, IsAlpha); });
         ++k)
      ++i;
  }
  // The script, the region, the variants.
  if (at([](std::string_view s) { return s.size() == 4 && All(s, IsAlpha); })) ++i;
  // Two letters or three digits, as in "en-US" and "es-419".
  if (at([](std::string_view s) {
        return (s.size() == 2 && All(s, IsAlpha)) || (s.size() == 3 && All(s, IsDigit));
      }))
    ++i;
  // The split caps the length at eight. A four-character variant must start with a digit, as in
  // "de-1996", which keeps it apart from a script.
  while (at([](std::string_view s) {
    return s.size() >= 5 || (s.size() == 4 && IsDigit(s[0]));
  }))
    ++i;
  // Extensions: a singleton other than "x", then subtags of two to eight.
  while (at([](std::string_view s) { return s.size() == 1 && s != "x"; })) {
    ++i;
    if (!at([](std::string_view s) { return s.size() >= 2; })) return false;
    while (at([](std::string_view s) { return s.size() >= 2; })) ++i;
  }
  // Whatever is left must be a private use part, so a second region as in "en-US-GB" fails here.
  if (i < n) return private_use();
  return true;
}

const LinkField* FindLinkField(std::string_view key) { return Find(kLinkFields, key); }

const PageField* FindPageField(std::string_view key) { return Find(kPageFields, key); }

// Empty text fits every field. Otherwise a list of choices decides alone, then the field's own
// check, and a field with neither takes any text.
bool Fits(const PageField& field, std::string_view text) {
  if (text.empty()) return true;
  if (!field.choices.empty()) {
    return std::find(field.choices.begin(), field.choices.end(), text) !=
           field.choices.end();
  }
  return !field.fits || field.fits(text);
}

std::string JoinQuoted(std::span<const std::string_view> names, std::string_view last) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The word `last` replaces the comma before the final name: three names with "or" read as a, b
    // or c, each quoted.
    if (i > 0) out += i + 1 == names.size() ? " " + std::string(last) + " " : ", ";
    out += Quote(names[i]);
  }
  return out;
}

std::string MustBe(const PageField& field) {
  if (field.choices.empty()) return std::string(field.must_be);
  // Two choices read well with "or" alone, so "one of" is added from three on.
  return (field.choices.size() > 2 ? "one of " : "") + JoinQuoted(field.choices, "or");
}

std::string DidYouMean(std::string_view written,
                       std::span<const std::string_view> names) {
  // Close enough to be a slip: one edit in a short name, two in a longer one.
  const int limit = written.size() <= 4 ? 1 : 2;
  std::string_view best;
  // Starting one above the limit admits only names within it, and the strict comparison below
  // keeps the earlier of two equally close names.
  int least = limit + 1;
  for (std::string_view name : names) {
    // One edit changes the length by at most one, so a name this much shorter cannot be within the
    // limit.
    if (written.size() > name.size() + limit) continue;
    int distance = EditDistance(written, name);
    if (distance < least) {
      least = distance;
      best = name;
    }
  }
  return best.empty() ? "" : ", did you mean " + Quote(best) + "?";
}

}  // namespace linkpage
