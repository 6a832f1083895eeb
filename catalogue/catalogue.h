// The brand catalogue: every row, filed by key, built once at start-up and
// read-only afterwards.
#ifndef LINKPAGE_CATALOGUE_CATALOGUE_H_
#define LINKPAGE_CATALOGUE_CATALOGUE_H_

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "catalogue/icon.h"

namespace catalogue {

// A hash map from key to record with room fixed when it is made: open
// addressing over at least twice as many slots as rows, so it never grows.
// It keeps pointers to the rows, which live in constant storage.
class IconTable {
 public:
  explicit IconTable(std::size_t rows);

  // Files `row` under its Slug, replacing a row with the same key. Holds at
  // most as many distinct keys as the table was made for.
  void Insert(const Icon* row);

  // A copy of the record filed under `key`, matched byte for byte, or the
  // empty Icon.
  Icon Lookup(std::string_view key) const {
    const Icon* row = slots_[Find(key)];
    return row ? *row : Icon{};
  }
  std::size_t size() const { return size_; }

 private:
  // The slot that holds `key`, or the empty slot where it would go.
  std::size_t Find(std::string_view key) const;

  std::unique_ptr<const Icon*[]> slots_;
  std::size_t mask_;
  std::size_t size_ = 0;
};

// A table of every row, as the start-up build makes it.
std::unique_ptr<IconTable> BuildIconTable();

// The catalogue, filled during static initialisation and never torn down.
extern const IconTable& Icons;

// Every row record, in ascending byte order of key.
std::span<const Icon* const> Rows();

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_CATALOGUE_H_
