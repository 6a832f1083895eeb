// How the scanner works. FetchNextToken() skips to the next token, closes
// the block collections that its column ends (UnrollIndent, one BLOCK-END
// each) and takes one token, chosen by its first character. The tokens wait
// in tokens_ until the parser takes them, and a few go in later in front of
// tokens already scanned: the KEY of an implicit key and the
// BLOCK-MAPPING-START of the mapping that it opens, once the ':' after the
// key is found (the note on pending keys in scanner.h tells how).
//
// Indentation: indent_ is the column of the innermost block collection and
// blocks_ holds the open ones, innermost last. A '-', a '?' or an implicit key further
// right than indent_ opens a collection there (RollIndent); the first token
// of a line further left closes every collection right of it. Flow
// collections take no part in this, but their lines must stay right of the
// block around them.
//
// Everything the next token depends on beyond the text is in gap_: whether
// a key may begin, whether a line's indentation is done, what the last
// token was.
#include "yaml/scanner.h"

#include <algorithm>
#include <array>
#include <string>

#include "yaml/byte_runs.h"
#include "yaml/scanner_chars.h"

namespace linkpage::yaml {
namespace {

using namespace chars;  // NOLINT: the scanner's own character classes

constexpr char kDashInFlow[] =
    "a '-' item of a block sequence cannot stand inside a flow collection";
constexpr char kTagNeedsPrefix[] = "the %TAG directive needs a prefix after its handle";
constexpr char kMappingOnAnotherKey[] =
    "a mapping cannot begin on the line of another key: start it on the next line";
constexpr char kMappingOnKeyLine[] =
    "a block mapping cannot begin on the line of its key: start it on the next line";

bool IsWordChar(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
// A character of a URI, "%" escapes aside.
bool IsUriChar(char c) {
  if (IsWordChar(c)) return true;
  switch (c) {
    case '#':
    case ';':
    case '/':
    case '?':
    case ':':
    case '@':
    case '&':
    case '=':
    case '+':
    case '$':
    case ',':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
    case '[':
    case ']':
      return true;
    default:
      return false;
  }
}
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A verbatim tag is local ("!" and a name) or global (a URI, which begins
// with a scheme and ':').
bool ValidVerbatim(std::string_view tag) {
  if (tag[0] == '!') return tag.size() > 1;
  if (!IsLetter(tag[0])) return false;
  for (size_t i = 1; i < tag.size(); ++i) {
    char c = tag[i];
    if (c == ':') return true;
    if (!IsLetter(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

// The bytes that are indicators where a token begins.
constexpr std::array<bool, 256> kIndicators = [] {
  std::array<bool, 256> t{};
  for (char c : std::string_view("-?:,[]{}#&*!|>'\"%@`"))
    t[static_cast<unsigned char>(c)] = true;
  return t;
}();

}  // namespace

std::string AsIn(std::string_view written) {
  if (written.size() > 61 || !std::all_of(written.begin(), written.end(),
                                          [](char c) { return c >= ' ' && c < 0x7F; }))
    return "";
  return ", as in \"" + std::string(written) + "\"";
}

std::string KeyNeedsSpace(std::string_view key, std::string_view value) {
  return "a key's ':' needs a space after it" +
         AsIn(std::string(key) + ": " + std::string(value));
}

SyntaxError TooDeep(Mark mark, const Limits& limits) {
  return SyntaxError{mark,
                     "sequences and mappings are nested more than " +
                         std::to_string(limits.max_depth) + " deep here",
                     false};
}

Scanner::Scanner(std::string_view text, const Limits& limits)
    : text_(text), limits_(limits), next_bom_(text.find(kBom)) {}

// The position of next_bom_ is found only when it is needed: counting the
// lines and columns up to it costs a pass over the text before it.
bool Scanner::MisplacedBom() {
  Pos at;
  for (size_t i = 0; i < next_bom_;) {
    if (IsBreak(text_[i])) {
      i += text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n' ? 2 : 1;
      ++at.line;
      at.column = 0;
    } else {
      i += Utf8Length(static_cast<unsigned char>(text_[i]));
      ++at.column;
    }
  }
  at.index = next_bom_;
  return Fail(
      at,
      "a byte-order mark can stand only at the start of a document, never inside one");
}

const Token* Scanner::Peek() {
  // Most of the time a token is at hand and no implicit key may still come
  // before it.
  if (head_ < tokens_.size() && live_.empty()) return &tokens_[head_];
  if (failed_) return nullptr;
  if (!FetchMoreTokens()) return nullptr;
  return &tokens_[head_];
}

void Scanner::Skip() {
  // The token taken before stays in place until now; those before it are
  // let go a batch at a time.
  if (head_ >= 64) ReleaseTaken();
  ++head_;
  ++tokens_taken_;
}

void Scanner::ReleaseTaken() {
  for (size_t i = 0; i < head_; ++i) {
    if (tokens_[i].buffer >= 0) free_buffers_.push_back(tokens_[i].buffer);
    if (tokens_[i].suffix_buffer >= 0) free_buffers_.push_back(tokens_[i].suffix_buffer);
  }
  tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<std::ptrdiff_t>(head_));
  head_ = 0;
}

bool Scanner::Fail(Pos pos, std::string message) {
  return Fail(SyntaxError{pos.mark(), std::move(message)});
}

bool Scanner::Fail(SyntaxError error) {
  if (!failed_) {
    failed_ = true;
    error_ = std::move(error);
  }
  return false;
}

bool Scanner::AtDocumentMarker() const {
  return pos_.column == 0 && (At() == '-' || At() == '.') && MarkerAt(text_, pos_.index);
}

void Scanner::SkipChar() {
  pos_.index += Utf8Length(static_cast<unsigned char>(At()));
  ++pos_.column;
}

void Scanner::SkipToBreak() {
  const char* const first = text_.data() + pos_.index;
  int continuations = 0;
  const char* p = runs::LineStop(first, text_.data() + text_.size(), &continuations);
  pos_.index = static_cast<size_t>(p - text_.data());
  pos_.column += static_cast<int>(p - first) - continuations;
}

void Scanner::SkipBreak() {
  if (At() == '\r' && At(1) == '\n') {
    pos_.index += 2;
  } else {
    ++pos_.index;
  }
  ++pos_.line;
  pos_.column = 0;
}

// Scans until the next token may be handed out: there is one, and no
// pending key may still put a KEY in front of it.
bool Scanner::FetchMoreTokens() {
  while (true) {
    bool need = head_ == tokens_.size();
    if (!need) {
      RemoveStaleSimpleKeys();
      if (failed_) return false;
      need = NeedMoreTokens();
    }
    if (!need) return true;
    if (stream_end_produced_) {
      // Nothing follows the end; the parser never asks past it.
      return head_ < tokens_.size();
    }
    if (!FetchNextToken()) return false;
  }
}

// Whether the oldest pending key begins at the next token to take. The
// entries of keys dropped or replaced since are passed over here.
bool Scanner::NeedMoreTokens() {
  while (!live_.empty()) {
    const Live& l = live_.front();
    if (l.level < simple_keys_.size() && simple_keys_[l.level].possible &&
        simple_keys_[l.level].serial == l.serial) {
      return simple_keys_[l.level].token_number == tokens_taken_;
    }
    live_.pop_front();
  }
  return false;
}

// Drops the pending keys that can be keys no more, oldest first, up to the
// first that still can: the tokens before it may go to the parser.
void Scanner::RemoveStaleSimpleKeys() {
  while (!live_.empty()) {
    const Live& l = live_.front();
    if (l.level >= simple_keys_.size() || !simple_keys_[l.level].possible ||
        simple_keys_[l.level].serial != l.serial) {
      live_.pop_front();
      continue;
    }
    SimpleKey& key = simple_keys_[l.level];
    if (!Stale(key)) return;
    if (key.required && key.pos.line == pos_.line && At() == ':') {
      FailLongKey(key.pos);
      return;
    }
    if (key.required) {
      FailRequiredKey(key);
      return;
    }
    if (key.pos.line == pos_.line) gap_.long_key = key.pos;
    key.possible = false;
    live_.pop_front();
  }
}

bool Scanner::Stale(const SimpleKey& key) const {
  if (key.in_flow_mapping) return pos_.index - key.pos.index > limits_.max_flow_key_bytes;
  return key.pos.line != pos_.line ||
         pos_.column - key.pos.column > limits_.max_implicit_key;
}

bool Scanner::FailLongKey(const Pos& at) {
  return Fail(at, "a key and its ':' lie at most " +
                      std::to_string(limits_.max_implicit_key) +
                      " characters apart; write a longer key after '? ' and its "
                      "': ' at the start of the next line");
}

bool Scanner::MayStartBlock() const {
  if (gap_.tab_before) return false;
  if (gap_.line_start) return true;
  if (gap_.last_line != pos_.line) return false;
  return gap_.last_type == TokenType::kBlockEntry || gap_.last_type == TokenType::kKey ||
         (gap_.last_type == TokenType::kValue && gap_.last_value_explicit);
}

// Makes the token about to be scanned its level's pending key, if a key may
// begin here. The key pending before it at the level is dropped.
bool Scanner::SaveSimpleKey() {
  if (!gap_.simple_key_allowed) return true;
  if (!RemoveSimpleKey()) return false;
  SimpleKey& key = simple_keys_.back();
  key.possible = true;
  key.in_flow_mapping = in_flow_mapping_.empty() ? false : in_flow_mapping_.back();
  key.required = flow_level_ == 0 && indent_ == pos_.column;
  key.token_number = tokens_taken_ + tokens_.size() - head_;
  key.pos = pos_;
  key.serial = next_serial_++;
  key.may_start_block = MayStartBlock();
  key.after_tab = gap_.tab_before;
  key.after = gap_.last_type;
  key.after_line = gap_.last_line;
  live_.push_back(Live{simple_keys_.size() - 1, key.serial});
  return true;
}

bool Scanner::RemoveSimpleKey() {
  SimpleKey& key = simple_keys_.back();
  if (key.possible && key.required) return FailRequiredKey(key);
  key.possible = false;
  return true;
}

bool Scanner::FailRequiredKey(const SimpleKey& key) {
  // The key's token is still held back, so it is at hand.
  const Token& t = tokens_[head_ + key.token_number - tokens_taken_];
  if (t.type == TokenType::kScalar && t.style == ScalarStyle::kPlain &&
      !CheckRequiredKey(key))
    return false;
  return Fail(key.pos, t.type == TokenType::kScalar && t.style == ScalarStyle::kPlain
                           ? kPlainKeyNeedsColon
                           : "a value at its key's indentation needs a ':' after it, or "
                             "more indentation");
}

// A flow collection opens: a level of its own for pending keys.
bool Scanner::IncreaseFlowLevel(Pos at, bool mapping) {
  simple_keys_.emplace_back();
  in_flow_mapping_.push_back(mapping);
  ++flow_level_;
  return CheckDepth(at);
}

bool Scanner::CheckDepth(Pos at) {
  if (flow_level_ + static_cast<int>(blocks_.size()) <= limits_.max_depth) return true;
  // A key at its mapping's indentation that no ':' on the rest of its line
  // can end is the earlier problem.
  const SimpleKey& key = simple_keys_.front();
  if (key.possible && key.required && key.pos.index < at.index) {
    const size_t eol = std::min(text_.find_first_of("\r\n", at.index), text_.size());
    if (text_.substr(at.index, eol - at.index).find(':') == std::string_view::npos)
      return FailRequiredKey(key);
  }
  return Fail(TooDeep(at.mark(), limits_));
}

void Scanner::DecreaseFlowLevel() {
  if (flow_level_ > 0) {
    --flow_level_;
    simple_keys_.pop_back();
    in_flow_mapping_.pop_back();
  }
}

bool Scanner::RollIndent(int column, size_t number, TokenType type, Pos pos) {
  if (flow_level_ > 0 || indent_ >= column) return true;
  blocks_.push_back(Block{column, type == TokenType::kBlockSequenceStart});
  indent_ = column;
  if (!CheckDepth(pos)) return false;
  Token t;
  t.type = type;
  t.start = t.end = pos;
  if (number == kAppend) {
    tokens_.push_back(std::move(t));
  } else {
    tokens_.insert(
        tokens_.begin() + static_cast<std::ptrdiff_t>(head_ + number - tokens_taken_),
        std::move(t));
  }
  return true;
}

// Closes the block collections indented more than `column`, one BLOCK-END
// each. Inside a flow collection there are none to close.
void Scanner::UnrollIndent(int column) {
  if (flow_level_ > 0 || indent_ <= column) return;
  while (indent_ > column) {
    Token& t = tokens_.emplace_back();
    t.type = TokenType::kBlockEnd;
    t.start = t.end = pos_;
    if (column >= 0) {
      closed_ = blocks_.back();
      closed_at_ = pos_;
    }
    blocks_.pop_back();
    indent_ = blocks_.empty() ? -1 : blocks_.back().column;
  }
}

// White space, comments and line breaks. A '#' begins a comment only at the
// start of a line or after a blank; a line break in the block context lets
// a key begin again. The indentation of each line is counted on the way.
bool Scanner::SkipToNextToken() {
  while (true) {
    // A byte-order mark may begin a document's prefix: at the start of a
    // line, outside a document or before its "---". It takes no column.
    if (pos_.column == 0 && AtBom()) {
      size_t k = pos_.index;
      while (text_.substr(k, 3) == kBom) k += 3;
      if ((gap_.in_document && !PrefixFollows(k)) || gap_.directives_pending) {
        return Fail(pos_, "a byte-order mark can stand only at the start of a document");
      }
      pos_.index = k;
      next_bom_ = text_.find(kBom, k);
    }
    for (char c = At(); c == ' ' || c == '\t'; c = At()) {
      if (c == '\t') {
        if (!gap_.tab_before) gap_.tab_pos = pos_;
        gap_.tab_before = true;
        gap_.counting_indent = false;
        ++pos_.index;
        ++pos_.column;
        continue;
      }
      // A run of spaces at once: the indentation, most of the time.
      size_t n = 1;
      while (pos_.index + n < text_.size() && text_[pos_.index + n] == ' ') ++n;
      if (gap_.counting_indent) gap_.line_indent += static_cast<int>(n);
      pos_.index += n;
      pos_.column += static_cast<int>(n);
    }
    if (At() == '#' &&
        (gap_.line_start || (pos_.index > 0 && IsBlank(text_[pos_.index - 1])))) {
      SkipToBreak();
    }
    if (!IsBreak(At())) return true;
    SkipBreak();
    NewLine();
    if (flow_level_ == 0) gap_.simple_key_allowed = true;
  }
}

bool Scanner::PrefixFollows(size_t from) {
  if (from >= prefix_scan_.from && from <= prefix_scan_.to) return prefix_scan_.ok;
  size_t i = from;
  bool line_start = true;
  bool ok = true;
  while (i < text_.size()) {
    if (line_start) {
      while (text_.substr(i, 3) == kBom) i += 3;
      if (i == text_.size() || MarkerAt(text_, i)) break;
    }
    const char c = text_[i];
    if (c == '#') {
      i = std::min(text_.find_first_of("\r\n", i), text_.size());
    } else if (IsBlank(c) || IsBreak(c)) {
      line_start = IsBreak(c);
      ++i;
    } else {
      ok = false;
      break;
    }
  }
  prefix_scan_ = {from, i, ok};
  return ok;
}

void Scanner::NewLine() {
  gap_.line_start = true;
  gap_.line_indent = 0;
  gap_.counting_indent = true;
  gap_.tab_before = false;
}

bool Scanner::FetchNextToken() {
  if (!stream_start_produced_) return FetchStreamStart();
  if (!SkipToNextToken()) return false;
  RemoveStaleSimpleKeys();
  if (failed_) return false;

  if (!AtEnd() && gap_.line_start) {
    if (flow_level_ == 0 && gap_.tab_before && gap_.line_indent <= indent_) {
      return Fail(gap_.tab_pos,
                  "a tab cannot indent a line: YAML indents with spaces only");
    }
    if (flow_level_ > 0 && gap_.line_indent <= indent_ && !AtDocumentMarker()) {
      return Fail(pos_,
                  "this line of a flow collection must be indented more than the block "
                  "around it");
    }
  }
  UnrollIndent(pos_.column);

  const char c = At();
  if (AtEnd()) {
    if (next_bom_ < pos_.index) return MisplacedBom();
    return FetchStreamEnd();
  }
  if (!FetchTokenAt(c) || !AfterToken()) return false;
  // The usual entry of a block mapping: a plain key with its ':' right after
  // it. The ':' is taken at once, as the next call would take it: between
  // the two, the white space, the stale keys, the indentation and the other
  // indicators have nothing to do.
  if (At() == ':' && flow_level_ == 0 && c != '\'' && c != '"' && IsBlankOrEnd(At(1))) {
    const SimpleKey& key = simple_keys_.back();
    if (key.possible && key.token_number == tokens_taken_ + tokens_.size() - 1 - head_ &&
        !Stale(key)) {
      return FetchValue() && AfterToken();
    }
  }
  return true;
}

// Takes the token that begins with `c`, at pos_, which is not the end. A
// part of FetchNextToken() (hence inlined: it runs for every token).
[[gnu::always_inline]] inline bool Scanner::FetchTokenAt(char c) {
  // The token by its first character. '-', '?' and ':' are indicators only
  // before a blank, or in a flow collection before a flow indicator (':' also
  // right after a quoted text or a flow collection, as in JSON); otherwise
  // they begin a plain text, as does any character that is no indicator.
  if (pos_.column == 0 && c == '%') {
    return FetchDirective();
  }
  if (AtDocumentMarker()) {
    if (flow_level_ > 0) {
      return Fail(
          pos_,
          "a document marker cannot stand inside a flow collection: close it first");
    }
    return FetchDocumentIndicator(c == '-' ? TokenType::kDocumentStart
                                           : TokenType::kDocumentEnd);
  }
  if (c == '[') {
    return FetchFlowCollectionStart(TokenType::kFlowSequenceStart);
  }
  if (c == '{') {
    return FetchFlowCollectionStart(TokenType::kFlowMappingStart);
  }
  if (c == ']') {
    return FetchFlowCollectionEnd(TokenType::kFlowSequenceEnd);
  }
  if (c == '}') {
    return FetchFlowCollectionEnd(TokenType::kFlowMappingEnd);
  }
  if (c == ',') {
    return FetchFlowEntry();
  }
  if (c == '-' && IsBlankOrEnd(At(1))) {
    return FetchBlockEntry();
  }
  if (c == '?' && (IsBlankOrEnd(At(1)) || (flow_level_ > 0 && IsFlowIndicator(At(1))))) {
    return FetchKey();
  }
  if (c == ':' && (IsBlankOrEnd(At(1)) ||
                   (flow_level_ > 0 && (IsFlowIndicator(At(1)) || gap_.json_like)))) {
    return FetchValue();
  }
  if (c == '*') {
    return FetchAnchor(TokenType::kAlias);
  }
  if (c == '&') {
    return FetchAnchor(TokenType::kAnchor);
  }
  if (c == '!') {
    return FetchTag();
  }
  if ((c == '|' || c == '>') && flow_level_ == 0) {
    return FetchBlockScalar(c == '|');
  }
  if (c == '\'' || c == '"') {
    return FetchFlowScalar(c == '\'');
  }
  const bool indicator = kIndicators[static_cast<unsigned char>(c)];
  const char next = At(1);
  const bool safe_next =
      !IsBlankOrEnd(next) && !(flow_level_ > 0 && IsFlowIndicator(next));
  if (!indicator || ((c == '-' || c == '?' || c == ':') && safe_next)) {
    return FetchPlainScalar();
  }
  return FailAtIndicator(c);
}

bool Scanner::AfterToken() {
  if (next_bom_ < pos_.index) return MisplacedBom();
  // What the token leaves for the next one.
  const TokenType last = tokens_.back().type;
  if (last != TokenType::kDocumentEnd &&
      (last < TokenType::kVersionDirective || last > TokenType::kReservedDirective)) {
    gap_.in_document = true;  // not a directive (the three stand together) nor "..."
  }
  if (!gap_.into_next_line) {
    gap_.line_start = false;
    gap_.tab_before = false;
  }
  gap_.into_next_line = false;
  gap_.last_line = tokens_.back().end.line;
  return true;
}

bool Scanner::FailAtIndicator(char c) {
  if (c == '#') return Fail(pos_, kCommentNeedsBlank);
  if (c == '|' || c == '>') {
    return Fail(pos_, std::string("a block scalar ('") + c +
                          "') cannot stand inside a flow collection");
  }
  if (c == '-') {
    return Fail(pos_, kDashInFlow);
  }
  if (c == '%') {
    return Fail(pos_,
                "'%' begins a directive only at the start of a line; put a text that "
                "begins with it in quotes");
  }
  if (c == '@' || c == '`') {
    return Fail(pos_, CharName(text_, pos_.index) +
                          " is reserved and cannot begin a plain text; put the text in "
                          "quotes");
  }
  return Fail(pos_, CharName(text_, pos_.index) +
                        " cannot begin a value here; put a text that begins with it in "
                        "quotes");
}

bool Scanner::Push(Token t, bool json_like) {
  gap_.last_type = t.type;
  gap_.json_like = json_like;
  tokens_.push_back(std::move(t));
  return true;
}

bool Scanner::PushIndicator(TokenType type, bool json_like) {
  Token t;
  t.type = type;
  t.start = pos_;
  SkipChar();
  t.end = pos_;
  return Push(std::move(t), json_like);
}

// The stream's start: the block context, where a key may begin.
bool Scanner::FetchStreamStart() {
  stream_start_produced_ = true;
  indent_ = -1;
  gap_.simple_key_allowed = true;
  simple_keys_.emplace_back();
  Token t;
  t.type = TokenType::kStreamStart;
  t.start = t.end = pos_;
  tokens_.push_back(std::move(t));
  return true;
}

// The end of the text closes every block collection; a flow collection
// left open is an error.
bool Scanner::FetchStreamEnd() {
  // The pending key first, while the collections around it are open.
  if (!RemoveSimpleKey()) return false;
  UnrollIndent(-1);
  gap_.simple_key_allowed = false;
  if (flow_level_ > 0) {
    return Fail(pos_, "the file ends inside a flow collection: a ']' or '}' is missing");
  }
  Token t;
  t.type = TokenType::kStreamEnd;
  t.start = t.end = pos_;
  tokens_.push_back(std::move(t));
  stream_end_produced_ = true;
  return true;
}

bool Scanner::ScanToLineEnd(const char* after) {
  bool blank = pos_.index > 0 && IsBlank(text_[pos_.index - 1]);
  while (IsBlank(At())) {
    blank = true;
    SkipChar();
  }
  if (At() == '#') {
    if (!blank) return Fail(pos_, kCommentNeedsBlank);
    SkipToBreak();
  }
  if (!IsBreakOrEnd(At())) {
    return Fail(pos_, std::string("only a comment may follow ") + after + " on its line");
  }
  return true;
}

// A directive at the start of a line: %YAML and %TAG are checked here, any
// other is reserved and its parameters are passed over. Like a document
// marker, it closes the block collections and ends a pending key.
// The value of a %YAML directive: digits, '.', digits; the parser decides
// which versions it reads.
bool Scanner::ScanVersionDirective(Token* t) {
  if (!IsBlank(At()))
    return Fail(pos_, "the %YAML directive needs a version, such as 1.2");
  while (IsBlank(At())) SkipChar();
  const size_t v = pos_.index;
  const Pos vpos = pos_;
  while (IsDigit(At())) SkipChar();
  const bool major = pos_.index > v;
  bool minor = false;
  if (At() == '.') {
    SkipChar();
    const size_t m = pos_.index;
    while (IsDigit(At())) SkipChar();
    minor = pos_.index > m;
  }
  if (!major || !minor || !IsBlankOrEnd(At())) {
    return Fail(vpos, "the %YAML directive needs a version of the form 1.2");
  }
  t->type = TokenType::kVersionDirective;
  t->view = text_.substr(v, pos_.index - v);
  t->start = vpos;
  return true;
}

// The value of a %TAG directive: a handle ("!", "!!" or "!name!") and a
// prefix, whose %-escapes are decoded here, so that the parser joins
// characters, not escapes.
bool Scanner::ScanTagDirective(Token* t) {
  if (!IsBlank(At())) return Fail(pos_, "the %TAG directive needs a handle and a prefix");
  while (IsBlank(At())) SkipChar();
  const size_t h = pos_.index;
  const Pos hpos = pos_;
  if (At() != '!') return Fail(pos_, "a tag handle begins with '!'");
  SkipChar();
  while (IsWordChar(At())) SkipChar();
  if (At() == '!') {
    SkipChar();
  } else if (pos_.index - h > 1) {
    return Fail(hpos, "a named tag handle ends with '!', as in !e!");
  }
  t->view = text_.substr(h, pos_.index - h);
  if (!IsBlank(At())) return Fail(pos_, kTagNeedsPrefix);
  while (IsBlank(At())) SkipChar();
  t->suffix_buffer = Acquire();
  std::string* prefix = &buffers_[static_cast<size_t>(t->suffix_buffer)];
  if (!ScanTagUri(false, true, prefix)) return false;
  if (prefix->empty()) return Fail(pos_, kTagNeedsPrefix);
  if (IsFlowIndicator((*prefix)[0])) {
    return Fail(hpos, "a tag prefix cannot begin with '" + prefix->substr(0, 1) + "'");
  }
  t->suffix = *prefix;
  if (!IsBlankOrEnd(At()))
    return Fail(pos_, "the tag prefix cannot hold " + CharName(text_, pos_.index));
  t->type = TokenType::kTagDirective;
  t->start = hpos;
  return true;
}

bool Scanner::FetchDirective() {
  UnrollIndent(-1);
  if (!RemoveSimpleKey()) return false;
  gap_.simple_key_allowed = false;
  Token t;
  t.start = pos_;
  SkipChar();  // '%'
  const size_t name_start = pos_.index;
  while (!IsBlankOrEnd(At())) SkipChar();
  std::string_view name = text_.substr(name_start, pos_.index - name_start);
  if (name.empty())
    return Fail(t.start, "a '%' directive needs a name, such as %YAML or %TAG");
  if (name == "YAML") {
    if (!ScanVersionDirective(&t)) return false;
  } else if (name == "TAG") {
    if (!ScanTagDirective(&t)) return false;
  } else {
    // A reserved directive: its parameters are passed over.
    t.type = TokenType::kReservedDirective;
    while (true) {
      while (IsBlank(At())) SkipChar();
      if (IsBreakOrEnd(At()) || At() == '#') break;
      while (!IsBlankOrEnd(At())) SkipChar();
    }
    if (At() == '#' && !IsBlank(text_[pos_.index - 1])) {
      return Fail(pos_, kCommentNeedsBlank);
    }
  }
  if (!ScanToLineEnd("a directive")) return false;
  gap_.directives_pending = true;
  t.end = pos_;
  return Push(std::move(t), false);
}

// "---" or "..." at the start of a line: closes the block collections and
// ends a pending key; "..." leaves the document, so only a comment may
// follow it on its line, and a byte-order mark may follow on the next.
bool Scanner::FetchDocumentIndicator(TokenType type) {
  UnrollIndent(-1);
  if (!RemoveSimpleKey()) return false;
  gap_.simple_key_allowed = false;
  Token t;
  t.type = type;
  t.start = pos_;
  SkipChar();
  SkipChar();
  SkipChar();
  t.end = pos_;
  if (type == TokenType::kDocumentEnd && !ScanToLineEnd("the document end marker '...'"))
    return false;
  gap_.in_document = type == TokenType::kDocumentStart;
  if (type == TokenType::kDocumentStart) gap_.directives_pending = false;
  return Push(std::move(t), false);
}

// "[" or "{": may begin a key itself, and opens a level where keys may
// begin.
bool Scanner::FetchFlowCollectionStart(TokenType type) {
  if (!SaveSimpleKey()) return false;
  if (!IncreaseFlowLevel(pos_, type == TokenType::kFlowMappingStart)) return false;
  gap_.simple_key_allowed = true;
  return PushIndicator(type, false);
}

// "]" or "}": ends the level and its pending key; inside a flow collection
// a ':' may follow at once (json_like), as after a quoted text.
bool Scanner::FetchFlowCollectionEnd(TokenType type) {
  if (flow_level_ == 0) {
    return Fail(pos_, type == TokenType::kFlowSequenceEnd
                          ? "a ']' without a '[' before it"
                          : "a '}' without a '{' before it");
  }
  if (!RemoveSimpleKey()) return false;
  DecreaseFlowLevel();
  gap_.simple_key_allowed = false;
  return PushIndicator(type, true);
}

// ",": ends a flow entry and its pending key; a key may begin after it.
bool Scanner::FetchFlowEntry() {
  if (flow_level_ == 0) {
    return Fail(pos_,
                "',' separates entries only inside '[...]' or '{...}'; put a text that "
                "begins with it in quotes");
  }
  if (!RemoveSimpleKey()) return false;
  gap_.simple_key_allowed = true;
  return PushIndicator(TokenType::kFlowEntry, false);
}

bool Scanner::BeginBlockCollection(TokenType type, const char* after_tab,
                                   const char* on_key_line) {
  if (indent_ < pos_.column && !MayStartBlock())
    return Fail(pos_, gap_.tab_before ? after_tab : on_key_line);
  return RollIndent(pos_.column, kAppend, type, pos_);
}

// "-": an entry of a block sequence, which it opens at its column when none
// is open there.
bool Scanner::FetchBlockEntry() {
  if (flow_level_ > 0) {
    return Fail(pos_, kDashInFlow);
  }
  if (!gap_.simple_key_allowed) {
    return Fail(
        pos_,
        "a '-' item cannot begin here: a block sequence starts on a line of its own");
  }
  // Not the next item of the sequence at its column.
  if (gap_.line_start && !(pos_.column == indent_ && blocks_.back().sequence) &&
      !CheckDash())
    return false;
  if (!BeginBlockCollection(
          TokenType::kBlockSequenceStart,
          "a tab cannot indent a nested block sequence: use spaces",
          "a block sequence cannot begin on the line of its key: start it on the next "
          "line"))
    return false;
  Block& block = blocks_.back();
  if (block.column == pos_.column) (block.sequence ? block.entry : block.dash) = pos_;
  gap_.simple_key_allowed = true;
  if (!RemoveSimpleKey()) return false;
  return PushIndicator(TokenType::kBlockEntry, false);
}

// "?": an explicit key; in the block context it opens a mapping at its
// column when none is open there, and marks that mapping's next ':' as the
// value of an explicit key.
bool Scanner::FetchKey() {
  if (flow_level_ == 0) {
    if (!gap_.simple_key_allowed) {
      return Fail(
          pos_,
          "a '?' key cannot begin here: a block mapping starts on a line of its own");
    }
    if (!BeginBlockCollection(TokenType::kBlockMappingStart,
                              "a tab cannot indent a nested block mapping: use spaces",
                              kMappingOnKeyLine))
      return false;
    if (!blocks_.empty()) blocks_.back().explicit_key = true;
  }
  if (!RemoveSimpleKey()) return false;
  gap_.simple_key_allowed = flow_level_ == 0;
  return PushIndicator(TokenType::kKey, false);
}

// ":": the value of the pending key, of a '?' key, or of an empty key.
bool Scanner::FetchValue() {
  SimpleKey& key = simple_keys_.back();
  if (key.possible && Stale(key)) {
    if (key.required && key.pos.line == pos_.line) return FailLongKey(key.pos);
    if (key.required) return FailRequiredKey(key);
    if (key.pos.line == pos_.line) gap_.long_key = key.pos;
    key.possible = false;
  }
  if (key.possible) {
    // The ':' of the pending key: KEY goes in before the key's first token,
    // and the start of a mapping before that when the key opens one. The
    // tokens in between have not gone to the parser, which waited for this.
    Token k;
    k.type = TokenType::kKey;
    k.start = k.end = key.pos;
    tokens_.insert(tokens_.begin() + static_cast<std::ptrdiff_t>(
                                         head_ + key.token_number - tokens_taken_),
                   std::move(k));
    if (flow_level_ == 0 && indent_ < key.pos.column && !key.may_start_block) {
      return Fail(key.pos, key.after_tab
                               ? "a tab cannot indent a block mapping: use spaces"
                               : kMappingOnAnotherKey);
    }
    // A key that begins its line, where its indentation closed a
    // collection or opens one.
    if (flow_level_ == 0 && key.after_line < key.pos.line &&
        (key.pos.column > indent_ || closed_at_.index == key.pos.index) && !CheckKey(key))
      return false;
    if (!RollIndent(key.pos.column, key.token_number, TokenType::kBlockMappingStart,
                    key.pos))
      return false;
    if (flow_level_ == 0 && indent_ == key.pos.column && !blocks_.back().sequence) {
      blocks_.back().entry = key.pos;
      blocks_.back().dash.line = 0;  // the key ends a sequence at its column
    }
    key.possible = false;
    gap_.simple_key_allowed = false;
    gap_.last_value_explicit = false;
    // A key of its own ends a '?' key of the same mapping that had no value.
    if (flow_level_ == 0 && !blocks_.empty()) blocks_.back().explicit_key = false;
  } else {
    // No key pending: the value of a '?' key, or of an empty key.
    if (flow_level_ == 0) {
      if (!gap_.simple_key_allowed) return MisplacedValue();
      if (!BeginBlockCollection(TokenType::kBlockMappingStart, kMappingOnKeyLine,
                                kMappingOnKeyLine))
        return false;
    }
    gap_.simple_key_allowed = flow_level_ == 0;
    // Only the value of a '?' key may hold a collection on its own line.
    gap_.last_value_explicit =
        flow_level_ == 0 && !blocks_.empty() && blocks_.back().explicit_key;
    if (flow_level_ == 0 && !blocks_.empty()) blocks_.back().explicit_key = false;
  }
  return PushIndicator(TokenType::kValue, false);
}

bool Scanner::MisplacedValue() {
  if (gap_.long_key.line == pos_.line) return FailLongKey(gap_.long_key);
  const Token& before = tokens_.back();
  const bool plain =
      before.type == TokenType::kScalar && before.style == ScalarStyle::kPlain;
  if (plain && !CheckPlainBeforeValue(before)) return false;
  if (before.start.line == pos_.line) {
    return Fail(pos_, plain ? "a text with \": \" in it needs quotes: the value on a "
                              "key's line cannot be a mapping"
                            : kMappingOnAnotherKey);
  }
  if (!plain) {
    return Fail(pos_, "a key and its ':' must be on one line; this key begins on line " +
                          std::to_string(before.start.line));
  }
  // A plain text that runs on to the ':' from an earlier line: most often a
  // key whose ':' has no space after it, or none at all.
  const size_t from = before.start.index;
  const size_t eol = text_.find_first_of("\r\n", from);
  const std::string_view first = text_.substr(from, eol - from);
  const size_t colon = first.find(':');
  if (colon != std::string_view::npos && colon + 1 < first.size() &&
      !IsBlank(first[colon + 1]) && first[colon + 1] != '/') {
    Pos at = before.start;
    at.index = from + colon;
    for (size_t i = 0; i < colon; i += Utf8Length(static_cast<unsigned char>(first[i])))
      ++at.column;
    return Fail(at, KeyNeedsSpace(first.substr(0, colon), first.substr(colon + 1)));
  }
  return Fail(before.start, "this text runs on to the ':' on line " +
                                std::to_string(pos_.line) +
                                ", but a key and its ':' must be on one line: put a ': ' "
                                "after the key on this line");
}

// "&name" or "*name"; either may begin a key.
bool Scanner::FetchAnchor(TokenType type) {
  if (!SaveSimpleKey()) return false;
  gap_.simple_key_allowed = false;
  Token t;
  t.type = type;
  t.start = pos_;
  SkipChar();
  const size_t name = pos_.index;
  while (!IsBlankOrEnd(At()) && !IsFlowIndicator(At())) SkipChar();
  if (pos_.index == name) {
    return Fail(t.start, type == TokenType::kAlias
                             ? "an alias needs a name after its '*'"
                             : "an anchor needs a name after its '&'");
  }
  t.view = text_.substr(name, pos_.index - name);
  if (!AfterProperty()) return false;
  t.end = pos_;
  return Push(std::move(t), false);
}

// The URI characters of a tag's suffix or a %TAG prefix into `out`, their
// %-escapes decoded.
bool Scanner::ScanTagUri(bool verbatim, bool directive, std::string* out) {
  // In a shorthand tag, '!' and the flow indicators end the suffix.
  while (true) {
    char c = At();
    if (c == '%') {
      if (!IsHex(At(1)) || !IsHex(At(2))) {
        return Fail(pos_, "a '%' in a tag must be followed by two hexadecimal digits");
      }
      out->push_back(static_cast<char>(HexValue(At(1)) * 16 + HexValue(At(2))));
      SkipChar();
      SkipChar();
      SkipChar();
      continue;
    }
    if (!IsUriChar(c)) break;
    if (!verbatim && !directive && (c == '!' || IsFlowIndicator(c))) break;
    out->push_back(c);
    SkipChar();
  }
  return true;
}

bool Scanner::AfterProperty() {
  const char c = At();
  if (IsBlankOrEnd(c) || (flow_level_ > 0 && (c == ',' || c == ']' || c == '}')))
    return true;
  return Fail(pos_, "white space must follow an anchor, an alias or a tag; " +
                        CharName(text_, pos_.index) + " cannot stand right after one");
}

// "!<uri>" (verbatim), "!", "!suffix", "!!suffix" or "!name!suffix", the
// handle kept apart for the parser to resolve against the %TAG directives.
bool Scanner::FetchTag() {
  if (!SaveSimpleKey()) return false;
  gap_.simple_key_allowed = false;
  Token t;
  t.type = TokenType::kTag;
  t.start = pos_;
  if (At(1) == '<') {
    SkipChar();
    SkipChar();
    t.suffix_buffer = Acquire();
    std::string* suffix = &buffers_[static_cast<size_t>(t.suffix_buffer)];
    if (!ScanTagUri(true, false, suffix)) return false;
    if (At() != '>') return Fail(pos_, "a verbatim tag '!<...>' needs its closing '>'");
    if (suffix->empty()) return Fail(t.start, "a verbatim tag '!<...>' cannot be empty");
    if (!ValidVerbatim(*suffix)) {
      return Fail(t.start,
                  "a verbatim tag is a local tag '!name' or a URI with a scheme, such as "
                  "tag:example.com,2000:x");
    }
    t.suffix = *suffix;
    SkipChar();
    t.view = std::string_view();
  } else {
    SkipChar();  // '!'
    const size_t h = pos_.index - 1;
    size_t k = 0;
    while (IsWordChar(At(k))) ++k;
    if (At(k) == '!') {
      for (size_t i = 0; i <= k; ++i) SkipChar();
      t.view = text_.substr(h, pos_.index - h);
    } else {
      t.view = text_.substr(h, 1);
    }
    t.suffix_buffer = Acquire();
    std::string* suffix = &buffers_[static_cast<size_t>(t.suffix_buffer)];
    if (!ScanTagUri(false, false, suffix)) return false;
    t.suffix = *suffix;
    if (t.suffix.empty() && t.view.size() > 1) {
      return Fail(t.start,
                  "the tag " + std::string(t.view) + " needs a name after its handle");
    }
  }
  if (!AfterProperty()) return false;
  t.end = pos_;
  return Push(std::move(t), false);
}

// "|" or ">": a block scalar, which can be no key; the line after it may
// begin one.
bool Scanner::FetchBlockScalar(bool literal) {
  if (pos_.column <= indent_) {
    return Fail(
        pos_, "a block scalar must be indented more than the key or item it belongs to");
  }
  if (!RemoveSimpleKey()) return false;
  gap_.simple_key_allowed = true;
  Token t;
  t.type = TokenType::kScalar;
  t.style = literal ? ScalarStyle::kLiteral : ScalarStyle::kFolded;
  if (!ScanBlockScalar(literal, &t)) return false;
  return Push(std::move(t), false);
}

// A quoted text; it may begin a key, and inside a flow collection a ':'
// right after it is a value indicator even without a blank, as in JSON.
bool Scanner::FetchFlowScalar(bool single) {
  if (!SaveSimpleKey()) return false;
  gap_.simple_key_allowed = false;
  // Built in place; nothing reads it if the scan fails.
  Token& t = tokens_.emplace_back();
  t.type = TokenType::kScalar;
  t.style = single ? ScalarStyle::kSingleQuoted : ScalarStyle::kDoubleQuoted;
  if (!ScanFlowScalar(single, &t)) return false;
  // A quoted text may hold byte-order marks: they are its content.
  if (next_bom_ >= t.start.index && next_bom_ < pos_.index) {
    next_bom_ = text_.find(kBom, pos_.index);
  }
  gap_.last_type = t.type;
  gap_.json_like = true;
  return true;
}

// A plain text; it may begin a key.
bool Scanner::ValueOfEntry(TokenType after, int after_line) const {
  return flow_level_ == 0 && after == TokenType::kValue && !blocks_.empty() &&
         !blocks_.back().sequence && blocks_.back().entry.line == after_line;
}

bool Scanner::FetchPlainScalar() {
  gap_.before_plain = gap_.last_type;
  gap_.before_plain_line = gap_.last_line;
  if (!SaveSimpleKey()) return false;
  gap_.simple_key_allowed = false;
  Token& t = tokens_.emplace_back();  // as above
  t.type = TokenType::kScalar;
  t.style = ScalarStyle::kPlain;
  if (!ScanPlainScalar(&t)) return false;
  gap_.last_type = t.type;
  gap_.json_like = false;
  return true;
}

}  // namespace linkpage::yaml
