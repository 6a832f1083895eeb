/*
 * Opens, reads and decodes the list in turn, stopping at the first failure.
 */
#include "main/read_link_file.h"

namespace linkpage {

Status ReadLinkFile(OpenFiles* files, const std::string& path, LinkFile* out,
                    std::vector<LinkLines>* lines, std::string* bytes) {
  int fd;
  Status status = files->OpenRead(path, &fd);
  if (!status.ok()) return status;
  std::string read;
  // ReadAll appends, so a caller's buffer should come in empty.
  std::string& text = bytes ? *bytes : read;
  status = ReadAll(fd, path, kMaxLinkFileBytes, &text);
  if (!status.ok()) return status;
  return DecodeLinkFile(text, path, out, lines);
}

}  // namespace linkpage
