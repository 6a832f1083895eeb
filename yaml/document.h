// A YAML document read whole into a tree of nodes, with its anchors and
// aliases resolved.
//
// Read() composes the events of the first document of a checked text
// (yaml/input.h, yaml/first_document.h) into nodes. A syntax error anywhere
// in the first document fails the whole read, as do an alias without an
// earlier anchor, an alias inside the node that its anchor marks, and
// collections nested deeper than the limit.
#ifndef LINKPAGE_YAML_DOCUMENT_H_
#define LINKPAGE_YAML_DOCUMENT_H_

#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/status.h"
#include "yaml/first_document.h"
#include "yaml/mark.h"
#include "yaml/parser.h"

namespace linkpage::yaml {

enum class NodeKind { kScalar, kSequence, kMapping, kAlias };

// A file of the tree path holds one node for every two bytes at most, so
// the fields are ordered to leave no padding, and the rare tag and anchor
// are views of texts that the document keeps once.
struct Node {
  NodeKind kind = NodeKind::kScalar;
  ScalarStyle style = ScalarStyle::kPlain;
  // Where the node's content begins; for an alias, its "*".
  Mark mark;
  Mark tag_mark;  // where the tag is written, when there is one
  // The tag as resolved against the document's tag directives, e.g.
  // "tag:yaml.org,2002:int" for "!!int", "!local", or "!" for the
  // non-specific tag. Empty when no tag was written.
  std::string_view tag;
  std::string_view anchor;  // empty when none was written
  // A scalar's value after unquoting, unescaping and folding; an alias's
  // anchor name.
  std::string text;
  std::vector<const Node*> items;                          // a sequence's
  std::vector<std::pair<const Node*, const Node*>> pairs;  // a mapping's
  const Node* target = nullptr;  // the node that an alias stands for
};

class Document {
 public:
  Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // The top node of the document; never null after a successful Read().
  const Node* root() const { return root_; }
  // The text that was parsed, which the marks point into and which must
  // outlive the document.
  std::string_view text() const { return text_; }

 private:
  friend class Composer;
  friend Status Read(std::string_view, std::string_view, Document*, const Limits&);

  std::string_view text_;
  // Nodes live here and refer to each other by pointer; a deque keeps them
  // in place as it grows and frees them without recursion.
  std::deque<Node> nodes_;
  // The tags and anchor names that the nodes' views point into, each once.
  std::unordered_set<std::string> names_;
  const Node* root_ = nullptr;
};

// Reads the first document of `text`, the checked content of the file
// `name` (yaml/input.h), into `doc`, which must be fresh. Failures read
// "NAME:LINE:COLUMN: message"; a syntax failure adds the offending line and
// a caret under the column. A stream with no document (empty, or only
// comments) fails as the end of the input.
Status Read(std::string_view text, std::string_view name, Document* doc,
            const Limits& limits = Limits());

// The node that `node` stands for: an alias's target, or the node itself.
inline const Node* Resolve(const Node* node) {
  return node->kind == NodeKind::kAlias ? node->target : node;
}

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_DOCUMENT_H_
