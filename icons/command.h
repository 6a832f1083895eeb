// The command line of linkpage-icons: which command to run, and running it
// in the working directory. Nothing here prints; the entry point writes the
// outcome out.
#ifndef LINKPAGE_ICONS_COMMAND_H_
#define LINKPAGE_ICONS_COMMAND_H_

#include <span>
#include <string>

namespace icons {

// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kFound = 0;
inline constexpr int kNotFound = 1;  // search found nothing; check found unknown keys
inline constexpr int kFailed = 2;    // a usage error, or a file that fails

struct Outcome {
  int status = kOk;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// Runs the command that `args` (the arguments after the program's name)
// ask for.
Outcome Run(std::span<const std::string> args);

}  // namespace icons

#endif  // LINKPAGE_ICONS_COMMAND_H_
