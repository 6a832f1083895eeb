/*
 * Builds the node tree from the parser's events. Each event that begins a node appends one to the
 * document's deque, and Attach() hangs it on the innermost open collection or, with none open,
 * makes it the root. A stack of open collections supplies the parent, a map from anchor names to
 * nodes resolves aliases, and a set of open nodes refuses cycles. The first failure ends the
 * reading and leaves the document partly filled.
 */
#include "yaml/document.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/quote.h"

namespace linkpage::yaml {

// Builds the nodes of one document from its events.
class Composer {
 public:
  Composer(Document* doc, std::string_view name) : doc_(doc), name_(name) {}

  Status Take(const Event& e) {
    switch (e.type) {
      case EventType::kScalar: {
        Node* n = NewNode(NodeKind::kScalar, e);
        n->style = e.style;
        n->text = e.value;
        Attach(n);
        break;
      }
      case EventType::kAlias: {
        Node* n = NewNode(NodeKind::kAlias, e);
        n->text = e.anchor;
        n->anchor = {};
        auto it = anchors_.find(e.anchor);
        const std::string shown = ShortName(n->text);
        if (it == anchors_.end()) {
          return Fail(n->mark,
                      "the alias *" + shown + " has no anchor &" + shown + " before it");
        }
        // In "&a [*a]" the sequence stays in open_ until its end event, so the alias would point
        // back to a node that contains it, and a walk through Resolve() would never end.
        if (open_.count(it->second)) {
          return Fail(n->mark, "the alias *" + shown +
                                   " is inside the very node that its anchor &" + shown +
                                   " marks");
        }
        n->target = it->second;
        Attach(n);
        break;
      }
      case EventType::kSequenceStart:
      case EventType::kMappingStart: {
        Node* n = NewNode(e.type == EventType::kSequenceStart ? NodeKind::kSequence
                                                              : NodeKind::kMapping,
                          e);
        // Attached before it is pushed, as Attach() works on the top of the stack and would
        // otherwise put the collection into itself.
        Attach(n);
        stack_.push_back(Frame{n});
        open_.insert(n);
        break;
      }
      case EventType::kSequenceEnd:
      case EventType::kMappingEnd:
        if (!stack_.empty()) {
          open_.erase(stack_.back().node);
          stack_.pop_back();
        }
        break;
      default:
        break;
    }
    return Status::Ok();
  }

 private:
  struct Frame {
    Node* node;
    const Node* key = nullptr;
    bool has_key = false;
  };

  Status Fail(Mark mark, const std::string& message) {
    return Status::Fail(FormatProblem(name_, mark, message));
  }

  Node* NewNode(NodeKind kind, const Event& e) {
    Node& n = doc_->nodes_.emplace_back();
    n.kind = kind;
    n.mark = e.mark;
    if (!e.tag.empty()) {
      n.tag = Keep(e.tag);
      n.tag_mark = e.tag_mark;
    }
    // An alias event carries the name it refers to here; registering it would make the alias its
    // own target.
    if (!e.anchor.empty() && kind != NodeKind::kAlias) {
      n.anchor = Keep(e.anchor);
      // A later anchor of the same name takes over from here on.
      anchors_[n.anchor] = &n;
    }
    return &n;
  }

  // `text` as a view that lasts as long as the document.
  std::string_view Keep(std::string_view text) {
    // A set's strings stay in place when it rehashes, so earlier views hold; a repeated text
    // yields the string already kept.
    return *doc_->names_.emplace(text).first;
  }

  void Attach(const Node* n) {
    if (stack_.empty()) {
      doc_->root_ = n;
      return;
    }
    // A mapping's children come as key, value, key, value: for "{a: 1}" the node of "a" waits in
    // the frame until "1" completes the pair. The parser sends an empty scalar for a missing key
    // or value, which keeps the two in step.
    Frame& top = stack_.back();
    if (top.node->kind == NodeKind::kSequence) {
      top.node->items.push_back(n);
    } else if (!top.has_key) {
      top.key = n;
      top.has_key = true;
    } else {
      top.node->pairs.emplace_back(top.key, n);
      top.has_key = false;
    }
  }

  Document* doc_;
  std::string_view name_;
  std::vector<Frame> stack_;
  std::unordered_map<std::string_view, Node*> anchors_;  // views of names_
  std::unordered_set<const Node*> open_;                 // collections not yet ended
};

Status Read(std::string_view text, std::string_view name, Document* doc,
            const Limits& limits) {
  doc->text_ = text;
  Composer composer(doc, name);
  return ReadFirstDocument(
             text, name, limits,
             [&](const Event& e) -> std::optional<Status> { return composer.Take(e); })
      .status;
}

}  // namespace linkpage::yaml
