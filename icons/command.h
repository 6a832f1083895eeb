// The command line of linkpage-icons: which command to run, and running it
// in the working directory. Nothing here prints; the entry point writes the
// outcome out.
//
// Every command and option is a row of one table, Commands() and Options(),
// from which the help and the dispatch come; the shell completions and the
// manual page are held against it by a test (completion/names_test.cc).
#ifndef LINKPAGE_ICONS_COMMAND_H_
#define LINKPAGE_ICONS_COMMAND_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace icons {

// Exit statuses.
inline constexpr int kOk = 0;        // done; search found something
inline constexpr int kNotFound = 1;  // search found nothing; check found unknown keys
inline constexpr int kFailed = 2;    // a usage error, or a file that fails

struct Outcome {
  int status = kOk;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

struct Option {
  std::string_view name;     // with its dashes: "--help"
  std::string_view summary;  // what the completions show: "print the help and exit"
  std::string_view help;     // what the help shows
};

// A command as the command line gives it.
struct Invocation {
  std::span<const std::string> operands;  // after the command's name
  std::vector<std::string_view> options;  // the command's own options given

  bool Has(std::string_view option) const;
};

struct Command {
  std::string_view name;      // "search"
  std::string_view operands;  // for the help: "WORDS...", "[FILE]"
  std::string_view
      summary;  // what the completions show: "list the keys that match WORDS"
  // What the help shows, in lines of at most 52 characters.
  std::string_view help;
  // The options that only this command takes.
  std::span<const Option> options;
  // Checks the operands (a usage error when they do not fit) and runs.
  Outcome (*run)(const Invocation&);
};

// The commands of linkpage-icons, in the order of the help.
std::span<const Command> Commands();
// The options that stand anywhere before "--", "--" itself the last.
std::span<const Option> Options();

// "linkpage-icons: MESSAGE", then where to find the help; status 2.
Outcome UsageError(std::string_view message);

// Runs the command that `args` (the arguments after the program's name)
// ask for.
Outcome Run(std::span<const std::string> args);

// What Run() does, with `commands` in place of Commands(): the help lists
// them, and the first operand chooses one.
Outcome Dispatch(std::span<const Command> commands, std::span<const std::string> args);

}  // namespace icons

#endif  // LINKPAGE_ICONS_COMMAND_H_
