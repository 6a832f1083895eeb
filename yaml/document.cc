#include "yaml/document.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/quote.h"
#include "yaml/input.h"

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
        n->anchor.clear();
        auto it = anchors_.find(n->text);
        const std::string shown = ShortName(n->text);
        if (it == anchors_.end()) {
          return Fail(n->mark, "the alias *" + shown + " has no anchor &" + shown + " before it");
        }
        if (open_.count(it->second)) {
          return Fail(n->mark, "the alias *" + shown + " is inside the very node that its anchor &" + shown + " marks");
        }
        n->target = it->second;
        Attach(n);
        break;
      }
      case EventType::kSequenceStart:
      case EventType::kMappingStart: {
        Node* n = NewNode(e.type == EventType::kSequenceStart ? NodeKind::kSequence : NodeKind::kMapping, e);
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
      n.tag = e.tag;
      n.tag_mark = e.tag_mark;
    }
    if (!e.anchor.empty() && kind != NodeKind::kAlias) {
      n.anchor = e.anchor;
      // A later anchor of the same name takes over from here on.
      anchors_[n.anchor] = &n;
    }
    return &n;
  }

  void Attach(const Node* n) {
    if (stack_.empty()) {
      doc_->root_ = n;
      return;
    }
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
  std::unordered_map<std::string, Node*> anchors_;
  std::unordered_set<const Node*> open_;  // collections not yet ended
};

namespace {

// Parses `text` and hands each event of the first document to `take`,
// until the document ends. A syntax error, or a stream without a document,
// fails with a message that points at it; so does whatever `take` returns
// that is not OK.
template <typename Take>
Status ForFirstDocument(std::string_view text, std::string_view name, const Limits& limits, Take&& take) {
  Parser parser(text, Parser::Limits{limits.max_depth});
  Event e;
  while (true) {
    if (!parser.Next(&e)) {
      const SyntaxError& err = parser.error();
      std::string out = FormatProblem(name, err.mark, err.message);
      std::string excerpt = err.excerpt ? Excerpt(text, err.mark) : std::string();
      if (!excerpt.empty()) out += "\n" + excerpt;
      return Status::Fail(std::move(out));
    }
    switch (e.type) {
      case EventType::kStreamStart:
      case EventType::kDocumentStart:
        break;
      case EventType::kDocumentEnd:
        return Status::Ok();
      case EventType::kStreamEnd:
        return Status::Fail(
            FormatProblem(name, e.mark, "unexpected end of the input: the file holds no YAML document"));
      default: {
        Status s = take(e);
        if (!s.ok()) return s;
      }
    }
  }
}

}  // namespace

Status Read(std::string_view bytes, std::string_view name, Document* doc, const Limits& limits) {
  Status s = CheckInput(bytes, name, &doc->transcoded_, &doc->text_);
  if (!s.ok()) return s;
  Composer composer(doc, name);
  return ForFirstDocument(doc->text_, name, limits, [&](const Event& e) { return composer.Take(e); });
}

Status ReadEvents(std::string_view bytes, std::string_view name, EventTaker* taker, bool* gave_up,
                  size_t* text_size, const Limits& limits) {
  *gave_up = false;
  std::string transcoded;
  std::string_view text;
  Status s = CheckInput(bytes, name, &transcoded, &text);
  if (!s.ok()) return s;
  *text_size = text.size();
  s = ForFirstDocument(text, name, limits, [&](const Event& e) {
    *gave_up = e.type == EventType::kAlias || !e.anchor.empty() || !e.tag.empty() || !taker->Take(e);
    // Giving up ends the reading; the message is never shown.
    return *gave_up ? Status::Fail("") : Status::Ok();
  });
  if (*gave_up) return Status::Ok();
  return s;
}

}  // namespace linkpage::yaml
