// The report on a decoded link list: one line for each link whose icon key
// the catalogue lacks, with the close keys that it might have meant, and one
// for each value that the page would carry unchanged to a visitor who
// should not get it.
#ifndef LINKPAGE_ICONS_CHECK_H_
#define LINKPAGE_ICONS_CHECK_H_

#include <span>
#include <string>
#include <string_view>

#include "base/quote.h"
#include "icons/finder.h"
#include "list/link.h"
#include "list/link_file.h"

namespace icons {

// Keys and arguments are quoted as linkpage's messages quote texts.
using linkpage::Quote;

struct CheckReport {
  std::string text;  // the report lines, each ending in a line feed
  int unknown = 0;   // how many links name a key that the catalogue lacks
  int warnings = 0;  // how many values should not reach the page
};

// Checks `links`, decoded from the file `name`; `lines[i]` tells where
// links[i] is in that file. For each link, in order, and within a link in
// the order of the lines:
//   NAME:LINE: name "..." holds the bidi control U+202E
//     (or a control character: C0, DEL, C1, U+2028, U+2029; on the line of
//     the name)
//   NAME:LINE: url "javascript:..." runs code when the card is clicked
//     (a javascript:, vbscript: or data: address, in any letter case and
//     with the blanks and controls that browsers skip; on the line of the
//     url)
//   NAME:LINE: unknown icon "KEY", did you mean "a", "b" or "c"?
//     (for an IconName, the empty one included, that the catalogue lacks,
//     with the part from the comma on only when Suggest() finds a close
//     key; on the line of the icon, or of the item without one)
CheckReport CheckLinks(const Finder& finder, std::string_view name,
                       std::span<const linkpage::Link> links,
                       std::span<const linkpage::LinkLines> lines);

// Whether a browser that follows `url` runs code: its scheme, once the
// blanks and controls that browsers drop are gone, is javascript, vbscript
// or data, in any letter case.
bool RunsCode(std::string_view url);

}  // namespace icons

#endif  // LINKPAGE_ICONS_CHECK_H_
