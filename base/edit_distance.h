// How far apart two short texts are, for the "did you mean" of a message.
#ifndef LINKPAGE_BASE_EDIT_DISTANCE_H_
#define LINKPAGE_BASE_EDIT_DISTANCE_H_

#include <string_view>

namespace linkpage {

// The fewest single-letter insertions, deletions, substitutions and swaps
// of two neighbours that turn `a` into `b`.
int EditDistance(std::string_view a, std::string_view b);

}  // namespace linkpage

#endif  // LINKPAGE_BASE_EDIT_DISTANCE_H_
