#include "catalogue/catalogue.h"

#include "catalogue/rows.h"

namespace catalogue {

namespace {

IconTable Build() {
  std::unordered_map<std::string_view, Icon> entries;
  entries.reserve(kRowCount);  // never grows while filling
  for (const Icon* row : kRows) entries.insert_or_assign(row->Slug, *row);
  return IconTable(std::move(entries));
}

}  // namespace

const IconTable Icons = Build();

std::span<const Icon* const> Rows() { return kRows; }

}  // namespace catalogue
