// The first stage of the YAML reader: cuts a checked UTF-8 text into tokens
// (indicators, scalars with their final value, anchors, tags, directives),
// including the tokens that YAML leaves implicit: the start and end of each
// block collection and the key before an implicit key.
//
// One pass over the text, no recursion. An implicit key is looked for only
// on its own line and within 1024 characters, as YAML requires, so the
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

class Scanner {
 public:
  Scanner(std::string_view text, int max_depth);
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
  struct SimpleKey {
    bool possible = false;
    bool required = false;
    size_t token_number = 0;
    Pos pos;
    uint64_t serial = 0;
    // Whether this key may begin a block mapping where it stands: it is the
    // first token on its line, or follows "-", "?" or an explicit ":" there
    // with spaces only.
    bool may_start_block = false;
    bool after_tab = false;  // a tab in the white space before it
    bool in_flow_mapping = false;
  };
  struct Live {
    size_t level;
    uint64_t serial;
  };

  void ReleaseTaken();  // the tokens taken before the last one
  bool FetchMoreTokens();
  bool FetchNextToken();
  // What every token changes once taken: the document, the line, the BOM.
  bool AfterToken();
  bool NeedMoreTokens();
  void RemoveStaleSimpleKeys();
  bool Fail(Pos pos, std::string message);

  // Whitespace, comments and line breaks up to the next token.
  bool SkipToNextToken();
  // After a line break: the new line has no indentation yet.
  void NewLine();

  bool SaveSimpleKey();
  bool RemoveSimpleKey();
  bool IncreaseFlowLevel(Pos at, bool mapping);
  bool Stale(const SimpleKey& key) const;
  void DecreaseFlowLevel();
  bool RollIndent(int column, size_t number, TokenType type, Pos pos);
  void UnrollIndent(int column);
  bool MayStartBlock() const;

  // Takes the one-character indicator at hand as a token of `type`.
  void PushIndicator(TokenType type, bool json_like);
  bool FetchStreamStart();
  bool FetchStreamEnd();
  bool FetchDirective();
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
  // Fails at next_bom_, a byte-order mark inside what the last token took.
  bool MisplacedBom();
  bool FetchBlockScalar(bool literal);
  bool FetchFlowScalar(bool single);
  bool FetchPlainScalar();

  bool ScanBlockScalar(bool literal, Token* token);
  bool ScanFlowScalar(bool single, Token* token);
  bool ScanPlainScalar(Token* token);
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
  int max_depth_;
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

  int indent_ = -1;
  std::vector<int> indents_;
  // Per open block collection: a '?' key whose ':' is still to come.
  std::vector<bool> explicit_keys_;
  int flow_level_ = 0;
  bool simple_key_allowed_ = false;
  std::vector<SimpleKey> simple_keys_;  // one per flow level, and the block level
  std::vector<bool> in_flow_mapping_;   // per flow level: a mapping, not a sequence
  std::deque<Live> live_;               // possible keys, oldest first
  uint64_t next_serial_ = 1;

  // What lies between the last token and the next one on the same line.
  bool line_start_ = true;       // nothing but white space before on this line
  bool tab_before_ = false;      // a tab in the white space before the next token
  Pos tab_pos_;                  // where that tab is
  int line_indent_ = 0;          // the spaces that begin the current line
  bool counting_indent_ = true;  // nothing but spaces so far on this line
  TokenType last_type_ = TokenType::kStreamStart;
  int last_line_ = 0;                 // the line where the last token ended
  bool last_value_explicit_ = false;  // the last ":" followed a "?" key
  bool json_like_ = false;            // the last token was a quoted scalar or a flow end
  bool in_document_ = false;         // content or "---" since the start or the last "..."
  bool directives_pending_ = false;  // directives whose "---" is still to come
  // The next byte-order mark in the text not yet passed over as the start
  // of a document; npos when none is left.
  size_t next_bom_;
  // Where a possible key was given up on its own line for its length.
  Pos long_key_{0, 0, 0};
  // The token just scanned has taken the white space that begins the next
  // line, whose indentation is already counted.
  bool into_next_line_ = false;
};

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_SCANNER_H_
