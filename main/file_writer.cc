/*
 * Sends bytes to an open descriptor through the file helpers.
 */
#include "main/file_writer.h"

#include <cstddef>

#include "main/files.h"

namespace linkpage {

html::WriteResult FileWriter::Write(std::string_view bytes) {
  if (!truncated_) {
    Status truncated = Truncate(fd_, path_);
    if (!truncated.ok()) return {0, std::move(truncated)};
    // Reached only on success, so a failed truncation is retried next call.
    truncated_ = true;
  }
  std::size_t written = 0;
  Status status = WriteFully(fd_, path_, bytes, &written);
  // On error, `written` still counts bytes already out.
  return {written, std::move(status)};
}

}  // namespace linkpage
