// Where the file layer meets the page: a writer of the component layer onto
// an open file.
#ifndef LINKPAGE_MAIN_FILE_WRITER_H_
#define LINKPAGE_MAIN_FILE_WRITER_H_

#include <string>
#include <string_view>
#include <utility>

#include "html/html.h"

namespace linkpage {

// A writer onto an open file that writes everything it is given. Its first
// write truncates the file, so what was there before stays until the new
// content is ready to be written.
class FileWriter : public html::Writer {
 public:
  FileWriter(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  html::WriteResult Write(std::string_view bytes) override;

 private:
  int fd_;
  std::string path_;
  bool truncated_ = false;
};

}  // namespace linkpage

#endif  // LINKPAGE_MAIN_FILE_WRITER_H_
