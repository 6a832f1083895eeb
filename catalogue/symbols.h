// Two small tables beside the catalogue, never part of it, that only a page
// with a `page` block draws, for an icon key that no catalogue row holds:
// the symbols for what is not a brand (an e-mail address, a web site, a
// phone number, ...), and the page brands, brands beyond the catalogue's
// rows (catalogue/page_brands.tsv), each drawn with an icon of a set.
#ifndef LINKPAGE_CATALOGUE_SYMBOLS_H_
#define LINKPAGE_CATALOGUE_SYMBOLS_H_

#include <span>
#include <string_view>

#include "catalogue/icon.h"

namespace catalogue {

// The symbol filed under `key`, matched byte for byte, or null.
const Icon* FindSymbol(std::string_view key);

// Every symbol, in ascending byte order of key.
std::span<const Icon* const> Symbols();

// The page brand filed under `key`, matched byte for byte, or null.
const Icon* FindPageBrand(std::string_view key);

// Every page brand, in ascending byte order of key.
std::span<const Icon* const> PageBrands();

// Where every symbol comes from and under which licence: the credit of
// Font Awesome Free in catalogue/sets.tsv ("Font Awesome Free 7.3.1, CC BY
// 4.0").
std::string_view SymbolSource();

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_SYMBOLS_H_
