/*
 * Builds an array of pointers to the symbol rows at compile time, finds a key in it by binary
 * search and hands it out as a span. The search needs ascending keys, so a static_assert stops the
 * build if the rows are out of order.
 */
#include "catalogue/symbols.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "catalogue/symbol_rows.h"

namespace catalogue {

namespace {

constexpr std::size_t kSymbolCount = std::size(kSymbolRows);

constexpr std::array<const Icon*, kSymbolCount> Pointers() {
  std::array<const Icon*, kSymbolCount> out{};
  for (std::size_t i = 0; i < kSymbolCount; ++i) out[i] = &kSymbolRows[i];
  return out;
}

constexpr std::array<const Icon*, kSymbolCount> kSymbols = Pointers();

static_assert(std::is_sorted(std::begin(kSymbolRows), std::end(kSymbolRows),
                             [](const Icon& a, const Icon& b) {
                               return a.Slug < b.Slug;
                             }),
              "symbols.tsv must be in ascending byte order of key");

}  // namespace

const Icon* FindSymbol(std::string_view key) {
  auto it =
      std::lower_bound(kSymbols.begin(), kSymbols.end(), key,
                       [](const Icon* s, std::string_view k) { return s->Slug < k; });
  // The search gives the first key not less than `key`, which may be the end or a different key,
  // so both are ruled out, the end first because it must not be dereferenced.
  if (it == kSymbols.end() || (*it)->Slug != key) return nullptr;
  return *it;
}

std::span<const Icon* const> Symbols() { return kSymbols; }

std::string_view SymbolSource() { return kSymbolCredit; }

}  // namespace catalogue
