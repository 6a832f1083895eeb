// The brand catalogue: every row, filed by key, built once at start-up and
// read-only afterwards.
#ifndef LINKPAGE_CATALOGUE_CATALOGUE_H_
#define LINKPAGE_CATALOGUE_CATALOGUE_H_

#include <cstddef>
#include <span>
#include <string_view>
#include <unordered_map>

#include "catalogue/icon.h"

namespace catalogue {

class IconTable {
 public:
  explicit IconTable(std::unordered_map<std::string_view, Icon> entries)
      : entries_(std::move(entries)) {}

  // A copy of the record filed under `key`, matched byte for byte, or the
  // empty Icon.
  Icon Lookup(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? Icon{} : it->second;
  }
  std::size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<std::string_view, Icon> entries_;
};

// The catalogue, filled during static initialisation.
extern const IconTable Icons;

// Every row record, in ascending byte order of key.
std::span<const Icon* const> Rows();

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_CATALOGUE_H_
