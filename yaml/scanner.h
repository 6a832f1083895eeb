// The first stage of the YAML reader: cuts a checked UTF-8 text into tokens
// (indicators, scalars with their final value, anchors, tags, directives),
// including the tokens that YAML leaves implicit: the start and end of each
// block collection and the key before an implicit key.
//
// One pass over the text, no recursion. An implicit key is looked for only
// on its own line and within Limits::max_implicit_key characters, as YAML
// requires, so the
// tokens held back while one may still come are few whatever the input.
// Flow nesting and block indentation are bounded by the nesting limit as
// they are reached.
#ifndef LINKPAGE_YAML_SCANNER_H_
#define LINKPAGE_YAML_SCANNER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "yaml/mark.h"

namespace linkpage::yaml {

enum class ScalarStyle { kPlain, kSingleQuoted, kDoubleQuoted, kLiteral, kFolded };

// A place in the text: the byte offset and the character position.
struct Pos {
  size_t index = 0;
  int line = 1;
  int column = 0;  // counted in characters from 0

  Mark mark() const { return Mark{line, column + 1}; }
};

enum class TokenType : uint8_t {
  kStreamStart,
  kStreamEnd,
  kVersionDirective,   // value: the version, "1.2"
  kTagDirective,       // value: the handle; suffix: the prefix
  kReservedDirective,  // ignored
  kDocumentStart,
  kDocumentEnd,
  kBlockSequenceStart,
  kBlockMappingStart,
  kBlockEnd,
  kFlowSequenceStart,
  kFlowSequenceEnd,
  kFlowMappingStart,
  kFlowMappingEnd,
  kBlockEntry,
  kFlowEntry,
  kKey,
  kValue,
  kAlias,   // value: the name
  kAnchor,  // value: the name
  kTag,     // value: the handle ("!", "!!", "!x!", or "" when verbatim); suffix
  kScalar,  // value; style
};

struct Token {
  TokenType type = TokenType::kStreamStart;
  ScalarStyle style = ScalarStyle::kPlain;
  Pos start;
  Pos end;

  std::string_view value() const { return view; }
  // A tag's suffix after its %-escapes are decoded; a tag directive's prefix.
  std::string_view suffix;

  // The value lies in the text unless it had to be built in one of the
  // scanner's buffers, which stays the token's until a later Skip().
  std::string_view view;
  int buffer = -1;
  int suffix_buffer = -1;
};

struct SyntaxError {
  Mark mark;
  std::string message;
  // Whether a message shows the line with a caret under the mark: not for
  // a limit, whose line says nothing.
  bool excerpt = true;
};

// Messages that more than one part of the reader gives.
inline constexpr char kCommentNeedsBlank[] = "a comment needs white space before its '#'";
inline constexpr char kPlainKeyNeedsColon[] =
    "a plain text at its key's indentation needs a ':' or more indentation";
// ", as in "WRITTEN"" when `written` is short and plain ASCII, else
// nothing: how a message shows the fix in the list's own words.
std::string AsIn(std::string_view written);
// The message for `key`, then ':' and `value` with no space between.
std::string KeyNeedsSpace(std::string_view key, std::string_view value);
// The message for a line indented with no-break spaces, which linkpage-icons
// check gives too for a line that the reader takes without a failure.
inline constexpr char kNoBreakIndent[] =
    "this line is indented with no-break spaces, which YAML reads as text: indent with "
    "spaces";
// Whether the line at `start` of `text` is indented with no-break spaces
// (U+00A0): its indentation a run of spaces and no-break spaces with one of
// those in it, then content (no tab, comment or line end). `*at`, when not
// null, then has the index and the column of the first one (counted from
// `start`); its line is left as it was.
bool NoBreakIndent(std::string_view text, size_t start, Pos* at = nullptr);

// What the reader refuses early, whatever the text.
struct Limits {
  // The deepest nesting of sequences and mappings, the outermost counting 1.
  // Past it the read fails as soon as the deepest one begins. Nothing in the
  // reader recurses, so the limit is about refusing absurd input early, not
  // about the stack: a hand-written configuration file rarely goes beyond
  // ten levels.
  int max_depth = 1000;
  // An implicit key and its ':' lie on one line, at most this many
  // characters apart, as YAML requires.
  int max_implicit_key = 1024;
  // A key of a flow mapping may run over lines to its ':', at most this
  // many bytes.
  size_t max_flow_key_bytes = 4096;
};

// The failure of a collection that begins at `mark` deeper than `limits`
// allow. The scanner sees flow levels and indentation as it reaches them,
// the parser every collection, those that the indentation does not show
// included.
SyntaxError TooDeep(Mark mark, const Limits& limits);

class Scanner {
 public:
  Scanner(std::string_view text, const Limits& limits);
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // The next token, which stays valid until Skip(); null after an error.
  const Token* Peek();
  // Takes the next token, which taken() then holds until the next Skip().
  void Skip();
  const Token& taken() const { return tokens_[head_ - 1]; }

  // Set once Peek() has returned null.
  const SyntaxError& error() const { return error_; }

 private:
  // The life of a pending key. An implicit key is known to be one only at
  // the ':' after it, so where a key may begin (gap_.simple_key_allowed) the
  // token that can begin one (a scalar, an alias, an anchor, a tag, a flow
  // collection) is first recorded by SaveSimpleKey() as the pending key of
  // its flow level: its number in the stream of tokens, where it starts,
  // and whether it must be a key (at its block mapping's indentation). Each
  // gets a new serial, which tells it from a later key at the same level in
  // live_, the queue of pending keys oldest first; an entry whose serial no
  // longer matches is dropped when it comes to the front. While the oldest
  // pending key's token is the next to be taken, Peek() scans on: the
  // parser must not see that token before it is known whether a KEY goes in
  // front of it. A key goes stale once the scan is on another line or more
  // than limits_.max_implicit_key characters on (in a flow mapping, where a
  // key may run over lines, max_flow_key_bytes on): RemoveStaleSimpleKeys()
  // drops it, or fails if it
  // had to be a key. A token that no key can hold (',', '-', '?', a block
  // scalar, a collection's end), or the next key saved at its level, drops
  // it with RemoveSimpleKey(), failing the same way. When
  // a ':' comes while its level's key is pending, FetchValue() inserts KEY
  // at the key's number, and RollIndent() a BLOCK-MAPPING-START before it
  // when the key begins a mapping at a new indentation.
  struct SimpleKey {
    bool possible = false;    // pending: a ':' may still make it a key
    bool required = false;    // at its block mapping's indentation
    size_t token_number = 0;  // of its first token, counted from the stream's start
    Pos pos;
    uint64_t serial = 0;
    // Whether this key may begin a block mapping where it stands: it is the
    // first token on its line, or follows "-", "?" or an explicit ":" there
    // with spaces only.
    bool may_start_block = false;
    bool after_tab = false;  // a tab in the white space before it
    bool in_flow_mapping = false;
    // The token before it and the line where that one ends, for the
    // message of a value on the next line at its key's column.
    TokenType after = TokenType::kStreamStart;
    int after_line = 0;
  };
  // A pending key in live_: its flow level (0 for the block context) and
  // serial.
  struct Live {
    size_t level;
    uint64_t serial;
  };

  void ReleaseTaken();  // the tokens taken before the last one
  bool FetchMoreTokens();
  bool FetchNextToken();
  bool FetchTokenAt(char c);
  // What every token changes once taken: the document, the line, the BOM.
  bool AfterToken();
  bool NeedMoreTokens();
  void RemoveStaleSimpleKeys();
  bool Fail(Pos pos, std::string message);
  bool Fail(SyntaxError error);

  // Whitespace, comments and line breaks up to the next token.
  bool SkipToNextToken();
  // After a line break: the new line has no indentation yet.
  void NewLine();
  // Whether only comments, blank lines and byte-order marks follow `from`,
  // up to the end or to a line that begins with "---" or "...": a document
  // prefix, which may follow a document where its '...' is left out. Each
  // answer holds for the stretch that it passed over, so that a run of such
  // lines is looked over once.
  bool PrefixFollows(size_t from);
  struct PrefixScan {
    size_t from = 1;
    size_t to = 0;
    bool ok = false;
  };
  PrefixScan prefix_scan_;

  bool SaveSimpleKey();
  // Drops the pending key of the current level; fails if it had to be one.
  bool RemoveSimpleKey();
  // The failure of a pending key at its mapping's indentation that no ':'
  // follows.
  bool FailRequiredKey(const SimpleKey& key);
  // Fails when the flow levels and block indentations open pass the limit.
  bool CheckDepth(Pos at);
  bool IncreaseFlowLevel(Pos at, bool mapping);
  bool Stale(const SimpleKey& key) const;
  // Fails at the implicit key at `at`, whose ':' lies too far on.
  bool FailLongKey(const Pos& at);
  void DecreaseFlowLevel();
  // Opens a block collection at `column` unless one is open there already:
  // its start token goes in before the token numbered `number`, or last
  // with kAppend.
  static constexpr size_t kAppend = static_cast<size_t>(-1);
  bool RollIndent(int column, size_t number, TokenType type, Pos pos);
  void UnrollIndent(int column);

  // The messages for an entry that the indentation puts where none can
  // stand (scanner_shape.cc). Each fails with the message and returns false
  // when it knows the entries around the mistake well enough to name them;
  // else it returns true, and the mistake is left to the message that the
  // grammar gives.
  //
  // A '-' first on its line at pos_, before it is taken.
  bool CheckDash();
  // An implicit key first on its line, before its ':' is taken.
  bool CheckKey(const SimpleKey& key);
  // A plain text at its mapping's indentation with no ':' after it.
  bool CheckRequiredKey(const SimpleKey& key);
  // A ':' after the plain text `before`, which began on an earlier line or
  // holds a blank on this one: a key indented too far, a second key on a
  // line, or a line indented with no-break spaces.
  bool CheckPlainBeforeValue(const Token& before);
  // The sequence whose items hold the collection at blocks_[level]: its
  // last '-', or null.
  const Pos* SequenceAround(size_t level) const;
  // The text of the implicit key at `at`, in quotes, for a message.
  std::string KeyAt(const Pos& at) const;
  // Fails for an entry at `at` that stands at another column than its
  // neighbours, the last of which is `like`.
  bool FailColumn(const Pos& at, bool dash, const Pos& like);
  bool MayStartBlock() const;
  // Whether a token after `after`, which ends on `after_line`, is the
  // value of the innermost block mapping's last key: it follows that key's
  // ':' on the key's line.
  bool ValueOfEntry(TokenType after, int after_line) const;
  // Before a '-', '?' or ':' in the block context where a key may begin:
  // opens a block collection of `type` at its column, unless the indicator
  // is indented with a tab (`after_tab`) or stands on the line of its key
  // (`on_key_line`).
  bool BeginBlockCollection(TokenType type, const char* after_tab,
                            const char* on_key_line);

  // Appends `t`, the token just scanned, and remembers what it was for the
  // token after it: `json_like` when, inside a flow collection, a ':' right
  // after it may be a value indicator even without a blank (a quoted text,
  // or a flow collection's end). Returns true, for the fetch that ends with
  // it.
  bool Push(Token t, bool json_like);
  // Takes the one-character indicator at hand as a token of `type`.
  bool PushIndicator(TokenType type, bool json_like);
  bool FetchStreamStart();
  bool FetchStreamEnd();
  bool FetchDirective();
  bool ScanVersionDirective(Token* t);
  bool ScanTagDirective(Token* t);
  bool FetchDocumentIndicator(TokenType type);
  bool FetchFlowCollectionStart(TokenType type);
  bool FetchFlowCollectionEnd(TokenType type);
  bool FetchFlowEntry();
  bool FetchBlockEntry();
  bool FetchKey();
  bool FetchValue();
  // Fails at a ':' that cannot end a key, with the cause that the tokens
  // before it show.
  bool MisplacedValue();
  bool FetchAnchor(TokenType type);
  bool FetchTag();
  // After an anchor, an alias or a tag: white space, or the end of a flow
  // entry.
  bool AfterProperty();
  // The failure of an indicator `c` that begins no token where it stands.
  bool FailAtIndicator(char c);
  // Fails at next_bom_, a byte-order mark inside what the last token took.
  bool MisplacedBom();
  bool FetchBlockScalar(bool literal);
  bool FetchFlowScalar(bool single);
  bool FetchPlainScalar();

  bool ScanBlockScalar(bool literal, Token* token);
  // The indentation of a block scalar as its lines are read.
  struct BlockIndent {
    int parent;       // of the block around it
    int header_line;  // the line of its '|' or '>'
    bool known;       // from the header's digit, or once the first line of text is read
    int indent;       // its own, once known
  };
  bool ScanBlockBreaks(BlockIndent* b, std::string* trailing);
  // Fails at the first line of a block scalar's text, which has fewer
  // spaces than an empty line before it.
  bool FailLongEmptyLine();
  bool ScanFlowScalar(bool single, Token* token);
  bool ScanQuotedLine(bool single, size_t from, Token* t);
  // Fails at a line of a quoted text, at pos_, that is indented no more
  // than the block around the text.
  bool FailQuotedIndent(const Token& t, char quote);
  // The escape at hand, a backslash and what follows it, appended to `out`
  // as the character it stands for.
  bool ScanEscape(std::string* out);
  // The blanks and line breaks within a quoted text, counting the breaks
  // and the indentation of the lines they begin.
  bool ScanQuotedBlanks(int* breaks);
  bool ScanPlainScalar(Token* token);
  void SkipPlainRun();
  void SkipPlainBlanks(bool* leading_blanks, int* breaks);
  bool ScanTagUri(bool verbatim, bool directive, std::string* out);
  int Acquire();  // a cleared buffer
  // The buffer of `t`'s value, made from the text between `from` and `to`
  // when the value still lies in the text.
  std::string* Own(Token* t, size_t from, size_t to);
  std::string* Buf(Token* t) { return &buffers_[static_cast<size_t>(t->buffer)]; }
  bool ScanToLineEnd(const char* after);

  // The character `k` bytes ahead; '\0' past the end (the checked text holds
  // no NUL).
  char At(size_t k = 0) const {
    size_t i = pos_.index + k;
    return i < text_.size() ? text_[i] : '\0';
  }
  bool AtEnd() const { return pos_.index >= text_.size(); }
  bool AtBom() const { return At() == '\xEF' && At(1) == '\xBB' && At(2) == '\xBF'; }
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  static bool IsBreak(char c) { return c == '\n' || c == '\r'; }
  static bool IsBreakOrEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }
  static bool IsBlankOrEnd(char c) { return IsBlank(c) || IsBreakOrEnd(c); }
  static bool IsFlowIndicator(char c) {
    return c == ',' || c == '[' || c == ']' || c == '{' || c == '}';
  }
  // A document marker "---" or "..." at the start of the line, followed by
  // a blank or the end.
  bool AtDocumentMarker() const;
  void SkipChar();     // one character, not a line break
  void SkipToBreak();  // the rest of the line, up to its break or the end
  void SkipBreak();    // CR LF, CR or LF

  std::string_view text_;
  Limits limits_;
  Pos pos_;
  SyntaxError error_;
  bool failed_ = false;

  // The tokens scanned and not yet taken start at head_; the one before is
  // the last taken, whose value an event may show.
  std::vector<Token> tokens_;
  size_t head_ = 0;
  // Built values, in a deque so that they stay in place as it grows.
  std::deque<std::string> buffers_;
  std::vector<int> free_buffers_;
  size_t tokens_taken_ = 0;
  bool stream_start_produced_ = false;
  bool stream_end_produced_ = false;

  // An open block collection, and what its lines have shown so far, which
  // the messages for an entry at the wrong column name.
  struct Block {
    int column;
    bool sequence;
    bool explicit_key = false;  // a '?' key whose ':' is still to come
    // The last '-' of a sequence, or the last implicit key of a mapping, at
    // the collection's column; line 0 while there is none.
    Pos entry{0, 0, 0};
    // The last '-' of a sequence at a mapping's own column (which has no
    // collection of its own) while one runs; line 0 when none does.
    Pos dash{0, 0, 0};
  };
  int indent_ = -1;  // the column of the innermost open block collection
  std::vector<Block> blocks_;
  // The innermost collection that the indentation of a line closed, and
  // the first token of that line.
  Block closed_{-1, false};
  Pos closed_at_{0, 0, 0};
  int flow_level_ = 0;
  std::vector<SimpleKey> simple_keys_;  // one per flow level, and the block level
  std::vector<bool> in_flow_mapping_;   // per flow level: a mapping, not a sequence
  std::deque<Live> live_;               // possible keys, oldest first
  uint64_t next_serial_ = 1;

  // The next byte-order mark in the text not yet passed over as the start
  // of a document; npos when none is left.
  size_t next_bom_;

  // What the scanner carries from one token to the next: what came before
  // the next token, on its line and in the stream, which decides what that
  // token may be.
  struct Gap {
    // A key may begin at the next token: at the start of a line in the
    // block context, or after "[", "{", ",", "-", "?" or an explicit ":".
    bool simple_key_allowed = false;
    bool line_start = true;       // nothing but white space before it on its line
    bool tab_before = false;      // a tab in the white space before it
    Pos tab_pos;                  // where that tab is
    int line_indent = 0;          // the spaces that begin its line
    bool counting_indent = true;  // nothing but spaces so far on its line
    TokenType last_type = TokenType::kStreamStart;  // of the token before it
    int last_line = 0;                 // the line where the token before it ended
    bool last_value_explicit = false;  // the token before it is a ":" after a "?" key
    // The token before it is a quoted scalar or a flow collection's end,
    // after which, inside a flow collection, a ':' is a value indicator
    // even with no blank after it.
    bool json_like = false;
    bool in_document = false;  // content or "---" since the start or the last "..."
    bool directives_pending = false;  // directives whose "---" is still to come
    // The token before it has taken the white space that begins its line,
    // whose indentation is already counted.
    bool into_next_line = false;
    // Where a possible key was given up on its own line for its length.
    Pos long_key{0, 0, 0};
    // The token before the last plain text, and the line where it ends.
    TokenType before_plain = TokenType::kStreamStart;
    int before_plain_line = 0;
  };
  Gap gap_;
};

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_SCANNER_H_
