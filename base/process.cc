#include "base/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace linkpage {
namespace {

int out_of_memory_status = 2;

// Runs where an allocation fails. It may not allocate, so it writes a fixed
// text and leaves without unwinding; the kernel closes the files (and
// releases their locks).
void OutOfMemory() {
  static constexpr char kMessage[] =
      "out of memory: the run needs more memory than the system grants it\n";
  ssize_t ignored = ::write(2, kMessage, sizeof kMessage - 1);
  (void)ignored;
  ::_exit(out_of_memory_status);
}

}  // namespace

bool PrepareProcess(int failure_status) {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is `fd` itself.
    int opened = ::open("/dev/null", O_RDONLY);
    if (opened != fd) {
      if (opened >= 0) ::close(opened);
      return false;
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  out_of_memory_status = failure_status;
  std::set_new_handler(OutOfMemory);
  return true;
}

}  // namespace linkpage
