#include "catalogue/symbols.h"

namespace catalogue {

// Placeholder: the table is empty until its rows are drawn.
const Icon* FindSymbol(std::string_view) { return nullptr; }

std::span<const Icon* const> Symbols() { return {}; }

}  // namespace catalogue
