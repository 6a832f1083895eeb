#include "icons/check.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace icons {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first character of `text` that would act on a reader's screen rather
// than show, in words ("the bidi control U+202E"), or "" when there is none.
std::string FirstControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    std::size_t len = linkpage::DecodeUtf8(text.substr(i), &cp);
    if (len == 0) return "";  // the reader lets only UTF-8 through
    if (linkpage::IsControlOrBidi(cp)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
      bool bidi = (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
      return std::string(bidi ? "the bidi control " : "the control character ") + hex;
    }
    i += len;
  }
  return "";
}

}  // namespace

bool RunsCode(std::string_view url) {
  // As a browser's URL parser: leading C0 controls and spaces go, and tabs
  // and line breaks go wherever they are.
  std::string scheme;
  std::size_t i = 0;
  while (i < url.size() && static_cast<unsigned char>(url[i]) <= 0x20) ++i;
  for (; i < url.size() && url[i] != ':'; ++i) {
    char c = url[i];
    if (c == '\t' || c == '\n' || c == '\r') continue;
    scheme += Lower(c);
    if (scheme.size() > 10) return false;
  }
  if (i == url.size()) return false;
  return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
}

CheckReport CheckLinks(const Finder& finder, std::string_view name,
                       std::span<const linkpage::Link> links,
                       std::span<const linkpage::LinkLines> lines, bool page_block) {
  CheckReport report;
  // A key that many links get wrong is looked into once.
  std::unordered_map<std::string, std::vector<std::string_view>> suggested;
  std::vector<std::pair<int, std::string>> found;  // one link's, by line
  for (std::size_t i = 0; i < links.size(); ++i) {
    const linkpage::Link& link = links[i];
    const linkpage::LinkLines where = i < lines.size() ? lines[i] : linkpage::LinkLines{};
    found.clear();
    if (std::string control = FirstControl(link.Name); !control.empty()) {
      ++report.warnings;
      found.emplace_back(where.Name, "name " + Quote(link.Name) + " holds " + control);
    }
    if (RunsCode(link.URL)) {
      ++report.warnings;
      found.emplace_back(
          where.URL, "url " + Quote(link.URL) + " runs code when the card is clicked");
    }
    const std::string& key = link.IconName;
    if (!finder.Has(key) && finder.HasSymbol(key)) {
      if (!page_block) {
        ++report.unknown;
        found.emplace_back(where.Icon != 0 ? where.Icon : where.Item,
                           "icon " + Quote(key) +
                               " is a symbol, drawn only on a page with a `page` block");
      }
    } else if (!finder.Has(key)) {
      ++report.unknown;
      auto it = suggested.find(key);
      if (it == suggested.end()) it = suggested.emplace(key, finder.Suggest(key)).first;
      const std::vector<std::string_view>& close = it->second;
      std::string line = "unknown icon " + Quote(key);
      for (std::size_t k = 0; k < close.size(); ++k) {
        line += k == 0 ? ", did you mean " : k + 1 == close.size() ? " or " : ", ";
        line += Quote(close[k]);
      }
      if (!close.empty()) line += '?';
      found.emplace_back(where.Icon != 0 ? where.Icon : where.Item, std::move(line));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, text] : found) {
      report.text += name;
      report.text += ':';
      report.text += std::to_string(at);
      report.text += ": ";
      report.text += text;
      report.text += '\n';
    }
  }
  return report;
}

}  // namespace icons
