// The file system as the run uses it: plain descriptors, and failures that
// name the operation, the path and the system's reason.
#ifndef LINKPAGE_MAIN_FILES_H_
#define LINKPAGE_MAIN_FILES_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "html/html.h"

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

  // Opens `path` for reading only.
  Status OpenRead(const std::string& path, int* fd);
  // Opens `path` for reading and writing, created with 0666 less the umask
  // or truncated. Its close is checked by CloseAll.
  Status OpenOutput(const std::string& path, int* fd);

  // Closes every file, last opened first. Returns the first failed close of
  // an output file: a delayed write error must not pass for success.
  Status CloseAll();

 private:
  struct File {
    int fd;
    std::string path;
    bool output;
  };
  std::vector<File> files_;
};

// Reads the rest of `fd`, the file `path`, into `out`.
Status ReadAll(int fd, const std::string& path, std::string* out);
// Writes all of `bytes`, continuing partial writes.
Status WriteAll(int fd, const std::string& path, std::string_view bytes);
// Creates the folder `path` and its missing parents with `mode` less the
// umask. An existing folder, or a symbolic link to one, is fine.
Status MakeDirs(const std::string& path, unsigned mode);

// A writer onto an open file that writes everything it is given.
class FileWriter : public html::Writer {
 public:
  FileWriter(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  html::WriteResult Write(std::string_view bytes) override;

 private:
  int fd_;
  std::string path_;
};

}  // namespace linkpage

#endif  // LINKPAGE_MAIN_FILES_H_
