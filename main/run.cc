#include "main/run.h"

#include <string>

#include "html/html.h"
#include "list/link_file.h"
#include "main/file_writer.h"
#include "main/files.h"
#include "main/stylesheet.h"
#include "site/page.h"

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
  status = site::index(list.Links).Render(html::Context(), page_writer);
  if (!status.ok()) return status;

  int styles;
  status = files.OpenOutput(kStyles, &styles);
  if (!status.ok()) return status;
  status = FileWriter(styles, kStyles).Write(tailwindCSS).status;
  if (!status.ok()) return status;

  return files.CloseAll();
}

}  // namespace linkpage
