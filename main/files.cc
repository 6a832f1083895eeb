#include "main/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace linkpage {

namespace {

// Writes as much of `bytes` as the file takes, retrying partial writes and
// interruptions; stops at the first error.
html::WriteResult WriteFully(int fd, const std::string& path, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {done, Status::FromErrno("write", path, errno)};
    }
    done += static_cast<std::size_t>(n);
  }
  return {done, Status::Ok()};
}

}  // namespace

OpenFiles::~OpenFiles() {
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) ::close(it->fd);
}

Status OpenFiles::OpenRead(const std::string& path, int* fd) {
  *fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (*fd < 0) return Status::FromErrno("open", path, errno);
  files_.push_back({*fd, path, false});
  return Status::Ok();
}

Status OpenFiles::OpenOutput(const std::string& path, int* fd) {
  *fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (*fd < 0) return Status::FromErrno("open", path, errno);
  files_.push_back({*fd, path, true});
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

Status ReadAll(int fd, const std::string& path, std::string* out) {
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    out->reserve(static_cast<std::size_t>(st.st_size));
  }
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) return Status::Ok();
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno("read", path, errno);
    }
    out->append(chunk, static_cast<std::size_t>(n));
  }
}

Status WriteAll(int fd, const std::string& path, std::string_view bytes) {
  return WriteFully(fd, path, bytes).status;
}

Status MakeDirs(const std::string& path, unsigned mode) {
  // Each prefix that ends before a slash, then the whole path.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    std::string prefix = path.substr(0, end);
    if (!prefix.empty() && prefix.back() != '/' &&
        ::mkdir(prefix.c_str(), mode) != 0) {
      int err = errno;
      struct stat st;
      if (err != EEXIST) return Status::FromErrno("mkdir", prefix, err);
      if (::stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return Status::FromErrno("mkdir", prefix, err);
      }
    }
    if (end == std::string::npos) return Status::Ok();
  }
}

html::WriteResult FileWriter::Write(std::string_view bytes) {
  return WriteFully(fd_, path_, bytes);
}

}  // namespace linkpage
