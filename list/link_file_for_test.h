// The reader's test hook: the way of decoding chosen by the caller.
#ifndef LINKPAGE_LIST_LINK_FILE_FOR_TEST_H_
#define LINKPAGE_LIST_LINK_FILE_FOR_TEST_H_

#include <string_view>
#include <vector>

#include "base/status.h"
#include "list/link_file.h"

namespace linkpage {

// For tests of the reader itself. Most files are decoded straight from the
// event stream, and only a file that holds an anchor, an alias, a tag, a
// merge key or a problem is composed into a tree first and decoded from
// that. With `tree_only` every file takes the second way. `*streamed` (if
// not null) tells whether the first way gave the result.
Status DecodeLinkFileForTest(std::string_view bytes, std::string_view name, LinkFile* out,
                             std::vector<LinkLines>* lines, bool tree_only,
                             bool* streamed);

}  // namespace linkpage

#endif  // LINKPAGE_LIST_LINK_FILE_FOR_TEST_H_
