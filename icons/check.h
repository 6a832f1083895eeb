// The report on a decoded link list: one line for each link whose icon key
// the catalogue lacks, with the close keys that it might have meant.
#ifndef LINKPAGE_ICONS_CHECK_H_
#define LINKPAGE_ICONS_CHECK_H_

#include <span>
#include <string>
#include <string_view>

#include "icons/finder.h"
#include "main/link.h"

namespace icons {

struct CheckReport {
  std::string text;  // the report lines, each ending in a line feed
  int unknown = 0;   // how many links name a key that the catalogue lacks
};

// Checks `links`, decoded from the file `name`; `lines[i]` is the line of
// links[i] in that file. For each link whose IconName the catalogue lacks
// (the empty one included), in order:
//   NAME:LINE: unknown icon "KEY", did you mean "a", "b" or "c"?
// with the part from the comma on only when Suggest() finds a close key.
CheckReport CheckLinks(const Finder& finder, std::string_view name,
                       std::span<const linkpage::Link> links,
                       std::span<const int> lines);

// `text` in double quotes, with the quote, the backslash and the control
// characters written as escapes ("\"", "\\", "\n", "\t", "\x01"), so that a
// key of any content stays on one line.
std::string Quote(std::string_view text);

}  // namespace icons

#endif  // LINKPAGE_ICONS_CHECK_H_
