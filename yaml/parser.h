// The second stage of the YAML reader: turns the scanner's tokens into the
// events of a YAML stream (documents, collections, scalars and aliases, with
// their anchors and resolved tags), checking the grammar as it goes.
//
// A state machine with an explicit stack, no recursion; collections nested
// deeper than the limit fail as soon as the deepest one begins.
#ifndef LINKPAGE_YAML_PARSER_H_
#define LINKPAGE_YAML_PARSER_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "yaml/mark.h"
#include "yaml/scanner.h"

namespace linkpage::yaml {

// The prefix of the standard tags, for which "!!" stands unless a %TAG
// directive says otherwise.
inline constexpr std::string_view kStandardTagPrefix = "tag:yaml.org,2002:";

enum class EventType {
  kStreamStart,
  kStreamEnd,
  kDocumentStart,
  kDocumentEnd,
  kSequenceStart,
  kSequenceEnd,
  kMappingStart,
  kMappingEnd,
  kScalar,
  kAlias,
};

// One event. Its texts are valid until the next call of Parser::Next().
struct Event {
  EventType type = EventType::kStreamStart;
  // Where the node or marker begins: a quoted scalar at its opening quote, a
  // block scalar at its indicator, an alias at its '*', an empty scalar at
  // its first property or else where the text before it ends.
  Mark mark;
  // A document's "---" or "...", written rather than implied.
  bool explicit_marker = false;
  bool flow = false;  // a collection written in flow style
  ScalarStyle style = ScalarStyle::kPlain;
  std::string_view anchor;  // an alias's name, a node's anchor; empty if none
  // The tag resolved against the document's %TAG directives:
  // "tag:yaml.org,2002:str" for "!!str", "!" for the non-specific tag; empty
  // when no tag was written.
  std::string_view tag;
  Mark tag_mark;           // where the tag is written
  std::string_view value;  // a scalar's text after unquoting and folding
};

class Parser {
 public:
  Parser(std::string_view text, const Limits& limits);
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // The next event of the stream; false at a syntax error, which error()
  // then tells. After the stream's end it keeps returning the end.
  bool Next(Event* event);
  const SyntaxError& error() const { return error_; }

 private:
  enum State {
    kStreamStart,
    kImplicitDocumentStart,
    kDocumentStart,
    kDocumentContent,
    kDocumentEnd,
    kBlockNode,
    kBlockNodeOrIndentlessSequence,
    kFlowNode,
    kBlockSequenceEntry,
    kIndentlessSequenceEntry,
    kBlockMappingKey,
    kBlockMappingValue,
    kFlowSequenceFirstEntry,
    kFlowSequenceEntry,
    kFlowSequenceEntryMappingKey,
    kFlowSequenceEntryMappingEmptyKey,
    kFlowSequenceEntryMappingValue,
    kFlowSequenceEntryMappingEnd,
    kFlowMappingFirstKey,
    kFlowMappingKey,
    kFlowMappingValue,
    kFlowMappingEmptyValue,
    kEnd,
  };

  const Token* Peek();
  void Skip();
  bool Fail(Mark mark, std::string message);
  bool Fail(SyntaxError error);
  bool FailAt(const Token* t, std::string message);
  // Fails at a text `t` on the line of the value taken before it.
  bool FailAfterValue(const Token* t);

  bool StreamStart(Event* e);
  bool DocumentStart(Event* e, bool implicit);
  bool DocumentContent(Event* e);
  bool DocumentEnd(Event* e);
  bool Node(Event* e, bool block, bool indentless);
  bool BlockSequenceEntry(Event* e);
  bool IndentlessSequenceEntry(Event* e);
  bool BlockMappingKey(Event* e);
  bool BlockMappingValue(Event* e);
  bool FlowSequenceEntry(Event* e, bool first);
  bool FlowSequenceEntryMappingKey(Event* e);
  bool FlowSequenceEntryMappingValue(Event* e);
  bool FlowSequenceEntryMappingEnd(Event* e);
  bool FlowMappingKey(Event* e, bool first);
  bool FlowMappingValue(Event* e, bool empty);

  bool Directives();
  bool Empty(Event* e, Mark mark);
  // The node that comes next, to be followed by `next`; or, when the next
  // token is one of `empty_before`, an empty scalar at `empty_at` and then
  // `next`.
  bool NodeOrEmpty(Event* e, Mark empty_at, std::initializer_list<TokenType> empty_before,
                   State next, bool block, bool indentless);
  bool Open(Event* e, EventType type, Mark mark);
  void Close(Event* e, EventType type, Mark mark);
  void Push(State s) { states_.push_back(s); }
  State Pop() {
    State s = states_.back();
    states_.pop_back();
    return s;
  }
  static std::string Found(const Token* t);
  // The tag that `t` writes, resolved into tag_.
  bool ResolveTag(const Token* t);

  Scanner scanner_;
  Limits limits_;
  SyntaxError error_;
  bool failed_ = false;
  State state_ = kStreamStart;
  std::vector<State> states_;
  int depth_ = 0;
  Mark last_end_;  // where the last token taken ends

  // The %TAG directives of the document at hand: handle to prefix, so that
  // each directive and each tag costs one probe, however many there are.
  struct HandleHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
      return std::hash<std::string_view>()(s);
    }
  };
  std::unordered_map<std::string, std::string, HandleHash, std::equal_to<>> tag_handles_;
  bool document_started_ = false;      // a document has begun in the stream
  bool previous_explicit_end_ = true;  // the last document ended with "..."
  std::string tag_;                    // the resolved tag of the last event
};

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_PARSER_H_
