#include "icons/schema.h"

#include <cstdio>

namespace icons {

namespace {

// The part before the icon keys and the part after them.
constexpr std::string_view kHead = R"({
  "$schema": "http://json-schema.org/draft-07/schema#",
  "title": "linkpage link list",
  "description": "links.yaml: the links of the page, one card each. Values are taken as text exactly as written; keys other than these are ignored.",
  "type": "object",
  "properties": {
    "links": {
      "description": "The cards of the page, in order. Null or left out: a page without cards.",
      "type": ["array", "null"],
      "items": {
        "description": "One card. A null item is skipped.",
        "type": ["object", "null"],
        "properties": {
          "name": {
            "description": "The card's label and title. A scalar of any kind is taken as the characters written; null is empty.",
            "type": ["string", "number", "boolean", "null"]
          },
          "url": {
            "description": "Where the card links to.",
            "type": ["string", "number", "boolean", "null"]
          },
          "icon": {
            "description": "The catalogue key of the card's glyph: lower case, as `linkpage-icons search WORDS` prints it. A key the catalogue lacks draws an empty glyph.",
            "anyOf": [
              {
                "description": "A key the catalogue lacks: it draws an empty glyph. `linkpage-icons search WORDS` finds the key.",
                "errorMessage": "Unknown icon key: it draws an empty glyph. `linkpage-icons search WORDS` finds the key.",
                "type": "array",
                "items": false,
                "minItems": 1
              },)";

constexpr std::string_view kTail = R"(
          }
        }
      }
    }
  }
}
)";

// A key that YAML reads as an integer: a plain `icon: 42` must match too.
bool IsInteger(std::string_view key) {
  if (key.empty() || (key.size() > 1 && key[0] == '0')) return false;
  for (char c : key) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string LinkListSchema(std::span<const catalogue::Icon* const> rows) {
  // One alternative a key, after the one that never matches and words the
  // failure, which is what an editor shows for a key the catalogue lacks:
  // for the key at hand it shows its title and its description on hover,
  // and the description beside each completion. The keys come in groups of
  // their own, so that a validator that compiles the schema into code does
  // not nest one test in the next thousands deep; each group is a "oneOf"
  // (its keys differ), which an editor does not merge into one hover.
  constexpr std::size_t kGroup = 64;
  std::string out(kHead);
  std::size_t n = 0;
  for (const catalogue::Icon* row : rows) {
    for (int typed = 0; typed < (IsInteger(row->Slug) ? 2 : 1); ++typed, ++n) {
      out += n % kGroup ? ","
             : n        ? "\n              ]},\n              {\"oneOf\": ["
                        : "\n              {\"oneOf\": [";
      out += "\n                {\"const\": ";
      out += typed ? std::string(row->Slug) : JsonString(row->Slug);
      out += ", \"title\": ";
      out += JsonString(row->Title);
      out += ", \"description\": ";
      out += JsonString(std::string(row->Title) + " #" + std::string(row->Hex));
      out += '}';
    }
  }
  if (n > 0) out += "\n              ]}";
  out += "\n            ]";
  out += kTail;
  return out;
}

}  // namespace icons
