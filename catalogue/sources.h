// Where each row's glyph comes from: the icon set, its version, its licence
// and their addresses, for pages that credit them (the gallery, and a page
// with a `page` block). The data is linked only into programs that ask.
#ifndef LINKPAGE_CATALOGUE_SOURCES_H_
#define LINKPAGE_CATALOGUE_SOURCES_H_

#include <span>
#include <string_view>

namespace catalogue {

// One icon set (or the monograms' font), as catalogue/sets.tsv lists it.
struct GlyphSet {
  std::string_view Key;         // "fa"
  std::string_view Credit;      // "Font Awesome Free 7.3.1, CC BY 4.0"
  std::string_view Name;        // "Font Awesome Free 7.3.1", before the last ", "
  std::string_view Licence;     // "CC BY 4.0", after it
  std::string_view Home;        // the set's home page
  std::string_view LicenceURL;  // the address of the licence's text
  // "modified" where the licence asks a credit to say that the glyphs were
  // changed (CC BY 4.0: every glyph was rescaled and merged into one path),
  // else empty.
  std::string_view Changes;
};

// The key of the set that draws the letter tiles: the monograms' font.
inline constexpr std::string_view kTileSet = "monogram";

// Every set, in the order of sets.tsv.
std::span<const GlyphSet> GlyphSets();

// The set that draws the row or page brand (catalogue/symbols.h) filed
// under `key`, or null for a key that neither holds. Keys match byte for
// byte.
const GlyphSet* GlyphSetOf(std::string_view key);

// The Credit of GlyphSetOf(key): "Font Awesome Free 7.3.1, CC BY 4.0" for a
// row drawn with an icon of that set, the monogram's font for a letter
// tile, or the empty text for a key that no row or page brand holds.
std::string_view GlyphSource(std::string_view key);

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_SOURCES_H_
