// The shape of a link list, the same for every way of decoding it and for
// `linkpage-icons check`'s reading of it. Each place in a list takes one
// kind of node, or a null, which leaves out what the place would give: no
// links, an item that adds no link, a page block with every key left out,
// a field left empty. The tree's decoding words a node of another kind
// with `Expected`; the quicker ways decline it.
#ifndef LINKPAGE_LIST_SHAPE_H_
#define LINKPAGE_LIST_SHAPE_H_

#include <string>
#include <string_view>

#include "yaml/document.h"
#include "yaml/parser.h"

namespace linkpage {

enum class PlaceKind { kMapping, kSequence, kText };

struct Place {
  PlaceKind kind;
  std::string_view what;  // the place, as a message names it
};

inline constexpr Place kTopPlace{PlaceKind::kMapping, "the top level"};
inline constexpr Place kLinksPlace{PlaceKind::kSequence, "the value of \"links\""};
inline constexpr Place kItemPlace{PlaceKind::kMapping, "an item of \"links\""};
inline constexpr Place kPagePlace{PlaceKind::kMapping, "the value of \"page\""};
inline constexpr Place kPageKeyPlace{PlaceKind::kText, "a key of \"page\""};

// The value of a link field or a page key, named "the value of "KEY"".
inline constexpr PlaceKind kFieldValue = PlaceKind::kText;

// "WHAT must be a mapping", "... a sequence" or "... text".
inline std::string Expected(const Place& place) {
  return std::string(place.what) + " must be " +
         (place.kind == PlaceKind::kMapping    ? "a mapping"
          : place.kind == PlaceKind::kSequence ? "a sequence"
                                               : "text");
}

// Whether the node `n`, an alias already resolved, is of `kind`.
inline bool Is(PlaceKind kind, const yaml::Node& n) {
  switch (kind) {
    case PlaceKind::kMapping:
      return n.kind == yaml::NodeKind::kMapping;
    case PlaceKind::kSequence:
      return n.kind == yaml::NodeKind::kSequence;
    case PlaceKind::kText:
      return n.kind == yaml::NodeKind::kScalar;
  }
  return false;
}

// Whether the event `e` starts a node of `kind` (an alias starts none).
inline bool Starts(PlaceKind kind, const yaml::Event& e) {
  switch (kind) {
    case PlaceKind::kMapping:
      return e.type == yaml::EventType::kMappingStart;
    case PlaceKind::kSequence:
      return e.type == yaml::EventType::kSequenceStart;
    case PlaceKind::kText:
      return e.type == yaml::EventType::kScalar;
  }
  return false;
}

}  // namespace linkpage

#endif  // LINKPAGE_LIST_SHAPE_H_
