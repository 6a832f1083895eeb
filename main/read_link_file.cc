#include "main/read_link_file.h"

namespace linkpage {

Status ReadLinkFile(OpenFiles* files, const std::string& path, LinkFile* out,
                    std::vector<LinkLines>* lines) {
  int fd;
  Status status = files->OpenRead(path, &fd);
  if (!status.ok()) return status;
  std::string bytes;
  status = ReadAll(fd, path, kMaxLinkFileBytes, &bytes);
  if (!status.ok()) return status;
  return DecodeLinkFile(bytes, path, out, lines);
}

}  // namespace linkpage
