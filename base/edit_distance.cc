/*
 * Computes the distance between prefixes row by row, so memory grows with the length of `b` alone.
 */
#include "base/edit_distance.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace linkpage {

int EditDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment: three rows of the table suffice.
  const std::size_t n = b.size();
  std::vector<int> before(n + 1), last(n + 1), row(n + 1);
  for (std::size_t j = 0; j <= n; ++j) last[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= n; ++j) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      // From "ab" to "ba" this gives before[0] + 1 = 1, where the three steps above give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  // The swaps leave the finished row in `last`; an empty `a` gives n.
  return last[n];
}

}  // namespace linkpage
