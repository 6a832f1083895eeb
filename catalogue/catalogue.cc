#include "catalogue/catalogue.h"

#include <bit>
#include <cstdint>

#include "catalogue/rows.h"

namespace catalogue {

namespace {

// FNV-1a: short keys, one pass, no setup.
std::size_t Hash(std::string_view key) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

std::unique_ptr<IconTable> BuildIconTable() {
  auto table = std::make_unique<IconTable>(kRowCount);
  for (const Icon* row : kRows) table->Insert(row);
  return table;
}

IconTable::IconTable(std::size_t rows)
    : slots_(new const Icon*[std::bit_ceil(2 * rows + 1)]()),
      mask_(std::bit_ceil(2 * rows + 1) - 1) {}

std::size_t IconTable::Find(std::string_view key) const {
  for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
    if (slots_[i] == nullptr || slots_[i]->Slug == key) return i;
  }
}

void IconTable::Insert(const Icon* row) {
  const Icon*& slot = slots_[Find(row->Slug)];
  if (slot == nullptr) ++size_;
  slot = row;
}

// Left for the process to reclaim: the table is read until exit, and a
// destructor would only cost time on the way out.
const IconTable& Icons = *BuildIconTable().release();

std::span<const Icon* const> Rows() { return kRows; }

}  // namespace catalogue
