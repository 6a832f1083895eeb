// The file system as the run uses it: plain descriptors, and failures that
// name the operation, the path and the system's reason.
#ifndef LINKPAGE_MAIN_FILES_H_
#define LINKPAGE_MAIN_FILES_H_

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace linkpage {

// The files a run has opened. Each file joins the list as soon as it opens;
// whatever is still open when the list goes away is closed, last opened
// first, and what those closes report is ignored.
class OpenFiles {
 public:
  OpenFiles() = default;
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;
  ~OpenFiles();

  // Opens `path` for reading only, without waiting for a writer should it
  // be a FIFO. ReadAll() then refuses anything but a regular file.
  Status OpenRead(const std::string& path, int* fd);
  // Opens `path` for reading and writing, created with 0666 less the umask
  // when absent, but neither truncated nor followed should it be a symbolic
  // link. Refuses anything but a regular file, and the very file of one
  // already on this list (a hard link to the input, or to another output):
  // writing it would destroy what the run reads or has written. The
  // content is replaced only by FileWriter's first write. Its close is
  // checked by CloseAll.
  Status OpenOutput(const std::string& path, int* fd);

  // Closes every file, last opened first. Returns the first failed close of
  // an output file: a delayed write error must not pass for success.
  Status CloseAll();

 private:
  struct File {
    int fd;
    std::string path;
    bool output;
    dev_t dev;  // which file it is
    ino_t ino;
  };
  std::vector<File> files_;
};

// Reads the rest of `fd`, the file `path`, into `out`. Anything but a
// regular file fails, and so does one of more than `limit` bytes, before a
// byte is read; no more than `limit` bytes are ever read.
Status ReadAll(int fd, const std::string& path, std::size_t limit, std::string* out);
// Takes an exclusive advisory lock (flock) on `fd`, the file `path`, waiting
// for whoever holds one. Closing the file releases it.
Status LockFile(int fd, const std::string& path);
// Creates the folder `path` and its missing parents with `mode` less the
// umask. An existing folder, or a symbolic link to one, is fine.
Status MakeDirs(const std::string& path, unsigned mode);

// Writes all of `bytes` to `fd`, the file `path`, retrying partial writes
// and interruptions; stops at the first error. `*written` (if not null)
// receives how many bytes went out.
Status WriteFully(int fd, const std::string& path, std::string_view bytes,
                  std::size_t* written = nullptr);
// Truncates `fd`, the file `path`, to zero length.
Status Truncate(int fd, const std::string& path);

}  // namespace linkpage

#endif  // LINKPAGE_MAIN_FILES_H_
