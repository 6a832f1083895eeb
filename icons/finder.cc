#include "icons/finder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace icons {

namespace {

using catalogue::Icon;

// The accented letters of the catalogue's titles, in both cases, with their
// base letters. Every one of them is two bytes long in UTF-8.
struct Accented {
  std::string_view utf8;
  char base;
};
constexpr std::array<Accented, 20> kAccented = {{
    {"\xC3\x81", 'a'}, {"\xC3\xA1", 'a'},  // Á á
    {"\xC3\x83", 'a'}, {"\xC3\xA3", 'a'},  // Ã ã
    {"\xC3\x88", 'e'}, {"\xC3\xA8", 'e'},  // È è
    {"\xC3\x89", 'e'}, {"\xC3\xA9", 'e'},  // É é
    {"\xC3\x8B", 'e'}, {"\xC3\xAB", 'e'},  // Ë ë
    {"\xC3\x8E", 'i'}, {"\xC3\xAE", 'i'},  // Î î
    {"\xC3\x9C", 'u'}, {"\xC3\xBC", 'u'},  // Ü ü
    {"\xC5\x98", 'r'}, {"\xC5\x99", 'r'},  // Ř ř
    {"\xC5\xA0", 's'}, {"\xC5\xA1", 's'},  // Š š
    {"\xC5\xBB", 'z'}, {"\xC5\xBC", 'z'},  // Ż ż
}};

// The base letter of the accented letter at the start of `rest`, if any.
std::optional<char> AccentedAt(std::string_view rest) {
  // Every one of them is two bytes, the first above ASCII.
  if (rest.empty() || static_cast<unsigned char>(rest[0]) < 0x80) return std::nullopt;
  for (const Accented& a : kAccented) {
    if (rest.starts_with(a.utf8)) return a.base;
  }
  return std::nullopt;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsKeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// How `query` meets `text`: 0 equal, 1 a prefix, 2 inside; none when it
// does not, or when the query is empty.
std::optional<int> MatchRank(std::string_view query, std::string_view text) {
  if (query.empty()) return std::nullopt;
  if (text == query) return 0;
  if (text.starts_with(query)) return 1;
  if (text.find(query) != std::string_view::npos) return 2;
  return std::nullopt;
}

// A row's place in the results: the lower the better.
struct Score {
  int tier;            // 2 * rank, plus 1 for a match with the marks dropped
  std::size_t length;  // of the text that matched
  friend bool operator<(const Score& a, const Score& b) {
    return std::pair(a.tier, a.length) < std::pair(b.tier, b.length);
  }
};
constexpr int kEveryWordTier = 6;
// A symbol that the whole query names (its key, its title, or one of its
// other words) comes before every brand.
constexpr int kNamedSymbolTier = -1;

std::vector<std::string> Tokens(std::span<const std::string> words) {
  std::vector<std::string> tokens;
  for (const std::string& word : words) {
    std::size_t i = 0;
    while (i < word.size()) {
      while (i < word.size() && IsSpace(word[i])) ++i;
      std::size_t start = i;
      while (i < word.size() && !IsSpace(word[i])) ++i;
      if (i > start) tokens.push_back(word.substr(start, i - start));
    }
  }
  return tokens;
}

bool Contains(std::string_view text, std::string_view part) {
  return !part.empty() && text.find(part) != std::string_view::npos;
}

// EditDistance(a, b) when it is at most `limit`, else some number above
// `limit`: the rows of the table are given up on once two in a row lie above
// it, since no later row can come back below. The rows live in `scratch`,
// so that a search over every key allocates nothing.
int DistanceWithin(std::string_view a, std::string_view b, int limit,
                   std::array<std::vector<int>, 3>* scratch) {
  const std::size_t n = b.size();
  auto& [before, last, row] = *scratch;
  before.assign(n + 1, 0);
  last.resize(n + 1);
  row.assign(n + 1, 0);
  for (std::size_t j = 0; j <= n; ++j) last[j] = static_cast<int>(j);
  bool last_above = false;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<int>(i);
    int least = row[0];
    for (std::size_t j = 1; j <= n; ++j) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
      least = std::min(least, row[j]);
    }
    if (least > limit && last_above) return limit + 1;
    last_above = least > limit;
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[n];
}

// The symbols' other words, as people write them for an `icon`.
struct SymbolWord {
  std::string_view key, words;
};
constexpr SymbolWord kSymbolWords[] = {
    {"calendar", "date event schedule agenda booking appointment"},
    {"document", "file cv resume pdf"},
    {"email", "mail e-mail envelope"},
    {"link", "url chain"},
    {"location", "place address map pin"},
    {"phone", "telephone tel call mobile"},
    {"website", "web site homepage home blog globe www"},
};

// Whether `folded` is one of the space-separated `words`.
bool IsOneOf(std::string_view folded, std::string_view words) {
  for (std::string_view rest = words; !rest.empty();) {
    std::size_t space = std::min(rest.find(' '), rest.size());
    if (rest.substr(0, space) == folded) return true;
    rest.remove_prefix(std::min(space + 1, rest.size()));
  }
  return false;
}

}  // namespace

std::string_view SymbolWords(std::string_view key) {
  for (const SymbolWord& s : kSymbolWords) {
    if (s.key == key) return s.words;
  }
  return {};
}

std::string Fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::optional<char> base = AccentedAt(text.substr(i))) {
      out += *base;
      ++i;  // the second byte of the letter
    } else {
      out += Lower(text[i]);
    }
  }
  return out;
}

std::string KeyFor(std::string_view title) {
  std::string key;
  for (char c : Fold(title)) {
    switch (c) {
      case '+':
        key += "plus";
        break;
      case '.':
        key += "dot";
        break;
      case '&':
        key += "and";
        break;
      case '#':
        key += "sharp";
        break;
      default:
        if (IsKeyChar(c)) key += c;
    }
  }
  return key;
}

std::string Compact(std::string_view text) {
  std::string out;
  for (char c : Fold(text)) {
    if (IsKeyChar(c)) out += c;
  }
  return out;
}

Finder::Finder(std::span<const Icon* const> rows, std::span<const Icon* const> symbols,
               std::span<const Icon* const> page_brands) {
  entries_.reserve(rows.size() + page_brands.size() + symbols.size());
  by_key_.reserve(rows.size());
  for (const Icon* icon : rows) {
    entries_.push_back({icon, Fold(icon->Title), Compact(icon->Title), {}});
    by_key_.emplace(icon->Slug, icon);
  }
  for (const Icon* icon : page_brands) {
    entries_.push_back({icon, Fold(icon->Title), Compact(icon->Title), {}});
    page_keys_.emplace(icon->Slug, PageKey{icon, Kind::kPageBrand});
  }
  for (const Icon* icon : symbols) {
    // A symbol's other words count as part of its title.
    std::string title = Fold(icon->Title);
    std::string_view words = SymbolWords(icon->Slug);
    if (!words.empty()) title += ' ' + std::string(words);
    entries_.push_back({icon, std::move(title), Compact(icon->Title), words});
    page_keys_.emplace(icon->Slug, PageKey{icon, Kind::kSymbol});
  }
}

Finder::Kind Finder::KindOf(std::string_view key) const {
  if (by_key_.count(key) != 0) return Kind::kRow;
  auto it = page_keys_.find(key);
  return it == page_keys_.end() ? Kind::kNone : it->second.kind;
}

std::vector<const Icon*> Finder::Search(std::span<const std::string> words) const {
  std::vector<std::string> tokens = Tokens(words);
  std::string query;
  for (const std::string& token : tokens) {
    if (!query.empty()) query += ' ';
    query += token;
  }
  const std::string folded = Fold(query);
  const std::string as_key = KeyFor(query);
  const std::string compact = Compact(query);

  struct Folded {
    std::string text, as_key, compact;
  };
  std::vector<Folded> folded_tokens;
  for (const std::string& token : tokens) {
    folded_tokens.push_back({Fold(token), KeyFor(token), Compact(token)});
  }

  std::vector<std::pair<Score, const Icon*>> found;
  for (const Entry& entry : entries_) {
    std::string_view key = entry.icon->Slug;
    std::optional<Score> best;
    auto consider = [&best](std::optional<int> rank, std::size_t length, bool lossy) {
      if (!rank) return;
      Score score{*rank * 2 + (lossy ? 1 : 0), length};
      if (!best || score < *best) best = score;
    };
    consider(MatchRank(folded, entry.title), entry.title.size(), false);
    consider(MatchRank(folded, key), key.size(), false);
    consider(MatchRank(as_key, key), key.size(), false);
    consider(MatchRank(compact, entry.compact), entry.compact.size(), true);
    if (!entry.words.empty() && (folded == key || folded == Fold(entry.icon->Title) ||
                                 IsOneOf(folded, entry.words))) {
      best = Score{kNamedSymbolTier, 0};
    }
    if (!best && folded_tokens.size() > 1 &&
        std::all_of(folded_tokens.begin(), folded_tokens.end(), [&](const Folded& t) {
          return Contains(entry.title, t.text) || Contains(key, t.text) ||
                 Contains(key, t.as_key) || Contains(entry.compact, t.compact);
        })) {
      best = Score{kEveryWordTier, entry.title.size()};
    }
    if (best) found.emplace_back(*best, entry.icon);
  }
  // The rows are in key order already, so a stable sort keeps it for ties.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Icon*> results;
  results.reserve(found.size());
  for (const auto& [score, icon] : found) results.push_back(icon);
  return results;
}

std::vector<std::string_view> Finder::Suggest(std::string_view written) const {
  constexpr std::size_t kMost = 3;
  std::vector<std::string_view> keys;
  auto add = [&](std::string_view candidate) {
    if (candidate == written || keys.size() == kMost) return;
    const Icon* icon = nullptr;
    if (auto it = by_key_.find(candidate); it != by_key_.end()) icon = it->second;
    if (auto it = page_keys_.find(candidate); it != page_keys_.end())
      icon = it->second.icon;
    if (icon == nullptr) return;
    std::string_view key = icon->Slug;  // the catalogue's own text
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  };

  const std::string folded = Fold(written);
  add(folded);
  add(Trim(folded));
  const std::string as_key = KeyFor(written);
  add(as_key);
  const std::string compact = Compact(written);
  if (!compact.empty()) {
    for (const Entry& entry : entries_) {
      if (entry.compact == compact) add(entry.icon->Slug);
    }
    for (const SymbolWord& s : kSymbolWords) {
      for (std::string_view rest = s.words; !rest.empty();) {
        std::size_t space = std::min(rest.find(' '), rest.size());
        if (Compact(rest.substr(0, space)) == compact) add(s.key);
        rest.remove_prefix(std::min(space + 1, rest.size()));
      }
    }
  }
  if (!keys.empty()) return keys;

  // Short keys are close to too many others to be worth suggesting.
  const int limit = as_key.size() <= 2 ? 0 : as_key.size() <= 5 ? 1 : 2;
  if (limit == 0) return keys;
  std::vector<std::pair<int, std::string_view>> near;
  std::array<std::vector<int>, 3> scratch;
  for (const Entry& entry : entries_) {
    std::string_view key = entry.icon->Slug;
    std::size_t gap = key.size() > as_key.size() ? key.size() - as_key.size()
                                                 : as_key.size() - key.size();
    if (gap > static_cast<std::size_t>(limit)) continue;
    int distance = DistanceWithin(as_key, key, limit, &scratch);
    if (distance <= limit) near.emplace_back(distance, key);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, key] : near) add(key);
  return keys;
}

}  // namespace icons
