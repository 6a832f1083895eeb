/*
 * Runs BuildSite in temporary folders and compares the number of open descriptors before and
 * after, for builds that succeed and builds that fail. Each case supplies a function that lays out
 * the folder and the result it expects. The working directory belongs to the whole process, so
 * cases cannot run side by side in threads.
 */
#include "main/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/program.h"

namespace linkpage {
namespace {

namespace fs = std::filesystem;

// The iterator's own descriptor is counted too, but equally in both calls, so it cancels out.
int OpenDescriptors() {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}

// The temporary stream closes at the end of the statement, so the text is on file before the build
// starts.
void Write(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }

// Runs the build in a fresh folder prepared by `prepare` and checks that no
// descriptor stays open, whichever way the run ends.
void ExpectNoDescriptorLeft(const std::function<void()>& prepare, bool ok) {
  fs::path old = fs::current_path();
  testing_e2e::TempDir dir;
  fs::current_path(dir.path());
  prepare();
  // Counted after `prepare`, so that only the build can change the number.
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
  // A mapping where the list of links belongs.
  ExpectNoDescriptorLeft([] { Write("links.yaml", "links: {}\n"); }, false);
  ExpectNoDescriptorLeft(
      [&] {
        Write("links.yaml", list);
        // A plain file takes the name the output folder needs.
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
  // No writer ever opens this FIFO, so the build has to fail rather than wait for one.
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
        // An output name that shares its file with the input; the build is still expected to
        // succeed.
        fs::create_hard_link("links.yaml", "dist/styles.css");
      },
      true);
}

}  // namespace
}  // namespace linkpage
