// Which glyphs are line art: drawn in thin strokes, so that an outline
// around them doubles every stroke. The build's embedding step measures
// every glyph's path (catalogue/line_art_measure.h) and files the keys of
// those.
#ifndef LINKPAGE_CATALOGUE_LINE_ART_H_
#define LINKPAGE_CATALOGUE_LINE_ART_H_

#include <span>
#include <string_view>

namespace catalogue {

// Whether the glyph of the row or page brand `key` is line art.
bool IsLineArt(std::string_view key);

// The keys of every line-art glyph, in ascending byte order.
std::span<const std::string_view> LineArtKeys();

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_LINE_ART_H_
