// Helpers for end-to-end tests: a fresh temporary folder, files in it, and
// a built program run there with its output captured.
#ifndef LINKPAGE_TESTS_PROGRAM_H_
#define LINKPAGE_TESTS_PROGRAM_H_

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_e2e {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status, or -1 when the program did not exit
  std::string out;
  std::string err;
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A temporary folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "linkpage-e2e-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::all, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A program started by StartProgram() and not yet waited for.
struct Started {
  pid_t pid = -1;
  fs::path out_file;
  fs::path err_file;
};

// Starts `argv` in `dir` with standard input from /dev/null. `prefix` is
// put before argv (for instance a command that drops privileges). A program
// that hangs is ended by SIGALRM after two minutes. With `no_reader` at 1
// or 2, that descriptor is instead a pipe whose reader is gone, and the
// other output alone is captured.
inline Started StartProgram(const fs::path& dir, std::vector<std::string> argv,
                            std::vector<std::string> prefix = {}, int no_reader = -1) {
  argv.insert(argv.begin(), prefix.begin(), prefix.end());
  Started started;
  started.out_file = dir.parent_path() / (dir.filename().string() + ".stdout");
  started.err_file = dir.parent_path() / (dir.filename().string() + ".stderr");
  int pipe_fds[2] = {-1, -1};
  if (no_reader >= 0) {
    if (::pipe(pipe_fds) != 0) return started;
    ::close(pipe_fds[0]);
  }
  started.pid = ::fork();
  if (started.pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(started.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(started.err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (no_reader >= 0) ::dup2(pipe_fds[1], no_reader);
    ::signal(SIGPIPE, SIG_DFL);  // as a shell starts a program
    ::alarm(120);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  if (no_reader >= 0) ::close(pipe_fds[1]);
  return started;
}

// Waits for a started program: its status is -1 when it did not exit.
inline Outcome WaitProgram(const Started& started) {
  int wstatus = 0;
  ::waitpid(started.pid, &wstatus, 0);
  Outcome outcome;
  if (WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
  outcome.out = ReadFile(started.out_file);
  outcome.err = ReadFile(started.err_file);
  fs::remove(started.out_file);
  fs::remove(started.err_file);
  return outcome;
}

// StartProgram(), then WaitProgram().
inline Outcome RunProgram(const fs::path& dir, std::vector<std::string> argv,
                          std::vector<std::string> prefix = {}, int no_reader = -1) {
  Started started = StartProgram(dir, std::move(argv), std::move(prefix), no_reader);
  if (started.pid < 0) return Outcome();
  return WaitProgram(started);
}

#ifdef LINKPAGE_BIN
// The built linkpage, run in `dir` with no arguments.
inline Outcome RunLinkpage(const TempDir& dir) {
  return RunProgram(dir.path(), {LINKPAGE_BIN});
}
#endif

// Every file below `dir` with its content (folders as "<dir>"), sorted by
// path, to compare a folder before and after a run.
inline std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> entries;
  if (!fs::exists(dir)) return entries;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string rel = fs::relative(e.path(), dir).string();
    entries.emplace_back(rel, e.is_directory() ? "<dir>" : ReadFile(e.path()));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace testing_e2e

#endif  // LINKPAGE_TESTS_PROGRAM_H_
