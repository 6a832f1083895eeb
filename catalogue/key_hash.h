// The hash that files a catalogue key, shared by the build step that lays
// out the table (embed_rows) and the lookup that reads it.
#ifndef LINKPAGE_CATALOGUE_KEY_HASH_H_
#define LINKPAGE_CATALOGUE_KEY_HASH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace catalogue {

// FNV-1a: short keys, one pass, no setup.
constexpr std::size_t KeyHash(std::string_view key) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// The slots of a table for `rows` keys: a power of two, at least twice as
// many, so that probes stay short.
constexpr std::size_t SlotCount(std::size_t rows) {
  std::size_t n = 1;
  while (n < 2 * rows + 1) n *= 2;
  return n;
}

}  // namespace catalogue

#endif  // LINKPAGE_CATALOGUE_KEY_HASH_H_
