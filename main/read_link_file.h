// The list as both programs read it: open, read whole within the size
// limit, decode.
#ifndef LINKPAGE_MAIN_READ_LINK_FILE_H_
#define LINKPAGE_MAIN_READ_LINK_FILE_H_

#include <string>
#include <vector>

#include "base/status.h"
#include "list/link_file.h"
#include "main/files.h"

namespace linkpage {

// Opens `path` on `files`, where it stays open (so that no output of the run
// can be the same file), reads it whole (at most kMaxLinkFileBytes) and
// decodes it into `out`, with `lines` (if not null) as DecodeLinkFile()
// gives them. The bytes read are left in `bytes` when it is not null, and
// are otherwise freed before it returns. Failures name the operation and
// the path, or the place in the list.
Status ReadLinkFile(OpenFiles* files, const std::string& path, LinkFile* out,
                    std::vector<LinkLines>* lines = nullptr,
                    std::string* bytes = nullptr);

}  // namespace linkpage

#endif  // LINKPAGE_MAIN_READ_LINK_FILE_H_
