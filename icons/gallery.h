// The gallery: one HTML page with every glyph of the catalogue, its key, its
// title and the icon set it comes from, and a search field that filters the
// glyphs in the browser.
#ifndef LINKPAGE_ICONS_GALLERY_H_
#define LINKPAGE_ICONS_GALLERY_H_

#include <span>

#include "catalogue/icon.h"
#include "html/html.h"

namespace icons {

// The whole page, one tile per row in the order given, then one per symbol.
// `rows` and `symbols` are kept by reference and must outlive every
// rendering of the component. Titles, keys, colours and paths are
// HTML-escaped.
html::Component gallery(std::span<const catalogue::Icon* const> rows,
                        std::span<const catalogue::Icon* const> symbols = {});

}  // namespace icons

#endif  // LINKPAGE_ICONS_GALLERY_H_
