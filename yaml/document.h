// A YAML document read whole into a tree of nodes, with its anchors and
// aliases resolved.
//
// Read() checks the input (yaml/input.h), runs the parser (yaml/parser.h)
// over it, and composes the events of the first document into nodes. The
// text after the first document is not examined beyond the start of the
// next one. A syntax error anywhere in the first document fails the whole
// read, as do an alias without an earlier anchor, an alias inside the node
// that its anchor marks, and collections nested deeper than the limit.
#ifndef LINKPAGE_YAML_DOCUMENT_H_
#define LINKPAGE_YAML_DOCUMENT_H_

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/status.h"
#include "yaml/mark.h"
#include "yaml/parser.h"

namespace linkpage::yaml {

enum class NodeKind { kScalar, kSequence, kMapping, kAlias };

struct Node {
  NodeKind kind = NodeKind::kScalar;
  // Where the node's content begins; for an alias, its "*".
  Mark mark;
  // The tag as resolved against the document's tag directives, e.g.
  // "tag:yaml.org,2002:int" for "!!int", "!local", or "!" for the
  // non-specific tag. Empty when no tag was written.
  std::string tag;
  Mark tag_mark;       // where the tag is written, when there is one
  std::string anchor;  // empty when none was written
  ScalarStyle style = ScalarStyle::kPlain;
  // A scalar's value after unquoting, unescaping and folding; an alias's
  // anchor name.
  std::string text;
  std::vector<const Node*> items;                           // a sequence's
  std::vector<std::pair<const Node*, const Node*>> pairs;   // a mapping's
  const Node* target = nullptr;  // the node that an alias stands for
};

struct Limits {
  // The deepest nesting of sequences and mappings, the outermost counting 1.
  // Past it the read fails. Nothing in this layer recurses over the tree,
  // so the limit is about refusing absurd input early, not about the stack:
  // a hand-written configuration file rarely goes beyond ten levels.
  int max_depth = 1000;
};

class Document {
 public:
  Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // The top node of the document; never null after a successful Read().
  const Node* root() const { return root_; }
  // The UTF-8 text that was parsed (after the byte-order mark and any
  // transcoding), which the marks point into. Unless the input was UTF-16,
  // it lies in the bytes given to Read(), which must outlive the document.
  std::string_view text() const { return text_; }

 private:
  friend class Composer;
  friend Status Read(std::string_view, std::string_view, Document*,
                     const Limits&);

  std::string transcoded_;  // the text, when the input was UTF-16
  std::string_view text_;
  // Nodes live here and refer to each other by pointer; a deque keeps them
  // in place as it grows and frees them without recursion.
  std::deque<Node> nodes_;
  const Node* root_ = nullptr;
};

// Reads the first document of `bytes`, the content of the file `name`, into
// `doc`, which must be fresh. Failures read "NAME:LINE:COLUMN: message"; a
// syntax or encoding failure adds the offending line and a caret under the
// column. A stream with no document (empty, or only comments) fails as the
// end of the input.
Status Read(std::string_view bytes, std::string_view name, Document* doc,
            const Limits& limits = Limits());

// Takes the events of ReadEvents(), which never have an anchor or a tag and
// are never aliases; a scalar's value is valid only during the call.
// Take() returns false to give up: the document needs more than the taker
// handles, or holds a problem for the general path to describe.
class EventTaker {
 public:
  virtual bool Take(const Event& e) = 0;

 protected:
  ~EventTaker() = default;
};

// Reads the first document of `bytes` as Read() does, with the same checks
// and the same failures, but hands its events to `taker` instead of
// composing them. It gives up, returning OK with *gave_up set, when the
// taker does, at the first anchor, alias or tag, and at nesting deeper than
// the limit (each of which Read() handles). `*text_size` receives the size
// of the text parsed, as Document::text() would have it. The events are only
// final when the read succeeds without giving up: until the document's end
// a syntax error may still fail it.
Status ReadEvents(std::string_view bytes, std::string_view name,
                  EventTaker* taker, bool* gave_up, size_t* text_size,
                  const Limits& limits = Limits());

// The node that `node` stands for: an alias's target, or the node itself.
inline const Node* Resolve(const Node* node) {
  return node->kind == NodeKind::kAlias ? node->target : node;
}

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_DOCUMENT_H_
