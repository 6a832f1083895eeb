// linkpage-icons: finds catalogue keys for links.yaml (search, check,
// gallery). Writes the outcome of the command and exits with its status.
#include <cstdio>
#include <string>
#include <vector>

#include "icons/command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  icons::Outcome outcome = icons::Run(args);
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  if (std::fflush(stdout) != 0 && outcome.status == icons::kOk) return icons::kFailed;
  return outcome.status;
}
