// Symbols for what is not a brand (an e-mail address, a web site, a phone
// number, ...): a small table beside the catalogue, never part of it. Only a
// page with a `page` block draws them, for an icon key that names no brand.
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

// Where every symbol comes from and under which licence: the credit of
// Font Awesome Free in catalogue/sets.tsv ("Font Awesome Free 7.3.1, CC BY
// 4.0").
std::string_view SymbolSource();

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_SYMBOLS_H_
