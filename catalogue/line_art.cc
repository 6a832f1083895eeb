/*
 * Tests membership by binary search over an array of keys that is fixed at compile time.
 */
#include "catalogue/line_art.h"

#include <algorithm>

#include "catalogue/line_art_keys.h"

namespace catalogue {

// Binary search could miss keys in an unsorted array.
static_assert(std::is_sorted(std::begin(kLineArtKeys), std::end(kLineArtKeys)));

bool IsLineArt(std::string_view key) {
  return std::binary_search(std::begin(kLineArtKeys), std::end(kLineArtKeys), key);
}

std::span<const std::string_view> LineArtKeys() { return kLineArtKeys; }

}  // namespace catalogue
