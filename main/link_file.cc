#include "main/link_file.h"

namespace linkpage {

// Placeholder until the YAML reader lands.
Status DecodeLinkFile(std::string_view, std::string_view name, LinkFile*) {
  return Status::Fail(std::string(name) + ": reader not built yet");
}

}  // namespace linkpage
