// The list as both programs read it: open, read whole within the size
// limit, decode.
#ifndef LINKPAGE_FILES_READ_LINK_FILE_H_
#define LINKPAGE_FILES_READ_LINK_FILE_H_

#include <string>
#include <vector>

#include "base/status.h"
#include "list/link_file.h"

namespace linkpage {

// Opens `path`, reads it whole (at most kMaxLinkFileBytes) and decodes it
// into `out`, with `lines` (if not null) as DecodeLinkFile() gives them.
// Failures name the file as `shown` with the operation, or the place in the
// list. The file is closed before it returns, and the bytes read are freed
// unless `bytes` (if not null) takes them.
Status ReadLinkFile(const std::string& path, const std::string& shown, LinkFile* out,
                    std::vector<LinkLines>* lines = nullptr,
                    std::string* bytes = nullptr);

}  // namespace linkpage

#endif  // LINKPAGE_FILES_READ_LINK_FILE_H_
