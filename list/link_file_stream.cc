// Decoding straight from the event stream, for the common list that needs
// no tree. It holds only the links and the keys of the mapping at hand.
#include <string>
#include <vector>

#include "list/fields.h"
#include "list/link_file_decode.h"
#include "yaml/events.h"
#include "yaml/schema.h"

namespace linkpage::link_file {
namespace {

using yaml::EventType;

// The direct path: the links decoded straight from the event stream, for
// the common file that has no anchor, alias, tag or merge key and nothing
// wrong with it. It decodes what the tree's decoding (link_file_tree.cc)
// would, with the same rules, but gives up at anything that would make that
// one report a problem or follow a reference: a node of the wrong kind, a
// repeated key, a key that is not a scalar, the merge key, a tag, an anchor
// or an alias, too much text for the input's size, a key or value that the
// `page` block does not take. The tree's decoding then starts again from the
// beginning, and its messages are the only ones. This path holds no tree:
// only the links and the keys of the mapping at hand. Each state of the walk
// takes its events in a function of its own.
class StreamDecoder final : public yaml::EventTaker {
 public:
  StreamDecoder(LinkFile* out, std::vector<LinkLines>* lines)
      : out_(out), lines_(lines) {}

  bool Take(const yaml::Event& e) override {
    if (skip_ > 0) return Skip(e);
    switch (at_) {
      case kRoot:
        return Root(e);
      case kTopKey:
        return TopKey(e);
      case kTopValue:
        return TopValue(e);
      case kPageKey:
        return PageKey(e);
      case kPageValue:
        return PageValue(e);
      case kList:
        return ListEntry(e);
      case kItemKey:
        return ItemKey(e);
      case kItemValue:
        return ItemValue(e);
      case kDone:
        return true;
    }
    return false;
  }

  // What the tree's decoding would charge against its limit for the same
  // document, or a little more.
  size_t units() const { return units_; }

 private:
  enum At {
    kRoot,
    kTopKey,
    kTopValue,
    kPageKey,
    kPageValue,
    kList,
    kItemKey,
    kItemValue,
    kDone
  };
  // Which top-level key's value is at hand.
  enum Top { kLinks, kPage, kOther };

  static bool IsNull(const yaml::Event& e) {
    return e.type == EventType::kScalar && yaml::IsUntaggedNull(e.style, e.value);
  }

  // Inside a value that is not decoded.
  bool Skip(const yaml::Event& e) {
    if (e.type == EventType::kSequenceStart || e.type == EventType::kMappingStart) {
      ++skip_;
    } else if (e.type == EventType::kSequenceEnd || e.type == EventType::kMappingEnd) {
      --skip_;
    }
    return true;
  }

  // The document's top node: a mapping, or null for no links.
  bool Root(const yaml::Event& e) {
    ++units_;
    if (IsNull(e)) {
      at_ = kDone;
      return true;
    }
    if (!Starts(kTopPlace.kind, e)) return false;
    at_ = kTopKey;
    return true;
  }

  bool TopKey(const yaml::Event& e) {
    if (e.type == EventType::kMappingEnd) {
      at_ = kDone;
      return true;
    }
    top_ = e.value == "links" ? kLinks : e.value == "page" ? kPage : kOther;
    if (!Key(e, &top_keys_, top_ == kOther ? 0 : 1u << top_)) return false;
    at_ = kTopValue;
    return true;
  }

  // The value of `links`, of `page`, or of a key that is passed over.
  bool TopValue(const yaml::Event& e) {
    at_ = kTopKey;
    if (top_ == kOther) return Pass(e);
    ++units_;
    if (top_ == kPage) {
      out_->Page.emplace();  // a null block: every key left out
      if (IsNull(e)) return true;
      if (!Starts(kPagePlace.kind, e)) return false;
      inner_keys_.Clear();
      at_ = kPageKey;
      return true;
    }
    if (IsNull(e)) return true;
    if (!Starts(kLinksPlace.kind, e)) return false;
    at_ = kList;
    return true;
  }

  bool PageKey(const yaml::Event& e) {
    if (e.type == EventType::kMappingEnd) {
      at_ = kTopKey;
      return !BothAvatars(*out_->Page);
    }
    page_field_ = FindPageField(e.value);
    at_ = kPageValue;
    return page_field_ != nullptr &&
           Key(e, &inner_keys_, FieldBit(kPageFields, page_field_));
  }

  bool PageValue(const yaml::Event& e) {
    at_ = kPageKey;
    ++units_;
    if (IsNull(e)) return true;
    if (!Starts(kFieldValue, e) || !Fits(*page_field_, e.value)) return false;
    units_ += e.value.size();
    ((*out_->Page).*page_field_->text).assign(e.value);
    return true;
  }

  // An item of `links`, or the list's end.
  bool ListEntry(const yaml::Event& e) {
    if (e.type == EventType::kSequenceEnd) {
      at_ = kTopKey;
      return true;
    }
    ++units_;
    if (IsNull(e)) return true;  // an empty entry adds no link
    if (!Starts(kItemPlace.kind, e)) return false;
    out_->Links.emplace_back();
    if (lines_) lines_->push_back(LinkLines{e.mark.line, 0});
    inner_keys_.Clear();
    at_ = kItemKey;
    return true;
  }

  bool ItemKey(const yaml::Event& e) {
    if (e.type == EventType::kMappingEnd) {
      at_ = kList;
      return true;
    }
    field_ = FindLinkField(e.value);
    if (!Key(e, &inner_keys_, FieldBit(kLinkFields, field_))) return false;
    at_ = kItemValue;
    return true;
  }

  bool ItemValue(const yaml::Event& e) {
    at_ = kItemKey;
    if (!field_) return Pass(e);
    ++units_;
    if (IsNull(e)) return true;
    if (!Starts(kFieldValue, e)) return false;
    units_ += e.value.size();
    (out_->Links.back().*field_->text).assign(e.value);
    // The entry of the lines stays in place until the next item.
    if (lines_) lines_->back().*field_->line = e.mark.line;
    return true;
  }

  // The keys of one mapping so far; the strings keep their buffers from one
  // mapping to the next.
  using Keys = KeySet<std::string>;

  // A key of the mapping whose keys are `keys`, with its field bit `field`:
  // a scalar, not the merge key, and none of the keys before it.
  bool Key(const yaml::Event& e, Keys* keys, unsigned field) {
    if (e.type != EventType::kScalar) return false;
    if (yaml::IsUntaggedMergeKey(e.style, e.value)) return false;
    units_ += 2 + e.value.size();
    return keys->Add(e.value, field);
  }

  // A value that is not decoded: passed over whole.
  bool Pass(const yaml::Event& e) {
    if (e.type == EventType::kSequenceStart || e.type == EventType::kMappingStart)
      skip_ = 1;
    return true;
  }

  LinkFile* out_;
  std::vector<LinkLines>* lines_;
  At at_ = kRoot;
  int skip_ = 0;
  Top top_ = kOther;
  const LinkField* field_ = nullptr;       // of the item's key at hand, if one
  const PageField* page_field_ = nullptr;  // of the page block's key at hand
  Keys top_keys_;
  Keys inner_keys_;  // of the item or the page block at hand
  size_t units_ = 0;
};

}  // namespace

std::optional<Status> DecodeStream(std::string_view text, std::string_view name,
                                   LinkFile* out, std::vector<LinkLines>* lines) {
  StreamDecoder stream(out, lines);
  yaml::Reading read = yaml::ReadEvents(text, name, &stream);
  const bool declined = read.stopped || stream.units() > ExpansionLimit(text.size());
  if (declined || !read.status.ok()) Clear(out, lines);
  if (declined) return std::nullopt;
  return std::move(read.status);
}

}  // namespace linkpage::link_file
