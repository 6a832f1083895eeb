#include "main/run.h"

#include <string>
#include <string_view>

#include "files/files.h"
#include "files/read_link_file.h"
#include "html/html.h"
#include "list/link_file.h"
#include "list/themes.h"
#include "main/stylesheet.h"
#include "site/page.h"
#include "site/stylesheet.h"

namespace linkpage {

Status BuildSite() {
  const std::string kInput = "links.yaml";
  const std::string kDist = "dist";

  LinkFile list;
  Status status = ReadLinkFile(kInput, kInput, &list);
  if (!status.ok()) return status;

  // The page, rendered into memory whole, and the stylesheet text. Without
  // a page block, the template's page and the stylesheet source; with one,
  // the page of its owner and, unless it asks for the source, the complete
  // stylesheet for its theme and the colours of its glyphs.
  html::Buffer page;
  std::string complete;
  std::string_view styles = tailwindCSS;
  if (!list.Page) {
    status = site::index(list.Links).Render(html::Context(), page);
  } else {
    const PageSettings& settings = *list.Page;
    site::Drawing drawing = site::Draw(list.Links);
    status = site::page(settings, list.Links, drawing).Render(html::Context(), page);
    if (settings.Stylesheet != "source") {
      complete = site::CompleteStylesheet(
          settings.Theme.empty() ? kThemeNames[0] : std::string_view(settings.Theme),
          drawing.Hexes);
      styles = complete;
    }
  }
  if (!status.ok()) return status;

  // Both files replaced whole, or neither. The lock on dist makes a second
  // run over the same dist wait for this one, a few seconds at most.
  status = MakeDirs(kDist, 0777);
  if (!status.ok()) return status;
  OutputFolder dist;
  status = dist.Open(kDist, kDist);
  if (!status.ok()) return status;
  status = dist.Lock(kLockWaitMs);
  if (!status.ok()) return status;
  const Output outputs[] = {{"index.html", kDist + "/index.html", page.view()},
                            {"styles.css", kDist + "/styles.css", styles}};
  return dist.Replace(outputs);
}

}  // namespace linkpage
