#include "yaml/schema.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "base/quote.h"

namespace linkpage::yaml {
namespace {

// The size test makes prefix and name meet exactly, with no gap or overlap, so the full tag is
// compared without building a string.
bool IsStandard(std::string_view tag, std::string_view name) {
  return tag.size() == kStandardTagPrefix.size() + name.size() &&
         tag.starts_with(kStandardTagPrefix) && tag.ends_with(name);
}

bool OneOf(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (text == w) return true;
  }
  return false;
}

// A cursor over a text for the hand-written matchers below; they run in
// linear time, whatever the length of the text.
struct Scan {
  std::string_view s;
  // Never passes s.size(), which is why End() can test for equality. A failed Take or TakeAny
  // leaves it in place, but a failed Run keeps what it consumed, so a matcher must then give up or
  // start over.
  size_t i = 0;

  bool End() const { return i == s.size(); }
  bool Take(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool TakeAny(std::string_view set) {
    if (i < s.size() && set.find(s[i]) != std::string_view::npos) {
      ++i;
      return true;
    }
    return false;
  }
  // Takes between `min` and `max` characters that satisfy `pred`.
  template <typename Pred>
  bool Run(Pred pred, size_t min, size_t max = std::string_view::npos) {
    size_t n = 0;
    // Greedy, with no backtracking. The cast matters to predicates that call the <cctype>
    // functions, which are undefined for negative char values.
    while (i < s.size() && n < max && pred(static_cast<unsigned char>(s[i]))) {
      ++i;
      ++n;
    }
    return n >= min;
  }
};

bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }

// [-+]?[0-9]+ | 0o[0-7]+ | 0x[0-9a-fA-F]+
bool IsInt(std::string_view t) {
  Scan sc{t};
  if (t.starts_with("0o")) {
    sc.i = 2;
    return sc.Run([](unsigned char c) { return c >= '0' && c <= '7'; }, 1) && sc.End();
  }
  if (t.starts_with("0x")) {
    sc.i = 2;
    return sc.Run([](unsigned char c) { return std::isxdigit(c) != 0; }, 1) && sc.End();
  }
  // A sign goes with decimal digits only: "-0x1F" takes "-" and "0", stops at "x" and fails End().
  sc.TakeAny("-+");
  return sc.Run(Digit, 1) && sc.End();
}

// [-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?
// | [-+]?\.(inf|Inf|INF) | \.nan | \.NaN | \.NAN
bool IsFloat(std::string_view t) {
  // Tested before the sign is taken, so "+.nan" does not match here and later fails for want of a
  // digit after the dot.
  if (OneOf(t, {".nan", ".NaN", ".NAN"})) return true;
  Scan sc{t};
  sc.TakeAny("-+");
  std::string_view rest = t.substr(sc.i);
  if (OneOf(rest, {".inf", ".Inf", ".INF"})) return true;
  if (sc.Take('.')) {
    if (!sc.Run(Digit, 1)) return false;
  } else {
    if (!sc.Run(Digit, 1)) return false;
    // A minimum of 0 cannot fail, so the result is ignored: "1." is a float, while "." alone is
    // not.
    if (sc.Take('.')) sc.Run(Digit, 0);
  }
  if (sc.TakeAny("eE")) {
    sc.TakeAny("-+");
    if (!sc.Run(Digit, 1)) return false;
  }
  return sc.End();
}

// [0-9]{4}-[0-9]{2}-[0-9]{2}
// | [0-9]{4}-[0-9]{1,2}-[0-9]{1,2} ([Tt]|[ \t]+) [0-9]{1,2}:[0-9]{2}:[0-9]{2}
//   (\.[0-9]*)? ([ \t]* (Z | [-+][0-9]{1,2}(:[0-9]{2})?))?
bool IsTimestamp(std::string_view t) {
  Scan sc{t};
  auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
  if (!sc.Run(Digit, 4, 4) || !sc.Take('-')) return false;
  size_t month = sc.i;
  if (!sc.Run(Digit, 1, 2) || !sc.Take('-')) return false;
  // The cursor is already past the hyphen, hence the extra 1: in "2001-1-02" the month starts at
  // 5, the cursor stands at 7, and the length is 1. A bare date needs two digits in both fields,
  // so this one is refused; with a time after it, one digit would do.
  size_t month_len = sc.i - month - 1;
  size_t day = sc.i;
  if (!sc.Run(Digit, 1, 2)) return false;
  size_t day_len = sc.i - day;
  if (sc.End()) return month_len == 2 && day_len == 2;
  // Either one "T" or a run of blanks, not both.
  if (!sc.TakeAny("Tt") && !sc.Run(blank, 1)) return false;
  if (!sc.Run(Digit, 1, 2) || !sc.Take(':') || !sc.Run(Digit, 2, 2) || !sc.Take(':') ||
      !sc.Run(Digit, 2, 2)) {
    return false;
  }
  if (sc.Take('.')) sc.Run(Digit, 0);
  // The zone may follow blanks, as in the type's own example
  // "2001-12-14 21:59:43.10 -5".
  size_t before_blanks = sc.i;
  sc.Run(blank, 0);
  if (sc.End()) return sc.i == before_blanks;  // no zone: no blanks either
  if (sc.Take('Z')) return sc.End();
  if (!sc.TakeAny("-+") || !sc.Run(Digit, 1, 2)) return false;
  // The minutes are optional, but a colon commits to them: "-5" and "-05:30" pass, "-5:" does not.
  if (sc.Take(':') && !sc.Run(Digit, 2, 2)) return false;
  return sc.End();
}

// Base64 with white space anywhere and up to two "=" of padding at the end.
bool IsBinary(std::string_view t) {
  size_t chars = 0;
  size_t padding = 0;
  for (unsigned char c : t) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '=') {
      ++padding;
    } else if (padding > 0 || !(std::isalnum(c) || c == '+' || c == '/')) {
      return false;
    }
    // Counts padding too, so "TQ==" gives 4 and passes and "TQ=" gives 3 and fails. Text that is
    // empty or all white space gives 0 and passes.
    ++chars;
  }
  return padding <= 2 && chars % 4 == 0;
}

const char* KindWord(NodeKind kind) {
  switch (kind) {
    case NodeKind::kSequence:
      return "a sequence";
    case NodeKind::kMapping:
      return "a mapping";
    default:
      return "a scalar";
  }
}

}  // namespace

std::string ShortTag(std::string_view tag) {
  if (tag.starts_with(kStandardTagPrefix)) {
    return "!!" + std::string(tag.substr(kStandardTagPrefix.size()));
  }
  return std::string(tag);
}

bool IsNull(const Node& node) {
  if (node.kind != NodeKind::kScalar) return false;
  if (node.tag.empty()) return IsUntaggedNull(node.style, node.text);
  return IsStandard(node.tag, "null");
}

bool IsMergeKey(const Node& node) {
  if (node.kind != NodeKind::kScalar) return false;
  if (node.tag.empty()) return IsUntaggedMergeKey(node.style, node.text);
  if (node.text != "<<") return false;
  return IsStandard(node.tag, "merge");
}

std::string CheckTag(const Node& node) {
  if (!node.tag.starts_with(kStandardTagPrefix)) return "";
  std::string_view name = std::string_view(node.tag).substr(kStandardTagPrefix.size());
  // Escaped as texts are: %-escapes may have put any byte into the tag.
  const std::string shown = ShortName(ShortTag(node.tag));

  NodeKind kind;
  if (OneOf(name, {"seq", "omap", "pairs"})) {
    kind = NodeKind::kSequence;
  } else if (OneOf(name, {"map", "set"})) {
    kind = NodeKind::kMapping;
  } else if (OneOf(name, {"str", "null", "bool", "int", "float", "binary", "timestamp",
                          "merge", "value", "yaml"})) {
    kind = NodeKind::kScalar;
  } else {
    return "the tag " + shown + " is not a standard YAML tag";
  }
  // Comes before the checks below, which read text, pairs or items according to the kind that the
  // name implies.
  if (node.kind != kind) {
    return "the tag " + shown + " needs " + KindWord(kind) + ", found " + Describe(node);
  }

  // Stays true for names without a branch below, such as "str", "seq" and "map", which ask only
  // for the kind. The collection branches return their own messages.
  bool fits = true;
  const std::string& t = node.text;
  if (name == "null") {
    fits = IsNullText(t);
  } else if (name == "bool") {
    fits = OneOf(t, {"true", "True", "TRUE", "false", "False", "FALSE"});
  } else if (name == "int") {
    fits = IsInt(t);
  } else if (name == "float") {
    fits = IsFloat(t);
  } else if (name == "timestamp") {
    fits = IsTimestamp(t);
  } else if (name == "binary") {
    fits = IsBinary(t);
  } else if (name == "merge") {
    fits = t == "<<";
  } else if (name == "value") {
    fits = t == "=";
  } else if (name == "yaml") {
    fits = OneOf(t, {"!", "&", "*"});
  } else if (name == "set") {
    for (const auto& [key, value] : node.pairs) {
      if (!IsNull(*Resolve(value))) {
        return "the tag !!set needs null values, found " + Describe(*Resolve(value));
      }
    }
  } else if (name == "omap" || name == "pairs") {
    for (const Node* item : node.items) {
      const Node* entry = Resolve(item);
      if (entry->kind != NodeKind::kMapping || entry->pairs.size() != 1) {
        return "the tag " + shown + " needs mappings of one key each, found " +
               (entry->kind == NodeKind::kMapping
                    ? "a mapping of " + std::to_string(entry->pairs.size()) + " keys"
                    : Describe(*entry));
      }
    }
  }
  if (!fits) return "the tag " + shown + " does not fit " + DescribeText(t);
  return "";
}

std::string Describe(const Node& node) {
  if (node.kind != NodeKind::kScalar) return KindWord(node.kind);
  // Ahead of the text, so that a plain "~" is reported as null and a quoted one as text.
  if (IsNull(node)) return "null";
  return DescribeText(node.text);
}

std::string DescribeText(std::string_view text) { return "the text " + Quote(text); }

namespace {

// The steps of KeyIdentity(), on an explicit stack: through aliases a key
// can nest deeper than the text that writes it.
enum class Do { kNode, kClose, kPair, kEndMapping };
struct Step {
  Do what;
  const Node* node = nullptr;
  char close = 0;
};

// Appends what begins the identity of `n` to `out` and the steps for the
// rest to `todo`; a mapping's pairs are marked in `pairs_at`.
void Open(const Node* n, std::string* out, std::vector<Step>* todo,
          std::vector<std::vector<size_t>>* pairs_at) {
  switch (n->kind) {
    case NodeKind::kSequence:
      out->push_back('[');
      todo->push_back({Do::kClose, nullptr, ']'});
      for (auto it = n->items.rbegin(); it != n->items.rend(); ++it)
        todo->push_back({Do::kNode, *it});
      break;
    case NodeKind::kMapping:
      out->push_back('{');
      pairs_at->emplace_back();
      todo->push_back({Do::kEndMapping});
      for (auto it = n->pairs.rbegin(); it != n->pairs.rend(); ++it) {
        todo->push_back({Do::kNode, it->second});
        todo->push_back({Do::kNode, it->first});
        todo->push_back({Do::kPair});
      }
      break;
    default:
      // Length first, so that no text can pass for a run of others.
      out->append(std::to_string(n->text.size()));
      out->push_back(':');
      out->append(n->text);
      break;
  }
}

// Puts the pairs of a mapping, which begin in `out` at each of `at`, in the
// order of their identities: the order in which they are written does not
// matter. Each pair is self-delimiting, so the sorted run still tells them
// apart.
void SortPairs(std::vector<size_t> at, std::string* out) {
  at.push_back(out->size());
  std::vector<std::string_view> pieces;
  for (size_t i = 0; i + 1 < at.size(); ++i)
    pieces.push_back(std::string_view(*out).substr(at[i], at[i + 1] - at[i]));
  std::sort(pieces.begin(), pieces.end());
  std::string sorted;
  for (std::string_view piece : pieces) sorted += piece;
  out->replace(at[0], sorted.size(), sorted);
}

}  // namespace

bool KeyIdentity(const Node& node, size_t* budget, std::string* out) {
  out->clear();
  auto charge = [budget](size_t cost) {
    if (cost > *budget) {
      *budget = 0;
      return false;
    }
    *budget -= cost;
    return true;
  };
  // Where each pair of the mappings still open begins in `out`.
  std::vector<std::vector<size_t>> pairs_at;
  std::vector<Step> todo{{Do::kNode, &node}};
  while (!todo.empty()) {
    Step step = todo.back();
    todo.pop_back();
    switch (step.what) {
      case Do::kClose:
        out->push_back(step.close);
        continue;
      case Do::kPair:
        pairs_at.back().push_back(out->size());
        continue;
      case Do::kEndMapping: {
        std::vector<size_t> at = std::move(pairs_at.back());
        pairs_at.pop_back();
        if (at.size() > 1) {
          if (!charge(out->size() - at[0])) return false;
          SortPairs(std::move(at), out);
        }
        out->push_back('}');
        continue;
      }
      case Do::kNode:
        break;
    }
    const Node* n = Resolve(step.node);
    if (!charge(1 + (n->kind == NodeKind::kScalar ? n->text.size() : 0))) return false;
    Open(n, out, &todo, &pairs_at);
  }
  return true;
}

}  // namespace linkpage::yaml
