#include "main/run.h"

#include <string>
#include <string_view>

#include "html/html.h"
#include "list/link_file.h"
#include "main/files.h"
#include "main/read_link_file.h"
#include "main/stylesheet.h"
#include "site/page.h"

namespace linkpage {

Status BuildSite() {
  const std::string kInput = "links.yaml";
  const std::string kDist = "dist";

  LinkFile list;
  Status status = ReadLinkFile(kInput, kInput, &list);
  if (!status.ok()) return status;

  // The page, rendered into memory whole.
  html::Buffer page;
  status = site::index(list.Links).Render(html::Context(), page);
  if (!status.ok()) return status;

  // The stylesheet text.
  std::string_view styles = tailwindCSS;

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
