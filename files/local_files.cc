/*
 * Decides from the text of an address which file beside the list it names, opens that file without
 * leaving the folder, and copies it on in chunks. OpenBeside expects a path already normalized by
 * LocalPath: its step-by-step walk makes no check of its own for empty or ".." parts. CopyFile
 * starts at the descriptor's current offset and closes neither descriptor.
 */
#include "files/local_files.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "files/files.h"

namespace linkpage {

std::string LocalPath(std::string_view address) {
  if (address.empty() || address.front() == '/' ||
      address.find_first_of("?#%\\") != std::string_view::npos ||
      std::any_of(address.begin(), address.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
      }))
    return {};
  // A colon before the first slash starts a scheme ("mailto:", "tel:").
  if (address.find(':') < address.find('/')) return {};
  std::string path;
  // A trailing slash leaves an empty last part: for "a/" the second round starts at 2, the size,
  // and refuses it. "./a/./b" becomes "a/b", and "." alone ends as the empty path, which also
  // means refused.
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(address.find('/', start), address.size());
    const std::string_view part = address.substr(start, end - start);
    if (part.empty() || part == "..") return {};
    // Dropped before the names are compared below, so that "./dist/x" is refused like "dist/x".
    if (part != ".") {
      if (!path.empty()) path += '/';
      path += part;
    }
    if (end == address.size()) break;
    start = end + 1;
  }
  // The outputs themselves, and dist's own files, never.
  if (path == "index.html" || path == "styles.css" || path == "dist" ||
      path.starts_with("dist/"))
    return {};
  return path;
}

bool InDist(const std::string& folder, const std::string& path) {
  struct stat st;
  return ::lstat((folder + "/dist/" + path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Status OpenBeside(const std::string& folder, const std::string& path,
                  const std::string& shown, std::size_t limit, int* fd, bool* missing) {
  if (missing) *missing = false;
  int base = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (base < 0) return Status::FromErrno("open", folder, errno);
  // O_NONBLOCK: a FIFO opens at once, to be refused unread.
  open_how how{};
  how.flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  *fd = static_cast<int>(::syscall(SYS_openat2, base, path.c_str(), &how, sizeof how));
  if (*fd < 0 && errno == ENOSYS) {
    // Without openat2 no link is followed at all.
    int dir = base;
    std::size_t start = 0;
    // For "a/b/c.png" this opens "a" from base, then "b" from "a", and leaves "c.png" to the last
    // open. base stays open throughout, since it is closed once below for both ways.
    for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos;
         start = slash + 1) {
      int next = ::openat(dir, path.substr(start, slash - start).c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (dir != base) ::close(dir);
      dir = next;
      if (dir < 0) break;
    }
    *fd = dir < 0 ? -1
                  : ::openat(dir, path.c_str() + start,
                             O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (dir >= 0 && dir != base) {
      // close may overwrite errno, which the shared error handling below still reads.
      int err = errno;
      ::close(dir);
      errno = err;
    }
  }
  int err = errno;
  ::close(base);
  if (*fd < 0) {
    if (missing) *missing = err == ENOENT;
    if (err == EXDEV)
      return Status::Fail("open " + shown +
                          ": a symbolic link that leads out of the folder of the list");
    return Status::FromErrno("open", shown, err);
  }
  // Judging the open descriptor, not the path, means that the file checked is the one later read.
  Status status = CheckReadable(*fd, shown, limit);
  if (!status.ok()) {
    ::close(*fd);
    *fd = -1;
  }
  return status;
}

Status CopyFile(int from, const std::string& shown, std::size_t limit, int to,
                const std::string& to_shown) {
  constexpr std::size_t kChunk = 1 << 16;
  const auto buffer = std::make_unique<char[]>(kChunk);
  for (std::size_t copied = 0;;) {
    ssize_t n = ::read(from, buffer.get(), kChunk);
    if (n == 0) return Status::Ok();
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno("read", shown, errno);
    }
    copied += static_cast<std::size_t>(n);
    // Counted again because the file may have grown since it was checked. The test comes before
    // the write: with a limit of 100000, a second full chunk makes 131072 and fails with only the
    // first 65536 bytes written.
    if (copied > limit)
      return Status::Fail("read " + shown + ": File too large: more than the limit of " +
                          std::to_string(limit) + " bytes");
    Status status = WriteFully(to, to_shown, std::string_view(buffer.get(), n));
    if (!status.ok()) return status;
  }
}

}  // namespace linkpage
