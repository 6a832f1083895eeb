/*
 * Probes linearly from a key's hash slot, wrapping by mask, to a match or a null slot, so one slot
 * must stay null.
 */
#include "catalogue/catalogue.h"

#include "catalogue/key_hash.h"
#include "catalogue/rows.h"

namespace catalogue {

std::size_t IconTable::Find(std::string_view key) const {
  for (std::size_t i = KeyHash(key) & mask_;; i = (i + 1) & mask_) {
    if (slots_[i] == nullptr || slots_[i]->Slug == key) return i;
  }
}

constinit const IconTable Icons(kSlots, kRowCount);

std::span<const Icon* const> Rows() { return kRows; }

}  // namespace catalogue
