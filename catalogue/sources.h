// Where each row's glyph comes from: the icon set, its version and its
// licence, for pages that credit them (the gallery). linkpage itself does not
// use it, and the data is linked only into programs that do.
#ifndef LINKPAGE_CATALOGUE_SOURCES_H_
#define LINKPAGE_CATALOGUE_SOURCES_H_

#include <string_view>

namespace catalogue {

// "Font Awesome Free 7.3.1, CC BY 4.0" for a row drawn with an icon of that
// set, the monogram's font for a letter tile, or the empty text for a key
// that the catalogue does not hold. Keys match byte for byte.
std::string_view GlyphSource(std::string_view key);

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_SOURCES_H_
