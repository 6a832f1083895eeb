// The built linkpage, run in temporary folders.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "main/stylesheet.h"
#include "site/stylesheet.h"
#include "tests/program.h"

namespace testing_e2e {
namespace {

const char kThree[] =
    "links:\n"
    "  - name: GitHub\n"
    "    url: https://github.com/velkaroth\n"
    "    icon: github\n"
    "  - name: Q&A <site>\n"
    "    url: https://example.com/?a=1&b=2\n"
    "    icon: nosuchicon\n"
    "  - name: Mail\n"
    "    url: mailto:me@example.com\n";

const std::string kStyles(linkpage::tailwindCSS);

// A page written by linkpage once and checked in: `name` is golden/`name`.html.
// three.html is the page of kThree, empty.html that of "links: []", and
// one-name.html that of one link whose name is "@NAME@"; page-full.html,
// page-handle.html and page-no-owner.html are pages of lists with a `page`
// block (PageBlockTest).
// A change to the page that is meant writes them again with the changed
// linkpage.
std::string GoldenPage(const std::string& name) {
  return ReadFile(fs::path(LINKPAGE_GOLDEN_DIR) / (name + ".html"));
}

// The page of kThree.
const std::string& ThreePage() {
  static const std::string page = GoldenPage("three");
  return page;
}

// The page of one link with only a name, `name`, which needs no escaping.
std::string OneNamePage(const std::string& name) {
  std::string page = GoldenPage("one-name");
  const std::string_view stand_in = "@NAME@";
  for (std::size_t at = page.find(stand_in); at != std::string::npos;
       at = page.find(stand_in, at + name.size())) {
    page.replace(at, stand_in.size(), name);
  }
  return page;
}

void WithList(const TempDir& dir) { WriteFile(dir / "links.yaml", kThree); }

Outcome RunLinkpage(const TempDir& dir) { return RunProgram(dir.path(), {LINKPAGE_BIN}); }

using Names = std::vector<std::string>;

// The names in the folder `dir`, sorted: a temporary file left behind
// shows here.
Names NamesIn(const fs::path& dir) {
  Names names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RunTest, BuildsThePageAndTheStylesheetSilently) {
  TempDir dir;
  WriteFile(dir / "links.yaml", kThree);
  Outcome o = RunLinkpage(dir);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), kStyles);
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), ThreePage());
}

TEST(RunTest, TwoRunsGiveIdenticalFiles) {
  TempDir dir;
  WriteFile(dir / "links.yaml", kThree);
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  auto first = Snapshot(dir / "dist");
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  EXPECT_EQ(Snapshot(dir / "dist"), first);
}

TEST(RunTest, KeepsOtherFilesAndReplacesTheOutputs) {
  TempDir dir;
  WriteFile(dir / "links.yaml", "links: []\n");
  fs::create_directories(dir / "dist/assets");
  WriteFile(dir / "dist/assets/me.png", "png");
  WriteFile(dir / "dist/index.html", std::string(100000, 'x'));
  WriteFile(dir / "dist/styles.css", std::string(5000, 'y'));
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  EXPECT_EQ(ReadFile(dir / "dist/assets/me.png"), "png");
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), GoldenPage("empty"));
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), kStyles);
  EXPECT_EQ(NamesIn(dir / "dist"), (Names{"assets", "index.html", "styles.css"}));
}

// css/build-css.sh rebuilds an expanded stylesheet from the directives that
// linkpage writes: a copy of the script runs beside the pinned packages of
// css/ (the version check is the script's own), with a stand-in for the
// framework's command that copies its input to its output.
TEST(StylesheetTest, BuildCssRebuildsFromTheTextThatLinkpageWrites) {
  TempDir dir;
  const fs::path css(LINKPAGE_CSS_DIR);
  fs::create_directories(dir / "css/node_modules/.bin");
  fs::create_directories(dir / "css/node_modules/@catppuccin");
  fs::copy_file(css / "build-css.sh", dir / "css/build-css.sh");
  fs::copy_file(css / "package.json", dir / "css/package.json");
  WriteFile(dir / "css/tailwind.config.js", "");
  fs::create_directory_symlink(css / "node_modules/tailwindcss",
                               dir / "css/node_modules/tailwindcss");
  fs::create_directory_symlink(css / "node_modules/@catppuccin/tailwindcss",
                               dir / "css/node_modules/@catppuccin/tailwindcss");
  WriteFile(dir / "css/node_modules/.bin/tailwindcss",
            "#!/bin/sh\n"
            "while [ $# -gt 0 ]; do\n"
            "  case $1 in --input) in=$2; shift ;; --output) out=$2; shift ;; esac\n"
            "  shift\n"
            "done\n"
            "cp \"$in\" \"$out\"\n");
  fs::permissions(dir / "css/node_modules/.bin/tailwindcss", fs::perms::owner_all);
  fs::create_directory(dir / "dist");
  WriteFile(dir / "dist/index.html", GoldenPage("empty"));
  WriteFile(dir / "dist/styles.css", "body{margin:0}");  // expanded by an earlier run
  Outcome o = RunProgram(dir.path(), {"bash", "css/build-css.sh", "dist"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), kStyles);
}

TEST(RunTest, UsesADistThatIsALinkToAFolder) {
  TempDir dir;
  WriteFile(dir / "links.yaml", "links:\n");
  fs::create_directory(dir / "site-out");
  fs::create_directory_symlink("site-out", dir / "dist");
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "dist"));
  EXPECT_EQ(ReadFile(dir / "site-out/styles.css"), kStyles);
}

TEST(RunTest, CreatesFilesWithTheUmaskApplied) {
  TempDir dir;
  WriteFile(dir / "links.yaml", "links:\n");
  Outcome o = RunProgram(dir.path(),
                         {"sh", "-c", std::string("umask 027; exec ") + LINKPAGE_BIN});
  ASSERT_EQ(o.status, 0) << o.err;
  struct stat st;
  ASSERT_EQ(::stat((dir / "dist").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  ASSERT_EQ(::stat((dir / "dist/index.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_EQ(::stat((dir / "dist/styles.css").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(RunTest, KeepsTheOutputsPermissionBits) {
  TempDir dir;
  WithList(dir);
  fs::create_directory(dir / "dist");
  WriteFile(dir / "dist/index.html", "old page");
  WriteFile(dir / "dist/styles.css", "old styles");
  ::chmod((dir / "dist/index.html").c_str(), 0604);
  ::chmod((dir / "dist/styles.css").c_str(), 0600);
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  struct stat st;
  ASSERT_EQ(::stat((dir / "dist/index.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  ASSERT_EQ(::stat((dir / "dist/styles.css").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), ThreePage());
}

// Failures: the status, the exact message, and what stays on disk.
struct FailureCase {
  const char* name;
  void (*prepare)(const TempDir&);
  const char* message;
};

const FailureCase kFailures[] = {
    {"no links.yaml", [](const TempDir&) {},
     "open links.yaml: No such file or directory\n"},
    {"links.yaml is a folder",
     [](const TempDir& dir) { fs::create_directory(dir / "links.yaml"); },
     "read links.yaml: Is a directory\n"},
    {"dist is a file",
     [](const TempDir& dir) {
       WithList(dir);
       WriteFile(dir / "dist", "not a folder");
     },
     "mkdir dist: File exists\n"},
    {"dist/index.html is a folder",
     [](const TempDir& dir) {
       WithList(dir);
       fs::create_directories(dir / "dist/index.html");
     },
     "open dist/index.html: Is a directory\n"},
};

TEST(RunFailureTest, EndsWithStatus2AndTheMessage) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.prepare(dir);
    Outcome o = RunLinkpage(dir);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.message);
  }
}

TEST(RunFailureTest, MissingListCreatesNothing) {
  TempDir dir;
  EXPECT_EQ(RunLinkpage(dir).status, 2);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Runs linkpage in `dir` with dist a fresh tmpfs of `kib` KiB, mounted in a
// mount namespace of the run's own: a real full file system. `fill` (shell)
// runs in dist first. What dist holds afterwards is copied to `dir`/left,
// since the mount goes with the namespace.
Outcome RunOnSmallDist(const TempDir& dir, int kib, const std::string& fill) {
  fs::create_directory(dir / "dist");
  fs::create_directory(dir / "left");
  std::string script = "mount -t tmpfs -o size=" + std::to_string(kib) +
                       "k tmpfs dist || exit 99; (cd dist && " + fill +
                       ") || exit 98; \"$0\"; s=$?; cp -a dist/. left/; exit $s";
  return RunProgram(dir.path(), {"unshare", "--mount", "sh", "-c", script, LINKPAGE_BIN});
}

// A full disk while either new file is written: both old files stay, and
// no new one is left beside them.
TEST(RunFailureTest, AFullDiskLeavesBothOldFiles) {
  {
    SCOPED_TRACE("the page does not fit");
    TempDir dir;
    // A page of about 200 KB for a file system of 64 KiB.
    WriteFile(dir / "links.yaml", "links:\n  - name: " + std::string(100000, 'n') + "\n");
    Outcome o = RunOnSmallDist(
        dir, 64, "printf 'old page' > index.html; printf 'old styles' > styles.css");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "write dist/index.html: No space left on device\n");
    EXPECT_EQ(ReadFile(dir / "left/index.html"), "old page");
    EXPECT_EQ(ReadFile(dir / "left/styles.css"), "old styles");
    EXPECT_EQ(NamesIn(dir / "left"), (Names{"index.html", "styles.css"}));
  }
  {
    SCOPED_TRACE("the page fits and the stylesheet does not");
    TempDir dir;
    WithList(dir);
    // Room for the new page and not a byte more: tmpfs gives out whole pages
    // of 4 KiB, one to each old file.
    int page_kib = static_cast<int>((ThreePage().size() + 4095) / 4096 * 4);
    Outcome o = RunOnSmallDist(
        dir, 64,
        "printf 'old page' > index.html; printf 'old styles' > styles.css; head -c " +
            std::to_string((64 - 8 - page_kib) * 1024) + " /dev/zero > filler");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "write dist/styles.css: No space left on device\n");
    EXPECT_EQ(ReadFile(dir / "left/index.html"), "old page");
    EXPECT_EQ(ReadFile(dir / "left/styles.css"), "old styles");
    EXPECT_EQ(NamesIn(dir / "left"), (Names{"filler", "index.html", "styles.css"}));
  }
}

// Files and descriptors of every kind where the run expects plain files:
// the status, the whole of standard error, and what is left on disk.
struct HostileCase {
  const char* name;
  std::function<void(const TempDir&)> prepare;
  // Put before the program: a shell command whose "$0" is linkpage.
  const char* shell;
  const char* err;
  std::function<void(const TempDir&)> left;
};

void NoDist(const TempDir& dir) {
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "dist")));
}

void WithDist(const TempDir& dir) {
  WithList(dir);
  fs::create_directory(dir / "dist");
}

void ElsewhereUntouched(const TempDir& dir) {
  EXPECT_EQ(ReadFile(dir / "elsewhere"), "someone else's file");
}

// A dist that holds the page of an earlier run.
void WithOldPage(const TempDir& dir) {
  WithDist(dir);
  WriteFile(dir / "dist/index.html", "old page");
}

// The old page as it was, and no new file left beside it.
void OldPageUntouched(const TempDir& dir) {
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), "old page");
  for (const std::string& name : NamesIn(dir / "dist"))
    EXPECT_TRUE(name == "index.html" || name == "styles.css") << name;
}

void BothWritten(const TempDir& dir) {
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), ThreePage());
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), kStyles);
}

const HostileCase kHostile[] = {
    {"links.yaml is a FIFO",
     [](const TempDir& dir) { ::mkfifo((dir / "links.yaml").c_str(), 0644); }, nullptr,
     "read links.yaml: not a regular file but a FIFO\n", NoDist},
    {"links.yaml is a link to /dev/zero",
     [](const TempDir& dir) { fs::create_symlink("/dev/zero", dir / "links.yaml"); },
     nullptr, "read links.yaml: not a regular file but a character device\n", NoDist},
    {"links.yaml is a sparse 64 GiB file",
     [](const TempDir& dir) {
       WriteFile(dir / "links.yaml", "links:\n");
       fs::resize_file(dir / "links.yaml", std::uintmax_t{64} << 30);
     },
     nullptr,
     "read links.yaml: File too large: 68719476736 bytes, more than the limit of "
     "16777216\n",
     NoDist},
    {"links.yaml one byte above the limit",
     [](const TempDir& dir) {
       WriteFile(dir / "links.yaml", std::string((16 << 20) + 1, '#'));
     },
     nullptr,
     "read links.yaml: File too large: 16777217 bytes, more than the limit of 16777216\n",
     NoDist},
    {"dist/index.html is a FIFO",
     [](const TempDir& dir) {
       WithDist(dir);
       ::mkfifo((dir / "dist/index.html").c_str(), 0644);
     },
     nullptr, "open dist/index.html: not a regular file but a FIFO\n",
     [](const TempDir& dir) { EXPECT_FALSE(fs::exists(dir / "dist/styles.css")); }},
    {"dist/styles.css is a FIFO",
     [](const TempDir& dir) {
       WithOldPage(dir);
       ::mkfifo((dir / "dist/styles.css").c_str(), 0644);
     },
     nullptr, "open dist/styles.css: not a regular file but a FIFO\n", OldPageUntouched},
    {"dist/styles.css is a folder",
     [](const TempDir& dir) {
       WithOldPage(dir);
       fs::create_directory(dir / "dist/styles.css");
     },
     nullptr, "open dist/styles.css: Is a directory\n", OldPageUntouched},
    {"dist/index.html is a link to /dev/full",
     [](const TempDir& dir) {
       WithDist(dir);
       fs::create_symlink("/dev/full", dir / "dist/index.html");
     },
     nullptr, "open dist/index.html: a symbolic link, which is not followed\n",
     [](const TempDir& dir) { EXPECT_TRUE(fs::is_symlink(dir / "dist/index.html")); }},
    {"dist/index.html is a link to a file elsewhere",
     [](const TempDir& dir) {
       WithDist(dir);
       WriteFile(dir / "elsewhere", "someone else's file");
       fs::create_symlink("../elsewhere", dir / "dist/index.html");
     },
     nullptr, "open dist/index.html: a symbolic link, which is not followed\n",
     ElsewhereUntouched},
    {"dist/index.html is a link to nowhere",
     [](const TempDir& dir) {
       WithDist(dir);
       fs::create_symlink("../nowhere", dir / "dist/index.html");
     },
     nullptr, "open dist/index.html: a symbolic link, which is not followed\n",
     [](const TempDir& dir) { EXPECT_FALSE(fs::exists(dir / "nowhere")); }},
    {"dist/styles.css is a link to a file elsewhere",
     [](const TempDir& dir) {
       WithOldPage(dir);
       WriteFile(dir / "elsewhere", "someone else's file");
       fs::create_symlink("../elsewhere", dir / "dist/styles.css");
     },
     nullptr, "open dist/styles.css: a symbolic link, which is not followed\n",
     [](const TempDir& dir) {
       ElsewhereUntouched(dir);
       OldPageUntouched(dir);
     }},
    {"dist/styles.css is a hard link of dist/index.html",
     [](const TempDir& dir) {
       WithOldPage(dir);
       fs::create_hard_link(dir / "dist/index.html", dir / "dist/styles.css");
     },
     nullptr, "", BothWritten},
    {"dist is a link to nowhere",
     [](const TempDir& dir) {
       WithList(dir);
       fs::create_symlink("nowhere", dir / "dist");
     },
     nullptr, "mkdir dist: No such file or directory\n",
     [](const TempDir& dir) { EXPECT_FALSE(fs::exists(dir / "nowhere")); }},
    {"dist is a link to itself",
     [](const TempDir& dir) {
       WithList(dir);
       fs::create_symlink("dist", dir / "dist");
     },
     nullptr, "mkdir dist: Too many levels of symbolic links\n",
     [](const TempDir& dir) { EXPECT_TRUE(fs::is_symlink(dir / "dist")); }},
    {"a file-size limit of 1 KiB (ulimit -f)", WithList,
     "exec prlimit --fsize=1024 \"$0\"", "write dist/index.html: File too large\n",
     [](const TempDir& dir) { EXPECT_TRUE(fs::is_empty(dir / "dist")); }},
    {"a stack of 72 KiB", WithList, "exec prlimit --stack=73728 \"$0\"", "", BothWritten},
    {"standard input, output and error closed", WithList, "exec \"$0\" <&- >&- 2>&-", "",
     [](const TempDir& dir) {
       EXPECT_EQ(ReadFile(dir / "dist/index.html"), ThreePage());
       EXPECT_EQ(ReadFile(dir / "dist/styles.css"), kStyles);
     }},
    {"standard input and output closed, and a failure",
     [](const TempDir& dir) {
       WithOldPage(dir);
       fs::create_directory(dir / "dist/styles.css");
     },
     "exec \"$0\" <&- >&-", "open dist/styles.css: Is a directory\n", OldPageUntouched},
};

TEST(RunHostileTest, RefusesWhatIsNotAPlainFileAndSaysWhy) {
  for (const HostileCase& c : kHostile) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.prepare(dir);
    Outcome o = c.shell ? RunProgram(dir.path(), {"sh", "-c", c.shell, LINKPAGE_BIN})
                        : RunLinkpage(dir);
    EXPECT_EQ(o.status, c.err[0] == '\0' ? 0 : 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
    c.left(dir);
  }
}

// A hard link at an output's place is replaced, never written through: the
// file it shares its bytes with keeps them.
TEST(RunHostileTest, AHardLinkAtAnOutputsPlaceIsReplaced) {
  const struct {
    const char* name;
    std::string bytes;
  } kSources[] = {{"links.yaml", kThree}, {"elsewhere", "someone else's file"}};
  for (const char* output : {"dist/index.html", "dist/styles.css"}) {
    for (const auto& source : kSources) {
      SCOPED_TRACE(std::string(output) + " is a hard link of " + source.name);
      TempDir dir;
      WithDist(dir);
      WriteFile(dir / source.name, source.bytes);
      fs::create_hard_link(dir / source.name, dir / output);
      Outcome o = RunLinkpage(dir);
      EXPECT_EQ(o.status, 0);
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(o.err, "");
      EXPECT_EQ(ReadFile(dir / source.name), source.bytes);
      BothWritten(dir);
    }
  }
}

TEST(RunHostileTest, AListThatIsALinkToAFileIsRead) {
  TempDir dir;
  WriteFile(dir / "mine.yaml", kThree);
  fs::create_symlink("mine.yaml", dir / "links.yaml");
  Outcome o = RunLinkpage(dir);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), ThreePage());
}

TEST(RunHostileTest, AFailureWithoutAReaderOfStandardErrorStillEndsWithStatus2) {
  TempDir dir;  // no links.yaml: a failure to report
  EXPECT_EQ(RunProgram(dir.path(), {LINKPAGE_BIN}, {}, 2).status, 2);
}

TEST(RunHostileTest, OutOfMemoryEndsWithAMessageAndLeavesTheOldPage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer ends the process itself when an allocation fails";
#endif
  // An 8 MB name of "&" makes a page of 80 MB, far more than the run may
  // take; standard error is closed too, so that an output could take its
  // number.
  TempDir dir;
  WriteFile(dir / "links.yaml",
            "links:\n  - name: \"" + std::string(8'000'000, '&') + "\"\n");
  fs::create_directory(dir / "dist");
  WriteFile(dir / "dist/index.html", "old page");
  for (const char* shell :
       {"ulimit -v 49152; exec \"$0\"", "ulimit -v 49152; exec \"$0\" <&- 2>&-"}) {
    SCOPED_TRACE(shell);
    Outcome o = RunProgram(dir.path(), {"sh", "-c", shell, LINKPAGE_BIN});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(
        o.err,
        shell[std::string_view(shell).size() - 1] == '-'
            ? ""
            : "out of memory: the run needs more memory than the system grants it\n");
    EXPECT_EQ(ReadFile(dir / "dist/index.html"), "old page");
    EXPECT_FALSE(fs::exists(dir / "dist/styles.css"));
  }
}

// Two runs over one dist with lists of different lengths: the second waits
// for the first, so the page left is always one of the two, whole.
TEST(RunHostileTest, TwoRunsAtOnceLeaveOneWholePage) {
  TempDir dir;
  fs::create_directory(dir / "dist");
  std::string pages[2];
  for (int i = 0; i < 2; ++i) {
    std::string list = "links:\n";
    for (int k = 0; k < 3000 + 300 * i; ++k)
      list += "  - {name: n" + std::to_string(k) + ", icon: github}\n";
    fs::create_directory(dir / std::to_string(i));
    WriteFile(dir / std::to_string(i) / "links.yaml", list);
    ASSERT_EQ(RunProgram(dir / std::to_string(i), {LINKPAGE_BIN}).status, 0);
    pages[i] = ReadFile(dir / std::to_string(i) / "dist/index.html");
    fs::remove_all(dir / std::to_string(i) / "dist");
    fs::create_directory_symlink("../dist", dir / std::to_string(i) / "dist");
  }
  for (int attempt = 0; attempt < 20; ++attempt) {
    Outcome o = RunProgram(
        dir.path(), {"sh", "-c", "(cd 0 && exec \"$0\") & (cd 1 && exec \"$0\") & wait",
                     LINKPAGE_BIN});
    ASSERT_EQ(o.err, "");
    std::string page = ReadFile(dir / "dist/index.html");
    EXPECT_TRUE(page == pages[0] || page == pages[1]) << "attempt " << attempt;
  }
}

// The folder lock, held by the test: a run waits for it while it is held.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& dist) {
    fd_ = ::open(dist.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

TEST(RunLockTest, ARunWaitsWhileTheLockIsHeldAndGoesOnOnceItIsReleased) {
  TempDir dir;
  WithOldPage(dir);
  HeldLock lock(dir / "dist");
  Started run = StartProgram(dir.path(), {LINKPAGE_BIN});
  // Without the lock the run ends within milliseconds.
  ::usleep(1'000'000);
  EXPECT_EQ(::waitpid(run.pid, nullptr, WNOHANG), 0) << "the run did not wait";
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), "old page");
  lock.Release();
  Outcome o = WaitProgram(run);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  BothWritten(dir);
}

TEST(RunLockTest, ARunGivesUpOnALockHeldLongerThanItsWait) {
  TempDir dir;
  WithOldPage(dir);
  HeldLock lock(dir / "dist");
  auto start = std::chrono::steady_clock::now();
  Outcome o = RunLinkpage(dir);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "lock dist: another run of linkpage holds dist (waited 5 seconds)\n");
  EXPECT_GE(took, std::chrono::seconds(5));
  EXPECT_LT(took, std::chrono::seconds(30));
  OldPageUntouched(dir);
}

// SIGKILL at moments spread over a run that writes a page of 25 MB: what is
// left is the old page or the new one, whole.
TEST(RunHostileTest, AKillAtAnyMomentLeavesTheOldPageOrTheNewOneWhole) {
  TempDir dir;
  WriteFile(dir / "links.yaml",
            "links:\n  - name: \"" + std::string(5'000'000, '&') + "\"\n");
  std::string escaped;
  for (int i = 0; i < 5'000'000; ++i) escaped += "&amp;";
  const std::string page = OneNamePage(escaped);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  ASSERT_EQ(ReadFile(dir / "dist/index.html"), page);
  auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  int old_left = 0, new_left = 0;
  for (int attempt = 0; attempt < 24; ++attempt) {
    WriteFile(dir / "dist/index.html", "old page");
    Started run = StartProgram(dir.path(), {LINKPAGE_BIN});
    ::usleep(static_cast<useconds_t>(whole.count() * attempt / 20));
    ::kill(run.pid, SIGKILL);
    WaitProgram(run);
    std::string left = ReadFile(dir / "dist/index.html");
    EXPECT_TRUE(left == "old page" || left == page)
        << "attempt " << attempt << ": " << left.size() << " bytes";
    (left == page ? new_left : old_left)++;
  }
  // Both outcomes occur, so the kills did land during the run.
  EXPECT_GT(old_left, 0);
  EXPECT_GT(new_left, 0);
}

// Root writes through permission bits, so these run the program as nobody.
const std::vector<std::string> kAsNobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                            "--clear-groups"};

// A copy of linkpage that nobody may run, wherever the build folder lies.
class ProgramForNobody {
 public:
  ProgramForNobody() {
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::copy_file(LINKPAGE_BIN, dir_ / "linkpage");
    fs::permissions(dir_ / "linkpage", fs::perms::owner_all | fs::perms::others_read |
                                           fs::perms::others_exec);
  }
  std::string path() const { return (dir_ / "linkpage").string(); }

 private:
  TempDir dir_;
};

TEST(RunFailureTest, UnwritableFolders) {
  ProgramForNobody linkpage;
  const fs::perms r_x = fs::perms::owner_all | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec;
  const fs::perms others_r_x =
      fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
  const struct {
    const char* name;
    fs::perms folder;
    std::optional<fs::perms> dist;  // none: no dist; else dist with an old page
    const char* err;
  } kCases[] = {
      {"working directory may not be written", r_x, std::nullopt,
       "mkdir dist: Permission denied\n"},
      {"dist may not be written", r_x, r_x, "open dist/index.html: Permission denied\n"},
      {"dist may be written, the old page may not", others_r_x, fs::perms::all,
       "open dist/index.html: Permission denied\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.dist) {
      WithOldPage(dir);
      fs::permissions(dir / "dist", *c.dist);
      fs::permissions(dir / "dist/index.html", fs::perms::owner_read |
                                                   fs::perms::owner_write |
                                                   fs::perms::others_read);
    } else {
      WithList(dir);
    }
    fs::permissions(dir.path(), c.folder);
    Outcome o = RunProgram(dir.path(), {linkpage.path()}, kAsNobody);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, c.err);
    if (c.dist) {
      EXPECT_EQ(ReadFile(dir / "dist/index.html"), "old page");
    } else {
      EXPECT_FALSE(fs::exists(dir / "dist"));
    }
  }
}

// A list with a `page` block gets a standards page of its owner and the
// complete stylesheet for its theme and glyph colours; the goldens are the
// pages of kFull and of kThree under a handle alone.
const char kFull[] =
    "page:\n"
    "  handle: ada\n"
    "  title: Ada's links & notes\n"
    "  gravatar: \" Ada@Example.COM \"\n"
    "  description: Notes on \"engines\" <and> more\n"
    "  lang: en-GB\n"
    "  theme: ocean\n"
    "links:\n"
    "  - name: GitHub\n"
    "    url: https://github.com/ada\n"
    "    icon: github\n"
    "  - name: Q&A <site>\n"
    "    url: https://example.com/?a=1&b=2\n"
    "    icon: nosuchicon\n"
    "  - name: Zotero\n"
    "    url: https://www.zotero.org/ada\n"
    "    icon: zotero\n"
    "  - name: Mail\n"
    "    url: MAILTO:ada@example.com\n"
    "    icon: gmail\n"
    "  - name: Phone\n"
    "    url: tel:+441234567890\n"
    "    icon: github\n";

TEST(PageBlockTest, BuildsTheOwnersPageAndTheCompleteStylesheet) {
  const struct {
    const char* name;
    std::string list;
    const char* golden;
    std::string_view theme;
    std::vector<std::string_view> hexes;  // of the glyphs drawn, in card order
  } kCases[] = {
      {"full block",
       kFull,
       "page-full",
       "ocean",
       {"181717", "CC2936", "EA4335", "181717"}},
      {"handle only",
       std::string("page:\n  handle: ada\n") + kThree,
       "page-handle",
       "default",
       {"181717"}},
      {"neither handle nor avatar",
       std::string("page:\n  title: Mira Okafor\n  description: Talks & notes\n"
                   "  lang: en\n  url: https://mira.example/links/\n") +
           kThree,
       "page-no-owner",
       "default",
       {"181717"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "links.yaml", c.list);
    Outcome o = RunLinkpage(dir);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(ReadFile(dir / "dist/index.html"), GoldenPage(c.golden));
    EXPECT_EQ(ReadFile(dir / "dist/styles.css"),
              site::CompleteStylesheet(c.theme, c.hexes));
  }
}

TEST(PageBlockTest, StylesheetSourceOnRequestAndNoOnesValuesForAnEmptyBlock) {
  TempDir dir;
  WriteFile(dir / "links.yaml",
            std::string("page:\n  handle: ada\n  stylesheet: source\n") + kThree);
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), GoldenPage("page-handle"));
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), kStyles);

  WriteFile(dir / "links.yaml", std::string("page:\n") + kThree);
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  std::string page = ReadFile(dir / "dist/index.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html><html><head><title>Links</title>"))
      << page;
  EXPECT_EQ(page.find("author"), std::string::npos);
  EXPECT_EQ(page.find("gravatar"), std::string::npos);
  // The list's own card names velkaroth; nothing else does.
  EXPECT_EQ(page.find("velkaroth"), page.rfind("velkaroth"));
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"),
            site::CompleteStylesheet("default", std::vector<std::string_view>{"181717"}));
}

}  // namespace
}  // namespace testing_e2e
