#include "main/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "main/files.h"
#include "tests/program.h"

namespace linkpage {
namespace {

namespace fs = std::filesystem;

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
  int before = OpenDescriptors();
  Status s = BuildSite();
  EXPECT_EQ(s.ok(), ok) << s.message();
  EXPECT_EQ(OpenDescriptors(), before) << s.message();
  fs::current_path(old);
}

TEST(BuildSiteTest, ClosesEveryFileOnEveryWayOut) {
  const char* list = "links:\n  - name: a\n    url: b\n    icon: c\n";
  ExpectNoDescriptorLeft([&] { Write("links.yaml", list); }, true);
  ExpectNoDescriptorLeft([] {}, false);
  ExpectNoDescriptorLeft([] { fs::create_directory("links.yaml"); }, false);
  ExpectNoDescriptorLeft([] { Write("links.yaml", "links: {}\n"); }, false);
  ExpectNoDescriptorLeft(
      [&] {
        Write("links.yaml", list);
        Write("dist", "");
      },
      false);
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
        fs::create_hard_link("links.yaml", "dist/styles.css");
      },
      false);
}

}  // namespace
}  // namespace linkpage

namespace linkpage {
namespace {

TEST(OpenFilesTest, ReportsAFailedCloseOfAnOutputOnly) {
  testing_e2e::TempDir dir;
  std::string input = (dir / "in").string(), output = (dir / "out").string();
  Write(input, "x");
  {
    // A descriptor closed behind the list's back makes its close fail.
    OpenFiles files;
    int in, out;
    ASSERT_TRUE(files.OpenRead(input, &in).ok());
    ASSERT_TRUE(files.OpenOutput(output, &out).ok());
    ::close(out);
    EXPECT_EQ(files.CloseAll().message(), "close " + output + ": Bad file descriptor");
  }
  {
    OpenFiles files;
    int in;
    ASSERT_TRUE(files.OpenRead(input, &in).ok());
    ::close(in);
    EXPECT_TRUE(files.CloseAll().ok());
  }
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
  EXPECT_EQ(bytes.size(), 11u);
}

TEST(MakeDirsTest, CreatesMissingParentsAndAcceptsExistingFolders) {
  testing_e2e::TempDir dir;
  std::string deep = (dir / "a/b/c").string();
  EXPECT_TRUE(MakeDirs(deep, 0777).ok());
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(MakeDirs(deep + "/", 0777).ok());
  Write(dir / "file", "");
  // The message names the part of the path that is in the way.
  EXPECT_EQ(MakeDirs((dir / "file/sub").string(), 0777).message(),
            "mkdir " + (dir / "file").string() + ": File exists");
}

}  // namespace
}  // namespace linkpage
