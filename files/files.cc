#include "files/files.h"

#include <dirent.h>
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
#include <utility>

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
  *fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (*fd < 0) return Status::FromErrno("open", shown.empty() ? path : shown, errno);
  fds_.push_back(*fd);
  return Status::Ok();
}

Status CheckReadable(int fd, const std::string& path, std::size_t limit,
                     std::size_t* size) {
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
  if (size) *size = static_cast<std::size_t>(st.st_size);
  return Status::Ok();
}

Status ReadAll(int fd, const std::string& path, std::size_t limit, std::string* out) {
  std::size_t size = 0;
  Status status = CheckReadable(fd, path, limit, &size);
  if (!status.ok()) return status;
  // Read straight into the string: first the size the file claims, then
  // one byte more, which tells whether it has grown.
  out->reserve(size + 1);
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
      return Status::Fail("lock " + path_ + ": held by another process (waited " +
                          waited + " seconds)");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  locked_ = true;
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

// Whether `entry` is a hidden name that TempName(`name`) gives.
bool IsTempName(std::string_view entry, std::string_view name) {
  constexpr std::size_t kDigits = 12;
  if (entry.size() != name.size() + kDigits + 2 || entry[0] != '.' ||
      entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.')
    return false;
  return std::all_of(entry.end() - kDigits, entry.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

// Whether the two names of `dir` changing places failed only because the
// file system cannot do it.
bool CannotExchange(int err) {
  return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

// A new file on its way to an output's place. Whatever is left of it when
// it goes away (a descriptor, a temporary name) goes with it.
struct NewFile {
  const Output* output = nullptr;
  int dir = -1;      // the folder it goes in
  std::string leaf;  // its name there
  int fd = -1;
  std::string temp;  // its name in the folder while it has one
  bool existed = false;
  mode_t mode = 0;  // the permission bits of the file it replaces
  // How it reached its place: not yet, by exchange (the old file then has
  // the temporary name), or by a rename.
  enum class Placed { kNo, kExchanged, kRenamed } placed = Placed::kNo;

  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (fd >= 0) ::close(fd);
    if (!temp.empty()) ::unlinkat(dir, temp.c_str(), 0);
  }

  // Refuses a folder that may not be written, shown as `shown`, and a place
  // that holds anything but a regular file that we may write and replace.
  Status Check(const std::string& shown) {
    struct statx folder;
    if (::statx(dir, "", AT_EMPTY_PATH, STATX_MODE | STATX_UID, &folder) != 0)
      return Status::FromErrno("open", shown, errno);
    // A folder that may not be written is the cause, whatever its files are.
    if (::faccessat(dir, ".", W_OK | X_OK, AT_EACCESS) != 0)
      return Status::FromErrno("write", shown, errno);
    struct statx st;
    if (::statx(dir, leaf.c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_TYPE | STATX_MODE | STATX_UID, &st) != 0) {
      if (errno == ENOENT) return Status::Ok();
      return Status::FromErrno("open", output->path, errno);
    }
    const mode_t type = st.stx_mode;
    if (S_ISLNK(type))
      return Status::Fail("open " + output->path +
                          ": a symbolic link, which is not followed");
    if (S_ISDIR(type)) return Status::FromErrno("open", output->path, EISDIR);
    if (!S_ISREG(type))
      return Status::Fail("open " + output->path + ": not a regular file but " +
                          Kind(type));
    for (auto [attribute, what] :
         {std::pair{STATX_ATTR_APPEND, "an append-only file"},
          std::pair{STATX_ATTR_IMMUTABLE, "an immutable file"}}) {
      if (st.stx_attributes_mask & st.stx_attributes & attribute)
        return Status::Fail("open " + output->path + ": " + what +
                            ", which may not be replaced");
    }
    if (::faccessat(dir, leaf.c_str(), W_OK, AT_EACCESS) != 0)
      return Status::FromErrno("open", output->path, errno);
    // In a sticky folder only the file's owner, the folder's and a
    // privileged user may rename over a file.
    const uid_t me = ::geteuid();
    if ((folder.stx_mode & S_ISVTX) && me != 0 && st.stx_uid != me &&
        folder.stx_uid != me)
      return Status::Fail("open " + output->path +
                          ": another user's file in a folder with the sticky bit, "
                          "which this user may not replace");
    existed = true;
    mode = st.stx_mode & 07777;
    return Status::Ok();
  }

  // Creates the file, without a name where the file system allows, writes
  // the whole content and flushes it to the disk.
  Status Write() {
    fd = ::openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      do {
        temp = TempName(leaf);
        fd = ::openat(dir, temp.c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      } while (fd < 0 && errno == EEXIST);
      if (fd < 0) temp.clear();
    }
    if (fd < 0) return Status::FromErrno("open", output->path, errno);
    if (existed && ::fchmod(fd, mode) != 0)
      return Status::FromErrno("chmod", output->path, errno);
    Status status =
        output->write ? output->write(fd) : WriteFully(fd, output->path, output->bytes);
    if (!status.ok()) return status;
    if (::fsync(fd) != 0) return Status::FromErrno("flush", output->path, errno);
    return Status::Ok();
  }

  // Gives a file without a name one in the folder, and closes it: a delayed
  // write error fails here, while the old file is still in place.
  Status Name() {
    while (temp.empty()) {
      std::string name = TempName(leaf);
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

  // Puts the new file in place; the old one, if any, keeps the temporary
  // name until Done() or PutBack().
  Status PutInPlace() {
    const char* from = temp.c_str();
    const char* to = leaf.c_str();
    if (existed && ::renameat2(dir, from, dir, to, RENAME_EXCHANGE) == 0) {
      placed = Placed::kExchanged;
      return Status::Ok();
    }
    if (existed && !CannotExchange(errno))
      return Status::FromErrno("rename", output->path, errno);
    if (::renameat(dir, from, dir, to) != 0)
      return Status::FromErrno("rename", output->path, errno);
    placed = Placed::kRenamed;
    temp.clear();
    return Status::Ok();
  }

  // Undoes PutInPlace() where it can: the old file back in its place, or
  // no file where there was none.
  void PutBack() {
    if (placed == Placed::kExchanged) {
      ::renameat2(dir, temp.c_str(), dir, leaf.c_str(), RENAME_EXCHANGE);
    } else if (placed == Placed::kRenamed && !existed) {
      ::unlinkat(dir, leaf.c_str(), 0);
    }
    placed = Placed::kNo;
  }
};

// Removes the hidden files of the new files in the folder `dir`, which a
// process that was killed while it replaced them left behind.
void RemoveLeftovers(int dir, const std::vector<NewFile>& files) {
  int copy = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return;
  DIR* entries = ::fdopendir(copy);
  if (!entries) {
    ::close(copy);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    std::string_view name = entry->d_name;
    if (std::any_of(files.begin(), files.end(), [&](const NewFile& file) {
          return file.dir == dir && IsTempName(name, file.leaf);
        }))
      ::unlinkat(dir, entry->d_name, 0);  // housekeeping: a refusal changes nothing
  }
  ::closedir(entries);
}

// The folders below the folder itself that outputs go in, each opened (and
// created when missing) without following a symbolic link, and closed when
// this goes away.
class Subfolders {
 public:
  explicit Subfolders(int top) : top_(top) {}
  Subfolders(const Subfolders&) = delete;
  Subfolders& operator=(const Subfolders&) = delete;
  ~Subfolders() {
    for (const auto& [path, fd] : open_) ::close(fd);
  }

  // The folder of `name` ("a/b/c.png": a/b), its parts shown after
  // `shown`, in `*dir`; `*leaf` its last part.
  Status Of(const std::string& name, const std::string& shown, int* dir,
            std::string* leaf) {
    *dir = top_;
    std::size_t start = 0;
    for (std::size_t slash; (slash = name.find('/', start)) != std::string::npos;
         start = slash + 1) {
      const std::string path = name.substr(0, slash);
      auto known = std::find_if(open_.begin(), open_.end(),
                                [&](const auto& entry) { return entry.first == path; });
      if (known != open_.end()) {
        *dir = known->second;
        continue;
      }
      const std::string part = name.substr(start, slash - start);
      const std::string shown_part = shown + "/" + path;
      struct stat st;
      if (::fstatat(*dir, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return Status::FromErrno("open", shown_part, errno);
        if (::mkdirat(*dir, part.c_str(), 0777) != 0 && errno != EEXIST)
          return Status::FromErrno("mkdir", shown_part, errno);
      } else if (S_ISLNK(st.st_mode)) {
        return Status::Fail("open " + shown_part +
                            ": a symbolic link, which is not followed");
      }
      int fd =
          ::openat(*dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return Status::FromErrno("open", shown_part, errno);
      open_.emplace_back(path, fd);
      *dir = fd;
    }
    *leaf = name.substr(start);
    return Status::Ok();
  }

  // Every folder, the top one first.
  std::vector<int> All() const {
    std::vector<int> all = {top_};
    for (const auto& [path, fd] : open_) all.push_back(fd);
    return all;
  }

 private:
  int top_;
  std::vector<std::pair<std::string, int>> open_;
};

}  // namespace

Status OutputFolder::Replace(std::span<const Output> outputs) {
  Subfolders folders(fd_);
  std::vector<NewFile> files(outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    files[i].output = &outputs[i];
    Status status = folders.Of(outputs[i].name, path_, &files[i].dir, &files[i].leaf);
    if (!status.ok()) return status;
    const std::size_t slash = outputs[i].name.rfind('/');
    status = files[i].Check(slash == std::string::npos
                                ? path_
                                : path_ + "/" + outputs[i].name.substr(0, slash));
    if (!status.ok()) return status;
  }
  // Under the lock no other run's temporary file is on its way.
  if (locked_) {
    for (int dir : folders.All()) RemoveLeftovers(dir, files);
  }
  // Nothing is replaced until every new file is complete and on the disk;
  // each is closed once it has its hidden name, so that many files do not
  // hold many descriptors.
  for (NewFile& file : files) {
    Status status = file.Write();
    if (status.ok()) status = file.Name();
    if (!status.ok()) return status;
  }
  Status status;
  for (NewFile& file : files) {
    status = file.PutInPlace();
    if (!status.ok()) break;
  }
  // The new names on the disk too, before the old files go.
  for (int dir : folders.All()) {
    if (status.ok() && ::fsync(dir) != 0)
      status = Status::FromErrno("flush", path_, errno);
  }
  if (!status.ok()) {
    for (auto it = files.rbegin(); it != files.rend(); ++it) it->PutBack();
  }
  return status;
}

}  // namespace linkpage
