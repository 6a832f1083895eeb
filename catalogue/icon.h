// One brand glyph of the catalogue.
#ifndef LINKPAGE_CATALOGUE_ICON_H_
#define LINKPAGE_CATALOGUE_ICON_H_

#include <string_view>

namespace catalogue {

// A plain value. The texts view constant storage fixed at build time, so a
// copy shares them and nothing ever writes through a record. The empty Icon
// has all four fields empty.
struct Icon {
  std::string_view Title;  // the brand's display name
  std::string_view Slug;   // its key
  std::string_view Hex;    // six upper-case hex digits, no "#"
  std::string_view Path;   // one SVG path on the 24 by 24 box

  friend bool operator==(const Icon&, const Icon&) = default;
};

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_ICON_H_
