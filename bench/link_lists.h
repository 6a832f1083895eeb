// Deterministic link lists for the benchmarks: the same list as the text of a
// links.yaml and as the links that decoding that text must yield.
#ifndef LINKPAGE_BENCH_LINK_LISTS_H_
#define LINKPAGE_BENCH_LINK_LISTS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "list/link.h"

namespace bench {

// The links of a list of `count` links. The same count always gives the same
// list on every machine; a list is a prefix of every longer one.
//
// Every link has a name and an address. Icons are drawn evenly from every
// catalogue key, except that one link in 32 names a key that the catalogue
// lacks and one in 64 gives no icon at all. Names and addresses carry the
// characters that escaping replaces (& ' ") and some text outside ASCII.
std::vector<linkpage::Link> LinkList(std::size_t count);

// The same list as the text of a links.yaml, written the way people write
// the file: block style, mostly plain scalars, some quoted ones, an ignored
// key now and then, and a comment at the top.
std::string LinkListYaml(std::size_t count);

}  // namespace bench

#endif  // LINKPAGE_BENCH_LINK_LISTS_H_
