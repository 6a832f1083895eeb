/*
 * Puts a failed operation into words from the error number passed in, without reading errno
 * itself.
 */
#include "base/status.h"

#include <cstring>

namespace linkpage {

Status Status::FromErrno(std::string_view op, std::string_view path, int err) {
  std::string message(op);
  message += ' ';
  message += path;
  message += ": ";
  message += std::strerror(err);
  return Fail(std::move(message));
}

}  // namespace linkpage
