// A Status is the result of an operation that can fail: success, or a failure
// carrying its message. Failures are values; callers test them at once.
#ifndef LINKPAGE_BASE_STATUS_H_
#define LINKPAGE_BASE_STATUS_H_

#include <string>
#include <string_view>
#include <utility>

namespace linkpage {

class [[nodiscard]] Status {
 public:
  Status() = default;  // success

  static Status Ok() { return Status(); }
  static Status Fail(std::string message) { return Status(std::move(message)); }
  // "OP PATH: REASON", the reason being strerror(err).
  static Status FromErrno(std::string_view op, std::string_view path, int err);

  bool ok() const { return !failed_; }
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}

  bool failed_ = false;
  std::string message_;
};

}  // namespace linkpage

#endif  // LINKPAGE_BASE_STATUS_H_
