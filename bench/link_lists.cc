/*
 * Generates pseudo-random links and gives them in two forms. Entries() draws each link together
 * with the way it is written. LinkList() keeps the links alone, while LinkListYaml() writes the
 * entries out as text, so the two forms agree. Each call of Entries() starts a new Sequence, and
 * no state passes from one call to the next.
 */
#include "bench/link_lists.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "catalogue/catalogue.h"

namespace bench {

namespace {

// A 64-bit linear congruential generator with a fixed seed: the lists must
// not depend on the library's random engines or on the machine.
class Sequence {
 public:
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Keeps the upper 31 bits, because the low bits of such a generator repeat after short
    // periods.
    return static_cast<std::uint32_t>(state_ >> 33);
  }

 private:
  std::uint64_t state_ = 0x6c696e6b70616765ULL;
};

// How one link is written in the file, besides its three texts.
enum class NameStyle { kPlain, kSingleQuoted, kDoubleQuoted };

struct Entry {
  linkpage::Link link;
  NameStyle style = NameStyle::kPlain;
  bool has_icon = true;
  bool extra_key = false;  // an ignored "note" key after the icon
};

// Wraps around past the last row; the catalogue must have at least one, as the remainder by zero
// is undefined.
std::string_view Slug(std::size_t i) {
  std::span<const catalogue::Icon* const> rows = catalogue::Rows();
  return rows[i % rows.size()]->Slug;
}

std::vector<Entry> Entries(std::size_t count) {
  static constexpr std::string_view kHosts[] = {"example.com", "links.example.org",
                                                "www.example.net", "blog.example.io",
                                                "shop.example.co.uk"};
  Sequence seq;
  std::vector<Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Both numbers are drawn for every link, used or not, so one link's choices never shift the
    // numbers of the next.
    std::uint32_t r = seq.Next();
    std::uint32_t pick = seq.Next();
    Entry e;
    std::string n = std::to_string(i + 1);
    // Apart from the host, each choice reads its own bits of `r`: 0 to 2 the name, 6 and 7 the
    // query, 8 to 13 the icon, 14 to 17 the extra key.
    switch (r % 8) {
      case 0:
        e.style = NameStyle::kSingleQuoted;
        e.link.Name = "Reader's corner " + n;
        break;
      case 1:
        e.style = NameStyle::kDoubleQuoted;
        e.link.Name = "Caf\xc3\xa9 \"Zur Post\" " + n;
        break;
      default:
        e.link.Name = "My page " + n;
        break;
    }
    e.link.URL = "https://" + std::string(kHosts[r / 8 % 5]) + "/u/" + n;
    if (r / 64 % 4 == 0) e.link.URL += "?ref=links&id=" + n;
    switch (r / 256 % 64) {
      case 0:
        e.has_icon = false;
        break;
      case 1:
      case 2:
        e.link.IconName = "no-such-brand";
        break;
      default:
        e.link.IconName = Slug(pick);
        break;
    }
    e.extra_key = r / 16384 % 16 == 0;
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace

std::vector<linkpage::Link> LinkList(std::size_t count) {
  std::vector<linkpage::Link> links;
  links.reserve(count);
  // The temporary vector lives until the loop ends, so its links can be moved out.
  for (Entry& e : Entries(count)) links.push_back(std::move(e.link));
  return links;
}

std::string LinkListYaml(std::size_t count) {
  std::vector<Entry> entries = Entries(count);
  std::string out = "# " + std::to_string(count) + " links for the benchmarks\nlinks:\n";
  // Room for about 110 bytes a link; a longer text still fits, at the cost of reallocation.
  out.reserve(out.size() + count * 110);
  for (const Entry& e : entries) {
    out += "  - name: ";
    switch (e.style) {
      case NameStyle::kPlain:
        out += e.link.Name;
        break;
      case NameStyle::kSingleQuoted:
        out += '\'';
        // YAML doubles a quote inside single quotes: 'Reader''s corner 1'.
        for (char c : e.link.Name) {
          out += c;
          if (c == '\'') out += '\'';
        }
        out += '\'';
        break;
      case NameStyle::kDoubleQuoted:
        out += '"';
        for (char c : e.link.Name) {
          if (c == '"' || c == '\\') out += '\\';
          out += c;
        }
        out += '"';
        break;
    }
    out += "\n    url: ";
    out += e.link.URL;
    out += '\n';
    if (e.has_icon) {
      out += "    icon: ";
      out += e.link.IconName;
      out += '\n';
    }
    if (e.extra_key) out += "    note: kept for later, never shown\n";
  }
  return out;
}

}  // namespace bench
