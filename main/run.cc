#include "main/run.h"

#include <unistd.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/quote.h"
#include "files/files.h"
#include "files/local_files.h"
#include "files/read_link_file.h"
#include "html/html.h"
#include "list/link_file.h"
#include "list/themes.h"
#include "main/stylesheet.h"
#include "site/page.h"
#include "site/stylesheet.h"
#include "yaml/mark.h"
#include "yaml/parser.h"

namespace linkpage {

namespace {

const std::string kList = "links.yaml";

// The page goes to its new file as it is made, a mebibyte at a time, so that
// memory follows the list rather than the page.
constexpr std::size_t kPageChunk = std::size_t{1} << 20;

// The new file of an output, as a writer for the page.
class ToFile final : public html::Writer {
 public:
  ToFile(int fd, const std::string& path) : fd_(fd), path_(path) {}
  html::WriteResult Write(std::string_view bytes) override {
    html::WriteResult result;
    result.status = WriteFully(fd_, path_, bytes, &result.written);
    return result;
  }

 private:
  int fd_;
  const std::string& path_;
};

// Where the value of `key` in the top-level page block of `text` is
// written, for a message; the file's start where a merge or an alias
// brought it.
yaml::Mark PageValueMark(std::string_view text, std::string_view key) {
  using yaml::EventType;
  struct Frame {
    bool mapping;
    bool key_next = true;  // in a mapping: a key comes next
    std::string key;       // the key of the value to come
  };
  std::vector<Frame> stack;
  yaml::Parser parser(text, yaml::Limits{});
  yaml::Event e;
  auto done = [&] {
    if (!stack.empty() && stack.back().mapping)
      stack.back().key_next = !stack.back().key_next;
  };
  while (parser.Next(&e) && e.type != EventType::kStreamEnd &&
         e.type != EventType::kDocumentEnd) {
    if (e.type == EventType::kMappingStart || e.type == EventType::kSequenceStart) {
      stack.push_back({e.type == EventType::kMappingStart, true, {}});
    } else if (e.type == EventType::kMappingEnd || e.type == EventType::kSequenceEnd) {
      stack.pop_back();
      done();
    } else if (e.type == EventType::kScalar || e.type == EventType::kAlias) {
      if (stack.size() == 2 && stack[0].mapping && stack[0].key == "page" &&
          stack[1].mapping && !stack[1].key_next && stack[1].key == key)
        return e.mark;
      if (!stack.empty() && stack.back().mapping && stack.back().key_next)
        stack.back().key = e.value;
      done();
    }
  }
  return yaml::Mark{};
}

// The files beside links.yaml that a list with a page block names by a
// relative address, its avatar's and its cards', each once, as their paths
// in dist: the files that go with the page. A card's file that is not there
// is left out (check warns of it); an avatar that is neither there nor in
// dist fails, and so does a file there that is not a plain file.
Status LocalFiles(const LinkFile& list, std::vector<std::string>* paths) {
  std::vector<std::string_view> addresses = {list.Page->Avatar};
  for (const Link& link : list.Links) addresses.push_back(link.URL);
  std::set<std::string> seen;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const std::string path = LocalPath(addresses[i]);
    if (path.empty() || !seen.insert(path).second) continue;
    int fd;
    bool missing;
    Status status =
        OpenBeside(".", path, ShownPath(path), kMaxLinkFileBytes, &fd, &missing);
    if (status.ok()) {
      ::close(fd);
      paths->push_back(path);
      continue;
    }
    if (!missing) return status;
    if (i == 0 && !InDist(".", path)) {
      // The list is read again for the place: this is the way out.
      OpenFiles files;
      int list_fd;
      std::string text;
      yaml::Mark at;
      if (files.OpenRead(kList, &list_fd).ok() &&
          ReadAll(list_fd, kList, kMaxLinkFileBytes, &text).ok())
        at = PageValueMark(text, "avatar");
      return Status::Fail(yaml::FormatProblem(
          kList, at,
          "avatar " + Quote(addresses[i]) +
              " is neither a file beside links.yaml nor one in dist"));
    }
  }
  return Status::Ok();
}

}  // namespace

Status BuildSite() {
  const std::string kDist = "dist";
  const std::string kPagePath = kDist + "/index.html";

  LinkFile list;
  Status status = ReadLinkFile(kList, kList, &list);
  if (!status.ok()) return status;

  // What the page draws, and the stylesheet text. Without a page block, the
  // template's page and the stylesheet source; with one, the page of its
  // owner and, unless it asks for the source, the complete stylesheet for
  // its theme and the colours of its glyphs.
  site::Drawing drawing;
  std::string complete;
  std::string_view styles = tailwindCSS;
  std::vector<std::string> copies;
  if (list.Page) {
    status = LocalFiles(list, &copies);
    if (!status.ok()) return status;
    drawing = site::Draw(list.Links);
    const PageSettings& settings = *list.Page;
    if (settings.Stylesheet != "source") {
      complete = site::CompleteStylesheet(
          settings.Theme.empty() ? kThemeNames[0] : std::string_view(settings.Theme),
          drawing.Hexes);
      styles = complete;
    }
  }
  // The page, rendered straight into its new file.
  auto write_page = [&](int fd) {
    ToFile file(fd, kPagePath);
    html::Buffer page;
    page.DrainInto(file, kPageChunk);
    Status rendered =
        list.Page
            ? site::page(*list.Page, list.Links, drawing).Render(html::Context(), page)
            : site::index(list.Links).Render(html::Context(), page);
    Status drained = page.Drain();
    return rendered.ok() ? drained : rendered;
  };

  // Both files replaced whole, or, where a step fails, both old ones kept
  // (a kill between the two exchanges leaves the new page beside the old
  // stylesheet; see OutputFolder). The lock on dist makes a second run over
  // the same dist wait for this one, a few seconds at most.
  status = MakeDirs(kDist, 0777);
  if (!status.ok()) return status;
  OutputFolder dist;
  status = dist.Open(kDist, kDist);
  if (!status.ok()) return status;
  status = dist.Lock(kLockWaitMs);
  if (!status.ok()) return status;
  std::vector<Output> outputs = {{"index.html", kPagePath, {}, write_page},
                                 {"styles.css", kDist + "/styles.css", styles, {}}};
  // The files that go with the page, read again as they are copied.
  for (const std::string& path : copies) {
    const std::string shown = ShownPath(path);
    auto copy = [shown, path](int to) {
      int from;
      Status opened = OpenBeside(".", path, shown, kMaxLinkFileBytes, &from);
      if (!opened.ok()) return opened;
      Status copied = CopyFile(from, shown, kMaxLinkFileBytes, to, "dist/" + shown);
      ::close(from);
      return copied;
    };
    outputs.push_back({path, "dist/" + shown, {}, copy});
  }
  return dist.Replace(outputs);
}

}  // namespace linkpage
