/*
 * Runs the site build and the file helpers under it against real temporary folders. The build
 * cases go through one helper that moves the process into a fresh folder, lets the case lay out
 * its files, and compares the count of open descriptors before and after. The working directory is
 * shared by the whole process, so that helper has to put it back. The later tests call the helpers
 * directly and pin down their exact failure messages.
 */
#include "main/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "main/files.h"
#include "tests/program.h"

namespace linkpage {
namespace {

namespace fs = std::filesystem;

// The iterator's own descriptor is counted too, but equally in each call, so comparing two counts
// still holds.
int OpenDescriptors() {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}

void Write(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }

// Runs the build in a fresh folder prepared by `prepare` and checks that no
// descriptor stays open, whichever way the run ends.
void ExpectNoDescriptorLeft(const std::function<void()>& prepare, bool ok) {
  fs::path old = fs::current_path();
  testing_e2e::TempDir dir;
  fs::current_path(dir.path());
  prepare();
  // Counted after `prepare`, so that only what BuildSite() leaves open can change the number.
  int before = OpenDescriptors();
  Status s = BuildSite();
  // EXPECT, not ASSERT: a mismatch must still reach the line that restores the working directory,
  // before `dir` goes away.
  EXPECT_EQ(s.ok(), ok) << s.message();
  EXPECT_EQ(OpenDescriptors(), before) << s.message();
  fs::current_path(old);
}

TEST(BuildSiteTest, ClosesEveryFileOnEveryWayOut) {
  const char* list = "links:\n  - name: a\n    url: b\n    icon: c\n";
  ExpectNoDescriptorLeft([&] { Write("links.yaml", list); }, true);
  ExpectNoDescriptorLeft([] {}, false);
  // A folder can be opened for reading, so the refusal comes from ReadAll() with a descriptor
  // already open.
  ExpectNoDescriptorLeft([] { fs::create_directory("links.yaml"); }, false);
  ExpectNoDescriptorLeft([] { Write("links.yaml", "links: {}\n"); }, false);
  ExpectNoDescriptorLeft(
      [&] {
        Write("links.yaml", list);
        Write("dist", "");
      },
      false);
  // From here on the failing cases with a dist folder end in Replace(), while the folder is open
  // and locked.
  ExpectNoDescriptorLeft(
      [&] {
        Write("links.yaml", list);
        fs::create_directories("dist/index.html");
      },
      false);
  ExpectNoDescriptorLeft(
      [&] {
        Write("links.yaml", list);
        fs::create_directory("dist");
        fs::create_symlink("/dev/full", "dist/index.html");
      },
      false);
  ExpectNoDescriptorLeft(
      [&] {
        Write("links.yaml", list);
        fs::create_directory("dist");
        fs::create_symlink("/dev/full", "dist/styles.css");
      },
      false);
  // No writer ever comes, so an open that waited for one would hang the test here.
  ExpectNoDescriptorLeft([] { ::mkfifo("links.yaml", 0644); }, false);
  ExpectNoDescriptorLeft(
      [&] {
        Write("links.yaml", list);
        fs::create_directory("dist");
        ::mkfifo("dist/index.html", 0644);
      },
      false);
  ExpectNoDescriptorLeft(
      [&] {
        Write("links.yaml", list);
        fs::create_directory("dist");
        // A hard link is a regular file, so the build succeeds; the rename replaces only the name
        // in dist.
        fs::create_hard_link("links.yaml", "dist/styles.css");
      },
      true);
}

}  // namespace
}  // namespace linkpage

namespace linkpage {
namespace {

// The names in `dir`, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  // The iterator skips only "." and "..", so a leftover temporary file with a hidden name would
  // show up here.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputFolderTest, ReplacesEveryFileOrNoneAndLeavesNoTemporaryFile) {
  testing_e2e::TempDir dir;
  Write(dir / "a", "old a");
  Write(dir / "b", "old b");
  const std::string folder = dir.path().string();
  const Output outputs[] = {{"a", "A", "new a"}, {"b", "B", "new b"}};
  {
    // The second place refused: the first file stays as it was.
    fs::remove(dir / "b");
    // The link leads to "a", so following it would put "new b" there.
    fs::create_symlink("a", dir / "b");
    OutputFolder out;
    ASSERT_TRUE(out.Open(folder, "F").ok());
    EXPECT_EQ(out.Replace(outputs).message(),
              "open B: a symbolic link, which is not followed");
    EXPECT_EQ(testing_e2e::ReadFile(dir / "a"), "old a");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a", "b"}));
    // The next block thus covers both cases: "a" has a predecessor and "b" has none.
    fs::remove(dir / "b");
  }
  {
    OutputFolder out;
    ASSERT_TRUE(out.Open(folder, "F").ok());
    EXPECT_TRUE(out.Replace(outputs).ok());
    EXPECT_EQ(testing_e2e::ReadFile(dir / "a"), "new a");
    EXPECT_EQ(testing_e2e::ReadFile(dir / "b"), "new b");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a", "b"}));
  }
}

// flock ties a lock to one opening of the folder, so two OutputFolders in a single process compete
// as two runs would.
TEST(OutputFolderTest, ASecondLockGivesUpAfterItsWait) {
  testing_e2e::TempDir dir;
  OutputFolder first, second;
  ASSERT_TRUE(first.Open(dir.path().string(), "F").ok());
  ASSERT_TRUE(first.Lock(0).ok());
  ASSERT_TRUE(second.Open(dir.path().string(), "F").ok());
  EXPECT_EQ(second.Lock(100).message(),
            "lock F: another run of linkpage holds F (waited 0.1 seconds)");
}

// The size that a file claims is not trusted: a file of /proc says 0 bytes
// and holds more.
TEST(ReadAllTest, NeverReadsMoreThanTheLimit) {
  OpenFiles files;
  int fd;
  ASSERT_TRUE(files.OpenRead("/proc/self/status", &fd).ok());
  std::string bytes;
  EXPECT_EQ(ReadAll(fd, "status", 10, &bytes).message(),
            "read status: File too large: more than the limit of 10 bytes");
  // Limit 10 gives 11 bytes: the extra one shows that the file goes on.
  EXPECT_EQ(bytes.size(), 11u);
}

TEST(MakeDirsTest, CreatesMissingParentsAndAcceptsExistingFolders) {
  testing_e2e::TempDir dir;
  std::string deep = (dir / "a/b/c").string();
  EXPECT_TRUE(MakeDirs(deep, 0777).ok());
  EXPECT_TRUE(fs::is_directory(deep));
  // Covers an existing folder and a trailing slash at once.
  EXPECT_TRUE(MakeDirs(deep + "/", 0777).ok());
  Write(dir / "file", "");
  // The message names the part of the path that is in the way.
  EXPECT_EQ(MakeDirs((dir / "file/sub").string(), 0777).message(),
            "mkdir " + (dir / "file").string() + ": File exists");
}

}  // namespace
}  // namespace linkpage
