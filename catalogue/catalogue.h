// The brand catalogue: every row, filed by key in a table that the build
// lays out, so that nothing is done at start-up.
#ifndef LINKPAGE_CATALOGUE_CATALOGUE_H_
#define LINKPAGE_CATALOGUE_CATALOGUE_H_

#include <cstddef>
#include <span>
#include <string_view>

#include "catalogue/icon.h"

namespace catalogue {

// A hash map from key to record, laid out when the program is built: open
// addressing with linear probes over at least twice as many slots as rows
// (catalogue/key_hash.h), each slot a row in constant storage or null.
class IconTable {
 public:
  // Over `slots`, a power of two in number, that hold `rows` rows.
  constexpr IconTable(std::span<const Icon* const> slots, std::size_t rows)
      : slots_(slots.data()), mask_(slots.size() - 1), size_(rows) {}

  // The record filed under `key`, matched byte for byte, or null.
  const Icon* Row(std::string_view key) const { return slots_[Find(key)]; }
  // A copy of that record, or the empty Icon.
  Icon Lookup(std::string_view key) const {
    const Icon* row = Row(key);
    return row ? *row : Icon{};
  }
  std::size_t size() const { return size_; }

 private:
  // The slot that holds `key`, or the empty slot where it would go.
  std::size_t Find(std::string_view key) const;

  const Icon* const* slots_;
  std::size_t mask_;
  std::size_t size_;
};

// The catalogue, constant from the start.
extern const IconTable Icons;

// Every row record, in ascending byte order of key.
std::span<const Icon* const> Rows();

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_CATALOGUE_H_
