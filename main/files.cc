/*
 * Wraps POSIX file calls so that each failure comes back as a Status. OpenFiles owns the
 * descriptors it hands out: both open methods append to one list, and its device and inode numbers
 * let OpenOutput refuse a file that is already open. An input therefore has to be opened before
 * the outputs that must not overwrite it. The free functions that take a descriptor leave it open,
 * so closing stays with its owner.
 */
#include "main/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace linkpage {

namespace {

// What a file of mode `mode` is, for a message: "a FIFO".
std::string Kind(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISLNK(mode)) return "a symbolic link";
  // A regular file would end up here too; the callers ask only once S_ISREG has failed.
  return "a file of an unknown kind";
}

}  // namespace

OpenFiles::~OpenFiles() {
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) ::close(it->fd);
}

Status OpenFiles::OpenRead(const std::string& path, int* fd) {
  *fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (*fd < 0) return Status::FromErrno("open", path, errno);
  // Zeroed so that a failed fstat puts zeros on the list rather than indeterminate numbers.
  struct stat st {};
  ::fstat(*fd, &st);  // ReadAll() reports a failure here as one to read
  files_.push_back({*fd, path, false, st.st_dev, st.st_ino});
  return Status::Ok();
}

Status OpenFiles::OpenOutput(const std::string& path, int* fd) {
  *fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (*fd < 0) {
    // Kept because the lstat below may overwrite errno.
    int err = errno;
    struct stat st;
    // ELOOP can also come from a loop of links among the parent folders, so lstat confirms that
    // the last component is itself a link.
    if (err == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      return Status::Fail("open " + path + ": a symbolic link, which is not followed");
    }
    return Status::FromErrno("open", path, err);
  }
  struct stat st;
  std::string refused;
  if (::fstat(*fd, &st) != 0) {
    // Built before the close, which may change errno.
    Status failed = Status::FromErrno("stat", path, errno);
    ::close(*fd);
    return failed;
  }
  if (!S_ISREG(st.st_mode)) {
    refused = "not a regular file but " + Kind(st.st_mode);
  } else {
    for (const File& f : files_) {
      // Inode numbers repeat across file systems, so only the pair identifies a file.
      if (f.dev == st.st_dev && f.ino == st.st_ino) {
        refused = "the same file as " + f.path;
        break;
      }
    }
  }
  if (!refused.empty()) {
    ::close(*fd);
    return Status::Fail("open " + path + ": " + refused);
  }
  files_.push_back({*fd, path, true, st.st_dev, st.st_ino});
  return Status::Ok();
}

Status OpenFiles::CloseAll() {
  Status first;
  while (!files_.empty()) {
    File file = std::move(files_.back());
    files_.pop_back();
    // The descriptor is gone after close whatever it reports, so it is
    // never closed twice.
    if (::close(file.fd) != 0 && file.output && first.ok()) {
      first = Status::FromErrno("close", file.path, errno);
    }
  }
  return first;
}

Status ReadAll(int fd, const std::string& path, std::size_t limit, std::string* out) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return Status::FromErrno("read", path, errno);
  if (S_ISDIR(st.st_mode)) return Status::FromErrno("read", path, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    return Status::Fail("read " + path + ": not a regular file but " + Kind(st.st_mode));
  }
  // Checked before the reserve, so an oversized file costs no memory.
  if (static_cast<std::uintmax_t>(st.st_size) > limit) {
    return Status::Fail("read " + path + ": " + std::strerror(EFBIG) + ": " +
                        std::to_string(st.st_size) + " bytes, more than the limit of " +
                        std::to_string(limit));
  }
  out->reserve(static_cast<std::size_t>(st.st_size));
  char chunk[65536];
  // `out` is appended to, not cleared, and what it already holds counts towards the limit; it must
  // not hold more than that on entry, or the subtraction below wraps.
  for (;;) {
    // One byte past the limit tells a file that has grown beyond it.
    std::size_t want = std::min(sizeof chunk, limit + 1 - out->size());
    // With a limit of 100 and 100 bytes held, `want` is 1: reading 0 bytes means the file fits
    // exactly, reading 1 makes 101 and fails.
    ssize_t n = ::read(fd, chunk, want);
    if (n == 0) return Status::Ok();
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno("read", path, errno);
    }
    out->append(chunk, static_cast<std::size_t>(n));
    if (out->size() > limit) {
      return Status::Fail("read " + path + ": " + std::strerror(EFBIG) +
                          ": more than the limit of " + std::to_string(limit) + " bytes");
    }
  }
}

Status LockFile(int fd, const std::string& path) {
  // A signal can interrupt the wait, which then starts again.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return Status::FromErrno("lock", path, errno);
  }
  return Status::Ok();
}

Status MakeDirs(const std::string& path, unsigned mode) {
  // Each prefix that ends before a slash, then the whole path.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    std::string prefix = path.substr(0, end);
    // Prefixes ending in a slash are skipped, so doubled and trailing slashes do no harm: "/x//y/"
    // creates "/x" and "/x//y" only. An empty path creates nothing and succeeds.
    if (!prefix.empty() && prefix.back() != '/' && ::mkdir(prefix.c_str(), mode) != 0) {
      int err = errno;
      struct stat st;
      if (err != EEXIST) return Status::FromErrno("mkdir", prefix, err);
      // A symbolic link that leads nowhere, or in a loop, exists too: then
      // the reason is why it cannot be followed.
      if (::stat(prefix.c_str(), &st) != 0)
        return Status::FromErrno("mkdir", prefix, errno);
      // Here `err` is still EEXIST: something other than a folder has the name.
      if (!S_ISDIR(st.st_mode)) return Status::FromErrno("mkdir", prefix, err);
    }
    if (end == std::string::npos) return Status::Ok();
  }
}

Status WriteFully(int fd, const std::string& path, std::string_view bytes,
                  std::size_t* written) {
  std::size_t done = 0;
  Status status;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      status = Status::FromErrno("write", path, errno);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Set on failure too: if 4 of 10 bytes went out before an error, it is 4.
  if (written) *written = done;
  return status;
}

// The file offset stays where it was, so a later write starts there and not at zero unless the
// caller seeks.
Status Truncate(int fd, const std::string& path) {
  if (::ftruncate(fd, 0) != 0) return Status::FromErrno("truncate", path, errno);
  return Status::Ok();
}

}  // namespace linkpage
