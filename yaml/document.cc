#include "yaml/document.h"

#include <libfyaml.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "yaml/input.h"

namespace linkpage::yaml {
namespace {

Mark ToMark(const fy_mark& m) { return Mark{m.line + 1, m.column + 1}; }

std::string TokenText(fy_token* token) {
  size_t len = 0;
  const char* text = fy_token_get_text(token, &len);
  return text ? std::string(text, len) : std::string();
}

ScalarStyle ToStyle(fy_scalar_style style) {
  switch (style) {
    case FYSS_SINGLE_QUOTED:
      return ScalarStyle::kSingleQuoted;
    case FYSS_DOUBLE_QUOTED:
      return ScalarStyle::kDoubleQuoted;
    case FYSS_LITERAL:
      return ScalarStyle::kLiteral;
    case FYSS_FOLDED:
      return ScalarStyle::kFolded;
    default:
      return ScalarStyle::kPlain;
  }
}

// libfyaml's event parser over a text, with its diagnostics captured rather
// than printed to standard error.
class Parser {
 public:
  explicit Parser(std::string_view text) {
    fy_diag_cfg dcfg;
    fy_diag_cfg_default(&dcfg);
    dcfg.fp = nullptr;
    dcfg.output_fn = &Parser::Capture;
    dcfg.user = &output_;
    dcfg.level = FYET_ERROR;
    dcfg.colorize = false;
    diag_ = fy_diag_create(&dcfg);
    if (diag_) fy_diag_set_collect_errors(diag_, true);

    fy_parse_cfg pcfg{};
    // Repeated keys are left to the caller, who knows which mappings are
    // read at all.
    pcfg.flags = static_cast<fy_parse_cfg_flags>(FYPCF_QUIET | FYPCF_ALLOW_DUPLICATE_KEYS);
    pcfg.diag = diag_;
    if (diag_) parser_ = fy_parser_create(&pcfg);
    if (parser_ && fy_parser_set_string(parser_, text.data(), text.size()) != 0) {
      failed_ = true;
    }
  }

  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  ~Parser() {
    if (failed_ && UnsafeToDestroy()) {
      // After "cannot use tab for indentation of block entry" (input
      // "? -,:\t-\n") fy_parser_destroy() walks an indentation list that the
      // error path has already released, and crashes or never returns. Such
      // a parser is never destroyed: the failed read ends the process soon
      // after, and the few kilobytes are kept on a list that stays
      // reachable, which keeps leak checkers quiet about them. Every other
      // error is cleaned up; the fuzz targets destroy parsers after
      // arbitrary errors under AddressSanitizer to keep it that way.
      static auto* parked = new std::vector<std::pair<fy_parser*, fy_diag*>>;
      parked->emplace_back(parser_, diag_);
      return;
    }
    if (parser_) fy_parser_destroy(parser_);
    if (diag_) fy_diag_destroy(diag_);
  }

  bool ready() const { return parser_ != nullptr && !failed_; }

  // The next event, or null at an error; the event belongs to the parser
  // until Free().
  fy_event* Next() {
    fy_event* e = fy_parser_parse(parser_);
    if (!e || fy_parser_get_stream_error(parser_) || fy_diag_got_error(diag_)) {
      failed_ = true;
    }
    return e;
  }

  void Free(fy_event* e) { fy_parser_event_free(parser_, e); }

  // The parser's account of its error: the first collected error, else
  // whatever reached the output callback. `mark` is left alone when the
  // error carries no position.
  std::string Error(Mark* mark) const {
    void* iter = nullptr;
    while (fy_diag_error* err = fy_diag_errors_iterate(diag_, &iter)) {
      if (err->type < FYET_ERROR || !err->msg) continue;
      if (err->line > 0) *mark = Mark{err->line, err->column > 0 ? err->column : 0};
      return err->msg;
    }
    std::string text = output_;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // These come as "[ERR]: message".
    if (text.starts_with("[ERR]: ")) text.erase(0, 7);
    if (!text.empty()) return text;
    return "the YAML parser stopped without giving a reason";
  }

 private:
  // Whether the error is one after which libfyaml cannot clean up.
  bool UnsafeToDestroy() const {
    constexpr std::string_view kTabIndent = "cannot use tab for indentation";
    void* iter = nullptr;
    while (fy_diag_error* err = fy_diag_errors_iterate(diag_, &iter)) {
      if (err->msg && std::string_view(err->msg).find(kTabIndent) != std::string_view::npos) {
        return true;
      }
    }
    return output_.find(kTabIndent) != std::string::npos;
  }

  static void Capture(fy_diag*, void* user, const char* buf, size_t len) {
    static_cast<std::string*>(user)->append(buf, len);
  }

  fy_diag* diag_ = nullptr;
  fy_parser* parser_ = nullptr;
  bool failed_ = false;
  std::string output_;
};

}  // namespace

// Builds the nodes of one document from its events.
class Composer {
 public:
  Composer(Document* doc, std::string_view name, const Limits& limits)
      : doc_(doc), name_(name), limits_(limits) {}

  // Takes one event inside the document; `last_end` is where the previous
  // event ended.
  Status Take(fy_event* e, Mark last_end) {
    last_end_ = last_end;
    switch (e->type) {
      case FYET_SCALAR: {
        Node* n = NewNode(NodeKind::kScalar, e);
        n->style = ToStyle(fy_token_scalar_style(e->scalar.value));
        n->text = TokenText(e->scalar.value);
        // The event's mark is on the content; a quoted scalar begins at its
        // opening quote, just before.
        if ((n->style == ScalarStyle::kSingleQuoted || n->style == ScalarStyle::kDoubleQuoted) &&
            fy_event_start_mark(e) && n->mark.column > 1) {
          --n->mark.column;
        }
        Attach(n);
        break;
      }
      case FYET_ALIAS: {
        Node* n = NewNode(NodeKind::kAlias, e);
        n->text = TokenText(e->alias.anchor);
        // The event's mark is on the name; the alias begins at its "*".
        if (n->mark.column > 1) --n->mark.column;
        auto it = anchors_.find(n->text);
        if (it == anchors_.end()) {
          return Fail(n->mark, "the alias *" + n->text + " has no anchor &" +
                                   n->text + " before it");
        }
        if (open_.count(it->second)) {
          return Fail(n->mark, "the alias *" + n->text +
                                   " is inside the very node that its anchor &" +
                                   n->text + " marks");
        }
        n->target = it->second;
        Attach(n);
        break;
      }
      case FYET_SEQUENCE_START:
      case FYET_MAPPING_START: {
        Node* n = NewNode(e->type == FYET_SEQUENCE_START ? NodeKind::kSequence
                                                          : NodeKind::kMapping,
                          e);
        if (static_cast<int>(stack_.size()) >= limits_.max_depth) {
          return Fail(n->mark, "sequences and mappings are nested more than " +
                                   std::to_string(limits_.max_depth) +
                                   " deep here");
        }
        Attach(n);
        stack_.push_back(Frame{n});
        open_.insert(n);
        break;
      }
      case FYET_SEQUENCE_END:
      case FYET_MAPPING_END:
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

  Node* NewNode(NodeKind kind, fy_event* e) {
    Node& n = doc_->nodes_.emplace_back();
    n.kind = kind;
    fy_token* tag = fy_event_get_tag_token(e);
    fy_token* anchor = fy_event_get_anchor_token(e);
    if (tag) {
      n.tag = TokenText(tag);
      const fy_mark* tm = fy_token_start_mark(tag);
      n.tag_mark = tm ? ToMark(*tm) : last_end_;
    }
    if (anchor) {
      n.anchor = TokenText(anchor);
      // A later anchor of the same name takes over from here on.
      anchors_[n.anchor] = &n;
    }
    // Empty scalars carry no mark of their own: place them at their tag or
    // anchor, else just after the previous event.
    if (const fy_mark* m = fy_event_start_mark(e)) {
      n.mark = ToMark(*m);
    } else {
      n.mark = last_end_;
      for (fy_token* t : {anchor, tag}) {
        const fy_mark* tm = t ? fy_token_start_mark(t) : nullptr;
        if (tm && ToMark(*tm).line >= n.mark.line) n.mark = ToMark(*tm);
      }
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
  Limits limits_;
  std::vector<Frame> stack_;
  std::unordered_map<std::string, Node*> anchors_;
  std::unordered_set<const Node*> open_;  // collections not yet ended
  Mark last_end_;
};

namespace {

// Runs libfyaml over `text` and hands each event of the first document to
// `take(event, last_end, &done)`, where `last_end` is where the previous
// event ended, until the document ends. A syntax error, or a stream without
// a document, fails with a message that points at it; so does whatever
// `take` returns that is not OK.
template <typename Take>
Status ForFirstDocument(std::string_view text, std::string_view name, Take&& take) {
  if (text.data() == nullptr) text = "";
  Parser parser(text);
  if (!parser.ready()) {
    return Status::Fail(FormatProblem(name, Mark{1, 0}, "the YAML parser could not be set up"));
  }
  Mark last_end;
  auto syntax_error = [&] {
    Mark mark = last_end;
    std::string message = parser.Error(&mark);
    std::string out = FormatProblem(name, mark, message);
    std::string excerpt = Excerpt(text, mark);
    if (!excerpt.empty()) out += "\n" + excerpt;
    return Status::Fail(std::move(out));
  };
  bool in_document = false;
  bool done = false;
  bool implicit_end = false;
  while (!done) {
    fy_event* e = parser.Next();
    if (!e) return syntax_error();
    Status taken = Status::Ok();
    if (e->type == FYET_DOCUMENT_START) {
      in_document = true;
    } else if (e->type == FYET_STREAM_END && !in_document) {
      const fy_mark* m = fy_event_start_mark(e);
      Mark mark = m ? ToMark(*m) : last_end;
      parser.Free(e);
      return Status::Fail(FormatProblem(
          name, mark,
          "unexpected end of the input: the file holds no YAML document"));
    } else if (e->type == FYET_DOCUMENT_END) {
      done = true;
      implicit_end = e->document_end.implicit;
    } else if (in_document) {
      taken = take(e, last_end);
    }
    if (const fy_mark* end = fy_event_end_mark(e)) last_end = ToMark(*end);
    parser.Free(e);
    if (!taken.ok()) return taken;
  }
  if (implicit_end) {
    // libfyaml ends a document implicitly before it reports an error that
    // lies further on in the same text ("'a'\nb:  x[]\n" gives the scalar,
    // the document's end, and only then the error). Text without a "---" or
    // "..." in between still belongs to the first document, so one more
    // event tells: an error is this document's, while the start of another
    // document or the end of the stream means that this one was complete.
    // What follows that is not examined.
    fy_event* e = parser.Next();
    if (!e) return syntax_error();
    parser.Free(e);
  }
  return Status::Ok();
}

// The value of a scalar token of `text`. A scalar written on one line with
// nothing to unescape (plain; single-quoted without a quote inside;
// double-quoted without a backslash) is the very text between its marks,
// which lie inside the quotes; for those this saves fy_token_get_text() the
// copy that it formats and allocates.
std::string_view ScalarText(fy_token* token, ScalarStyle style, std::string_view text) {
  const fy_mark* start = fy_token_start_mark(token);
  const fy_mark* end = fy_token_end_mark(token);
  if (start && end && start->line == end->line && start->input_pos < end->input_pos &&
      end->input_pos <= text.size()) {
    std::string_view written = text.substr(start->input_pos, end->input_pos - start->input_pos);
    if (style == ScalarStyle::kPlain ||
        (style == ScalarStyle::kSingleQuoted && written.find('\'') == std::string_view::npos) ||
        (style == ScalarStyle::kDoubleQuoted && written.find('\\') == std::string_view::npos)) {
      return written;
    }
  }
  size_t len = 0;
  const char* value = fy_token_get_text(token, &len);
  return value ? std::string_view(value, len) : std::string_view();
}

}  // namespace

Status Read(std::string_view bytes, std::string_view name, Document* doc,
            const Limits& limits) {
  Status s = CheckInput(bytes, name, &doc->transcoded_, &doc->text_);
  if (!s.ok()) return s;
  Composer composer(doc, name, limits);
  return ForFirstDocument(doc->text_, name, [&](fy_event* e, Mark last_end) {
    return composer.Take(e, last_end);
  });
}

Status ReadEvents(std::string_view bytes, std::string_view name,
                  EventTaker* taker, bool* gave_up, size_t* text_size,
                  const Limits& limits) {
  *gave_up = false;
  std::string transcoded;
  std::string_view text;
  Status s = CheckInput(bytes, name, &transcoded, &text);
  if (!s.ok()) return s;
  *text_size = text.size();
  int depth = 0;
  s = ForFirstDocument(text, name, [&](fy_event* e, Mark last_end) {
    Event ev;
    switch (e->type) {
      case FYET_SCALAR:
        ev.type = Event::kScalar;
        ev.style = ToStyle(fy_token_scalar_style(e->scalar.value));
        ev.text = ScalarText(e->scalar.value, ev.style, text);
        break;
      case FYET_SEQUENCE_START:
      case FYET_MAPPING_START:
        ev.type = e->type == FYET_SEQUENCE_START ? Event::kSequenceStart : Event::kMappingStart;
        ++depth;
        break;
      case FYET_SEQUENCE_END:
      case FYET_MAPPING_END:
        ev.type = e->type == FYET_SEQUENCE_END ? Event::kSequenceEnd : Event::kMappingEnd;
        --depth;
        break;
      default:  // an alias
        *gave_up = true;
        break;
    }
    if (fy_event_get_tag_token(e) || fy_event_get_anchor_token(e) || depth > limits.max_depth) {
      *gave_up = true;
    }
    if (!*gave_up) {
      const fy_mark* m = fy_event_start_mark(e);
      ev.mark = m ? ToMark(*m) : last_end;
      if ((ev.style == ScalarStyle::kSingleQuoted || ev.style == ScalarStyle::kDoubleQuoted) && m &&
          ev.mark.column > 1) {
        --ev.mark.column;  // at the opening quote, as for a node
      }
      *gave_up = !taker->Take(ev);
    }
    // Giving up ends the reading; the message is never shown.
    return *gave_up ? Status::Fail("") : Status::Ok();
  });
  if (*gave_up) return Status::Ok();
  return s;
}

}  // namespace linkpage::yaml
