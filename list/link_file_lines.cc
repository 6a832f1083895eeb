// Decoding line by line, for the plainest lists: those that the YAML reader
// would read as one block mapping of `links` and `page`, whose items and
// page block are block mappings of one-line texts. Such a file is most of
// what people write, and its meaning is plain from each line alone: no
// token queue, no pending implicit key, no event. Anything else is declined,
// and the event stream (link_file_stream.cc) starts again from the
// beginning; this way never fails and never words a message.
//
// What is taken, and nothing more:
//
//   file   := ( blank | comment )* top ( blank | comment | top )*
//   top    := "links:" end item*          at column 0, each key once
//           | "page:" end entry*          the entries at one column
//   item   := "- " spaces entry entry*    the "-" at one column for all the
//                                         items, the entries at the column
//                                         of the first
//   entry  := key ":" ( end | " " spaces value end )
//   key    := [A-Za-z_][A-Za-z0-9_-]*     at most kMaxKey bytes, not null,
//                                         once in its mapping
//   value  := plain | "'" single "'" | '"' double '"'
//   end    := spaces ( "#" comment )? LF
//
// A plain value starts with none of YAML's indicators and holds no ": ",
// nor a ":" at its end, and " #" starts its comment; a double-quoted one
// holds no escape but \" and \\. A line after an entry that is indented
// more than the entry's key is declined, whatever it is, as the text or
// the collection it would continue. So is a file that holds anywhere a tab,
// a CR, or a character with a rule of its own in the reader: NEL, the line
// and paragraph separators, and the byte-order mark. The rules of what a
// link or the page block takes are the event stream's, through the same
// tables (list/fields.h).
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "list/fields.h"
#include "list/link_file_decode.h"
#include "yaml/byte_runs.h"
#include "yaml/schema.h"

namespace linkpage::link_file {
namespace {

// The longest key taken; a longer one goes to the reader, with its limit
// on implicit keys.
constexpr std::size_t kMaxKey = 128;

// What a byte is to this way, as bits of kBytes.
enum : unsigned char {
  kKeyStart = 1,   // may start a key: a letter or "_"
  kKey = 2,        // may be in a key: those, digits and "-"
  kIndicator = 4,  // may not start a plain text (or starts one left to the reader)
};

constexpr std::array<unsigned char, 256> MakeBytes() {
  std::array<unsigned char, 256> b{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') b[c] |= kKeyStart;
    if ((b[c] & kKeyStart) || (c >= '0' && c <= '9') || c == '-') b[c] |= kKey;
  }
  // "-", "?" and ":" may start a plain text when a character other than a
  // blank follows; this way leaves all three to the reader.
  for (char c : std::string_view("-?:,[]{}#&*!|>'\"%@`"))
    b[static_cast<unsigned char>(c)] |= kIndicator;
  return b;
}
constexpr std::array<unsigned char, 256> kBytes = MakeBytes();

bool Is(char c, unsigned char bits) {
  return kBytes[static_cast<unsigned char>(c)] & bits;
}

// Whether `text` holds a character that this way leaves to the reader
// wherever it stands.
bool HoldsDeclined(std::string_view text) {
  for (std::string_view s :
       {"\t", "\r", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xEF\xBB\xBF"}) {
    if (text.find(s) != std::string_view::npos) return true;
  }
  return false;
}

// The first byte at or after `p` that is not a space, eight at a time.
const char* SkipSpaces(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020;
    for (; end - p >= 8; p += 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (word != kSpaces) return p + std::countr_zero(word ^ kSpaces) / 8;
    }
  }
  while (p < end && *p == ' ') ++p;
  return p;
}

// The line at hand: where it begins, and its leading spaces. Its end is
// found by the entry that reads it, which moves on past its LF.
struct Line {
  const char* begin;
  int number;          // from 1
  std::size_t indent;  // its leading spaces
};

// One "key: value" of a mapping, read from the entry's column on.
struct Entry {
  std::string_view key;
  const LinkField* field = nullptr;  // the link field whose key it is, if one
  bool null = false;                 // no value, or a plain null
  std::string_view text;             // the value, when it needs no unescaping
  bool unescaped = false;            // the value is in `scratch`
};

class LineDecoder {
 public:
  LineDecoder(std::string_view text, LinkFile* out, std::vector<LinkLines>* lines)
      : next_(text.data()), end_(text.data() + text.size()), out_(out), lines_(lines) {}

  // The top-level keys, each alone on its line at column 0.
  bool Decode() {
    bool links = false;
    bool page = false;
    // A file of comments and blank lines holds no document: a failure.
    if (!NextContent()) return false;
    while (has_line_) {
      Entry e;
      if (line_.indent != 0 || !ReadEntry(line_.begin, &e) || !e.null || !e.text.empty())
        return false;
      if (e.key == "links" && !links) {
        links = true;
        if (NextContent() && !Links()) return false;
      } else if (e.key == "page" && !page) {
        page = true;
        out_->Page.emplace();
        if (NextContent() && !Page()) return false;
      } else {
        return false;  // a key the reader ignores, or one given twice
      }
    }
    return !(out_->Page && BothAvatars(*out_->Page));
  }

 private:
  // The items of `links`, from the line after its key; at the end the line
  // at hand is the next top-level key, if any.
  bool Links() {
    if (line_.indent == 0 && !IsItem(line_)) return true;  // a null list
    const std::size_t n = line_.indent;
    while (has_line_ && line_.indent == n) {
      if (!IsItem(line_)) return n == 0;
      const char* first = SkipSpaces(line_.begin + n + 1, end_);
      const std::size_t m = static_cast<std::size_t>(first - line_.begin);
      Link& link = out_->Links.emplace_back();
      if (lines_) lines_->push_back(LinkLines{line_.number, 0, 0, 0});
      StartMapping();
      for (;;) {
        Entry e;
        if (!ReadEntry(line_.begin + m, &e)) return false;
        const LinkField* f = e.field;
        if (!NewKey(e.key, f ? 1u << (f - kLinkFields.data()) : 0)) return false;
        if (f && !e.null) {
          (link.*f->text).assign(Text(e));
          if (lines_) lines_->back().*f->line = line_.number;
        }
        if (!NextContent()) return true;
        if (line_.indent > m) return false;
        if (line_.indent < m) break;
      }
    }
    return !has_line_ || line_.indent == 0;
  }

  // The entries of `page`, from the line after its key.
  bool Page() {
    if (line_.indent == 0) return true;  // a null block
    const std::size_t m = line_.indent;
    StartMapping();
    while (has_line_ && line_.indent == m) {
      Entry e;
      if (!ReadEntry(line_.begin + m, &e)) return false;
      const PageField* f = FindPageField(e.key);
      if (!f || !NewKey(e.key, 1u << (f - kPageFields.data()))) return false;
      if (!e.null) {
        std::string_view text = Text(e);
        if (!Fits(*f, text)) return false;
        ((*out_->Page).*f->text).assign(text);
      }
      if (!NextContent()) return true;
    }
    return line_.indent == 0;
  }

  // Whether the content line `l` is a "- " item at its indentation.
  bool IsItem(const Line& l) const {
    const char* p = l.begin + l.indent;
    return *p == '-' && p + 1 < end_ && p[1] == ' ';
  }

  void StartMapping() {
    fields_seen_ = 0;
    others_ = 0;
  }

  // Whether `key` is new to the mapping at hand: a field's by the bit
  // `field` of its table, any other against the others so far.
  bool NewKey(std::string_view key, unsigned field) {
    if (field != 0) {
      if (fields_seen_ & field) return false;
      fields_seen_ |= field;
      return true;
    }
    for (std::size_t i = 0; i < others_; ++i) {
      if (other_keys_[i] == key) return false;
    }
    if (others_ == other_keys_.size()) return false;
    other_keys_[others_++] = key;
    return true;
  }

  std::string_view Text(const Entry& e) const {
    return e.unescaped ? std::string_view(scratch_) : e.text;
  }

  // Moves to the next line that is neither blank nor a comment; false at
  // the end of the file.
  bool NextContent() {
    while (next_ < end_) {
      const char* begin = next_;
      ++number_;
      const char* p = SkipSpaces(begin, end_);
      if (p < end_ && *p != '\n' && *p != '#') {
        line_ = Line{begin, number_, static_cast<std::size_t>(p - begin)};
        has_line_ = true;
        return true;
      }
      EndLine(p);  // a blank line or a comment
    }
    has_line_ = false;
    return false;
  }

  // Moves on past the end of the line that `p` is in.
  void EndLine(const char* p) {
    if (p < end_ && *p == '\n') {
      next_ = p + 1;
      return;
    }
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', end_ - p));
    next_ = lf ? lf + 1 : end_;
  }

  // Whether `p` is at the end of its line.
  bool AtEnd(const char* p) const { return p == end_ || *p == '\n'; }

  // Reads "key: value" from `p` to the end of the line at hand, and moves
  // past it.
  bool ReadEntry(const char* p, Entry* e) {
    // The keys of a link's fields first: most keys are one of them.
    for (const LinkField& f : kLinkFields) {
      const std::size_t n = f.key.size();
      if (static_cast<std::size_t>(end_ - p) > n && p[n] == ':' &&
          std::memcmp(p, f.key.data(), n) == 0) {
        e->key = f.key;
        e->field = &f;
        p += n;
        break;
      }
    }
    if (!e->field) {
      if (p == end_ || !Is(*p, kKeyStart)) return false;
      const char* key = p;
      while (p < end_ && Is(*p, kKey)) ++p;
      e->key = std::string_view(key, static_cast<std::size_t>(p - key));
      if (e->key.size() > kMaxKey || yaml::IsNullText(e->key)) return false;
      if (p == end_ || *p != ':') return false;
    }
    ++p;
    if (!AtEnd(p)) {
      if (*p != ' ') return false;
      ++p;
      if (p < end_ && *p == ' ') p = SkipSpaces(p, end_);  // most keys have one
    }
    if (AtEnd(p) || *p == '#') {
      e->null = true;
      EndLine(p);
      return true;
    }
    if (*p == '\'' || *p == '"') return Quoted(p, e);
    if (Is(*p, kIndicator)) return false;
    return Plain(p, e);
  }

  // A plain text from `p`, its first character, to its line's end or
  // comment.
  bool Plain(const char* p, Entry* e) {
    const char* begin = p;
    for (;; ++p) {
      p = yaml::runs::FirstOf(p, end_, ':', '#', '\n');
      if (AtEnd(p)) break;
      if (*p == ':') {
        if (p + 1 == end_ || p[1] == ' ' || p[1] == '\n') return false;
      } else if (p[-1] == ' ') {
        break;  // a comment
      }
    }
    const char* stop = p;            // the end of the text and the blanks after it
    while (stop[-1] == ' ') --stop;  // the first character is no blank
    e->text = std::string_view(begin, static_cast<std::size_t>(stop - begin));
    e->null = yaml::IsNullText(e->text);
    EndLine(p);
    return true;
  }

  // A quoted text on one line from its opening quote at `p`, then the end.
  bool Quoted(const char* p, Entry* e) {
    const char quote = *p++;
    const char escape = quote == '"' ? '\\' : quote;
    const char* begin = p;
    const char* run = p;  // the first character not yet in `scratch`
    for (;;) {
      p = yaml::runs::FirstOf(p, end_, quote, escape, '\n');
      if (AtEnd(p)) return false;  // a quoted text that goes on to the next line
      if (*p == quote && (quote == '"' || p + 1 == end_ || p[1] != '\'')) {
        // The closing quote.
        if (!e->unescaped) {
          e->text = std::string_view(begin, static_cast<std::size_t>(p - begin));
        } else {
          scratch_.append(run, p);
        }
        return Rest(p + 1);
      }
      // '' in single quotes, or \" or \\ in double ones: the text so far and
      // the one character that the two stand for.
      if (quote == '"' && (p + 1 == end_ || (p[1] != '"' && p[1] != '\\'))) return false;
      if (!e->unescaped) {
        e->unescaped = true;
        scratch_.clear();
      }
      scratch_.append(run, p);
      scratch_.push_back(p[1]);
      p += 2;
      run = p;
    }
  }

  // The rest of the line from `p`: blanks, then nothing or a comment after
  // a blank; then moves past it.
  bool Rest(const char* p) {
    const char* q = SkipSpaces(p, end_);
    if (!AtEnd(q) && (*q != '#' || q == p)) return false;
    EndLine(q);
    return true;
  }

  const char* next_;  // the start of the next line
  const char* end_;
  LinkFile* out_;
  std::vector<LinkLines>* lines_;
  Line line_{};
  bool has_line_ = false;
  int number_ = 0;
  // The keys of the mapping at hand: the fields' as bits, the others'.
  unsigned fields_seen_ = 0;
  std::array<std::string_view, kMaxCheckedKeys> other_keys_;
  std::size_t others_ = 0;
  std::string scratch_;  // an unescaped value
};

}  // namespace

bool DecodeLines(std::string_view text, LinkFile* out, std::vector<LinkLines>* lines) {
  if (!HoldsDeclined(text)) {
    LineDecoder decoder(text, out, lines);
    if (decoder.Decode()) return true;
  }
  Clear(out, lines);
  return false;
}

}  // namespace linkpage::link_file
