#include "main/run.h"

#include <string>

#include "html/html.h"
#include "list/link_file.h"
#include "list/themes.h"
#include "main/file_writer.h"
#include "main/files.h"
#include "main/stylesheet.h"
#include "site/page.h"
#include "site/stylesheet.h"

namespace linkpage {

Status BuildSite() {
  const std::string kInput = "links.yaml";
  const std::string kDist = "dist";
  const std::string kPage = "dist/index.html";
  const std::string kStyles = "dist/styles.css";

  OpenFiles files;  // closes whatever is open on every way out

  int input;
  Status status = files.OpenRead(kInput, &input);
  if (!status.ok()) return status;

  LinkFile list;
  {
    std::string bytes;  // freed once decoded, before the page is assembled
    status = ReadAll(input, kInput, kMaxLinkFileBytes, &bytes);
    if (!status.ok()) return status;
    status = DecodeLinkFile(bytes, kInput, &list);
    if (!status.ok()) return status;
  }

  status = MakeDirs(kDist, 0777);
  if (!status.ok()) return status;

  int page;
  status = files.OpenOutput(kPage, &page);
  if (!status.ok()) return status;
  // Held to the end: a second run over the same dist waits here, so each
  // leaves one whole page.
  status = LockFile(page, kPage);
  if (!status.ok()) return status;
  FileWriter page_writer(page, kPage);
  // Without a page block, the template's page and the stylesheet source;
  // with one, the page of its owner and, unless it asks for the source, the
  // complete stylesheet for its theme and the colours of its glyphs.
  std::string complete;
  std::string_view stylesheet = tailwindCSS;
  if (!list.Page) {
    status = site::index(list.Links).Render(html::Context(), page_writer);
  } else {
    const PageSettings& settings = *list.Page;
    site::Drawing drawing = site::Draw(list.Links);
    status =
        site::page(settings, list.Links, drawing).Render(html::Context(), page_writer);
    if (settings.Stylesheet != "source") {
      complete = site::CompleteStylesheet(
          settings.Theme.empty() ? kThemeNames[0] : std::string_view(settings.Theme),
          drawing.Hexes);
      stylesheet = complete;
    }
  }
  if (!status.ok()) return status;

  int styles;
  status = files.OpenOutput(kStyles, &styles);
  if (!status.ok()) return status;
  status = FileWriter(styles, kStyles).Write(stylesheet).status;
  if (!status.ok()) return status;

  return files.CloseAll();
}

}  // namespace linkpage
