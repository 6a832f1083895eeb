// Arbitrary bytes as links.yaml for the whole run, inside a private folder:
// the run ends in success or a failure, and a list that fails to decode
// leaves dist untouched.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "main/run.h"

namespace {

namespace fs = std::filesystem;

void WriteList(const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen("links.yaml", "wb");
  if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string tmpl = (fs::temp_directory_path() / "linkpage-fuzz-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr || ::chdir(tmpl.c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  fs::remove_all("dist", ec);
  WriteList(data, size);
  linkpage::Status status = linkpage::BuildSite();
  if (status.ok()) {
    // The stylesheet is the 60-byte source, or the longer complete one of
    // a list with a page block.
    if (!fs::is_regular_file("dist/index.html") ||
        !fs::is_regular_file("dist/styles.css") ||
        fs::file_size("dist/styles.css") < 60) {
      std::abort();
    }
  } else if (status.message().empty()) {
    std::abort();
  } else if (status.message().starts_with("links.yaml") && fs::exists("dist")) {
    std::abort();  // a list that failed to decode touched dist
  }
  return 0;
}
