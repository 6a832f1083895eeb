// The JSON Schema of links.yaml for editors: what the list reader accepts,
// from its tables of fields (list/fields.h), with the catalogue's keys
// offered for "icon" and the names that "stylesheet" and "theme" take.
#ifndef LINKPAGE_ICONS_SCHEMA_H_
#define LINKPAGE_ICONS_SCHEMA_H_

#include <span>
#include <string>
#include <string_view>

#include "catalogue/icon.h"

namespace icons {

// The schema (JSON Schema draft-07) as indented JSON text ending in a line
// feed. `rows` are the catalogue's rows in the order to offer them; each key
// is described by its brand's title. The `page_brands` and then the
// `symbols` follow them, each described by its title and the page that
// draws it.
std::string LinkListSchema(std::span<const catalogue::Icon* const> rows,
                           std::span<const catalogue::Icon* const> symbols = {},
                           std::span<const catalogue::Icon* const> page_brands = {});

// `text` as a JSON string, quotes included. UTF-8 passes through unchanged.
std::string JsonString(std::string_view text);

}  // namespace icons

#endif  // LINKPAGE_ICONS_SCHEMA_H_
