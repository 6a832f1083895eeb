#include "icons/schema.h"

#include <cstdio>

#include "list/fields.h"

namespace icons {

namespace {

// What an editor takes for text: YAML's plain scalars of every kind.
constexpr std::string_view kText = R"(["string", "number", "boolean", "null"])";

constexpr std::string_view kHead = R"({
  "$schema": "http://json-schema.org/draft-07/schema#",
  "title": "linkpage link list",
  "description": "links.yaml: the links of the page, one card each, and the page's own settings. Values are taken as text exactly as written; keys other than these are ignored, but in page.",
  "type": "object",
  "properties": {
    "links": {
      "description": "The cards of the page, in order. Null or left out: a page without cards.",
      "type": ["array", "null"],
      "items": {
        "description": "One card. A null item is skipped.",
        "type": ["object", "null"],
        "properties": {)";

constexpr std::string_view kPageHead = R"(
        }
      }
    },
    "page": {
      "description": "The page's own owner, words and look. A key left out is not on the page (never the template's owner); null or empty: a page of no owner's, titled Links. Left out: the template's page.",
      "type": ["object", "null"],
      "additionalProperties": false,
      "properties": {)";

constexpr std::string_view kTail = R"(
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

namespace {

// What the schema says of "icon" after its description: the catalogue's
// keys as the values it takes. One alternative a key, after the one that
// never matches and words the failure, which is what an editor shows for a
// key the catalogue lacks: for the key at hand it shows its title and its
// description on hover, and the description beside each completion. The
// keys come in groups of their own, so that a validator that compiles the
// schema into code does not nest one test in the next thousands deep; each
// group is a "oneOf" (its keys differ), which an editor does not merge into
// one hover. The page brands and the symbols follow the brands.
std::string IconValues(std::span<const catalogue::Icon* const> rows,
                       std::span<const catalogue::Icon* const> symbols,
                       std::span<const catalogue::Icon* const> page_brands) {
  constexpr std::size_t kGroup = 64;
  std::string out = R"(,
            "anyOf": [
              {
                "description": "A key the catalogue lacks: it draws an empty glyph. `linkpage-icons search WORDS` finds the key.",
                "errorMessage": "Unknown icon key: it draws an empty glyph. `linkpage-icons search WORDS` finds the key.",
                "type": "array",
                "items": false,
                "minItems": 1
              },)";
  std::size_t n = 0;
  auto offer = [&](std::string key, std::string_view title, std::string description) {
    out += n % kGroup ? ","
           : n        ? "\n              ]},\n              {\"oneOf\": ["
                      : "\n              {\"oneOf\": [";
    ++n;
    out += "\n                {\"const\": ";
    out += key;
    out += ", \"title\": ";
    out += JsonString(title);
    out += ", \"description\": ";
    out += JsonString(description);
    out += '}';
  };
  for (const catalogue::Icon* row : rows) {
    for (int typed = 0; typed < (IsInteger(row->Slug) ? 2 : 1); ++typed) {
      offer(typed ? std::string(row->Slug) : JsonString(row->Slug), row->Title,
            std::string(row->Title) + " #" + std::string(row->Hex));
    }
  }
  // The page brands and the symbols, after the brands; only a page with a
  // page block draws them.
  for (const catalogue::Icon* brand : page_brands) {
    offer(JsonString(brand->Slug), brand->Title,
          std::string(brand->Title) + " #" + std::string(brand->Hex) +
              ": a brand drawn on a page with a page block");
  }
  for (const catalogue::Icon* symbol : symbols) {
    offer(JsonString(symbol->Slug), symbol->Title,
          std::string(symbol->Title) + ": a symbol, drawn on a page with a page block");
  }
  if (n > 0) out += "\n              ]}";
  out += "\n            ]";
  return out;
}

}  // namespace

std::string LinkListSchema(std::span<const catalogue::Icon* const> rows,
                           std::span<const catalogue::Icon* const> symbols,
                           std::span<const catalogue::Icon* const> page_brands) {
  std::string out(kHead);
  for (const linkpage::LinkField& field : linkpage::kLinkFields) {
    if (&field != &linkpage::kLinkFields[0]) out += ',';
    out += "\n          " + JsonString(field.key) + ": {\n            \"description\": ";
    out += JsonString(field.description);
    if (field.text == &linkpage::Link::IconName) {
      out += IconValues(rows, symbols, page_brands);
    } else {
      out += ",\n            \"type\": ";
      out += kText;
    }
    out += "\n          }";
  }
  out += kPageHead;
  for (const linkpage::PageField& field : linkpage::kPageFields) {
    if (&field != &linkpage::kPageFields[0]) out += ',';
    out += "\n        " + JsonString(field.key) + ": {\n          \"description\": ";
    out += JsonString(field.description);
    if (field.choices.empty()) {
      out += ",\n          \"type\": ";
      out += kText;
    } else {
      // Without null, which linkpage takes as left out, so that an editor
      // offers the names alone.
      out += ",\n          \"enum\": [";
      for (std::string_view choice : field.choices) {
        if (choice != field.choices.front()) out += ", ";
        out += JsonString(choice);
      }
      out += "]";
    }
    out += "\n        }";
  }
  out += kTail;
  return out;
}

}  // namespace icons
