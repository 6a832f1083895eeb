// What the files of the link list reader share: the driver (link_file.cc)
// checks the input once and takes the first of three ways that will do:
// line by line for the plainest lists (link_file_lines.cc), straight from
// the events (link_file_stream.cc), or through the document tree
// (link_file_tree.cc).
#ifndef LINKPAGE_LIST_LINK_FILE_DECODE_H_
#define LINKPAGE_LIST_LINK_FILE_DECODE_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "list/link_file.h"
#include "list/link_file_for_test.h"
#include "list/shape.h"

namespace linkpage::link_file {

// Aliases let a small file stand for a large one: every item may take a long
// text through an alias, and merged mappings may merge others. The decoding
// counts what it does, one unit for each node it reaches (through an alias
// as often as it is reached) and one for each byte of text that it takes,
// and gives up past kExpansionFloor + kExpansionFactor units per byte of
// input. Without aliases a file never comes near this: it takes at most
// about one unit per byte of input. A file that reuses anchored blocks in
// the ordinary way stays far below it, while an alias bomb is stopped after
// a few megabytes of work.
inline constexpr std::size_t kExpansionFloor = size_t{1} << 20;
inline constexpr std::size_t kExpansionFactor = 4;

inline std::size_t ExpansionLimit(std::size_t text_size) {
  return kExpansionFloor + kExpansionFactor * text_size;
}

// The most keys of one mapping, other than those that name a field, that
// the quicker ways (line by line, from the events) check for repeats, each
// against the others; a mapping with more goes to the next way.
inline constexpr std::size_t kMaxCheckedKeys = 32;

// The keys of one mapping so far, for the quicker ways, which decline a
// repeated key and leave it to the tree's decoding to word. A key that
// names a field of the mapping's table is marked by the field's bit (see
// `FieldBit`); any other is held as a `Text` and compared with the others
// so far. Two keys are the same when their texts are, whatever their style.
template <typename Text>
class KeySet {
 public:
  void Clear() {
    fields_ = 0;
    others_ = 0;
  }

  // Adds `key`, whose field bit is `field` (0 for none): false when it
  // repeats a key before it, or when it would be one more than the set
  // checks.
  bool Add(std::string_view key, unsigned field) {
    if (field != 0) {
      if (fields_ & field) return false;
      fields_ |= field;
      return true;
    }
    for (std::size_t i = 0; i < others_; ++i) {
      if (texts_[i] == key) return false;
    }
    if (others_ == texts_.size()) return false;
    texts_[others_++] = key;
    return true;
  }

 private:
  unsigned fields_ = 0;
  std::array<Text, kMaxCheckedKeys> texts_;
  std::size_t others_ = 0;
};

// The bit of `field` in its table `fields` for a KeySet, or 0 for none.
template <typename Field, std::size_t N>
unsigned FieldBit(const std::array<Field, N>& fields, const Field* field) {
  static_assert(N <= 32, "a field's bit is one of an unsigned's");
  return field ? 1u << (field - fields.data()) : 0;
}

// Empties `out` and `lines` (when not null), as every way leaves them when
// it fails or declines a list.
inline void Clear(LinkFile* out, std::vector<LinkLines>* lines) {
  out->Links.clear();
  out->Page.reset();
  if (lines) lines->clear();
}

// Decodes the checked `text` from its document tree; the only way that
// words the problems of a list. On failure `out` and `lines` are left empty.
Status DecodeTree(std::string_view text, std::string_view name, LinkFile* out,
                  std::vector<LinkLines>* lines);

// Decodes the checked `text` straight from its events, for the common list
// that has no anchor, alias, tag or merge key and nothing wrong with it.
// Returns nothing, with `out` and `lines` left empty, when the list needs
// the tree; else the outcome, a failure being a syntax error.
std::optional<Status> DecodeStream(std::string_view text, std::string_view name,
                                   LinkFile* out, std::vector<LinkLines>* lines);

// Decodes the checked `text` line by line, for the plainest lists: one
// block mapping of `links` and `page` whose items and page block hold only
// one-line texts. Returns false, with `out` and `lines` left empty, when
// the text holds anything else; it never fails.
bool DecodeLines(std::string_view text, LinkFile* out, std::vector<LinkLines>* lines);

// Checks `bytes` and decodes them, the first way that will do from `from`
// on. `*taken` (if not null) tells which way gave the result.
Status Decode(std::string_view bytes, std::string_view name, LinkFile* out,
              std::vector<LinkLines>* lines, DecodeWay from, DecodeWay* taken);

}  // namespace linkpage::link_file

#endif  // LINKPAGE_LIST_LINK_FILE_DECODE_H_
