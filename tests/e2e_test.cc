// The built linkpage, run in temporary folders.
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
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

// Checks the built program from outside: a test fills a temporary folder with a links.yaml, and
// often an older dist, runs the program there, then compares exit status, output streams and the
// files left in dist. Expected pages come from checked-in goldens, expected stylesheets from the
// linked stylesheet code. Failure cases sit in tables whose rows prepare the folder and name the
// exact message; later tests add a full disk, a held lock, kills and runs as another user. Some of
// these need root, since they mount a file system or change user. This list covers a drawn icon, a
// name that needs escaping with an unknown icon, and a link without an icon.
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

// What dist/styles.css must hold when the list has no `page` block, or has one with `stylesheet:
// source`. Any other `page` block gives the text of site::CompleteStylesheet instead.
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
  // Read from disk on the first call only; later calls return the same string, so the reference
  // stays valid until the program ends.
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

// Takes only the folder, so that the case tables can name it directly as their `prepare` step.
void WithList(const TempDir& dir) { WriteFile(dir / "links.yaml", kThree); }

using Names = std::vector<std::string>;

// The names in the folder `dir`, sorted: a temporary file left behind
// shows here.
Names NamesIn(const fs::path& dir) {
  Names names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  // A directory iterator gives names in no set order, so they are sorted before a test compares
  // them with a list. Folders are listed by name and not entered.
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

// The second run starts with the first one's outputs in place, so this covers replacing existing
// files as well as the order and content of what is written.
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
  // Long old outputs: text of theirs left behind the new text would make the comparisons below
  // fail.
  WriteFile(dir / "dist/index.html", std::string(100000, 'x'));
  WriteFile(dir / "dist/styles.css", std::string(5000, 'y'));
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  EXPECT_EQ(ReadFile(dir / "dist/assets/me.png"), "png");
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), GoldenPage("empty"));
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), kStyles);
  // The exact list of names also shows that no temporary file of the run stays in dist.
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
  // This differs from the directives on purpose: a script that took the present styles.css as its
  // source would carry this text through to the last check.
  WriteFile(dir / "dist/styles.css", "body{margin:0}");  // expanded by an earlier run
  Outcome o = RunProgram(dir.path(), {"bash", "css/build-css.sh", "dist"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), kStyles);
}

// A link in place of dist is followed, unlike a link in place of one of the two output files,
// which is refused. The target is relative to the link's own folder, and the link must still be a
// link afterwards.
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
  // The umask is set in a shell of the run's own, so the test process and the files it writes keep
  // theirs.
  Outcome o = RunProgram(dir.path(),
                         {"sh", "-c", std::string("umask 027; exec ") + LINKPAGE_BIN});
  ASSERT_EQ(o.status, 0) << o.err;
  struct stat st;
  ASSERT_EQ(::stat((dir / "dist").c_str(), &st), 0);
  // A folder asks for 0777 and a file for 0666; without the bits of 027 these become 0750 and
  // 0640. The mask 07777 drops the file type but keeps the set-id and sticky bits in the
  // comparison.
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  ASSERT_EQ(::stat((dir / "dist/index.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_EQ(::stat((dir / "dist/styles.css").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The two modes differ, 0604 and 0600, so no single umask could give both to newly made files:
// each must have been taken from the old file it replaces.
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
  // A plain function pointer is enough here, since the lambdas of the table capture nothing. It
  // runs in a fresh folder before the program does.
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
       // The list must be valid in this case and the next, or the run would end at links.yaml and
       // never reach dist.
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

// The list is read before dist is made, so a run that fails on the list leaves the folder as empty
// as it was.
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
  // Exit codes 99 and 98 mark a failed mount or fill, so that neither passes for the program's own
  // status 2. The program's status is saved in s before cp runs, because cp would overwrite $?.
  std::string script = "mount -t tmpfs -o size=" + std::to_string(kib) +
                       "k tmpfs dist || exit 99; (cd dist && " + fill +
                       ") || exit 98; \"$0\"; s=$?; cp -a dist/. left/; exit $s";
  // The argument after the script becomes its "$0", so the program's path needs no quoting inside
  // the script. Making a mount namespace needs root rights.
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
    // The filler takes what two old files of 4 KiB each and the new page leave free. For a page of
    // 5000 bytes, page_kib is 8 and the filler 64 - 8 - 8 = 48 KiB, so the disk is full just when
    // the stylesheet is to be written.
    Outcome o = RunOnSmallDist(
        dir, 64,
        "printf 'old page' > index.html; printf 'old styles' > styles.css; head -c " +
            std::to_string((64 - 8 - page_kib) * 1024) + " /dev/zero > filler");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "write dist/styles.css: No space left on device\n");
    // The new page was already written whole when the stylesheet failed, yet the old one is still
    // in place: neither output is replaced until both new texts are on the disk.
    EXPECT_EQ(ReadFile(dir / "left/index.html"), "old page");
    EXPECT_EQ(ReadFile(dir / "left/styles.css"), "old styles");
    EXPECT_EQ(NamesIn(dir / "left"), (Names{"filler", "index.html", "styles.css"}));
  }
}

// A file system that takes the new page into memory and fails only when it
// is flushed: dist an ext4 of 64 MiB on a loop device whose file lies on a
// tmpfs of 6 MiB (a real full disk underneath), mounted in a mount
// namespace of the run's own.
TEST(RunFailureTest, AFlushThatFailsLeavesBothOldFiles) {
  TempDir dir;
  // 200 cards of the largest glyph: a page of 8.5 MB.
  std::string list = "links:\n";
  for (int i = 0; i < 200; ++i)
    list += "  - {name: c" + std::to_string(i) + ", icon: llvm}\n";
  WriteFile(dir / "links.yaml", list);
  fs::create_directory(dir / "dist");
  fs::create_directory(dir / "back");
  fs::create_directory(dir / "left");
  const std::string script =
      "mount -t tmpfs -o size=6m tmpfs back && truncate -s 64M back/disk && "
      "mkfs.ext4 -q -E lazy_itable_init=1,lazy_journal_init=1 back/disk && "
      "mount -o loop back/disk dist || exit 99; "
      "printf 'old page' > dist/index.html; printf 'old styles' > dist/styles.css; sync; "
      "\"$0\"; s=$?; cp -a dist/index.html dist/styles.css left/; ls -a dist > "
      "left/names; "
      "umount dist; exit $s";
  Outcome o =
      RunProgram(dir.path(), {"unshare", "--mount", "sh", "-c", script, LINKPAGE_BIN});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err.rfind("flush dist/index.html: ", 0), 0u) << o.err;
  EXPECT_EQ(ReadFile(dir / "left/index.html"), "old page");
  EXPECT_EQ(ReadFile(dir / "left/styles.css"), "old styles");
  EXPECT_EQ(ReadFile(dir / "left/names"), ".\n..\nindex.html\nlost+found\nstyles.css\n");
}

// Files and descriptors of every kind where the run expects plain files:
// the status, the whole of standard error, and what is left on disk.
struct HostileCase {
  const char* name;
  // A std::function, as is `left`, so a row can give a lambda or one of the named helpers below.
  std::function<void(const TempDir&)> prepare;
  // Put before the program: a shell command whose "$0" is linkpage.
  const char* shell;
  // An empty text means that the run must succeed: the test expects status 0 for it and status 2
  // for anything else.
  const char* err;
  std::function<void(const TempDir&)> left;
};

void NoDist(const TempDir& dir) {
  // symlink_status looks at the name itself. A plain exists() follows links and would miss a dist
  // that is a link to nowhere.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "dist")));
}

void WithDist(const TempDir& dir) {
  // Both the list and the folder are there, so a run gets past reading and past mkdir, and the
  // case is decided by the output files.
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
  // styles.css is allowed because several cases put a FIFO, a folder or a link there themselves.
  // Any other name would be a temporary file of the run.
  for (const std::string& name : NamesIn(dir / "dist"))
    EXPECT_TRUE(name == "index.html" || name == "styles.css") << name;
}

void BothWritten(const TempDir& dir) {
  // Holds only where the list is kThree, as WithList writes it.
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), ThreePage());
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), kStyles);
}

// Sets or clears the append-only attribute of `path` (as chattr +a does;
// root may).
void SetAppendOnly(const fs::path& path, bool on) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int flags = 0;
  EXPECT_EQ(::ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
  flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
  EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
  ::close(fd);
}

// The old page and the old stylesheet as they were, and no new file.
void OldPairUntouched(const TempDir& dir) {
  OldPageUntouched(dir);
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), "old styles");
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
       // Growing the file this way leaves a hole, so it takes almost no disk space. The shift is
       // done in 64 bits because 64 << 30, that is 68719476736, does not fit an int.
       fs::resize_file(dir / "links.yaml", std::uintmax_t{64} << 30);
     },
     nullptr,
     "read links.yaml: File too large: 68719476736 bytes, more than the limit of "
     "16777216\n",
     NoDist},
    {"links.yaml one byte above the limit",
     [](const TempDir& dir) {
       // The limit is 16 << 20 = 16777216 bytes, so this is the smallest size refused. The text is
       // one long YAML comment, which leaves the size as the only reason to fail.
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
       // The fault lies with the second output, and the old page must still survive it: a run that
       // replaced the page before looking at styles.css would fail OldPageUntouched.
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
       // Every write to /dev/full fails for lack of space. The message expected is about the link,
       // so the run must refuse before it writes anything.
       fs::create_symlink("/dev/full", dir / "dist/index.html");
     },
     nullptr, "open dist/index.html: a symbolic link, which is not followed\n",
     [](const TempDir& dir) { EXPECT_TRUE(fs::is_symlink(dir / "dist/index.html")); }},
    {"dist/index.html is a link to a file elsewhere",
     [](const TempDir& dir) {
       WithDist(dir);
       WriteFile(dir / "elsewhere", "someone else's file");
       // The target is resolved from inside dist, so "../elsewhere" is the file written just
       // above.
       fs::create_symlink("../elsewhere", dir / "dist/index.html");
     },
     nullptr, "open dist/index.html: a symbolic link, which is not followed\n",
     ElsewhereUntouched},
    {"dist/index.html is a link to nowhere",
     [](const TempDir& dir) {
       WithDist(dir);
       // Opening a dangling link with O_CREAT would create its target, which is why the check
       // looks for `nowhere` and not only for the message.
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
       // Here the outputs share one inode with each other. Written in place, the stylesheet would
       // overwrite the page and both names would show the same text.
       fs::create_hard_link(dir / "dist/index.html", dir / "dist/styles.css");
     },
     nullptr, "", BothWritten},
    {"dist is a link to nowhere",
     [](const TempDir& dir) {
       WithList(dir);
       // mkdir(2) itself answers "File exists" for a dangling link. The reason in the expected
       // message is the one met on following the link, which tells the user more.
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
    // A file that may be written but never renamed over.
    {"dist/styles.css is append-only",
     [](const TempDir& dir) {
       WithOldPage(dir);
       WriteFile(dir / "dist/styles.css", "old styles");
       SetAppendOnly(dir / "dist/styles.css", true);
     },
     nullptr, "open dist/styles.css: an append-only file, which may not be replaced\n",
     [](const TempDir& dir) {
       OldPairUntouched(dir);
       SetAppendOnly(dir / "dist/styles.css", false);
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
    // A row with a shell command gets the program's path as "$0"; the others run the program
    // directly.
    Outcome o = c.shell ? RunProgram(dir.path(), {"sh", "-c", c.shell, LINKPAGE_BIN})
                        : RunLinkpage(dir);
    // Going over --fsize raises SIGXFSZ, which ends a process by default. Status 2 with a message
    // in that row therefore means that the run outlived the signal and saw the write fail.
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

// The list may be a link to a regular file, since reading through it changes nothing. Only the
// outputs refuse links.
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
  // A megabyte of empty one-pair mappings, down the tree path (an anchor
  // sends it there), takes about 300 MB to decode, far more than the run
  // may take; standard error is closed too, so that an output could take
  // its number.
  TempDir dir;
  std::string list = "a: &x y\nlinks: [";
  for (int i = 0; i < 500'000; ++i) list += ":,";
  WriteFile(dir / "links.yaml", list + "]\n");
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

// Memory follows the list, not the page: 1,200 cards that each draw the
// largest glyph make a page of 51 MB, which a run under an address space of
// 24 MiB writes whole, the same page and stylesheet as a run without a cap.
TEST(RunHostileTest, AGlyphHeavyPageTwiceTheMemoryCapIsWritten) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the cap";
#endif
  std::string list = "page:\n  handle: heavy\nlinks:\n";
  for (int i = 0; i < 1200; ++i)
    list += "  - {name: c" + std::to_string(i) + ", icon: llvm}\n";
  TempDir capped, free;
  WriteFile(capped / "links.yaml", list);
  WriteFile(free / "links.yaml", list);
  Outcome o = RunProgram(capped.path(),
                         {"sh", "-c", "ulimit -v 24576; exec \"$0\"", LINKPAGE_BIN});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  ASSERT_EQ(RunLinkpage(free).status, 0);
  const std::string page = ReadFile(free / "dist/index.html");
  EXPECT_GT(page.size(), std::size_t{48} << 20);
  EXPECT_TRUE(ReadFile(capped / "dist/index.html") == page);
  EXPECT_EQ(ReadFile(capped / "dist/styles.css"), ReadFile(free / "dist/styles.css"));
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
    // Each list is first run alone in its own folder, which gives the page to compare with. Then
    // that folder's dist is exchanged for a link to the shared one, so both runs meet at the same
    // lock and files.
    ASSERT_EQ(RunProgram(dir / std::to_string(i), {LINKPAGE_BIN}).status, 0);
    pages[i] = ReadFile(dir / std::to_string(i) / "dist/index.html");
    fs::remove_all(dir / std::to_string(i) / "dist");
    fs::create_directory_symlink("../dist", dir / std::to_string(i) / "dist");
  }
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Both runs change folder before they start the program, so its path must be absolute. A bare
    // `wait` returns 0 whatever the runs returned, so the empty standard error below is what shows
    // that neither failed.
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
    // O_CLOEXEC keeps the descriptor out of the program under test. A flock lasts while any copy
    // of its descriptor is open, so an inherited copy would keep the lock held after Release and
    // the run would wait for itself.
    fd_ = ::open(dist.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // LOCK_NB makes a lock that someone else holds fail at once instead of hanging the test. The
    // folder must exist before this object is made.
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    // Marks the lock as given up, so the destructor after an explicit Release does not close a
    // number that may by then belong to another file.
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
  // With WNOHANG, 0 means that the child is still running. The second slept above is well under
  // the 5 seconds after which a run gives up.
  EXPECT_EQ(::waitpid(run.pid, nullptr, WNOHANG), 0) << "the run did not wait";
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), "old page");
  // This must come before WaitProgram, which waits for the run to end: with the lock still held
  // the run would give up with status 2.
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
  EXPECT_EQ(o.err, "lock dist: held by another process (waited 5 seconds)\n");
  EXPECT_GE(took, std::chrono::seconds(5));
  EXPECT_LT(took, std::chrono::seconds(30));
  OldPageUntouched(dir);
}

// SIGKILL at moments spread over a run that writes a page of 25 MB: what is
// left is the old page or the new one, whole, and the next run leaves no
// hidden file. The sleeps are fractions of the run alone.
TEST(RunHostileTest, AKillAtAnyMomentLeavesTheOldPageOrTheNewOneWhole) {
  TempDir dir;
  WriteFile(dir / "links.yaml",
            "links:\n  - name: \"" + std::string(5'000'000, '&') + "\"\n");
  std::string escaped;
  for (int i = 0; i < 5'000'000; ++i) escaped += "&amp;";
  const std::string page = OneNamePage(escaped);
  auto start = std::chrono::steady_clock::now();
  Outcome first = RunLinkpage(dir);
  auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(ReadFile(dir / "dist/index.html"), page);
  // 24 kills spread over the length of that run and a little past it; on a
  // busy machine a killed run may take longer, so further kills wait twice
  // as long each time until one has let a run finish.
  int old_left = 0, new_left = 0;
  for (int attempt = 0; attempt < 24 || (new_left == 0 && attempt < 31); ++attempt) {
    WriteFile(dir / "dist/index.html", "old page");
    Started run = StartProgram(dir.path(), {LINKPAGE_BIN});
    ::usleep(static_cast<useconds_t>(attempt < 24 ? whole.count() * attempt / 20
                                                  : whole.count() << (attempt - 23)));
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
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  EXPECT_EQ(NamesIn(dir / "dist"), (Names{"index.html", "styles.css"}));
}

// SIGKILL at each step of the replacement, delivered by strace as the
// system call begins, so that the call itself never happens: before the
// first exchange the old pair stays, after the last one the new pair is in,
// and between the two the new page stands beside the old stylesheet. Hidden
// files left by the kill go with the next run.
TEST(RunHostileTest, AKillAtEachStepLeavesAPairTheDocsName) {
  enum Left { kOldPair, kNewPageOldStyles, kNewPair };
  const struct {
    const char* call;
    int when;  // the how-manieth such call of the run
    Left left;
  } kSteps[] = {
      {"write", 1, kOldPair},      // the page's first bytes
      {"fsync", 1, kOldPair},      // the page flushed
      {"linkat", 2, kOldPair},     // the new page has its hidden name
      {"renameat2", 1, kOldPair},  // both new files named
      {"renameat2", 2, kNewPageOldStyles},
      {"fsync", 3, kNewPair},     // the folder flushed
      {"unlinkat", 1, kNewPair},  // the old page about to go
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(std::string(step.call) + " number " + std::to_string(step.when));
    TempDir dir;
    WithOldPage(dir);
    WriteFile(dir / "dist/styles.css", "old styles");
    const std::string inject = "inject=" + std::string(step.call) +
                               ":signal=KILL:when=" + std::to_string(step.when);
    Outcome o = RunProgram(
        dir.path(), {"strace", "-f", "-o", "/dev/null", "-e",
                     std::string("trace=") + step.call, "-e", inject, LINKPAGE_BIN});
    EXPECT_NE(o.status, 0);
    EXPECT_EQ(ReadFile(dir / "dist/index.html"),
              step.left == kOldPair ? "old page" : ThreePage());
    EXPECT_EQ(ReadFile(dir / "dist/styles.css"),
              step.left == kNewPair ? kStyles : "old styles");
    Outcome next = RunLinkpage(dir);
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.err, "");
    BothWritten(dir);
    EXPECT_EQ(NamesIn(dir / "dist"), (Names{"index.html", "styles.css"}));
  }
}

// The hidden files of a run that was killed, whatever their age, go with
// the next run; names that only look like them stay.
TEST(RunHostileTest, TheNextRunRemovesHiddenFilesOfAnEarlierKill) {
  TempDir dir;
  WithOldPage(dir);
  const Names kLeft = {".index.html.0123456789ab", ".styles.css.ffffffffffff"};
  const Names kKept = {".index.html.0123456789", ".index.html.0123456789AB",
                       ".other.html.0123456789ab", "index.html.0123456789ab"};
  for (const auto& names : {kLeft, kKept})
    for (const std::string& name : names) WriteFile(dir / "dist" / name, "left");
  Outcome o = RunLinkpage(dir);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  BothWritten(dir);
  Names expected = kKept;
  expected.insert(expected.end(), {"index.html", "styles.css"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesIn(dir / "dist"), expected);
}

// Root writes through permission bits, so these run the program as nobody.
const std::vector<std::string> kAsNobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                            "--clear-groups"};

// A copy of linkpage that nobody may run, wherever the build folder lies.
class ProgramForNobody {
 public:
  ProgramForNobody() {
    // Others may pass through the folder to a name they know but may not list it, which is all
    // that running the copy needs.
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
  const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
  const struct {
    const char* name;
    fs::perms folder;
    std::optional<fs::perms> dist;  // none: no dist; else dist with an old page
    fs::perms page;                 // the old page's
    const char* err;
    void (*more)(const TempDir&) = nullptr;  // after the rest is set up
  } kCases[] = {
      {"working directory may not be written", r_x, std::nullopt, rw,
       "mkdir dist: Permission denied\n"},
      // The folder is the cause, whatever its files allow.
      {"dist may not be written, the old page may", r_x, r_x, fs::perms::all,
       "write dist: Permission denied\n"},
      {"dist may be written, the old page may not", others_r_x, fs::perms::all,
       rw | fs::perms::others_read, "open dist/index.html: Permission denied\n"},
      // Only a file's owner may rename over it in a sticky folder: the page
      // is nobody's, the stylesheet root's, so the second step would fail.
      {"a sticky dist and another user's stylesheet", others_r_x,
       fs::perms::all | fs::perms::sticky_bit, rw,
       "open dist/styles.css: another user's file in a folder with the sticky bit, which "
       "this user may not replace\n",
       [](const TempDir& dir) {
         ASSERT_EQ(::chown((dir / "dist/index.html").c_str(), 65534, 65534), 0);
         WriteFile(dir / "dist/styles.css", "old styles");
         fs::permissions(dir / "dist/styles.css", fs::perms::all);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.dist) {
      WithOldPage(dir);
      fs::permissions(dir / "dist", *c.dist);
      fs::permissions(dir / "dist/index.html", c.page);
    } else {
      WithList(dir);
    }
    if (c.more) c.more(dir);
    fs::permissions(dir.path(), c.folder);
    Outcome o = RunProgram(dir.path(), {linkpage.path()}, kAsNobody);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, c.err);
    if (c.dist) {
      EXPECT_EQ(ReadFile(dir / "dist/index.html"), "old page");
      if (c.more) {
        EXPECT_EQ(ReadFile(dir / "dist/styles.css"), "old styles");
      }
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

// The files that a list with a page block names beside it by a relative
// address go with the page into dist, at the same path. The list lies in
// the folder "site" of a test's folder, which holds "up.pdf" and "img"
// besides, outside the list's folder.
const char kLocalList[] =
    "page:\n  handle: ada\n  avatar: img/me.jpg\n"
    "links:\n"
    "  - {name: CV, url: ./cv.pdf}\n"
    "  - {name: Notes, url: notes.pdf}\n"  // not there: check warns of it
    "  - {name: Up, url: ../up.pdf}\n"     // never copied
    "  - {name: Site, url: 'https://ada.example/cv.pdf'}\n";

fs::path WithLocalFiles(const TempDir& dir) {
  const fs::path site = dir / "site";
  fs::create_directories(site / "img");
  WriteFile(site / "links.yaml", kLocalList);
  WriteFile(site / "img/me.jpg", "my face");
  WriteFile(site / "cv.pdf", "my cv");
  WriteFile(dir / "up.pdf", "above");
  fs::create_directory(dir / "img");
  WriteFile(dir / "img/me.jpg", "someone's face");
  return site;
}

TEST(LocalFilesTest, GoWithThePageAndAreReplacedWhole) {
  TempDir dir;
  const fs::path site = WithLocalFiles(dir);
  Outcome o = RunProgram(site, {LINKPAGE_BIN});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFile(site / "dist/img/me.jpg"), "my face");
  EXPECT_EQ(ReadFile(site / "dist/cv.pdf"), "my cv");
  EXPECT_EQ(NamesIn(site / "dist"), (Names{"cv.pdf", "img", "index.html", "styles.css"}));
  const std::string page = ReadFile(site / "dist/index.html");
  EXPECT_NE(page.find("src=\"img/me.jpg\""), std::string::npos);
  EXPECT_NE(page.find("href=\"./cv.pdf\""), std::string::npos);

  // A failed run leaves the old copies; a run that succeeds replaces them.
  WriteFile(site / "cv.pdf", "my new cv");
  fs::remove(site / "dist/styles.css");
  fs::create_directory(site / "dist/styles.css");
  EXPECT_EQ(RunProgram(site, {LINKPAGE_BIN}).err,
            "open dist/styles.css: Is a directory\n");
  EXPECT_EQ(ReadFile(site / "dist/cv.pdf"), "my cv");
  fs::remove(site / "dist/styles.css");
  ASSERT_EQ(RunProgram(site, {LINKPAGE_BIN}).status, 0);
  EXPECT_EQ(ReadFile(site / "dist/cv.pdf"), "my new cv");

  // An avatar already in dist, and none beside the list, is fine.
  fs::remove(site / "img/me.jpg");
  o = RunProgram(site, {LINKPAGE_BIN});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFile(site / "dist/img/me.jpg"), "my face");
}

TEST(LocalFilesTest, ARunWithoutAPageBlockCopiesNothing) {
  TempDir dir;
  const fs::path site = WithLocalFiles(dir);
  WriteFile(site / "links.yaml", "links:\n  - {name: CV, url: cv.pdf}\n");
  ASSERT_EQ(RunProgram(site, {LINKPAGE_BIN}).status, 0);
  EXPECT_EQ(NamesIn(site / "dist"), (Names{"index.html", "styles.css"}));
}

// What is refused, before anything is written: the status, the message,
// and no dist.
TEST(LocalFilesTest, RefusesAMissingAvatarAndWhatIsNotAPlainFileBesideTheList) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> prepare;  // given the list's folder
    const char* err;
  } kCases[] = {
      {"the avatar is neither beside the list nor in dist",
       [](const fs::path& site) { fs::remove(site / "img/me.jpg"); },
       "links.yaml:3:11: avatar \"img/me.jpg\" is neither a file beside links.yaml nor "
       "one "
       "in dist\n"},
      {"the avatar is a FIFO",
       [](const fs::path& site) {
         fs::remove(site / "img/me.jpg");
         ::mkfifo((site / "img/me.jpg").c_str(), 0644);
       },
       "read img/me.jpg: not a regular file but a FIFO\n"},
      {"a card's file is a link out of the folder",
       [](const fs::path& site) {
         fs::remove(site / "cv.pdf");
         fs::create_symlink("../up.pdf", site / "cv.pdf");
       },
       "open cv.pdf: a symbolic link that leads out of the folder of the list\n"},
      {"the avatar's folder is a link to a folder elsewhere",
       [](const fs::path& site) {
         fs::remove_all(site / "img");
         fs::create_directory_symlink("../img", site / "img");
       },
       "open img/me.jpg: a symbolic link that leads out of the folder of the list\n"},
      {"a card's file is a folder",
       [](const fs::path& site) {
         fs::remove(site / "cv.pdf");
         fs::create_directory(site / "cv.pdf");
       },
       "read cv.pdf: Is a directory\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path site = WithLocalFiles(dir);
    c.prepare(site);
    Outcome o = RunProgram(site, {LINKPAGE_BIN});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, c.err);
    EXPECT_FALSE(fs::exists(fs::symlink_status(site / "dist")));
    EXPECT_EQ(ReadFile(dir / "up.pdf"), "above");
  }
}

}  // namespace
}  // namespace testing_e2e
