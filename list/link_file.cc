// Decoding of links.yaml into a LinkFile: the input is checked once, then
// decoded line by line where the list is of the plainest kind
// (link_file_lines.cc), else straight from the events where the list allows
// it (link_file_stream.cc), else from its document tree (link_file_tree.cc),
// which alone words the problems of a list.
#include "list/link_file.h"

#include <string>

#include "list/link_file_decode.h"
#include "list/link_file_for_test.h"
#include "yaml/input.h"

namespace linkpage {

Status link_file::Decode(std::string_view bytes, std::string_view name, LinkFile* out,
                         std::vector<LinkLines>* lines, DecodeWay from,
                         DecodeWay* taken) {
  Clear(out, lines);
  std::string transcoded;
  std::string_view text;
  Status checked = yaml::CheckInput(bytes, name, &transcoded, &text);
  if (taken) *taken = DecodeWay::kTree;
  if (!checked.ok()) return checked;
  if (from == DecodeWay::kLines && DecodeLines(text, out, lines)) {
    if (taken) *taken = DecodeWay::kLines;
    return Status();
  }
  if (from != DecodeWay::kTree) {
    if (std::optional<Status> decoded = DecodeStream(text, name, out, lines)) {
      if (taken && decoded->ok()) *taken = DecodeWay::kEvents;
      return std::move(*decoded);
    }
  }
  return DecodeTree(text, name, out, lines);
}

Status DecodeLinkFile(std::string_view bytes, std::string_view name, LinkFile* out,
                      std::vector<LinkLines>* lines) {
  return link_file::Decode(bytes, name, out, lines, DecodeWay::kLines, nullptr);
}

Status DecodeLinkFile(std::string_view bytes, std::string_view name, LinkFile* out) {
  return DecodeLinkFile(bytes, name, out, nullptr);
}

Status DecodeLinkFileForTest(std::string_view bytes, std::string_view name, LinkFile* out,
                             std::vector<LinkLines>* lines, DecodeWay from,
                             DecodeWay* taken) {
  return link_file::Decode(bytes, name, out, lines, from, taken);
}

}  // namespace linkpage
