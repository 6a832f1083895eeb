// What the standard YAML tags and the null forms mean for a node, and the
// identity of keys. Nothing here turns text into numbers: a tag is only
// checked against the text that it labels.
#ifndef LINKPAGE_YAML_SCHEMA_H_
#define LINKPAGE_YAML_SCHEMA_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "yaml/document.h"

namespace linkpage::yaml {

// A tag as a reader would write it: "!!int" for a standard one, otherwise
// the tag itself.
std::string ShortTag(std::string_view tag);

// Whether `text`, written as a plain scalar without a tag, is null: empty, or
// one of "~", "null", "Null", "NULL". Asked of every plain text, and inline:
// most are longer than any null.
inline bool IsNullText(std::string_view t) {
  switch (t.size()) {
    case 0:
      return true;
    case 1:
      return t[0] == '~';
    case 4:
      return t == "null" || t == "Null" || t == "NULL";
    default:
      return false;
  }
}

// Whether a scalar written in `style` with the text `t` and no tag is null,
// or is the merge key: a plain null text, a plain "<<".
inline bool IsUntaggedNull(ScalarStyle style, std::string_view t) {
  return style == ScalarStyle::kPlain && IsNullText(t);
}
inline bool IsUntaggedMergeKey(ScalarStyle style, std::string_view t) {
  return style == ScalarStyle::kPlain && t == "<<";
}

// Whether the node, an alias already resolved, is null: an untagged plain
// scalar that is empty or one of "~", "null", "Null", "NULL", or a scalar
// tagged !!null. Quoted scalars and scalars with any other tag, the
// non-specific "!" included, are never null.
bool IsNull(const Node& node);

// Whether the node is the merge key: the plain scalar "<<", or "<<" tagged
// !!merge.
bool IsMergeKey(const Node& node);

// Checks a node, an alias already resolved, against its tag. Standard tags
// (tag:yaml.org,2002:...) are honoured: the node must be of the tag's kind
// and a scalar's text must have the tag's form (YAML 1.2 core schema for
// !!int, !!float, !!bool and !!null; the YAML 1.1 types for !!binary,
// !!timestamp, !!set, !!omap, !!pairs, !!merge, !!value and !!yaml). A name
// in the standard namespace that is not one of these fails. The tag shows
// in the message with the escapes and the cut of linkpage::ShortName(). Local tags
// ("!name"), the non-specific "!" and tags of other namespaces ask nothing.
// Returns an empty string when the node fits, else what is wrong.
std::string CheckTag(const Node& node);

// What the node, an alias already resolved, is, in plain words for a
// message: "a mapping", "a sequence", "null", or "the text "..."" with long
// texts cut short.
std::string Describe(const Node& node);

// "the text "..."", as Describe() gives it: quoted by linkpage::Quote().
std::string DescribeText(std::string_view text);

// A text that identifies a key: two keys are the same when their texts are
// equal after unquoting, whatever their style or tag; sequences and mappings
// are the same when their contents are: a sequence's in order, a mapping's
// pairs in any order. Aliases stand for their targets. Each node taken,
// each byte of text and each byte that the ordering of pairs moves counts
// against `*budget`; returns false, with `*budget` at 0, when the key needs
// more than it holds.
bool KeyIdentity(const Node& node, size_t* budget, std::string* out);

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_SCHEMA_H_
