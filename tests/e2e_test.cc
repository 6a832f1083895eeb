// The built linkpage, run in temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "main/link.h"
#include "site/page.h"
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

const std::string kStyles =
    "\n@tailwind base;\n@tailwind components;\n@tailwind utilities;\n";

std::string ExpectedPage(const std::vector<linkpage::Link>& links) {
  html::Buffer out;
  EXPECT_TRUE(site::index(links).Render(html::Context(), out).ok());
  return std::string(out.view());
}

Outcome RunLinkpage(const TempDir& dir) { return RunProgram(dir.path(), {LINKPAGE_BIN}); }

TEST(RunTest, BuildsThePageAndTheStylesheetSilently) {
  TempDir dir;
  WriteFile(dir / "links.yaml", kThree);
  Outcome o = RunLinkpage(dir);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), kStyles);
  EXPECT_EQ(ReadFile(dir / "dist/index.html"),
            ExpectedPage({{"GitHub", "https://github.com/velkaroth", "github"},
                          {"Q&A <site>", "https://example.com/?a=1&b=2", "nosuchicon"},
                          {"Mail", "mailto:me@example.com", ""}}));
}

TEST(RunTest, TwoRunsGiveIdenticalFiles) {
  TempDir dir;
  WriteFile(dir / "links.yaml", kThree);
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  auto first = Snapshot(dir / "dist");
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  EXPECT_EQ(Snapshot(dir / "dist"), first);
}

TEST(RunTest, KeepsOtherFilesAndTruncatesTheOutputs) {
  TempDir dir;
  WriteFile(dir / "links.yaml", "links: []\n");
  fs::create_directories(dir / "dist/assets");
  WriteFile(dir / "dist/assets/me.png", "png");
  WriteFile(dir / "dist/index.html", std::string(100000, 'x'));
  WriteFile(dir / "dist/styles.css", std::string(5000, 'y'));
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  EXPECT_EQ(ReadFile(dir / "dist/assets/me.png"), "png");
  EXPECT_EQ(ReadFile(dir / "dist/index.html"), ExpectedPage({}));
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
  Outcome o = RunProgram(dir.path(), {"sh", "-c", std::string("umask 027; exec ") + LINKPAGE_BIN});
  ASSERT_EQ(o.status, 0) << o.err;
  struct stat st;
  ASSERT_EQ(::stat((dir / "dist").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  ASSERT_EQ(::stat((dir / "dist/index.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_EQ(::stat((dir / "dist/styles.css").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Failures: the status, the exact message, and what stays on disk.
struct FailureCase {
  const char* name;
  void (*prepare)(const TempDir&);
  const char* message;
};

void WithList(const TempDir& dir) { WriteFile(dir / "links.yaml", kThree); }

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
    {"dist/styles.css is a folder",
     [](const TempDir& dir) {
       WithList(dir);
       fs::create_directories(dir / "dist/styles.css");
     },
     "open dist/styles.css: Is a directory\n"},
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

TEST(RunFailureTest, PageWriteFailureLeavesTheOldStylesheet) {
  TempDir dir;
  WithList(dir);
  fs::create_directory(dir / "dist");
  fs::create_symlink("/dev/full", dir / "dist/index.html");
  WriteFile(dir / "dist/styles.css", "old styles");
  Outcome o = RunLinkpage(dir);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "write dist/index.html: No space left on device\n");
  EXPECT_EQ(ReadFile(dir / "dist/styles.css"), "old styles");
}

TEST(RunFailureTest, StylesheetWriteFailureLeavesACompletePage) {
  TempDir dir;
  WithList(dir);
  fs::create_directory(dir / "dist");
  fs::create_symlink("/dev/full", dir / "dist/styles.css");
  Outcome o = RunLinkpage(dir);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "write dist/styles.css: No space left on device\n");
  EXPECT_EQ(ReadFile(dir / "dist/index.html"),
            ExpectedPage({{"GitHub", "https://github.com/velkaroth", "github"},
                          {"Q&A <site>", "https://example.com/?a=1&b=2", "nosuchicon"},
                          {"Mail", "mailto:me@example.com", ""}}));
}

// Root writes through permission bits, so these run the program as nobody.
const std::vector<std::string> kAsNobody = {
    "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};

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
  {
    SCOPED_TRACE("working directory may not be written");
    TempDir dir;
    WithList(dir);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    Outcome o = RunProgram(dir.path(), {linkpage.path()}, kAsNobody);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "mkdir dist: Permission denied\n");
    EXPECT_FALSE(fs::exists(dir / "dist"));
  }
  {
    SCOPED_TRACE("dist may not be written");
    TempDir dir;
    WithList(dir);
    fs::create_directory(dir / "dist");
    WriteFile(dir / "dist/index.html", "old page");
    auto r_x = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
               fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir.path(), r_x);
    fs::permissions(dir / "dist", r_x);
    fs::permissions(dir / "dist/index.html", fs::perms::owner_read |
                                                 fs::perms::owner_write |
                                                 fs::perms::others_read);
    Outcome o = RunProgram(dir.path(), {linkpage.path()}, kAsNobody);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "open dist/index.html: Permission denied\n");
    EXPECT_EQ(ReadFile(dir / "dist/index.html"), "old page");
  }
}

}  // namespace
}  // namespace testing_e2e
