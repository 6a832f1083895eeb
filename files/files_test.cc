/*
 * Exercises the folder, reading and path functions against real files, mostly in a temporary
 * directory that each test makes for itself. Failures are checked by their full message text, so a
 * change of wording in the code under test breaks these tests too. Replacement is judged by what
 * is left on disk: the contents of the files, and a listing in which a stray hidden file would
 * show up.
 */
#include "files/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/local_files.h"
#include "tests/program.h"

namespace linkpage {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is written out and closed by the end of the statement,
// before a test reads or replaces it.
void Write(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }

// The names in `dir`, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  // The iterator gives hidden names too and in no fixed order, hence the sort before lists are
  // compared.
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputFolderTest, ReplacesEveryFileOrNoneAndLeavesNoTemporaryFile) {
  testing_e2e::TempDir dir;
  Write(dir / "a", "old a");
  Write(dir / "b", "old b");
  const std::string folder = dir.path().string();
  const Output outputs[] = {{"a", "A", "new a", {}}, {"b", "B", "new b", {}}};
  {
    // The second place refused: the first file stays as it was.
    fs::remove(dir / "b");
    // The link leads to a real file, yet Check() looks at the link itself. Output "a" has passed
    // its check by then, but Replace() writes nothing until all places are checked.
    fs::create_symlink("a", dir / "b");
    OutputFolder out;
    ASSERT_TRUE(out.Open(folder, "F").ok());
    EXPECT_EQ(out.Replace(outputs).message(),
              "open B: a symbolic link, which is not followed");
    EXPECT_EQ(testing_e2e::ReadFile(dir / "a"), "old a");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a", "b"}));
    fs::remove(dir / "b");
  }
  {
    OutputFolder out;
    ASSERT_TRUE(out.Open(folder, "F").ok());
    // With the link gone, "a" has a predecessor and "b" has none, so one call covers both cases.
    EXPECT_TRUE(out.Replace(outputs).ok());
    EXPECT_EQ(testing_e2e::ReadFile(dir / "a"), "new a");
    EXPECT_EQ(testing_e2e::ReadFile(dir / "b"), "new b");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a", "b"}));
  }
}

TEST(OutputFolderTest, ASecondLockGivesUpAfterItsWait) {
  testing_e2e::TempDir dir;
  // An flock belongs to the open file description, so two separate opens conflict even within one
  // process.
  OutputFolder first, second;
  ASSERT_TRUE(first.Open(dir.path().string(), "F").ok());
  ASSERT_TRUE(first.Lock(0).ok());
  ASSERT_TRUE(second.Open(dir.path().string(), "F").ok());
  EXPECT_EQ(second.Lock(100).message(),
            "lock F: held by another process (waited 0.1 seconds)");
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
  // With a limit of 10, each read asks for at most 11 bytes less those already held, so the string
  // ends at 11, the one extra byte proving the file too long.
  EXPECT_EQ(bytes.size(), 11u);
}

TEST(MakeDirsTest, CreatesMissingParentsAndAcceptsExistingFolders) {
  testing_e2e::TempDir dir;
  std::string deep = (dir / "a/b/c").string();
  EXPECT_TRUE(MakeDirs(deep, 0777).ok());
  EXPECT_TRUE(fs::is_directory(deep));
  // The last prefix ends in a slash and is skipped; the earlier ones exist as folders.
  EXPECT_TRUE(MakeDirs(deep + "/", 0777).ok());
  Write(dir / "file", "");
  // The message names the part of the path that is in the way.
  EXPECT_EQ(MakeDirs((dir / "file/sub").string(), 0777).message(),
            "mkdir " + (dir / "file").string() + ": File exists");
}

TEST(LocalPathTest, TakesPlainRelativePathsOnly) {
  const std::pair<const char*, const char*> kCases[] = {
      {"cv.pdf", "cv.pdf"},
      {"./img/me.jpg", "img/me.jpg"},
      {"a/./b c.png", "a/b c.png"},
      {"img/a:b.png", "img/a:b.png"},
      {"../up.pdf", ""},
      {"a/../b", ""},
      {"/etc/passwd", ""},
      {"//cdn.example/a.png", ""},
      {"a//b", ""},
      {"img/", ""},
      {"a.png?s=64", ""},
      {"#top", ""},
      {"my%20cv.pdf", ""},
      {"a\\b", ""},
      {"https://x.example/a", ""},
      {"mailto:a@b.c", ""},
      {"a\tb", ""},
      {"", ""},
      {".", ""},
      // the run's own outputs and folder
      {"index.html", ""},
      {"./styles.css", ""},
      {"dist", ""},
      {"dist/cv.pdf", ""},
      {"img/index.html", "img/index.html"},
      {"distant/cv.pdf", "distant/cv.pdf"},
  };
  for (const auto& [address, path] : kCases)
    EXPECT_EQ(LocalPath(address), path) << address;
}

TEST(OutputFolderTest, WritesBelowTheFolderThroughNoLink) {
  testing_e2e::TempDir dir;
  fs::create_directory(dir / "out");
  fs::create_directory(dir / "elsewhere");
  const Output outputs[] = {{"img/a/b.png", "F/img/a/b.png", "new", {}}};
  {
    OutputFolder out;
    ASSERT_TRUE(out.Open((dir / "out").string(), "F").ok());
    EXPECT_TRUE(out.Replace(outputs).ok());
    EXPECT_EQ(testing_e2e::ReadFile(dir / "out/img/a/b.png"), "new");
  }
  fs::remove_all(dir / "out/img");
  // The target is resolved from "out", where the link lives, so it reaches the sibling folder.
  fs::create_directory_symlink("../elsewhere", dir / "out/img");
  OutputFolder out;
  ASSERT_TRUE(out.Open((dir / "out").string(), "F").ok());
  EXPECT_EQ(out.Replace(outputs).message(),
            "open F/img: a symbolic link, which is not followed");
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

}  // namespace
}  // namespace linkpage
