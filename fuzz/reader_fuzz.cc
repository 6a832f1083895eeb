// Arbitrary bytes as links.yaml: decoding must end in a list or a failure,
// the quick ways (line by line, straight from the events) must agree with
// the document tree wherever they are taken, and a decoded list must render.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "html/html.h"
#include "list/fields.h"
#include "list/link_file.h"
#include "list/link_file_for_test.h"
#include "site/page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  linkpage::LinkFile list;
  std::vector<linkpage::LinkLines> lines;
  linkpage::DecodeWay taken = linkpage::DecodeWay::kTree;
  linkpage::Status status = linkpage::DecodeLinkFileForTest(
      bytes, "links.yaml", &list, &lines, linkpage::DecodeWay::kLines, &taken);
  if (taken != linkpage::DecodeWay::kTree) {
    linkpage::LinkFile tree_list;
    std::vector<linkpage::LinkLines> tree_lines;
    linkpage::Status tree =
        linkpage::DecodeLinkFileForTest(bytes, "links.yaml", &tree_list, &tree_lines,
                                        linkpage::DecodeWay::kTree, nullptr);
    if (tree.ok() != status.ok() || tree.message() != status.message() ||
        tree_list.Links.size() != list.Links.size() ||
        tree_lines.size() != lines.size()) {
      std::abort();
    }
    for (std::size_t i = 0; i < list.Links.size(); ++i) {
      if (lines[i].Item != tree_lines[i].Item) std::abort();
      for (const linkpage::LinkField& f : linkpage::kLinkFields) {
        if (list.Links[i].*f.text != tree_list.Links[i].*f.text ||
            lines[i].*f.line != tree_lines[i].*f.line) {
          std::abort();
        }
      }
    }
    if (list.Page.has_value() != tree_list.Page.has_value()) std::abort();
    if (list.Page) {
      for (const linkpage::PageField& f : linkpage::kPageFields) {
        if (*list.Page.*f.text != *tree_list.Page.*f.text) std::abort();
      }
    }
  }
  if (!status.ok()) {
    // A failure yields nothing of the list and always says why.
    if (!list.Links.empty() || list.Page || status.message().empty()) std::abort();
    return 0;
  }
  html::Buffer page;
  if (!site::index(list.Links).Render(html::Context(), page).ok()) std::abort();
  return 0;
}
