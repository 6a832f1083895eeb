// linkpage-icons: finds catalogue keys for links.yaml (search, check,
// gallery). Writes the outcome of the command and exits with its status.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/process.h"
#include "icons/command.h"

int main(int argc, char** argv) {
  if (!linkpage::PrepareProcess(icons::kFailed)) return icons::kFailed;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  icons::Outcome outcome = icons::Run(args);
  // A report that does not arrive is a failure, whatever the command found.
  errno = 0;
  if (std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout) !=
          outcome.out.size() ||
      std::fflush(stdout) != 0) {
    outcome.err += std::string("write standard output: ") +
                   (errno != 0 ? std::strerror(errno) : "the data was not taken") + "\n";
    outcome.status = icons::kFailed;
  }
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  return outcome.status;
}
