/*
 * Serves two separate tables, symbols and page brands, through one shared binary search by key.
 * Each table is an array of pointers to constant rows, built at compile time, so returned pointers
 * stay valid throughout the program.
 */
#include "catalogue/symbols.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "catalogue/symbol_rows.h"

namespace catalogue {

namespace {

// Takes the array by reference, so the pointers refer to the rows themselves.
template <std::size_t N>
constexpr std::array<const Icon*, N> Pointers(const Icon (&records)[N]) {
  std::array<const Icon*, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = &records[i];
  return out;
}

constexpr auto kSymbols = Pointers(kSymbolRows);
constexpr auto kPageBrands = Pointers(kPageBrandRows);

// Equal neighbours pass too; Find then returns the first of them.
constexpr bool InKeyOrder(std::span<const Icon* const> table) {
  return std::is_sorted(table.begin(), table.end(),
                        [](const Icon* a, const Icon* b) { return a->Slug < b->Slug; });
}
static_assert(InKeyOrder(kSymbols), "symbols.tsv must be in ascending byte order of key");
static_assert(InKeyOrder(kPageBrands),
              "page_brands.tsv must be in ascending byte order of key");

const Icon* Find(std::span<const Icon* const> table, std::string_view key) {
  auto it =
      std::lower_bound(table.begin(), table.end(), key,
                       [](const Icon* s, std::string_view k) { return s->Slug < k; });
  // The search stops at the first key not below `key`: among "a" and "c", "b" lands on "c", so
  // only equality proves a match.
  if (it == table.end() || (*it)->Slug != key) return nullptr;
  return *it;
}

}  // namespace

const Icon* FindSymbol(std::string_view key) { return Find(kSymbols, key); }

std::span<const Icon* const> Symbols() { return kSymbols; }

const Icon* FindPageBrand(std::string_view key) { return Find(kPageBrands, key); }

std::span<const Icon* const> PageBrands() { return kPageBrands; }

std::string_view SymbolSource() { return kSymbolCredit; }

}  // namespace catalogue
