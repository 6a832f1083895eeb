// The gallery: one HTML page with every glyph of the catalogue, its key, its
// title and the icon set it comes from, and a search field that filters the
// glyphs in the browser.
#ifndef LINKPAGE_ICONS_GALLERY_H_
#define LINKPAGE_ICONS_GALLERY_H_

#include <span>
#include <string>

#include "base/status.h"
#include "catalogue/icon.h"
#include "html/html.h"

namespace icons {

// The whole page, one tile per row in the order given, then one per page
// brand, then one per symbol. The spans are kept by reference and must
// outlive every rendering of the component. Titles, keys, colours and paths
// are HTML-escaped.
html::Component gallery(std::span<const catalogue::Icon* const> rows,
                        std::span<const catalogue::Icon* const> symbols = {},
                        std::span<const catalogue::Icon* const> page_brands = {});

// Writes the page of `rows` to the file `path`, replacing it whole (see
// linkpage::OutputFolder). Unless `force` is set, refuses to replace a file
// named links.yaml or any file that is not a page that gallery wrote.
// The page brands' and the symbols' tiles follow the rows', as gallery()
// draws them.
linkpage::Status WriteGallery(std::span<const catalogue::Icon* const> rows,
                              const std::string& path, bool force,
                              std::span<const catalogue::Icon* const> symbols = {},
                              std::span<const catalogue::Icon* const> page_brands = {});

}  // namespace icons

#endif  // LINKPAGE_ICONS_GALLERY_H_
