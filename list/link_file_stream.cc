// Decoding straight from the event stream, for the common list that needs
// no tree. It holds only the links and the keys of the mapping at hand.
#include <string>
#include <vector>

#include "list/link_file_decode.h"
#include "yaml/events.h"
#include "yaml/schema.h"

namespace linkpage::link_file {
namespace {

using yaml::EventType;

// The direct path: the links decoded straight from the event stream, for
// the common file that has no anchor, alias, tag or merge key and nothing
// wrong with it. It decodes what the Decoder above would, with the same
// rules, but gives up at anything that would make the Decoder report a
// problem or follow a reference: a node of the wrong kind, a repeated key, a
// key that is not a scalar, the merge key, a tag, an anchor or an alias, too
// much text for the input's size. The Decoder then starts again from the
// beginning, and its messages are the only ones. This path holds no tree:
// only the links and the keys of the mapping at hand.
class StreamDecoder final : public yaml::EventTaker {
 public:
  StreamDecoder(LinkFile* out, std::vector<LinkLines>* lines)
      : out_(out), lines_(lines) {}

  bool Take(const yaml::Event& e) override {
    if (skip_ > 0) {  // inside a value that is not decoded
      if (e.type == EventType::kSequenceStart || e.type == EventType::kMappingStart) {
        ++skip_;
      } else if (e.type == EventType::kSequenceEnd || e.type == EventType::kMappingEnd) {
        --skip_;
      }
      return true;
    }
    const bool scalar = e.type == EventType::kScalar;
    const bool null =
        scalar && e.style == yaml::ScalarStyle::kPlain && yaml::IsNullText(e.value);
    switch (at_) {
      case kRoot:
        ++units_;
        if (null) {
          at_ = kDone;
          return true;
        }
        if (e.type != EventType::kMappingStart) return false;
        at_ = kTopKey;
        return true;
      case kTopKey:
        if (e.type == EventType::kMappingEnd) {
          at_ = kDone;
          return true;
        }
        if (!Key(e, &top_keys_)) return false;
        in_links_ = e.value == "links";
        at_ = kTopValue;
        return true;
      case kTopValue:
        at_ = kTopKey;
        if (!in_links_) return Pass(e);
        ++units_;
        if (null) return true;
        if (e.type != EventType::kSequenceStart) return false;
        at_ = kList;
        return true;
      case kList:
        if (e.type == EventType::kSequenceEnd) {
          at_ = kTopKey;
          return true;
        }
        ++units_;
        if (null) return true;  // an empty entry adds no link
        if (e.type != EventType::kMappingStart) return false;
        out_->Links.emplace_back();
        if (lines_) lines_->push_back(LinkLines{e.mark.line, 0});
        item_keys_.used = 0;
        at_ = kItemKey;
        return true;
      case kItemKey:
        if (e.type == EventType::kMappingEnd) {
          at_ = kList;
          return true;
        }
        if (!Key(e, &item_keys_)) return false;
        field_ = e.value == "name"   ? &out_->Links.back().Name
                 : e.value == "url"  ? &out_->Links.back().URL
                 : e.value == "icon" ? &out_->Links.back().IconName
                                     : nullptr;
        // The line of the value goes with it (the entry stays in place
        // until the next item).
        field_line_ = !lines_ || !field_  ? nullptr
                      : e.value == "name" ? &lines_->back().Name
                      : e.value == "url"  ? &lines_->back().URL
                                          : &lines_->back().Icon;
        at_ = kItemValue;
        return true;
      case kItemValue:
        at_ = kItemKey;
        if (!field_) return Pass(e);
        ++units_;
        if (null) return true;
        if (!scalar) return false;
        units_ += e.value.size();
        field_->assign(e.value);
        if (field_line_ && lines_) *field_line_ = e.mark.line;
        return true;
      case kDone:
        return true;
    }
    return false;
  }

  // What the Decoder would charge against its limit for the same document,
  // or a little more.
  size_t units() const { return units_; }

 private:
  enum At { kRoot, kTopKey, kTopValue, kList, kItemKey, kItemValue, kDone };

  // The most keys in one mapping that this path checks for repeats, one
  // against the other; a mapping with more goes to the Decoder.
  static constexpr size_t kMaxKeys = 32;

  // The keys of one mapping so far; the strings keep their buffers from one
  // mapping to the next.
  struct Keys {
    std::vector<std::string> texts;
    size_t used = 0;
  };

  // A key of the mapping whose keys are `keys`: a scalar, not the merge
  // key, and none of the keys before it. Two scalar keys are the same when
  // their texts are, whatever their style.
  bool Key(const yaml::Event& e, Keys* keys) {
    if (e.type != EventType::kScalar) return false;
    if (e.style == yaml::ScalarStyle::kPlain && e.value == "<<") return false;
    units_ += 2 + e.value.size();
    for (size_t i = 0; i < keys->used; ++i) {
      if (keys->texts[i] == e.value) return false;
    }
    if (keys->used == keys->texts.size()) {
      if (keys->used == kMaxKeys) return false;
      keys->texts.emplace_back();
    }
    keys->texts[keys->used++].assign(e.value);
    return true;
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
  bool in_links_ = false;
  int* field_line_ = nullptr;
  std::string* field_ = nullptr;
  Keys top_keys_;
  Keys item_keys_;  // the item's at hand
  size_t units_ = 0;
};

}  // namespace

std::optional<Status> DecodeStream(std::string_view text, std::string_view name,
                                   LinkFile* out, std::vector<LinkLines>* lines) {
  StreamDecoder stream(out, lines);
  yaml::Reading read = yaml::ReadEvents(text, name, &stream);
  if (read.stopped || stream.units() > ExpansionLimit(text.size())) {
    out->Links.clear();
    if (lines) lines->clear();
    return std::nullopt;
  }
  if (!read.status.ok()) {
    out->Links.clear();
    if (lines) lines->clear();
  }
  return std::move(read.status);
}

}  // namespace linkpage::link_file
