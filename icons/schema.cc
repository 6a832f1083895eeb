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
            "errorMessage": "Unknown icon key: it draws an empty glyph. `linkpage-icons search WORDS` finds the key.",
            "enum": [)";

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

std::string LinkListSchema(std::span<const catalogue::Icon* const> rows,
                           std::span<const catalogue::Icon* const> symbols) {
  // The keys and their descriptions, index for index: the descriptions are
  // what an editor shows beside each completion.
  std::string keys;
  std::string titles;
  const std::string_view indent = "\n              ";
  bool first = true;
  for (const catalogue::Icon* row : rows) {
    for (int typed = 0; typed < (IsInteger(row->Slug) ? 2 : 1); ++typed) {
      if (!first) {
        keys += ',';
        titles += ',';
      }
      first = false;
      keys += indent;
      keys += typed ? std::string(row->Slug) : JsonString(row->Slug);
      titles += indent;
      titles += JsonString(row->Title);
    }
  }
  // The symbols, after the brands; only a page with a page block draws them.
  for (const catalogue::Icon* symbol : symbols) {
    if (!first) {
      keys += ',';
      titles += ',';
    }
    first = false;
    keys += indent;
    keys += JsonString(symbol->Slug);
    titles += indent;
    titles += JsonString(std::string(symbol->Title) +
                         " (a symbol, drawn on a page with a page block)");
  }
  std::string out(kHead);
  out += keys;
  out += "\n            ],\n            \"enumDescriptions\": [";
  out += titles;
  out += "\n            ]";
  out += kTail;
  return out;
}

}  // namespace icons
