// The file system as the run uses it: plain descriptors, and failures that
// name the operation, the path and the system's reason.
#ifndef LINKPAGE_FILES_FILES_H_
#define LINKPAGE_FILES_FILES_H_

#include <cstddef>
#include <functional>
#include <span>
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
  // be a FIFO. ReadAll() then refuses anything but a regular file. A
  // failure names the file as `shown`, when given.
  Status OpenRead(const std::string& path, int* fd, std::string_view shown = {});

 private:
  std::vector<int> fds_;
};

// Refuses `fd`, the file `path`, unless it is a regular file of at most
// `limit` bytes; `*size` (if not null) receives the size it claims.
Status CheckReadable(int fd, const std::string& path, std::size_t limit,
                     std::size_t* size = nullptr);
// Reads the rest of `fd`, the file `path`, into `out`. Anything but a
// regular file fails, and so does one of more than `limit` bytes, before a
// byte is read; no more than `limit` bytes are ever read.
Status ReadAll(int fd, const std::string& path, std::size_t limit, std::string* out);
// Creates the folder `path` and its missing parents with `mode` less the
// umask. An existing folder, or a symbolic link to one, is fine.
Status MakeDirs(const std::string& path, unsigned mode);

// Writes all of `bytes` to `fd`, the file `path`, retrying partial writes
// and interruptions; stops at the first error. `*written` (if not null)
// receives how many bytes went out.
Status WriteFully(int fd, const std::string& path, std::string_view bytes,
                  std::size_t* written = nullptr);
// One file that OutputFolder::Replace() puts in place: its name in the
// folder, the path that messages show for it, and its whole new content:
// `bytes`, unless `write` is given, which then writes the content to the
// new file's descriptor as it is made.
struct Output {
  std::string name;
  std::string path;
  std::string_view bytes;
  std::function<Status(int fd)> write;
};

// A folder whose files are replaced whole. Each new file is written beside
// the old one, as a file without a name (O_TMPFILE) where the file system
// has them, else under a hidden name (".NAME." and twelve hexadecimal
// digits), flushed to the disk, given a hidden name, and put in place only
// once every new file is complete: each in turn changes places with the old
// one (renameat2 RENAME_EXCHANGE), so that every old file is still at hand
// until the last new one is in; if a step fails, the outputs already
// exchanged are put back, so that a failure leaves every old file. A kill
// between the first exchange and the last leaves the new files of the
// outputs before it beside the old ones of the rest; a kill after the first
// hidden name is given leaves hidden files, which the next Replace() under
// the lock removes. A hard link at an output's place keeps the other file
// it names unchanged.
class OutputFolder {
 public:
  OutputFolder() = default;
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;
  ~OutputFolder();

  // Opens the folder `path`, following it should it be a symbolic link.
  // Messages name it as `shown`.
  Status Open(const std::string& path, std::string_view shown);
  // Takes an exclusive advisory lock (flock) on the folder itself, which no
  // rename replaces, for as long as this stays open. Waits at most
  // `wait_ms` for whoever holds it, then fails naming the folder. Goes on
  // without a lock where the file system has none (ENOLCK), and Replace()
  // then leaves hidden files alone.
  Status Lock(int wait_ms);
  // Replaces every output, in order. Refuses, before anything is written, a
  // folder that may not be written and an output whose place holds anything
  // but a regular file (a symbolic link is never followed), a file that may
  // not be written, an append-only or immutable file, or another user's
  // file in a sticky folder. Under the lock, first removes the hidden files
  // of the outputs' names that an earlier process left. A new file keeps
  // the permission bits of the one it replaces; one without a predecessor
  // gets 0666 less the umask. The folder is flushed once the new files are
  // in. Whatever fails, no temporary file that this process sees is left
  // behind. Where the file system cannot exchange two names, each new file
  // is renamed over the old one, and a failure after the first rename
  // cannot put that one back.
  Status Replace(std::span<const Output> outputs);

 private:
  int fd_ = -1;
  std::string path_;
  bool locked_ = false;
};

// The length of the lock wait that a run of linkpage allows.
inline constexpr int kLockWaitMs = 5000;

}  // namespace linkpage

#endif  // LINKPAGE_FILES_FILES_H_
