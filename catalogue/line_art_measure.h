// Whether a glyph is drawn in thin strokes, measured from its path; the
// build's step that embeds the catalogue lists the keys of such glyphs.
#ifndef LINKPAGE_CATALOGUE_LINE_ART_MEASURE_H_
#define LINKPAGE_CATALOGUE_LINE_ART_MEASURE_H_

#include <string_view>

// Sets `*line_art` for the SVG path data `path` on the 24 by 24 box; false
// when `path` is not path data this measure reads.
bool MeasureLineArt(std::string_view path, bool* line_art);

#endif  // LINKPAGE_CATALOGUE_LINE_ART_MEASURE_H_
