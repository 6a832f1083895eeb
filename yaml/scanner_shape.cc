// The messages for the mistakes of shape that a newcomer makes most: an
// entry at another column than the entries around it, a value on the next
// line at its key's column, a second key on one line, a line indented with
// no-break spaces. Each is told from what the scanner holds when the
// mistake shows (the open block collections with their last '-' or key,
// the one that the line's indentation closed) and names the column to line
// the entry up with; where that is not known, the message of the grammar
// stands.
#include <string>
#include <string_view>

#include "base/quote.h"
#include "yaml/scanner.h"
#include "yaml/scanner_chars.h"

namespace linkpage::yaml {
namespace {

constexpr char kDashUnderNoKey[] =
    "this '-' item is under no key: put \"links:\" on a line of its own above the "
    "first item";

// A column as a message gives it, counted from 1.
std::string Column(const Pos& p) { return std::to_string(p.column + 1); }
std::string Line(const Pos& p) { return std::to_string(p.line); }

// Whether `s` reads as a key of one word: a letter or "_", then letters,
// digits, "_" and "-".
bool IsKeyWord(std::string_view s) {
  if (s.empty() ||
      !((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z') || s[0] == '_'))
    return false;
  for (char c : s) {
    if (!(chars::IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
          c == '_' || c == '-'))
      return false;
  }
  return true;
}

// The offset in `text` of the line that holds the byte at `index`.
size_t LineStart(std::string_view text, size_t index) {
  const size_t brk = text.find_last_of("\r\n", index == 0 ? 0 : index - 1);
  return brk == std::string_view::npos || index == 0 ? 0 : brk + 1;
}

}  // namespace

bool NoBreakIndent(std::string_view text, size_t start, Pos* at) {
  size_t i = start;
  bool found = false;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
    } else if (text.substr(i, 2) == "\xC2\xA0") {
      if (!found && at) {
        at->index = i;
        at->column = static_cast<int>(i - start);  // spaces only before it
      }
      found = true;
      i += 2;
    } else {
      break;
    }
  }
  return found && i < text.size() && text[i] != '\t' && text[i] != '#' &&
         text[i] != '\n' && text[i] != '\r';
}

namespace {

// Whether a token of `type` ends a value: no block collection can begin on
// the next line further right.
bool EndsValue(TokenType type) {
  return type == TokenType::kScalar || type == TokenType::kAlias ||
         type == TokenType::kFlowSequenceEnd || type == TokenType::kFlowMappingEnd;
}

}  // namespace

std::string Scanner::KeyAt(const Pos& at) const {
  const size_t eol = std::min(text_.find_first_of("\r\n", at.index), text_.size());
  size_t end = at.index;
  while (end < eol && !(text_[end] == ':' && (end + 1 == eol || IsBlank(text_[end + 1]))))
    ++end;
  while (end > at.index && IsBlank(text_[end - 1])) --end;
  return Quote(text_.substr(at.index, end - at.index));
}

const Pos* Scanner::SequenceAround(size_t level) const {
  if (level == 0) return nullptr;
  const Block& b = blocks_[level - 1];
  if (b.sequence) return b.entry.line ? &b.entry : nullptr;
  return b.dash.line ? &b.dash : nullptr;
}

bool Scanner::FailColumn(const Pos& at, bool dash, const Pos& like) {
  if (at.column == like.column) return true;
  const std::string what = dash ? "this '-' item" : "the key " + KeyAt(at);
  return Fail(at, what + " is at column " + Column(at) + ", but the " +
                      (dash ? "items" : "keys") + " before it are at column " +
                      Column(like) + ": line it up with " +
                      (dash ? std::string("the '-'") : KeyAt(like)) + " on line " +
                      Line(like));
}

bool Scanner::CheckDash() {
  const bool closed_here = closed_at_.line == pos_.line && closed_at_.index == pos_.index;
  const Pos* closed_dash =
      closed_here && closed_.sequence && closed_.entry.line ? &closed_.entry : nullptr;
  if (pos_.column > indent_) {
    // A new sequence, which cannot begin between the columns of the
    // collections still open and of one that this line's indentation
    // closed, nor right of a mapping's last key that has its value on its
    // line: the items it belongs with are those of a sequence.
    if (!closed_here) {
      if (blocks_.empty() || blocks_.back().sequence || !EndsValue(gap_.last_type) ||
          blocks_.back().entry.line != gap_.last_line)
        return true;
      const Pos* like = SequenceAround(blocks_.size() - 1);
      return like ? FailColumn(pos_, true, *like) : true;
    }
    const Pos* like = closed_dash ? closed_dash : SequenceAround(blocks_.size());
    return like ? FailColumn(pos_, true, *like) : true;
  }
  // At the column of a mapping: a sequence there is only the value of the
  // key before it, or the one that runs there already.
  const Block& b = blocks_.back();
  if (b.sequence || b.dash.line || b.explicit_key) return true;
  const TokenType last = gap_.last_type;
  if (last == TokenType::kValue || last == TokenType::kAnchor || last == TokenType::kTag)
    return true;
  const Pos* like = closed_dash ? closed_dash : SequenceAround(blocks_.size() - 1);
  if (like) return FailColumn(pos_, true, *like);
  if (blocks_.size() == 1 && b.column == 0) return Fail(pos_, kDashUnderNoKey);
  return true;
}

bool Scanner::CheckKey(const SimpleKey& key) {
  if (closed_at_.line != key.pos.line || closed_at_.index != key.pos.index) {
    // Further right than the keys of its mapping, after a value that
    // their last one has on its line.
    if (blocks_.empty() || blocks_.back().sequence || !EndsValue(key.after)) return true;
    const Pos& entry = blocks_.back().entry;
    return entry.line == key.after_line ? FailColumn(key.pos, false, entry) : true;
  }
  const bool closed_keys = !closed_.sequence && closed_.entry.line;
  if (key.pos.column > indent_) {
    // A new mapping, which cannot begin between the columns of the
    // collections still open and of one that this line closed.
    const Pos* like =
        closed_keys ? &closed_.entry
        : !blocks_.empty() && !blocks_.back().sequence && blocks_.back().entry.line
            ? &blocks_.back().entry
            : nullptr;
    return like ? FailColumn(key.pos, false, *like) : true;
  }
  const Block& b = blocks_.back();
  if (key.pos.column != b.column || !b.sequence || !b.entry.line || !closed_keys)
    return true;
  // A key under the '-' of the item whose keys this line ended.
  return Fail(key.pos, "the key " + KeyAt(key.pos) + " is at column " + Column(key.pos) +
                           ", the column of the '-' on line " + Line(b.entry) +
                           ", but the keys of that item are at column " +
                           Column(closed_.entry) + ": line it up with " +
                           KeyAt(closed_.entry) + " on line " + Line(closed_.entry));
}

bool Scanner::CheckRequiredKey(const SimpleKey& key) {
  if (key.after != TokenType::kValue) return true;
  // The key whose ':' ends the line before: of the mapping at this column,
  // or of one that this line's indentation closed.
  const Pos* entry = nullptr;
  if (ValueOfEntry(key.after, key.after_line)) {
    entry = &blocks_.back().entry;
  } else if (closed_at_.index == key.pos.index && closed_at_.line == key.pos.line &&
             !closed_.sequence && closed_.entry.line == key.after_line) {
    entry = &closed_.entry;
  }
  if (!entry || entry->line == key.pos.line || entry->column < key.pos.column)
    return true;
  return Fail(key.pos,
              "this text is at column " + Column(key.pos) +
                  (entry->column == key.pos.column ? ", the column of" : ", left of") +
                  " the key " + KeyAt(*entry) + " on line " + Line(*entry) +
                  ", so it is not that key's value: indent it more than " +
                  KeyAt(*entry) + ", or write it on line " + Line(*entry) +
                  " after the ':'");
}

bool Scanner::CheckPlainBeforeValue(const Token& before) {
  for (const size_t index : {before.start.index, pos_.index}) {
    Pos at = index == pos_.index ? pos_ : before.start;
    if (NoBreakIndent(text_, LineStart(text_, index), &at))
      return Fail(at, kNoBreakIndent);
  }
  if (flow_level_ > 0 || blocks_.empty() || blocks_.back().sequence) return true;
  const Pos& entry = blocks_.back().entry;
  if (before.start.line == pos_.line) {
    // "name: GitHub url: ...": a second key on the line of the first.
    if (entry.line != pos_.line || entry.column != indent_) return true;
    const std::string_view run =
        text_.substr(before.start.index, pos_.index - before.start.index);
    const size_t blank = run.find_last_of(' ');
    if (blank == std::string_view::npos || !IsKeyWord(run.substr(blank + 1))) return true;
    Pos at = before.start;
    at.index += blank + 1;
    for (size_t i = 0; i <= blank;
         i += chars::Utf8Length(static_cast<unsigned char>(run[i])))
      ++at.column;
    const std::string first = KeyAt(entry);
    return Fail(at, KeyAt(at) + " looks like a second key on the line of " + first +
                        ": put it on a line of its own, lined up with " + first +
                        "; if the \": \" belongs to the text, put the whole value in "
                        "quotes");
  }
  // The value of the last key, run on to a line that holds a key or a
  // '-' item indented further than it.
  if (!ValueOfEntry(gap_.before_plain, gap_.before_plain_line)) return true;
  const size_t start = LineStart(text_, pos_.index);
  size_t first = start;
  while (text_[first] == ' ') ++first;
  const std::string_view head = text_.substr(first, pos_.index - first);
  const Pos at{first, pos_.line, static_cast<int>(first - start)};
  if (head.starts_with("- ")) {
    const Pos* like = SequenceAround(blocks_.size() - 1);
    return like ? FailColumn(at, true, *like) : true;
  }
  return IsKeyWord(head) ? FailColumn(at, false, entry) : true;
}

}  // namespace linkpage::yaml
