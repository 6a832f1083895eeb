/*
 * Chains the opening, bounded reading and decoding of a list, stopping at the first step that
 * fails.
 */
#include "files/read_link_file.h"

#include "files/files.h"

namespace linkpage {

Status ReadLinkFile(const std::string& path, const std::string& shown, LinkFile* out,
                    std::vector<LinkLines>* lines, std::string* bytes) {
  OpenFiles files;  // closes the list on every way out
  int fd;
  Status status = files.OpenRead(path, &fd, shown);
  if (!status.ok()) return status;
  std::string read;
  // Reading straight into the caller's string leaves the bytes there even when decoding fails.
  std::string& text = bytes ? *bytes : read;
  status = ReadAll(fd, shown, kMaxLinkFileBytes, &text);
  if (!status.ok()) return status;
  return DecodeLinkFile(text, shown, out, lines);
}

}  // namespace linkpage
