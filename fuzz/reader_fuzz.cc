// Arbitrary bytes as links.yaml: decoding must end in a list or a failure,
// and a decoded list must render.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "html/html.h"
#include "main/link_file.h"
#include "site/page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  linkpage::LinkFile list;
  linkpage::Status status = linkpage::DecodeLinkFile(bytes, "links.yaml", &list);
  if (!status.ok()) {
    // A failure yields nothing of the list and always says why.
    if (!list.Links.empty() || status.message().empty()) std::abort();
    return 0;
  }
  html::Buffer page;
  if (!site::index(list.Links).Render(html::Context(), page).ok()) std::abort();
  return 0;
}
