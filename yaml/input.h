// The check that every byte stream passes before it reaches the YAML parser:
// the byte-order mark, UTF-16 transcoding, strict UTF-8 and YAML's set of
// printable characters.
#ifndef LINKPAGE_YAML_INPUT_H_
#define LINKPAGE_YAML_INPUT_H_

#include <string>
#include <string_view>

#include "base/status.h"

namespace linkpage::yaml {

// Turns the raw content of the file called `name` into UTF-8 text that holds
// only characters YAML allows in a stream. A leading byte-order mark selects
// the encoding and is dropped: EF BB BF for UTF-8, FF FE for UTF-16
// little-endian, FE FF for UTF-16 big-endian; without one the input is UTF-8.
// The first byte sequence that is invalid in its encoding, or the first
// character outside YAML's printable set, fails with
// "NAME:LINE:COLUMN: message" and the line up to that character with a
// caret under it. Lines and columns count characters from 1.
Status DecodeInput(std::string_view bytes, std::string_view name, std::string* utf8);

// The same check without the copy: on success `*text` is the UTF-8 text,
// which lies in `bytes` itself (after a UTF-8 byte-order mark) unless the
// input was UTF-16, whose transcoding `*storage` then holds. Either must
// outlive the use of `*text`.
Status CheckInput(std::string_view bytes, std::string_view name, std::string* storage,
                  std::string_view* text);

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_INPUT_H_
