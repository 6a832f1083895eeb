// The report on a decoded link list: one line for each link whose icon key
// the catalogue lacks, with the close keys that it might have meant, one
// for each value that the page would carry unchanged to a visitor who
// should not get it, and one for each slip that the list reads without a
// failure but most likely not as meant.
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
//   NAME:LINE: item without a "name": its card has no label
//   NAME:LINE: item without a "url": its card links to the page itself
//     (on the line of the empty value, or of the item without one)
//   NAME:LINE: url "mira@example.net" is a relative link; did you mean
//     "mailto:mira@example.net"?
//     (a url that is an e-mail address)
//   NAME:LINE: url "instagram.com/me" is a relative link; did you mean
//     "https://instagram.com/me"?
//     (a url without a scheme whose first part looks like a host name)
//   NAME:LINE: item without an "icon": its card draws no glyph
//     (an empty IconName; on the line of the icon, or of the item without
//     one)
//   NAME:LINE: unknown icon "KEY", did you mean "a", "b" or "c"?
//     (for an IconName that the catalogue lacks, with the part from the
//     comma on only when Suggest() finds a close key)
//   NAME:LINE: icon "email" is a symbol, drawn only on a page with a `page` block
//     (for a symbol's key in a list without that block, where it draws
//     nothing; counted as unknown)
//   NAME:LINE: url "cv.pdf" names no file beside the list, so none goes
//     with the page
//     (with a `page` block and `folder`, the folder of the list, given: a
//     relative url that LocalPath() takes, of a file that is not there, and
//     no "relative link" line above for it)
// `page_block` tells whether the list has a `page` block, on whose page a
// symbol's key draws the symbol.
CheckReport CheckLinks(const Finder& finder, std::string_view name,
                       std::span<const linkpage::Link> links,
                       std::span<const linkpage::LinkLines> lines,
                       bool page_block = false, const std::string& folder = {});

// CheckLinks, and with its lines, in the order of the lines, the slips in
// `bytes`, the text of the list that `links` and `lines` were decoded from:
// what linkpage reads without a failure, but not as the writer most likely
// meant. Each counts as a warning:
//   NAME:LINE: no links; did you mean "links"?
//     (a top-level key a slip away from "links", and none of that name: the
//     same in another letter case, or one character added, dropped, changed
//     or swapped with its neighbour)
//   NAME:LINE: no links: the list has no "links" key, so the page has no cards
//   NAME:LINE: key "nmae" is not read; did you mean "name"?
//     (a key a slip away from "page" at the top level; any key of an item
//     that is not "name", "url" or "icon", nor a merge key: "did you mean"
//     the key it is a slip away from, or that it is another word for, as
//     "link" is for "url")
//   NAME:LINE: key "colour" is not read; an item takes "name", "url" and "icon"
//     (the same, for a key that none of them is close to)
//   NAME:LINE: name "Shop" lost "&Co", read as an anchor; put the whole text
//     in quotes
//     (a plain name with an anchor that no alias names, or a local tag "!x";
//     and a plain name, url or icon that a comment "#word" ends right after
//     one blank, or empties)
//   NAME:LINE: this line is indented with no-break spaces, which YAML reads
//     as text: indent with spaces
//   NAME:LINE: a second document begins here; only the first is read, so
//     nothing from this line on is on the page
// and, when `page` (the list's page block, or null without one) is given,
// on the line of the key at hand or else of "page":
//   NAME:LINE: page block without a "handle" or a "title": the page is titled
//     "Links" and names no owner
//   NAME:LINE: page block without a "lang": the page does not say its language
//   NAME:LINE: handle "@mira" is written with its "@", which the page adds;
//     write "mira"
//   NAME:LINE: title "..." holds the bidi control U+202E
//     (as for a link's name, in "handle", "title" and "description")
//   NAME:LINE: avatar "me.png" is relative: give the page's "url" so that its
//     og:image is absolute, as social previews need
//   NAME:LINE: avatar "me.png" is neither a file beside the list nor one in
//     dist, so linkpage fails
//     (with `folder` given, as for a card's file, and nor in FOLDER/dist)
// A name that a comment empties is not reported as missing as well.
// A page block makes symbols known keys, as in CheckLinks.
CheckReport CheckList(const Finder& finder, std::string_view name, std::string_view bytes,
                      std::span<const linkpage::Link> links,
                      std::span<const linkpage::LinkLines> lines,
                      const linkpage::PageSettings* page = nullptr,
                      const std::string& folder = {});

// Whether a browser that follows `url` runs code: its scheme, once the
// blanks and controls that browsers drop are gone, is javascript, vbscript
// or data, in any letter case.
bool RunsCode(std::string_view url);

}  // namespace icons

#endif  // LINKPAGE_ICONS_CHECK_H_
