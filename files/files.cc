#include "files/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace linkpage {

namespace {

// How much a read asks for once the file has grown past the size it claimed.
constexpr std::size_t kChunk = 65536;

// What a file of mode `mode` is, for a message: "a FIFO".
std::string Kind(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a file of an unknown kind";
}

}  // namespace

OpenFiles::~OpenFiles() {
  for (auto it = fds_.rbegin(); it != fds_.rend(); ++it) ::close(*it);
}

Status OpenFiles::OpenRead(const std::string& path, int* fd, std::string_view shown) {
  *fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (*fd < 0) return Status::FromErrno("open", shown.empty() ? path : shown, errno);
  fds_.push_back(*fd);
  return Status::Ok();
}

Status ReadAll(int fd, const std::string& path, std::size_t limit, std::string* out) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return Status::FromErrno("read", path, errno);
  if (S_ISDIR(st.st_mode)) return Status::FromErrno("read", path, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    return Status::Fail("read " + path + ": not a regular file but " + Kind(st.st_mode));
  }
  if (static_cast<std::uintmax_t>(st.st_size) > limit) {
    return Status::Fail("read " + path + ": " + std::strerror(EFBIG) + ": " +
                        std::to_string(st.st_size) + " bytes, more than the limit of " +
                        std::to_string(limit));
  }
  // Read straight into the string: first the size the file claims, then
  // one byte more, which tells whether it has grown.
  out->reserve(static_cast<std::size_t>(st.st_size) + 1);
  for (;;) {
    std::size_t have = out->size();
    std::size_t room = out->capacity() - have;
    // One byte past the limit tells a file that has grown beyond it.
    std::size_t want = std::min(room > 0 ? room : kChunk, limit + 1 - have);
    out->resize(have + want);
    ssize_t n = ::read(fd, out->data() + have, want);
    out->resize(have + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0) return Status::Ok();
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno("read", path, errno);
    }
    if (out->size() > limit) {
      return Status::Fail("read " + path + ": " + std::strerror(EFBIG) +
                          ": more than the limit of " + std::to_string(limit) + " bytes");
    }
  }
}

Status MakeDirs(const std::string& path, unsigned mode) {
  // Each prefix that ends before a slash, then the whole path.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    std::string prefix = path.substr(0, end);
    if (!prefix.empty() && prefix.back() != '/' && ::mkdir(prefix.c_str(), mode) != 0) {
      int err = errno;
      struct stat st;
      if (err != EEXIST) return Status::FromErrno("mkdir", prefix, err);
      // A symbolic link that leads nowhere, or in a loop, exists too: then
      // the reason is why it cannot be followed.
      if (::stat(prefix.c_str(), &st) != 0)
        return Status::FromErrno("mkdir", prefix, errno);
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
  if (written) *written = done;
  return status;
}

OutputFolder::~OutputFolder() {
  if (fd_ >= 0) ::close(fd_);  // releases the lock
}

Status OutputFolder::Open(const std::string& path, std::string_view shown) {
  path_ = shown;
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return Status::FromErrno("open", path_, errno);
  return Status::Ok();
}

Status OutputFolder::Lock(int wait_ms) {
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (err == EINTR) continue;
    // A file system without locks (some network ones): nothing to wait for.
    if (err == ENOLCK) return Status::Ok();
    if (err != EWOULDBLOCK) return Status::FromErrno("lock", path_, err);
    if (std::chrono::steady_clock::now() >= give_up) {
      char waited[32];
      std::snprintf(waited, sizeof waited, "%g", wait_ms / 1000.0);
      return Status::Fail("lock " + path_ + ": another run of linkpage holds " + path_ +
                          " (waited " + waited + " seconds)");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return Status::Ok();
}

namespace {

// A hidden name for a new file beside `name` that is not likely to be
// taken: ".NAME." and twelve hexadecimal digits.
std::string TempName(std::string_view name) {
  static unsigned counter = 0;
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
    bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^
           static_cast<std::uint64_t>(
               std::chrono::steady_clock::now().time_since_epoch().count());
  }
  bits += counter++;
  char digits[13];
  std::snprintf(digits, sizeof digits, "%012llx",
                static_cast<unsigned long long>(bits & 0xFFFFFFFFFFFFull));
  return "." + std::string(name) + "." + digits;
}

// A new file on its way to an output's place. Whatever is left of it when
// it goes away (a descriptor, a temporary name) goes with it.
struct NewFile {
  const Output* output = nullptr;
  int dir = -1;
  int fd = -1;
  std::string temp;  // its name in the folder while it has one
  bool existed = false;
  mode_t mode = 0;  // the permission bits of the file it replaces

  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (fd >= 0) ::close(fd);
    if (!temp.empty()) ::unlinkat(dir, temp.c_str(), 0);
  }

  // Refuses a place that holds anything but a regular file we may write.
  Status Check() {
    struct stat st;
    if (::fstatat(dir, output->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return Status::Ok();
      return Status::FromErrno("open", output->path, errno);
    }
    if (S_ISLNK(st.st_mode))
      return Status::Fail("open " + output->path +
                          ": a symbolic link, which is not followed");
    if (S_ISDIR(st.st_mode)) return Status::FromErrno("open", output->path, EISDIR);
    if (!S_ISREG(st.st_mode))
      return Status::Fail("open " + output->path + ": not a regular file but " +
                          Kind(st.st_mode));
    if (::faccessat(dir, output->name.c_str(), W_OK, AT_EACCESS) != 0)
      return Status::FromErrno("open", output->path, errno);
    existed = true;
    mode = st.st_mode & 07777;
    return Status::Ok();
  }

  // Creates the file, without a name where the file system allows, and
  // writes the whole content.
  Status Write() {
    fd = ::openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      do {
        temp = TempName(output->name);
        fd = ::openat(dir, temp.c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      } while (fd < 0 && errno == EEXIST);
      if (fd < 0) temp.clear();
    }
    if (fd < 0) return Status::FromErrno("open", output->path, errno);
    if (existed && ::fchmod(fd, mode) != 0)
      return Status::FromErrno("chmod", output->path, errno);
    return WriteFully(fd, output->path, output->bytes);
  }

  // Gives a file without a name one in the folder, and closes it: a delayed
  // write error fails here, while the old file is still in place.
  Status Name() {
    while (temp.empty()) {
      std::string name = TempName(output->name);
      // Without the privilege that AT_EMPTY_PATH needs, the same file is
      // reached through /proc.
      int linked = ::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH);
      if (linked != 0 && errno == ENOENT) {
        std::string self = "/proc/self/fd/" + std::to_string(fd);
        linked = ::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW);
      }
      if (linked == 0) {
        temp = std::move(name);
      } else if (errno != EEXIST) {
        return Status::FromErrno("link", output->path, errno);
      }
    }
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return Status::FromErrno("close", output->path, errno);
    return Status::Ok();
  }

  Status PutInPlace() {
    if (::renameat(dir, temp.c_str(), dir, output->name.c_str()) != 0)
      return Status::FromErrno("rename", output->path, errno);
    temp.clear();
    return Status::Ok();
  }
};

}  // namespace

Status OutputFolder::Replace(std::span<const Output> outputs) {
  std::vector<NewFile> files(outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    files[i].output = &outputs[i];
    files[i].dir = fd_;
  }
  // Each step for every file before the next step: nothing is written until
  // every place is known to be fine, and nothing replaced until every new
  // file is complete.
  for (Status (NewFile::*step)() :
       {&NewFile::Check, &NewFile::Write, &NewFile::Name, &NewFile::PutInPlace}) {
    for (NewFile& file : files) {
      Status status = (file.*step)();
      if (!status.ok()) return status;
    }
  }
  return Status::Ok();
}

}  // namespace linkpage
