// The decoded form of links.yaml and its reader.
#ifndef LINKPAGE_LIST_LINK_FILE_H_
#define LINKPAGE_LIST_LINK_FILE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "list/link.h"

namespace linkpage {

// The largest links.yaml that is read, in bytes: about 165,000 links of the
// usual length, and a peak of well under a gigabyte whatever the file holds.
// A larger file is refused before any of it is read.
inline constexpr std::size_t kMaxLinkFileBytes = std::size_t{16} << 20;

// The most problems that a failure lists.
inline constexpr std::size_t kMaxProblems = 100;

// The optional top-level `page` block: the page's own owner, look and
// words. A key that the block leaves out is empty here; the page then goes
// without it (never with the template's owner). Each member has its row in
// kPageFields (list/fields.h), which says what the reader lets through.
struct PageSettings {
  std::string Handle;       // "handle": the owner's handle, meant without the "@"
  std::string Title;        // "title": the page title (default: the handle)
  std::string Avatar;       // "avatar": an https or relative address, used as written
  std::string URL;          // "url": the page's own https address
  std::string Gravatar;     // "gravatar": an e-mail address the avatar is made from
  std::string Description;  // "description": a short text under the handle
  std::string Lang;         // "lang": the page's language tag
  std::string Stylesheet;   // "stylesheet": "complete" (the default) or "source"
  std::string Theme;        // "theme": one of kThemeNames (default: the first)
};

struct LinkFile {
  std::vector<Link> Links;           // in the order of the file
  std::optional<PageSettings> Page;  // set when the file has a `page` block
};

// Decodes the first YAML document of `bytes`, the whole content of the file
// called `name` (used in messages), into `out`, which must be empty. On
// failure `out` is left empty and the status carries every problem, one a
// line, as "NAME:LINE:COLUMN: message".
Status DecodeLinkFile(std::string_view bytes, std::string_view name, LinkFile* out);

// Where a decoded link was written, for messages about it: the lines,
// counted from 1, of its item and of its "name", "url" and "icon" values (0
// without one). For an item that is an alias, every line is the alias's; a
// value that a merge supplies is on the line of the item's merge key "<<".
struct LinkLines {
  int Item = 0;
  int Icon = 0;
  int Name = 0;
  int URL = 0;
};

// As above; on success `lines` (if not null) holds one entry per link of
// `out->Links`, in the same order.
Status DecodeLinkFile(std::string_view bytes, std::string_view name, LinkFile* out,
                      std::vector<LinkLines>* lines);

}  // namespace linkpage

#endif  // LINKPAGE_LIST_LINK_FILE_H_
