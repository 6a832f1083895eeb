// One entry of the link list and its glyph lookup.
#ifndef LINKPAGE_LIST_LINK_H_
#define LINKPAGE_LIST_LINK_H_

#include <string>

#include "catalogue/icon.h"

namespace linkpage {

struct Link {
  std::string Name;      // the card's label and title
  std::string URL;       // the card's target address
  std::string IconName;  // the catalogue key of the card's glyph

  // Every member: a new field is compared with no more words.
  bool operator==(const Link&) const = default;

  // A copy of the catalogue record filed under IconName, matched byte for
  // byte, or the empty Icon. Looks up afresh on every call.
  catalogue::Icon Icon() const;
};

}  // namespace linkpage

#endif  // LINKPAGE_LIST_LINK_H_
