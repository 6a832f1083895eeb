#include "yaml/scanner.h"

#include <algorithm>
#include <array>
#include <string>

#include "yaml/scanner_chars.h"
#include "yaml/scanner_runs.h"

namespace linkpage::yaml {
namespace {

using namespace chars;  // NOLINT: the scanner's own character classes

// An implicit key and its ":" lie on one line, at most this many characters
// apart.
constexpr int kMaxImplicitKey = 1024;
// A key of a flow mapping may run over lines up to its ':', as far as this.
constexpr size_t kMaxFlowKeyBytes = 4096;
constexpr const char* kLongKey =
    "a key and its ':' lie at most 1024 characters apart; write a longer key after "
    "'? ' and its ': ' at the start of the next line";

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

std::string Nested(int depth) {
  return "sequences and mappings are nested more than " + std::to_string(depth) +
         " deep here";
}

}  // namespace

Scanner::Scanner(std::string_view text, int max_depth)
    : text_(text), max_depth_(max_depth), next_bom_(text.find("\xEF\xBB\xBF")) {}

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
  if (!failed_) {
    failed_ = true;
    error_ = SyntaxError{pos.mark(), std::move(message)};
  }
  return false;
}

bool Scanner::AtDocumentMarker() const {
  if (pos_.column != 0) return false;
  char c = At();
  if (c != '-' && c != '.') return false;
  return At(1) == c && At(2) == c && IsBlankOrEnd(At(3));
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
      Fail(key.pos, kLongKey);
      return;
    }
    if (key.required) {
      const Token& t = tokens_[head_ + key.token_number - tokens_taken_];
      Fail(key.pos,
           t.type == TokenType::kScalar && t.style == ScalarStyle::kPlain
               ? "a plain text at its key's indentation needs a ':' or more indentation"
               : "a value at its key's indentation needs a ':' after it, or more "
                 "indentation");
      return;
    }
    if (key.pos.line == pos_.line) long_key_ = key.pos;
    key.possible = false;
    live_.pop_front();
  }
}

bool Scanner::Stale(const SimpleKey& key) const {
  if (key.in_flow_mapping) return pos_.index - key.pos.index > kMaxFlowKeyBytes;
  return key.pos.line != pos_.line || pos_.column - key.pos.column > kMaxImplicitKey;
}

bool Scanner::MayStartBlock() const {
  if (tab_before_) return false;
  if (line_start_) return true;
  if (last_line_ != pos_.line) return false;
  return last_type_ == TokenType::kBlockEntry || last_type_ == TokenType::kKey ||
         (last_type_ == TokenType::kValue && last_value_explicit_);
}

bool Scanner::SaveSimpleKey() {
  if (!simple_key_allowed_) return true;
  if (!RemoveSimpleKey()) return false;
  SimpleKey& key = simple_keys_.back();
  key.possible = true;
  key.in_flow_mapping = in_flow_mapping_.empty() ? false : in_flow_mapping_.back();
  key.required = flow_level_ == 0 && indent_ == pos_.column;
  key.token_number = tokens_taken_ + tokens_.size() - head_;
  key.pos = pos_;
  key.serial = next_serial_++;
  key.may_start_block = MayStartBlock();
  key.after_tab = tab_before_;
  live_.push_back(Live{simple_keys_.size() - 1, key.serial});
  return true;
}

bool Scanner::RemoveSimpleKey() {
  SimpleKey& key = simple_keys_.back();
  if (key.possible && key.required) {
    return Fail(key.pos,
                "a plain text at its key's indentation needs a ':' or more indentation");
  }
  key.possible = false;
  return true;
}

bool Scanner::IncreaseFlowLevel(Pos at, bool mapping) {
  simple_keys_.emplace_back();
  in_flow_mapping_.push_back(mapping);
  ++flow_level_;
  if (flow_level_ + static_cast<int>(indents_.size()) > max_depth_) {
    Fail(at, Nested(max_depth_));
    error_.excerpt = false;
    return false;
  }
  return true;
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
  indents_.push_back(indent_);
  explicit_keys_.push_back(false);
  indent_ = column;
  if (static_cast<int>(indents_.size()) + flow_level_ > max_depth_) {
    Fail(pos, Nested(max_depth_));
    error_.excerpt = false;
    return false;
  }
  Token t;
  t.type = type;
  t.start = t.end = pos;
  if (number == static_cast<size_t>(-1)) {
    tokens_.push_back(std::move(t));
  } else {
    tokens_.insert(
        tokens_.begin() + static_cast<std::ptrdiff_t>(head_ + number - tokens_taken_),
        std::move(t));
  }
  return true;
}

void Scanner::UnrollIndent(int column) {
  if (flow_level_ > 0 || indent_ <= column) return;
  while (indent_ > column) {
    Token& t = tokens_.emplace_back();
    t.type = TokenType::kBlockEnd;
    t.start = t.end = pos_;
    indent_ = indents_.back();
    indents_.pop_back();
    explicit_keys_.pop_back();
  }
}

bool Scanner::SkipToNextToken() {
  while (true) {
    // A byte-order mark may begin a document's prefix: at the start of a
    // line, outside a document or before its "---". It takes no column.
    if (pos_.column == 0 && At() == '\xEF' && At(1) == '\xBB' && At(2) == '\xBF') {
      size_t k = pos_.index;
      while (text_.substr(k, 3) == "\xEF\xBB\xBF") k += 3;
      const std::string_view rest = text_.substr(k, 4);
      const bool marker = (rest.starts_with("---") || rest.starts_with("...")) &&
                          (rest.size() == 3 || IsBlankOrEnd(rest[3]));
      if ((in_document_ && !marker) || directives_pending_) {
        return Fail(pos_, "a byte-order mark can stand only at the start of a document");
      }
      pos_.index = k;
      next_bom_ = text_.find("\xEF\xBB\xBF", k);
    }
    for (char c = At(); c == ' ' || c == '\t'; c = At()) {
      if (c == '\t') {
        if (!tab_before_) tab_pos_ = pos_;
        tab_before_ = true;
        counting_indent_ = false;
        ++pos_.index;
        ++pos_.column;
        continue;
      }
      // A run of spaces at once: the indentation, most of the time.
      size_t n = 1;
      while (pos_.index + n < text_.size() && text_[pos_.index + n] == ' ') ++n;
      if (counting_indent_) line_indent_ += static_cast<int>(n);
      pos_.index += n;
      pos_.column += static_cast<int>(n);
    }
    if (At() == '#' &&
        (line_start_ || (pos_.index > 0 && IsBlank(text_[pos_.index - 1])))) {
      SkipToBreak();
    }
    if (!IsBreak(At())) return true;
    SkipBreak();
    NewLine();
    if (flow_level_ == 0) simple_key_allowed_ = true;
  }
}

void Scanner::NewLine() {
  line_start_ = true;
  line_indent_ = 0;
  counting_indent_ = true;
  tab_before_ = false;
}

bool Scanner::FetchNextToken() {
  if (!stream_start_produced_) return FetchStreamStart();
  if (!SkipToNextToken()) return false;
  RemoveStaleSimpleKeys();
  if (failed_) return false;

  if (!AtEnd() && line_start_) {
    if (flow_level_ == 0 && tab_before_ && line_indent_ <= indent_) {
      return Fail(tab_pos_, "a tab cannot indent a line: YAML indents with spaces only");
    }
    if (flow_level_ > 0 && line_indent_ <= indent_ && !AtDocumentMarker()) {
      return Fail(pos_,
                  "this line of a flow collection must be indented more than the block "
                  "around it");
    }
  }
  UnrollIndent(pos_.column);

  bool ok;
  const char c = At();
  if (AtEnd()) {
    if (next_bom_ < pos_.index) return MisplacedBom();
    return FetchStreamEnd();
  } else if (pos_.column == 0 && c == '%') {
    ok = FetchDirective();
  } else if (AtDocumentMarker()) {
    if (flow_level_ > 0) {
      return Fail(
          pos_,
          "a document marker cannot stand inside a flow collection: close it first");
    }
    ok = FetchDocumentIndicator(c == '-' ? TokenType::kDocumentStart
                                         : TokenType::kDocumentEnd);
  } else if (c == '[') {
    ok = FetchFlowCollectionStart(TokenType::kFlowSequenceStart);
  } else if (c == '{') {
    ok = FetchFlowCollectionStart(TokenType::kFlowMappingStart);
  } else if (c == ']') {
    ok = FetchFlowCollectionEnd(TokenType::kFlowSequenceEnd);
  } else if (c == '}') {
    ok = FetchFlowCollectionEnd(TokenType::kFlowMappingEnd);
  } else if (c == ',') {
    ok = FetchFlowEntry();
  } else if (c == '-' && IsBlankOrEnd(At(1))) {
    ok = FetchBlockEntry();
  } else if (c == '?' &&
             (IsBlankOrEnd(At(1)) || (flow_level_ > 0 && IsFlowIndicator(At(1))))) {
    ok = FetchKey();
  } else if (c == ':' && (IsBlankOrEnd(At(1)) ||
                          (flow_level_ > 0 && (IsFlowIndicator(At(1)) || json_like_)))) {
    ok = FetchValue();
  } else if (c == '*') {
    ok = FetchAnchor(TokenType::kAlias);
  } else if (c == '&') {
    ok = FetchAnchor(TokenType::kAnchor);
  } else if (c == '!') {
    ok = FetchTag();
  } else if ((c == '|' || c == '>') && flow_level_ == 0) {
    ok = FetchBlockScalar(c == '|');
  } else if (c == '\'' || c == '"') {
    ok = FetchFlowScalar(c == '\'');
  } else {
    const bool indicator = kIndicators[static_cast<unsigned char>(c)];
    const char next = At(1);
    const bool safe_next =
        !IsBlankOrEnd(next) && !(flow_level_ > 0 && IsFlowIndicator(next));
    if (!indicator || ((c == '-' || c == '?' || c == ':') && safe_next)) {
      ok = FetchPlainScalar();
    } else if (c == '#') {
      return Fail(pos_, "a comment needs white space before its '#'");
    } else if (c == '|' || c == '>') {
      return Fail(pos_, std::string("a block scalar ('") + c +
                            "') cannot stand inside a flow collection");
    } else if (c == '-') {
      return Fail(pos_,
                  "a '-' item of a block sequence cannot stand inside a flow collection");
    } else if (c == '%') {
      return Fail(pos_,
                  "'%' begins a directive only at the start of a line; put a text that "
                  "begins with it in quotes");
    } else if (c == '@' || c == '`') {
      return Fail(
          pos_, CharName(text_, pos_.index) +
                    " is reserved and cannot begin a plain text; put the text in quotes");
    } else {
      return Fail(
          pos_,
          CharName(text_, pos_.index) +
              " cannot begin a value here; put a text that begins with it in quotes");
    }
  }
  if (!ok || !AfterToken()) return false;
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

bool Scanner::AfterToken() {
  if (next_bom_ < pos_.index) return MisplacedBom();
  const TokenType last = tokens_.back().type;
  if (last != TokenType::kDocumentEnd &&
      (last < TokenType::kVersionDirective || last > TokenType::kReservedDirective)) {
    in_document_ = true;  // not a directive (the three stand together) nor "..."
  }
  if (!into_next_line_) {
    line_start_ = false;
    tab_before_ = false;
  }
  into_next_line_ = false;
  last_line_ = tokens_.back().end.line;
  return true;
}

void Scanner::PushIndicator(TokenType type, bool json_like) {
  Token& t = tokens_.emplace_back();
  t.type = type;
  t.start = pos_;
  SkipChar();
  t.end = pos_;
  last_type_ = type;
  json_like_ = json_like;
}

bool Scanner::FetchStreamStart() {
  stream_start_produced_ = true;
  indent_ = -1;
  simple_key_allowed_ = true;
  simple_keys_.emplace_back();
  Token t;
  t.type = TokenType::kStreamStart;
  t.start = t.end = pos_;
  tokens_.push_back(std::move(t));
  return true;
}

bool Scanner::FetchStreamEnd() {
  UnrollIndent(-1);
  if (!RemoveSimpleKey()) return false;
  simple_key_allowed_ = false;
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
    if (!blank) return Fail(pos_, "a comment needs white space before its '#'");
    SkipToBreak();
  }
  if (!IsBreakOrEnd(At())) {
    return Fail(pos_, std::string("only a comment may follow ") + after + " on its line");
  }
  return true;
}

bool Scanner::FetchDirective() {
  UnrollIndent(-1);
  if (!RemoveSimpleKey()) return false;
  simple_key_allowed_ = false;
  Token t;
  t.start = pos_;
  SkipChar();  // '%'
  const size_t name_start = pos_.index;
  while (!IsBlankOrEnd(At())) SkipChar();
  std::string_view name = text_.substr(name_start, pos_.index - name_start);
  if (name.empty())
    return Fail(t.start, "a '%' directive needs a name, such as %YAML or %TAG");
  if (name == "YAML") {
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
    t.type = TokenType::kVersionDirective;
    t.view = text_.substr(v, pos_.index - v);
    t.start = vpos;
  } else if (name == "TAG") {
    if (!IsBlank(At()))
      return Fail(pos_, "the %TAG directive needs a handle and a prefix");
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
    t.view = text_.substr(h, pos_.index - h);
    if (!IsBlank(At()))
      return Fail(pos_, "the %TAG directive needs a prefix after its handle");
    while (IsBlank(At())) SkipChar();
    t.suffix_buffer = Acquire();
    std::string* prefix = &buffers_[static_cast<size_t>(t.suffix_buffer)];
    if (!ScanTagUri(false, true, prefix)) return false;
    if (prefix->empty())
      return Fail(pos_, "the %TAG directive needs a prefix after its handle");
    if (IsFlowIndicator((*prefix)[0])) {
      return Fail(hpos, "a tag prefix cannot begin with '" + prefix->substr(0, 1) + "'");
    }
    t.suffix = *prefix;
    if (!IsBlankOrEnd(At()))
      return Fail(pos_, "the tag prefix cannot hold " + CharName(text_, pos_.index));
    t.type = TokenType::kTagDirective;
    t.start = hpos;
  } else {
    // A reserved directive: its parameters are passed over.
    t.type = TokenType::kReservedDirective;
    while (true) {
      while (IsBlank(At())) SkipChar();
      if (IsBreakOrEnd(At()) || At() == '#') break;
      while (!IsBlankOrEnd(At())) SkipChar();
    }
    if (At() == '#' && !IsBlank(text_[pos_.index - 1])) {
      return Fail(pos_, "a comment needs white space before its '#'");
    }
  }
  if (!ScanToLineEnd("a directive")) return false;
  directives_pending_ = true;
  t.end = pos_;
  last_type_ = t.type;
  json_like_ = false;
  tokens_.push_back(std::move(t));
  return true;
}

bool Scanner::FetchDocumentIndicator(TokenType type) {
  UnrollIndent(-1);
  if (!RemoveSimpleKey()) return false;
  simple_key_allowed_ = false;
  Token t;
  t.type = type;
  t.start = pos_;
  SkipChar();
  SkipChar();
  SkipChar();
  t.end = pos_;
  if (type == TokenType::kDocumentEnd && !ScanToLineEnd("the document end marker '...'"))
    return false;
  in_document_ = type == TokenType::kDocumentStart;
  if (type == TokenType::kDocumentStart) directives_pending_ = false;
  last_type_ = type;
  json_like_ = false;
  tokens_.push_back(std::move(t));
  return true;
}

bool Scanner::FetchFlowCollectionStart(TokenType type) {
  if (!SaveSimpleKey()) return false;
  if (!IncreaseFlowLevel(pos_, type == TokenType::kFlowMappingStart)) return false;
  simple_key_allowed_ = true;
  PushIndicator(type, false);
  return true;
}

bool Scanner::FetchFlowCollectionEnd(TokenType type) {
  if (flow_level_ == 0) {
    return Fail(pos_, type == TokenType::kFlowSequenceEnd
                          ? "a ']' without a '[' before it"
                          : "a '}' without a '{' before it");
  }
  if (!RemoveSimpleKey()) return false;
  DecreaseFlowLevel();
  simple_key_allowed_ = false;
  PushIndicator(type, true);
  return true;
}

bool Scanner::FetchFlowEntry() {
  if (flow_level_ == 0) {
    return Fail(pos_,
                "',' separates entries only inside '[...]' or '{...}'; put a text that "
                "begins with it in quotes");
  }
  if (!RemoveSimpleKey()) return false;
  simple_key_allowed_ = true;
  PushIndicator(TokenType::kFlowEntry, false);
  return true;
}

bool Scanner::FetchBlockEntry() {
  if (flow_level_ > 0) {
    return Fail(pos_,
                "a '-' item of a block sequence cannot stand inside a flow collection");
  }
  if (!simple_key_allowed_) {
    return Fail(
        pos_,
        "a '-' item cannot begin here: a block sequence starts on a line of its own");
  }
  if (indent_ < pos_.column && !MayStartBlock()) {
    return Fail(pos_, tab_before_
                          ? "a tab cannot indent a nested block sequence: use spaces"
                          : "a block sequence cannot begin on the line of its key: start "
                            "it on the next line");
  }
  if (!RollIndent(pos_.column, static_cast<size_t>(-1), TokenType::kBlockSequenceStart,
                  pos_))
    return false;
  simple_key_allowed_ = true;
  if (!RemoveSimpleKey()) return false;
  PushIndicator(TokenType::kBlockEntry, false);
  return true;
}

bool Scanner::FetchKey() {
  if (flow_level_ == 0) {
    if (!simple_key_allowed_) {
      return Fail(
          pos_,
          "a '?' key cannot begin here: a block mapping starts on a line of its own");
    }
    if (indent_ < pos_.column && !MayStartBlock()) {
      return Fail(pos_, tab_before_
                            ? "a tab cannot indent a nested block mapping: use spaces"
                            : "a block mapping cannot begin on the line of its key: "
                              "start it on the next line");
    }
    if (!RollIndent(pos_.column, static_cast<size_t>(-1), TokenType::kBlockMappingStart,
                    pos_))
      return false;
    if (!explicit_keys_.empty()) explicit_keys_.back() = true;
  }
  if (!RemoveSimpleKey()) return false;
  simple_key_allowed_ = flow_level_ == 0;
  PushIndicator(TokenType::kKey, false);
  return true;
}

bool Scanner::FetchValue() {
  SimpleKey& key = simple_keys_.back();
  if (key.possible && Stale(key)) {
    if (key.required && key.pos.line == pos_.line) return Fail(key.pos, kLongKey);
    if (key.required) return RemoveSimpleKey();
    if (key.pos.line == pos_.line) long_key_ = key.pos;
    key.possible = false;
  }
  if (key.possible) {
    Token k;
    k.type = TokenType::kKey;
    k.start = k.end = key.pos;
    tokens_.insert(tokens_.begin() + static_cast<std::ptrdiff_t>(
                                         head_ + key.token_number - tokens_taken_),
                   std::move(k));
    if (flow_level_ == 0 && indent_ < key.pos.column && !key.may_start_block) {
      return Fail(key.pos, key.after_tab
                               ? "a tab cannot indent a block mapping: use spaces"
                               : "a mapping cannot begin on the line of another key: "
                                 "start it on the next line");
    }
    if (!RollIndent(key.pos.column, key.token_number, TokenType::kBlockMappingStart,
                    key.pos))
      return false;
    key.possible = false;
    simple_key_allowed_ = false;
    last_value_explicit_ = false;
  } else {
    if (flow_level_ == 0) {
      if (!simple_key_allowed_) return MisplacedValue();
      if (indent_ < pos_.column && !MayStartBlock()) {
        return Fail(pos_,
                    "a block mapping cannot begin on the line of its key: start it on "
                    "the next line");
      }
      if (!RollIndent(pos_.column, static_cast<size_t>(-1), TokenType::kBlockMappingStart,
                      pos_))
        return false;
    }
    simple_key_allowed_ = flow_level_ == 0;
    // Only the value of a '?' key may hold a collection on its own line.
    last_value_explicit_ =
        flow_level_ == 0 && !explicit_keys_.empty() && explicit_keys_.back();
    if (flow_level_ == 0 && !explicit_keys_.empty()) explicit_keys_.back() = false;
  }
  PushIndicator(TokenType::kValue, false);
  return true;
}

bool Scanner::MisplacedValue() {
  if (long_key_.line == pos_.line) return Fail(long_key_, kLongKey);
  const Token& before = tokens_.back();
  const bool plain =
      before.type == TokenType::kScalar && before.style == ScalarStyle::kPlain;
  if (before.start.line == pos_.line) {
    return Fail(pos_, plain ? "a text with \": \" in it needs quotes: the value on a "
                              "key's line cannot be a mapping"
                            : "a mapping cannot begin on the line of another key: start "
                              "it on the next line");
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
    std::string message = "a key's ':' needs a space after it";
    const std::string_view key = first.substr(0, colon), rest = first.substr(colon + 1);
    const bool shown =
        first.size() <= 60 && std::all_of(first.begin(), first.end(),
                                          [](char c) { return c >= ' ' && c < 0x7F; });
    if (shown)
      message += ", as in \"" + std::string(key) + ": " + std::string(rest) + "\"";
    return Fail(at, message);
  }
  return Fail(before.start, "this text runs on to the ':' on line " +
                                std::to_string(pos_.line) +
                                ", but a key and its ':' must be on one line: put a ': ' "
                                "after the key on this line");
}

bool Scanner::FetchAnchor(TokenType type) {
  if (!SaveSimpleKey()) return false;
  simple_key_allowed_ = false;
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
  last_type_ = type;
  json_like_ = false;
  tokens_.push_back(std::move(t));
  return true;
}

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

bool Scanner::FetchTag() {
  if (!SaveSimpleKey()) return false;
  simple_key_allowed_ = false;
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
  last_type_ = t.type;
  json_like_ = false;
  tokens_.push_back(std::move(t));
  return true;
}

bool Scanner::FetchBlockScalar(bool literal) {
  if (pos_.column <= indent_) {
    return Fail(
        pos_, "a block scalar must be indented more than the key or item it belongs to");
  }
  if (!RemoveSimpleKey()) return false;
  simple_key_allowed_ = true;
  Token t;
  t.type = TokenType::kScalar;
  t.style = literal ? ScalarStyle::kLiteral : ScalarStyle::kFolded;
  if (!ScanBlockScalar(literal, &t)) return false;
  last_type_ = t.type;
  json_like_ = false;
  tokens_.push_back(std::move(t));
  return true;
}

bool Scanner::FetchFlowScalar(bool single) {
  if (!SaveSimpleKey()) return false;
  simple_key_allowed_ = false;
  // Built in place; nothing reads it if the scan fails.
  Token& t = tokens_.emplace_back();
  t.type = TokenType::kScalar;
  t.style = single ? ScalarStyle::kSingleQuoted : ScalarStyle::kDoubleQuoted;
  if (!ScanFlowScalar(single, &t)) return false;
  // A quoted text may hold byte-order marks: they are its content.
  if (next_bom_ >= t.start.index && next_bom_ < pos_.index) {
    next_bom_ = text_.find("\xEF\xBB\xBF", pos_.index);
  }
  last_type_ = t.type;
  json_like_ = true;
  return true;
}

bool Scanner::FetchPlainScalar() {
  if (!SaveSimpleKey()) return false;
  simple_key_allowed_ = false;
  Token& t = tokens_.emplace_back();  // as above
  t.type = TokenType::kScalar;
  t.style = ScalarStyle::kPlain;
  if (!ScanPlainScalar(&t)) return false;
  last_type_ = t.type;
  json_like_ = false;
  return true;
}

}  // namespace linkpage::yaml
