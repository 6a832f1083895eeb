// The parser's grammar over the scanner's tokens, one production for each
// state function, which is named in brackets: each call returns one event
// and sets the state that comes next, and states_ holds the states to
// return to once a node is complete. Tokens are in upper case, or the text
// they stand for in quotes; "?" is optional, "*" any number, "|" a choice.
// An "empty" node is an empty plain scalar among the events, marked where
// the text before it ends.
//
//   stream         ::= STREAM-START document* STREAM-END          [StreamStart]
//   document       ::= "..."* (bare | DIRECTIVE* "---" content)   [DocumentStart]
//   bare           ::= block_node    (first in the stream, or after "...")
//   content        ::= block_node | empty                         [DocumentContent]
//                      (empty before a directive, a marker or the end)
//   document_end   ::= "..." | nothing before "---" or the end    [DocumentEnd]
//   block_node     ::= ALIAS | properties block_content? | block_content     [Node]
//   value_node     ::= block_node | indentless_sequence           [Node, indentless]
//   flow_node      ::= ALIAS | properties flow_content? | flow_content       [Node]
//   properties     ::= ANCHOR TAG? | TAG ANCHOR?
//   block_content  ::= block_sequence | block_mapping | flow_content
//   flow_content   ::= flow_sequence | flow_mapping | SCALAR
//   block_sequence ::= BLOCK-SEQUENCE-START ("-" block_node?)* BLOCK-END
//                                                            [BlockSequenceEntry]
//   indentless_sequence ::= ("-" block_node?)+          [IndentlessSequenceEntry]
//                      (a mapping's value at the indentation of its key)
//   block_mapping  ::= BLOCK-MAPPING-START (block_key block_value)* BLOCK-END
//                                                               [BlockMappingKey]
//   block_key      ::= KEY value_node? | empty (before VALUE)
//   block_value    ::= VALUE value_node? | empty                [BlockMappingValue]
//   flow_sequence  ::= "[" (sequence_entry ",")* sequence_entry? "]"
//                                                             [FlowSequenceEntry]
//   sequence_entry ::= flow_node | pair
//   pair           ::= KEY pair_key pair_value pair_end
//                    | pair_empty_key pair_value pair_end    (before VALUE)
//   pair_key       ::= flow_node? | empty             [FlowSequenceEntryMappingKey]
//   pair_empty_key ::= empty              [Next(), kFlowSequenceEntryMappingEmptyKey]
//   pair_value     ::= VALUE flow_node? | empty     [FlowSequenceEntryMappingValue]
//   pair_end       ::= nothing: the pair's mapping ends [FlowSequenceEntryMappingEnd]
//   flow_mapping   ::= "{" (mapping_entry ",")* mapping_entry? "}" [FlowMappingKey]
//   mapping_entry  ::= KEY flow_node? mapping_value | empty mapping_value
//                    | flow_node empty_value
//   mapping_value  ::= VALUE flow_node? | empty                  [FlowMappingValue]
//   empty_value    ::= empty                          [FlowMappingValue, empty]

#include "yaml/parser.h"

#include <initializer_list>
#include <string>

namespace linkpage::yaml {
namespace {

constexpr char kDirectiveNeedsEnd[] =
    "a directive after a document needs the end marker '...' before it";
constexpr char kSecondDocument[] =
    "the document's top level ends before this; a second document needs '---' before it";

bool Is(const Token* t, TokenType type) { return t->type == type; }

// A text that stands on the line of the value before it, `before`, where
// only a key or an entry may follow.
bool AfterValue(const Token* t, const Token& before) {
  return Is(t, TokenType::kScalar) && t->start.line == before.end.line &&
         (Is(&before, TokenType::kScalar) || Is(&before, TokenType::kFlowSequenceEnd) ||
          Is(&before, TokenType::kFlowMappingEnd));
}

bool IsDirective(const Token* t) {
  return Is(t, TokenType::kVersionDirective) || Is(t, TokenType::kTagDirective) ||
         Is(t, TokenType::kReservedDirective);
}

}  // namespace

Parser::Parser(std::string_view text, const Limits& limits)
    : scanner_(text, limits), limits_(limits) {}

const Token* Parser::Peek() {
  const Token* t = scanner_.Peek();
  if (!t && !failed_) {
    failed_ = true;
    error_ = scanner_.error();
  }
  return t;
}

void Parser::Skip() {
  scanner_.Skip();
  last_end_ = scanner_.taken().end.mark();
}

bool Parser::Fail(Mark mark, std::string message) {
  return Fail(SyntaxError{mark, std::move(message)});
}

bool Parser::Fail(SyntaxError error) {
  if (!failed_) {
    failed_ = true;
    error_ = std::move(error);
  }
  return false;
}

bool Parser::FailAt(const Token* t, std::string message) {
  return Fail(t->start.mark(), std::move(message));
}

bool Parser::FailAfterValue(const Token* t) {
  const Token& before = scanner_.taken();
  if (Is(&before, TokenType::kScalar) && t->start.index == before.end.index) {
    // The quote that ended the value early is the last character before t.
    const Mark quote{before.end.line, before.end.column};
    if (before.style == ScalarStyle::kSingleQuoted)
      return Fail(quote, "a ' inside a single-quoted text is written twice: ''");
    if (before.style == ScalarStyle::kDoubleQuoted)
      return Fail(quote, "a \" inside a double-quoted text is written \\\"");
  }
  if (Is(&before, TokenType::kFlowSequenceEnd) ||
      Is(&before, TokenType::kFlowMappingEnd)) {
    return FailAt(
        t, std::string("a value that begins with '") +
               (Is(&before, TokenType::kFlowSequenceEnd) ? "[" : "{") + "' is a " +
               (Is(&before, TokenType::kFlowSequenceEnd) ? "sequence" : "mapping") +
               ", and no text can follow it on its line: put the whole value in "
               "quotes");
  }
  return FailAt(
      t,
      "a text cannot follow the value before it on its line: put the whole value "
      "in quotes");
}

// How a message names the token it found instead: in the words of the file
// as its writer sees it, not the scanner's, so an implied BLOCK-END is
// "less indentation".
std::string Parser::Found(const Token* t) {
  switch (t->type) {
    case TokenType::kStreamEnd:
      return "the end of the file";
    case TokenType::kVersionDirective:
    case TokenType::kTagDirective:
    case TokenType::kReservedDirective:
      return "a directive";
    case TokenType::kDocumentStart:
      return "a document start '---'";
    case TokenType::kDocumentEnd:
      return "a document end '...'";
    case TokenType::kBlockSequenceStart:
    case TokenType::kBlockEntry:
      return "a '-' item";
    case TokenType::kBlockMappingStart:
      return "a mapping";
    case TokenType::kBlockEnd:
      return "less indentation";
    case TokenType::kFlowSequenceStart:
      return "'['";
    case TokenType::kFlowSequenceEnd:
      return "']'";
    case TokenType::kFlowMappingStart:
      return "'{'";
    case TokenType::kFlowMappingEnd:
      return "'}'";
    case TokenType::kFlowEntry:
      return "','";
    case TokenType::kKey:
      return "a key";
    case TokenType::kValue:
      return "':'";
    case TokenType::kAlias:
      return "an alias";
    case TokenType::kAnchor:
      return "an anchor";
    case TokenType::kTag:
      return "a tag";
    case TokenType::kScalar:
      return "a text";
    case TokenType::kStreamStart:
      break;
  }
  return "the start of the file";
}

bool Parser::Next(Event* e) {
  if (failed_) return false;
  *e = Event();
  switch (state_) {
    case kStreamStart:
      return StreamStart(e);
    case kImplicitDocumentStart:
      return DocumentStart(e, true);
    case kDocumentStart:
      return DocumentStart(e, false);
    case kDocumentContent:
      return DocumentContent(e);
    case kDocumentEnd:
      return DocumentEnd(e);
    case kBlockNode:
      return Node(e, true, false);
    case kBlockNodeOrIndentlessSequence:
      return Node(e, true, true);
    case kFlowNode:
      return Node(e, false, false);
    case kBlockSequenceEntry:
      return BlockSequenceEntry(e);
    case kIndentlessSequenceEntry:
      return IndentlessSequenceEntry(e);
    case kBlockMappingKey:
      return BlockMappingKey(e);
    case kBlockMappingValue:
      return BlockMappingValue(e);
    case kFlowSequenceFirstEntry:
      return FlowSequenceEntry(e, true);
    case kFlowSequenceEntry:
      return FlowSequenceEntry(e, false);
    case kFlowSequenceEntryMappingKey:
      return FlowSequenceEntryMappingKey(e);
    case kFlowSequenceEntryMappingEmptyKey:
      state_ = kFlowSequenceEntryMappingValue;
      return Empty(e, last_end_);
    case kFlowSequenceEntryMappingValue:
      return FlowSequenceEntryMappingValue(e);
    case kFlowSequenceEntryMappingEnd:
      return FlowSequenceEntryMappingEnd(e);
    case kFlowMappingFirstKey:
      return FlowMappingKey(e, true);
    case kFlowMappingKey:
      return FlowMappingKey(e, false);
    case kFlowMappingValue:
      return FlowMappingValue(e, false);
    case kFlowMappingEmptyValue:
      return FlowMappingValue(e, true);
    case kEnd:
      e->type = EventType::kStreamEnd;
      e->mark = last_end_;
      return true;
  }
  return false;
}

// stream: its start.
bool Parser::StreamStart(Event* e) {
  const Token* t = Peek();
  if (!t) return false;
  e->type = EventType::kStreamStart;
  e->mark = t->start.mark();
  Skip();
  state_ = kImplicitDocumentStart;
  return true;
}

// The directives before a document's "---": %YAML at most once, for a
// version 1.x (1.1 and 1.2 read the same here); each %TAG handle at most
// once; a reserved directive passed over. They hold for this document only.
bool Parser::Directives() {
  tag_handles_.clear();
  bool version = false;
  while (true) {
    const Token* t = Peek();
    if (!t) return false;
    if (Is(t, TokenType::kVersionDirective)) {
      if (version)
        return FailAt(t, "the %YAML directive is given twice for one document");
      version = true;
      std::string_view v = t->value();
      if (!v.starts_with("1.")) {
        return FailAt(t, "YAML " + std::string(v) +
                             " is not supported: this reader reads YAML 1.x");
      }
    } else if (Is(t, TokenType::kTagDirective)) {
      std::string handle(t->value());
      if (!tag_handles_.emplace(handle, std::string(t->suffix)).second)
        return FailAt(t,
                      "the tag handle " + handle + " is declared twice for one document");
    } else if (!Is(t, TokenType::kReservedDirective)) {
      return true;
    }
    Skip();
  }
}

// document: the start of one, or the end of the stream. `implicit` at the
// start of the stream, where a bare document needs no "...".
bool Parser::DocumentStart(Event* e, bool implicit) {
  const Token* t = Peek();
  if (!t) return false;
  // Document end markers without a document between them.
  while (Is(t, TokenType::kDocumentEnd)) {
    previous_explicit_end_ = true;
    Skip();
    t = Peek();
    if (!t) return false;
  }
  const bool directive = IsDirective(t);
  if (directive && !previous_explicit_end_) {
    return FailAt(t, kDirectiveNeedsEnd);
  }
  if (Is(t, TokenType::kStreamEnd)) {
    e->type = EventType::kStreamEnd;
    e->mark = t->start.mark();
    state_ = kEnd;
    return true;
  }
  if (!directive && !Is(t, TokenType::kDocumentStart)) {
    // A bare document: only at the start of the stream or after "...".
    if (!implicit && !previous_explicit_end_) {
      return FailAt(t, kSecondDocument);
    }
    tag_handles_.clear();
    Push(kDocumentEnd);
    state_ = kBlockNode;
    e->type = EventType::kDocumentStart;
    e->mark = t->start.mark();
    document_started_ = true;
    return true;
  }
  if (!Directives()) return false;
  t = Peek();
  if (!t) return false;
  if (!Is(t, TokenType::kDocumentStart)) {
    return FailAt(
        t, "directives must be followed by a document that starts with '---'; found " +
               Found(t));
  }
  e->type = EventType::kDocumentStart;
  e->mark = t->start.mark();
  e->explicit_marker = true;
  Skip();
  Push(kDocumentEnd);
  state_ = kDocumentContent;
  document_started_ = true;
  return true;
}

// content: what follows "---".
bool Parser::DocumentContent(Event* e) {
  const Token* t = Peek();
  if (!t) return false;
  if (IsDirective(t) || Is(t, TokenType::kDocumentStart) ||
      Is(t, TokenType::kDocumentEnd) || Is(t, TokenType::kStreamEnd)) {
    state_ = Pop();
    return Empty(e, last_end_);
  }
  return Node(e, true, false);
}

// document_end: after the document's node.
bool Parser::DocumentEnd(Event* e) {
  const Token* t = Peek();
  if (!t) return false;
  e->type = EventType::kDocumentEnd;
  e->mark = t->start.mark();
  if (Is(t, TokenType::kDocumentEnd)) {
    e->explicit_marker = true;
    Skip();
    previous_explicit_end_ = true;
  } else if (Is(t, TokenType::kDocumentStart) || Is(t, TokenType::kStreamEnd)) {
    previous_explicit_end_ = false;
  } else if (IsDirective(t)) {
    return FailAt(t, kDirectiveNeedsEnd);
  } else {
    return FailAt(t, kSecondDocument);
  }
  state_ = kDocumentStart;
  return true;
}

bool Parser::NodeOrEmpty(Event* e, Mark empty_at,
                         std::initializer_list<TokenType> empty_before, State next,
                         bool block, bool indentless) {
  const Token* t = Peek();
  if (!t) return false;
  for (TokenType type : empty_before) {
    if (Is(t, type)) {
      state_ = next;
      return Empty(e, empty_at);
    }
  }
  Push(next);
  return Node(e, block, indentless);
}

bool Parser::Empty(Event* e, Mark mark) {
  e->type = EventType::kScalar;
  e->mark = mark;
  e->style = ScalarStyle::kPlain;
  return true;
}

// The start of a collection counts against the nesting limit, its end
// gives the level back. Only here are the collections that no indentation
// shows counted, such as a sequence at its key's indentation.
bool Parser::Open(Event* e, EventType type, Mark mark) {
  e->type = type;
  e->mark = mark;
  if (++depth_ > limits_.max_depth) return Fail(TooDeep(mark, limits_));
  return true;
}

void Parser::Close(Event* e, EventType type, Mark mark) {
  e->type = type;
  e->mark = mark;
  --depth_;
}

bool Parser::ResolveTag(const Token* t) {
  // A verbatim tag stands as written; "!" alone is the non-specific tag; any
  // other handle resolves against the document's %TAG directives, where "!"
  // and "!!" have defaults that a directive may replace.
  const std::string_view handle = t->value();
  if (handle.empty()) {
    tag_.assign(t->suffix);
    return true;
  }
  if (handle == "!" && t->suffix.empty()) {
    tag_.assign(1, '!');
    return true;
  }
  const std::string* prefix = nullptr;
  if (auto it = tag_handles_.find(handle); it != tag_handles_.end()) prefix = &it->second;
  static const std::string kPrimary = "!", kSecondary(kStandardTagPrefix);
  if (!prefix && handle == "!") prefix = &kPrimary;
  if (!prefix && handle == "!!") prefix = &kSecondary;
  if (!prefix) {
    return FailAt(t, "the tag handle " + std::string(handle) +
                         " is not declared by a %TAG directive");
  }
  tag_ = *prefix;
  tag_ += t->suffix;
  return true;
}

// block_node, value_node and flow_node: a node with its properties.
bool Parser::Node(Event* e, bool block, bool indentless) {
  const Token* t = Peek();
  if (!t) return false;
  if (Is(t, TokenType::kAlias)) {
    e->type = EventType::kAlias;
    e->mark = t->start.mark();
    e->anchor = t->value();
    Skip();
    state_ = Pop();
    return true;
  }
  bool has_anchor = false, has_tag = false;
  Mark first;
  while (Is(t, TokenType::kAnchor) || Is(t, TokenType::kTag)) {
    if (!has_anchor && !has_tag) first = t->start.mark();
    if (Is(t, TokenType::kAnchor)) {
      if (has_anchor) return FailAt(t, "a node can have only one anchor");
      has_anchor = true;
      e->anchor = t->value();
    } else {
      if (has_tag) return FailAt(t, "a node can have only one tag");
      has_tag = true;
      e->tag_mark = t->start.mark();
      if (!ResolveTag(t)) return false;
      e->tag = tag_;
    }
    Skip();
    t = Peek();
    if (!t) return false;
  }
  const bool properties = has_anchor || has_tag;
  if (Is(t, TokenType::kAlias))
    return FailAt(t, "an alias cannot have an anchor or a tag of its own");
  // A node begins with its anchor or tag, which may stand on the line
  // before its content.
  const Mark at = properties ? first : t->start.mark();
  e->mark = at;
  if (indentless && Is(t, TokenType::kBlockEntry)) {
    state_ = kIndentlessSequenceEntry;
    return Open(e, EventType::kSequenceStart, at);
  }
  if (Is(t, TokenType::kScalar)) {
    e->type = EventType::kScalar;
    e->style = t->style;
    Skip();
    e->value = scanner_.taken().value();
    state_ = Pop();
    return true;
  }
  if (Is(t, TokenType::kFlowSequenceStart)) {
    e->flow = true;
    state_ = kFlowSequenceFirstEntry;
    Skip();
    return Open(e, EventType::kSequenceStart, at);
  }
  if (Is(t, TokenType::kFlowMappingStart)) {
    e->flow = true;
    state_ = kFlowMappingFirstKey;
    Skip();
    return Open(e, EventType::kMappingStart, at);
  }
  if (block && Is(t, TokenType::kBlockSequenceStart)) {
    state_ = kBlockSequenceEntry;
    Skip();
    return Open(e, EventType::kSequenceStart, at);
  }
  if (block && Is(t, TokenType::kBlockMappingStart)) {
    state_ = kBlockMappingKey;
    Skip();
    return Open(e, EventType::kMappingStart, at);
  }
  if (properties) {
    state_ = Pop();
    return Empty(e, first);
  }
  return FailAt(t, "expected a value here, found " + Found(t));
}

// block_sequence: the next entry, or the end.
bool Parser::BlockSequenceEntry(Event* e) {
  const Token* t = Peek();
  if (!t) return false;
  if (Is(t, TokenType::kBlockEntry)) {
    const Mark at = t->end.mark();
    Skip();
    return NodeOrEmpty(e, at, {TokenType::kBlockEntry, TokenType::kBlockEnd},
                       kBlockSequenceEntry, true, false);
  }
  if (Is(t, TokenType::kBlockEnd)) {
    state_ = Pop();
    Close(e, EventType::kSequenceEnd, t->start.mark());
    Skip();
    return true;
  }
  if (AfterValue(t, scanner_.taken())) return FailAfterValue(t);
  return FailAt(
      t, "a block sequence holds only '-' items at its indentation; found " + Found(t));
}

// indentless_sequence: the next entry; anything else ends it.
bool Parser::IndentlessSequenceEntry(Event* e) {
  const Token* t = Peek();
  if (!t) return false;
  if (Is(t, TokenType::kBlockEntry)) {
    const Mark at = t->end.mark();
    Skip();
    return NodeOrEmpty(e, at,
                       {TokenType::kBlockEntry, TokenType::kKey, TokenType::kValue,
                        TokenType::kBlockEnd},
                       kIndentlessSequenceEntry, true, false);
  }
  state_ = Pop();
  Close(e, EventType::kSequenceEnd, t->start.mark());
  return true;
}

// block_mapping: the next key, or the end.
bool Parser::BlockMappingKey(Event* e) {
  const Token* t = Peek();
  if (!t) return false;
  if (Is(t, TokenType::kKey)) {
    const Mark at = t->end.mark();
    Skip();
    return NodeOrEmpty(e, at, {TokenType::kKey, TokenType::kValue, TokenType::kBlockEnd},
                       kBlockMappingValue, true, true);
  }
  if (Is(t, TokenType::kValue)) {
    // A ':' with no key before it: the key is empty.
    state_ = kBlockMappingValue;
    return Empty(e, t->start.mark());
  }
  if (Is(t, TokenType::kBlockEnd)) {
    state_ = Pop();
    Close(e, EventType::kMappingEnd, t->start.mark());
    Skip();
    return true;
  }
  if (AfterValue(t, scanner_.taken())) return FailAfterValue(t);
  if (Is(t, TokenType::kScalar) && t->style == ScalarStyle::kPlain) {
    return FailAt(t, kPlainKeyNeedsColon);
  }
  return FailAt(
      t, "a block mapping holds only 'key: value' entries at its indentation; found " +
             Found(t));
}

// block_value: after a key.
bool Parser::BlockMappingValue(Event* e) {
  const Token* t = Peek();
  if (!t) return false;
  if (Is(t, TokenType::kValue)) {
    const Mark at = t->start.mark();
    Skip();
    return NodeOrEmpty(e, at, {TokenType::kKey, TokenType::kValue, TokenType::kBlockEnd},
                       kBlockMappingKey, true, true);
  }
  state_ = kBlockMappingKey;
  return Empty(e, last_end_);
}

// flow_sequence: the next entry, or the end; `first` right after the "[",
// where no "," comes before the entry.
bool Parser::FlowSequenceEntry(Event* e, bool first) {
  const Token* t = Peek();
  if (!t) return false;
  if (!Is(t, TokenType::kFlowSequenceEnd)) {
    if (!first) {
      if (!Is(t, TokenType::kFlowEntry)) {
        return FailAt(
            t,
            "a flow sequence needs ',' between its entries and ']' at its end; found " +
                Found(t));
      }
      Skip();
      t = Peek();
      if (!t) return false;
    }
    if (Is(t, TokenType::kKey)) {
      // A single "key: value" pair as an entry.
      state_ = kFlowSequenceEntryMappingKey;
      e->flow = true;
      Mark m = t->start.mark();
      Skip();
      return Open(e, EventType::kMappingStart, m);
    }
    if (Is(t, TokenType::kValue)) {
      state_ = kFlowSequenceEntryMappingEmptyKey;
      e->flow = true;
      return Open(e, EventType::kMappingStart, t->start.mark());
    }
    if (!Is(t, TokenType::kFlowSequenceEnd)) {
      Push(kFlowSequenceEntry);
      return Node(e, false, false);
    }
  }
  state_ = Pop();
  Close(e, EventType::kSequenceEnd, t->start.mark());
  Skip();
  return true;
}

// pair: the key after KEY, which opened the pair's mapping.
bool Parser::FlowSequenceEntryMappingKey(Event* e) {
  const Token* t = Peek();
  if (!t) return false;
  if (!Is(t, TokenType::kValue) && !Is(t, TokenType::kFlowEntry) &&
      !Is(t, TokenType::kFlowSequenceEnd)) {
    Push(kFlowSequenceEntryMappingValue);
    return Node(e, false, false);
  }
  state_ = kFlowSequenceEntryMappingValue;
  return Empty(e, last_end_);
}

// pair_value: after the pair's key.
bool Parser::FlowSequenceEntryMappingValue(Event* e) {
  const Token* t = Peek();
  if (!t) return false;
  if (Is(t, TokenType::kValue)) {
    const Mark at = t->end.mark();
    Skip();
    return NodeOrEmpty(e, at, {TokenType::kFlowEntry, TokenType::kFlowSequenceEnd},
                       kFlowSequenceEntryMappingEnd, false, false);
  }
  state_ = kFlowSequenceEntryMappingEnd;
  return Empty(e, last_end_);
}

// pair_end: the end of the pair's mapping, at the token after it.
bool Parser::FlowSequenceEntryMappingEnd(Event* e) {
  const Token* t = Peek();
  if (!t) return false;
  state_ = kFlowSequenceEntry;
  Close(e, EventType::kMappingEnd, t->start.mark());
  return true;
}

// flow_mapping: the next entry's key, or the end; `first` right after the
// "{".
bool Parser::FlowMappingKey(Event* e, bool first) {
  const Token* t = Peek();
  if (!t) return false;
  if (!Is(t, TokenType::kFlowMappingEnd)) {
    if (!first) {
      if (!Is(t, TokenType::kFlowEntry)) {
        return FailAt(
            t, "a flow mapping needs ',' between its entries and '}' at its end; found " +
                   Found(t));
      }
      Skip();
      t = Peek();
      if (!t) return false;
    }
    if (Is(t, TokenType::kKey)) {
      const Mark at = t->end.mark();
      Skip();
      return NodeOrEmpty(
          e, at, {TokenType::kValue, TokenType::kFlowEntry, TokenType::kFlowMappingEnd},
          kFlowMappingValue, false, false);
    }
    if (Is(t, TokenType::kValue)) {
      state_ = kFlowMappingValue;
      return Empty(e, t->start.mark());
    }
    if (!Is(t, TokenType::kFlowMappingEnd)) {
      Push(kFlowMappingEmptyValue);
      return Node(e, false, false);
    }
  }
  state_ = Pop();
  Close(e, EventType::kMappingEnd, t->start.mark());
  Skip();
  return true;
}

// mapping_value: after a key; `empty` after a flow_node that stood alone as
// an entry, whose value is empty.
bool Parser::FlowMappingValue(Event* e, bool empty) {
  const Token* t = Peek();
  if (!t) return false;
  if (empty) {
    state_ = kFlowMappingKey;
    return Empty(e, t->start.mark());
  }
  if (Is(t, TokenType::kValue)) {
    const Mark at = t->start.mark();
    Skip();
    return NodeOrEmpty(e, at, {TokenType::kFlowEntry, TokenType::kFlowMappingEnd},
                       kFlowMappingKey, false, false);
  }
  state_ = kFlowMappingKey;
  return Empty(e, t->start.mark());
}

}  // namespace linkpage::yaml
