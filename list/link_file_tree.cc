// Decoding from the document tree, the way every list can take. Shape
// problems (a node of the wrong kind, a repeated key, a key or value that the
// `page` block does not take) are collected and the
// decoding goes on, so that one run names all of them. A tag that does not
// fit, a bad merge value and excessive alias expansion stop it at once.
#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/quote.h"
#include "list/fields.h"
#include "list/link_file_decode.h"
#include "yaml/document.h"
#include "yaml/scanner.h"
#include "yaml/schema.h"

namespace linkpage::link_file {
namespace {

using yaml::Mark;
using yaml::Node;
using yaml::NodeKind;

// A node as the decoding reaches it: what it stands for, and where it was
// written, which is at the alias when it came through one.
struct Reached {
  const Node* node = nullptr;
  Mark mark;
  const Node* alias = nullptr;
  // The node as written at this place (the alias, when it is one).
  const Node* ref = nullptr;
  // Whether the way here went through an alias or an anchored node: only
  // then can the decoding come here again.
  bool shared = false;
};

class Decoder {
 public:
  Decoder(std::string_view name, size_t input_size)
      : name_(name), limit_(ExpansionLimit(input_size)), budget_(limit_) {}

  void Decode(const Node* root, LinkFile* out, std::vector<LinkLines>* lines) {
    out_ = out;
    lines_ = lines;
    Reached top;
    if (!Reach(root, false, &top) || yaml::IsNull(*top.node)) return;
    if (!Is(kTopPlace.kind, *top.node)) {
      Shape(top, kTopPlace,
            top.node->kind == NodeKind::kSequence
                ? ": put \"links:\" on a line of its own above the first item"
                : "");
      return;
    }
    ReadMapping(top, kTopKeys,
                [&](std::string_view key, const Node* value, bool shared, int) {
                  if (key == "links") {
                    DecodeList(value, shared);
                  } else {
                    DecodePage(value, shared);
                  }
                });
  }

  Status Result() const {
    if (kept_.empty() && !stopped_) return Status::Ok();
    std::vector<Kept> sorted = kept_;
    std::sort(sorted.begin(), sorted.end(), Earlier);
    std::string message;
    for (const Kept& f : sorted) {
      if (!message.empty()) message += '\n';
      message += yaml::FormatProblem(name_, f.mark, f.text);
    }
    if (problems_ > sorted.size()) {
      size_t more = problems_ - sorted.size();
      message += "\n... and " + std::to_string(more) +
                 (more == 1 ? " more problem" : " more problems");
    }
    if (stopped_) {
      if (!message.empty()) message += '\n';
      message += fatal_;
    }
    return Status::Fail(std::move(message));
  }

 private:
  void DecodeList(const Node* value, bool shared) {
    Reached list;
    if (!Reach(value, shared, &list) || yaml::IsNull(*list.node)) return;
    if (!Is(kLinksPlace.kind, *list.node)) {
      if (const Node* dash = DashWithoutSpace(*list.node)) {
        const Node* value = yaml::Resolve(list.node->pairs[0].second);
        std::string item = "- " + dash->text.substr(1) + ":";
        if (value->kind == NodeKind::kScalar && !yaml::IsNull(*value))
          item += " " + value->text;
        Problem(dash->mark, "an item's '-' needs a space after it" + yaml::AsIn(item),
                nullptr);
        return;
      }
      Shape(list, kLinksPlace);
      return;
    }
    for (const Node* entry : list.node->items) {
      Reached item;
      if (!Reach(entry, list.shared, &item)) return;
      if (yaml::IsNull(*item.node)) continue;  // an empty entry adds no link
      if (!Is(kItemPlace.kind, *item.node)) {
        if (!KeyWithoutSpace(item)) Shape(item, kItemPlace);
        continue;
      }
      DecodeItem(item);
      if (stopped_) return;
    }
  }

  void DecodeItem(const Reached& item) {
    Link link;
    LinkLines lines{item.mark.line, 0, 0, 0};
    ReadMapping(
        item, kLinkKeys,
        [&](std::string_view key, const Node* value, bool shared, int merge_line) {
          Reached text;
          if (!ReachText(key, value, shared, &text)) return;
          const LinkField& field = *FindLinkField(key);
          link.*field.text = text.node->text;
          // An item that is an alias is reported where the alias is, and a
          // merged value where the item merges it: the lines that the item's
          // own text holds.
          lines.*field.line = item.alias   ? item.mark.line
                              : merge_line ? merge_line
                                           : text.mark.line;
        });
    if (stopped_) return;
    out_->Links.push_back(std::move(link));
    if (lines_) lines_->push_back(lines);
  }

  // The `page` block: a mapping of texts (null: every value the
  // template's), each key one of kPageFields and each value one that its
  // field takes.
  void DecodePage(const Node* value, bool shared) {
    Reached block;
    if (!Reach(value, shared, &block)) return;
    PageSettings page;
    if (!yaml::IsNull(*block.node)) {
      if (!Is(kPagePlace.kind, *block.node)) {
        Shape(block, kPagePlace);
        return;
      }
      Reached avatar, gravatar;  // where each was given, if it was
      ReadMapping(
          block, kPageKeys,
          [&](std::string_view key, const Node* value, bool shared, int) {
            Reached text;
            if (!ReachText(key, value, shared, &text)) return;
            const PageField& field = *FindPageField(key);
            const std::string& given = text.node->text;
            if (!Fits(field, given)) {
              Problem(text.mark,
                      "the value of " + Quote(key) + " must be " + MustBe(field) + ", " +
                          Found(text) + Suggestion(field, given),
                      text.shared ? text.ref : nullptr);
              return;
            }
            page.*field.text = given;
            if (given.empty()) return;
            if (field.text == &PageSettings::Avatar) avatar = text;
            if (field.text == &PageSettings::Gravatar) gravatar = text;
          },
          [&](const Reached& key) {
            if (!Is(kPageKeyPlace.kind, *key.node)) {
              Shape(key, kPageKeyPlace);
              return;
            }
            std::string close = DidYouMean(key.node->text, kPageKeys);
            if (close.empty()) close = ", which takes " + JoinQuoted(kPageKeys, "and");
            Problem(key.mark,
                    "unknown key " + Quote(key.node->text) + " in \"page\"" + close,
                    key.shared ? key.ref : nullptr);
          });
      if (stopped_) return;
      if (BothAvatars(page)) {
        // Reported at the later of the two.
        std::pair<std::string_view, Mark> first{"avatar", avatar.mark};
        std::pair<std::string_view, Mark> second{"gravatar", gravatar.mark};
        if (std::pair(second.second.line, second.second.column) <
            std::pair(first.second.line, first.second.column)) {
          std::swap(first, second);
        }
        Problem(
            second.second,
            Quote(second.first) + " cannot be given beside " + Quote(first.first) +
                " (line " + std::to_string(first.second.line) + ", column " +
                std::to_string(first.second.column) +
                "): the avatar is an address or made from an e-mail address, not both",
            nullptr);
      }
    }
    out_->Page = std::move(page);
  }

  // The first key of `map` when it reads as an item whose '-' has no space
  // after it ("-name: GitHub"), else null.
  static const Node* DashWithoutSpace(const Node& map) {
    if (map.kind != NodeKind::kMapping || map.pairs.empty()) return nullptr;
    const Node* key = map.pairs[0].first;
    if (key->kind != NodeKind::kScalar || key->style != yaml::ScalarStyle::kPlain ||
        key->text.size() < 2 || key->text[0] != '-' ||
        !FindLinkField(std::string_view(key->text).substr(1)))
      return nullptr;
    return key;
  }

  // Reports an item that is a text of a link field's key, its ':' and no
  // space ("url:https://..."), at its ':'; false for any other item.
  bool KeyWithoutSpace(const Reached& item) {
    const Node& n = *item.node;
    if (n.kind != NodeKind::kScalar || n.style != yaml::ScalarStyle::kPlain) return false;
    const size_t colon = n.text.find(':');
    if (colon == std::string::npos || colon + 1 == n.text.size() ||
        !FindLinkField(std::string_view(n.text).substr(0, colon)))
      return false;
    Mark at = item.mark;
    at.column += static_cast<int>(colon);  // a field's key is ASCII
    Problem(at,
            yaml::KeyNeedsSpace(std::string_view(n.text).substr(0, colon),
                                std::string_view(n.text).substr(colon + 1)),
            item.shared ? item.ref : nullptr);
    return true;
  }

  // Reaches the value of `key`, which must be text: false when it is null
  // (left empty), not text (a problem) or the decoding stops.
  bool ReachText(std::string_view key, const Node* value, bool shared, Reached* text) {
    if (!Reach(value, shared, text) || yaml::IsNull(*text->node)) return false;
    if (!Is(kFieldValue, *text->node)) {
      const std::string what = "the value of " + Quote(key);
      Shape(*text, {kFieldValue, what});
      return false;
    }
    return Charge(text->node->text.size(), text->mark);
  }

  // Offers each recognised key of `map` with its value to `take`: the
  // mapping's own keys first, then those of the mappings that its merge key
  // "<<" names, in order, each with its own merges after its own keys. A key
  // is offered once, from the first mapping that sets it, together with
  // whether the way to it went through an alias and the line of the merge
  // key of `map` that brought it (0 for a key of `map` itself). Keys that
  // are not recognised are offered to `other` (which may report them), and
  // their values never looked at.
  template <typename Take, typename Other>
  void ReadMapping(const Reached& map, std::span<const std::string_view> recognised,
                   Take take, Other other) {
    struct Source {
      const Node* node;
      bool shared;
      int merge_line;
    };
    std::vector<Source> todo{{map.node, map.shared, 0}};
    std::unordered_set<const Node*> done;  // a mapping merged twice adds nothing new
    std::set<std::string, std::less<>> offered;
    while (!todo.empty()) {
      const Source m = todo.back();
      todo.pop_back();
      if (!done.insert(m.node).second) continue;
      CheckRepeats(*m.node, m.shared);
      if (stopped_) return;
      std::vector<std::pair<const Node*, int>> merges;
      for (const auto& [k, v] : m.node->pairs) {
        Reached key;
        if (!Reach(k, m.shared, &key)) return;
        if (yaml::IsMergeKey(*key.node)) {
          merges.emplace_back(v, m.merge_line ? m.merge_line : key.mark.line);
          continue;
        }
        if (key.node->kind != NodeKind::kScalar ||
            std::find(recognised.begin(), recognised.end(), key.node->text) ==
                recognised.end()) {
          other(key);
          if (stopped_) return;
          continue;
        }
        const std::string& name = key.node->text;
        if (!offered.insert(name).second) continue;
        take(name, v, m.shared, m.merge_line);
        if (stopped_) return;
      }
      std::vector<Source> sources;
      for (const auto& [v, merge_line] : merges) {
        Reached merge;
        if (!Reach(v, m.shared, &merge)) return;
        if (merge.node->kind == NodeKind::kMapping) {
          sources.push_back({merge.node, merge.shared, merge_line});
        } else if (merge.node->kind == NodeKind::kSequence) {
          for (const Node* e : merge.node->items) {
            Reached entry;
            if (!Reach(e, merge.shared, &entry)) return;
            if (entry.node->kind != NodeKind::kMapping) {
              Fatal(entry.mark, "an entry of the merge key \"<<\" must be a mapping, " +
                                    Found(entry));
              return;
            }
            sources.push_back({entry.node, entry.shared, merge_line});
          }
        } else {
          Fatal(merge.mark,
                "the merge key \"<<\" takes a mapping or a sequence of mappings, " +
                    Found(merge));
          return;
        }
      }
      for (auto it = sources.rbegin(); it != sources.rend(); ++it) todo.push_back(*it);
    }
  }

  // The same, passing over the keys that are not recognised.
  template <typename Take>
  void ReadMapping(const Reached& map, std::span<const std::string_view> recognised,
                   Take take) {
    ReadMapping(map, recognised, take, [](const Reached&) {});
  }

  // Records every key that occurs a second time in `map`, once per mapping:
  // only a `shared` one can come here again, so only those are remembered.
  void CheckRepeats(const Node& map, bool shared) {
    if (shared && !checked_.insert(&map).second) return;
    std::unordered_map<std::string, Mark> first;
    std::string identity;
    for (const auto& [k, v] : map.pairs) {
      if (!yaml::KeyIdentity(*k, &budget_, &identity)) {
        TooLarge(k->mark);
        return;
      }
      auto [it, fresh] = first.emplace(identity, k->mark);
      if (fresh) continue;
      const Node* key = yaml::Resolve(k);
      std::string what = key->kind == NodeKind::kScalar ? "the key " + Quote(key->text)
                                                        : std::string("this key");
      // Each mapping is checked once, so this is never a repeat.
      Problem(k->mark,
              what + " is repeated in this mapping (first at line " +
                  std::to_string(it->second.line) + ", column " +
                  std::to_string(it->second.column) + ")",
              nullptr);
    }
  }

  // Follows `n` through an alias and checks it against its tag; `shared`
  // tells whether the way to `n` went through an alias or an anchored node.
  // False once the decoding has stopped.
  bool Reach(const Node* n, bool shared, Reached* r) {
    if (stopped_) return false;
    r->node = yaml::Resolve(n);
    r->mark = n->mark;
    r->alias = n->kind == NodeKind::kAlias ? n : nullptr;
    r->ref = n;
    r->shared = shared || r->alias != nullptr || !r->node->anchor.empty();
    if (!Charge(1, n->mark)) return false;
    std::string wrong = yaml::CheckTag(*r->node);
    if (!wrong.empty()) {
      Fatal(r->node->tag_mark, wrong);
      return false;
    }
    return true;
  }

  bool Charge(size_t units, Mark at) {
    if (units <= budget_) {
      budget_ -= units;
      return true;
    }
    budget_ = 0;
    TooLarge(at);
    return false;
  }

  void TooLarge(Mark at) {
    Fatal(
        at,
        "refusing the document: its aliases expand it beyond " + std::to_string(limit_) +
            " nodes and bytes of text, the most that a file of this size may decode to");
  }

  static std::string Found(const Reached& r) {
    std::string out = "found " + yaml::Describe(*r.node);
    if (r.alias) out += " (through the alias *" + ShortName(r.alias->text) + ")";
    return out;
  }

  // Reports `r`, which `place` does not take; `fix`, when given, follows
  // what was found.
  void Shape(const Reached& r, const Place& place, std::string_view fix = "") {
    // A node that the decoding can reach more than once, through aliases,
    // is reported once.
    Problem(r.mark, Expected(place) + ", " + Found(r) + std::string(fix),
            r.shared ? r.ref : nullptr);
  }

  // Counts a problem and keeps it if it is among the first kMaxProblems of
  // the file so far. `once`, when not null, is the node that the problem is
  // about, reported only the first time.
  void Problem(Mark mark, std::string message, const Node* once) {
    if (once && !reported_.insert(once).second) return;
    Kept found{mark, problems_++, std::move(message)};
    if (kept_.size() < kMaxProblems) {
      kept_.push_back(std::move(found));
      std::push_heap(kept_.begin(), kept_.end(), Earlier);
    } else if (Earlier(found, kept_.front())) {
      // The latest of those kept gives way.
      std::pop_heap(kept_.begin(), kept_.end(), Earlier);
      kept_.back() = std::move(found);
      std::push_heap(kept_.begin(), kept_.end(), Earlier);
    }
  }

  void Fatal(Mark mark, const std::string& message) {
    stopped_ = true;
    fatal_ = yaml::FormatProblem(name_, mark, message);
  }

  std::string_view name_;
  size_t limit_;
  size_t budget_;
  LinkFile* out_ = nullptr;
  std::vector<LinkLines>* lines_ = nullptr;
  // A problem, with its place in the order in which they were found.
  struct Kept {
    Mark mark;
    size_t order;
    std::string text;
  };
  static bool Earlier(const Kept& a, const Kept& b) {
    return std::tuple(a.mark.line, a.mark.column, a.order) <
           std::tuple(b.mark.line, b.mark.column, b.order);
  }
  // The earliest problems in the file, at most kMaxProblems, as a heap with
  // the latest of them on top; problems_ counts them all.
  std::vector<Kept> kept_;
  size_t problems_ = 0;
  std::unordered_set<const Node*> reported_;
  std::unordered_set<const Node*> checked_;
  bool stopped_ = false;
  std::string fatal_;
};

}  // namespace

Status DecodeTree(std::string_view text, std::string_view name, LinkFile* out,
                  std::vector<LinkLines>* lines) {
  yaml::Document doc;
  Status read = yaml::Read(text, name, &doc);
  if (!read.ok()) return read;
  Decoder decoder(name, text.size());
  decoder.Decode(doc.root(), out, lines);
  Status result = decoder.Result();
  if (!result.ok()) {
    Clear(out, lines);
  }
  return result;
}

}  // namespace linkpage::link_file
