#include "icons/check.h"

#include <cstdio>
#include <vector>

namespace icons {

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", byte);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

CheckReport CheckLinks(const Finder& finder, std::string_view name,
                       std::span<const linkpage::Link> links,
                       std::span<const int> lines) {
  CheckReport report;
  for (std::size_t i = 0; i < links.size(); ++i) {
    const std::string& key = links[i].IconName;
    if (finder.Has(key)) continue;
    ++report.unknown;
    report.text += name;
    report.text += ':';
    report.text += std::to_string(i < lines.size() ? lines[i] : 0);
    report.text += ": unknown icon ";
    report.text += Quote(key);
    std::vector<std::string_view> close = finder.Suggest(key);
    for (std::size_t k = 0; k < close.size(); ++k) {
      report.text += k == 0 ? ", did you mean " : k + 1 == close.size() ? " or " : ", ";
      report.text += Quote(close[k]);
    }
    if (!close.empty()) report.text += '?';
    report.text += '\n';
  }
  return report;
}

}  // namespace icons
