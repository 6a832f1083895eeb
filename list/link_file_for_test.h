// The reader's test hook: the way of decoding chosen by the caller.
#ifndef LINKPAGE_LIST_LINK_FILE_FOR_TEST_H_
#define LINKPAGE_LIST_LINK_FILE_FOR_TEST_H_

#include <string_view>
#include <vector>

#include "base/status.h"
#include "list/link_file.h"

namespace linkpage {

// The ways of decoding, from the quickest, each taken when the ones before
// it decline the file: line by line for the plainest lists; straight from
// the event stream for every list that needs no tree; through the document
// tree for a file that holds an anchor, an alias, a tag, a merge key or a
// problem, the only way that words a problem.
enum class DecodeWay { kLines, kEvents, kTree };

// For tests of the reader itself: decodes as a run does, but starting at
// the way `from`. `*taken` (if not null) tells which way gave the result.
Status DecodeLinkFileForTest(std::string_view bytes, std::string_view name, LinkFile* out,
                             std::vector<LinkLines>* lines, DecodeWay from,
                             DecodeWay* taken);

}  // namespace linkpage

#endif  // LINKPAGE_LIST_LINK_FILE_FOR_TEST_H_
