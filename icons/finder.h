// Finding catalogue keys: the folded forms that matching uses, the rule that
// forms a key from a title, ranked search over keys and titles, and the
// close keys for a key that the catalogue lacks.
#ifndef LINKPAGE_ICONS_FINDER_H_
#define LINKPAGE_ICONS_FINDER_H_

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/edit_distance.h"
#include "catalogue/icon.h"

namespace icons {

// `text` with ASCII letters lower-cased and each accented letter that the
// catalogue's titles use (in either case) replaced by its base letter. Every
// other byte is kept.
std::string Fold(std::string_view text);

// The key that the catalogue forms from a title: letters lower-cased, "+",
// ".", "&" and "#" spelt "plus", "dot", "and", "sharp", accents dropped,
// then only a-z and 0-9 kept.
std::string KeyFor(std::string_view title);

// Only the letters a-z and digits of Fold(text): "Node.js" gives "nodejs".
std::string Compact(std::string_view text);

using linkpage::EditDistance;

// The other words that a symbol is known by, separated by spaces ("mail
// e-mail envelope" for `email`), or "" for any other key.
std::string_view SymbolWords(std::string_view key);

class Finder {
 public:
  // `rows`, `symbols` and `page_brands` must outlive the finder; they are
  // usually catalogue::Rows(), catalogue::Symbols() and
  // catalogue::PageBrands(). Searches and suggestions cover all three, the
  // brands first (but for a symbol that the whole query names).
  explicit Finder(std::span<const catalogue::Icon* const> rows,
                  std::span<const catalogue::Icon* const> symbols = {},
                  std::span<const catalogue::Icon* const> page_brands = {});

  // What a key is, byte for byte: a catalogue row, a page brand or a
  // symbol (these two drawn only on a page with a `page` block), or none.
  enum class Kind { kNone, kRow, kPageBrand, kSymbol };
  Kind KindOf(std::string_view key) const;

  // The rows whose key or title matches `words`, best first. The words are
  // joined by single spaces into one query; a row matches when the query,
  // folded, equals, begins or occurs in its folded title or key (the query
  // also in its key-rule form, and with its marks dropped against the title
  // with its marks dropped). Exact matches come before prefixes, prefixes
  // before substrings, and last come the rows in which every word occurs
  // somewhere. Within a rank, the shorter matched text comes first, then
  // the key in byte order. A symbol whose key or title the folded query is,
  // or one of its other words ("mail", "cv", "blog"), comes first of all.
  std::vector<const catalogue::Icon*> Search(std::span<const std::string> words) const;

  // Whether the catalogue holds `key`, byte for byte.
  bool Has(std::string_view key) const { return by_key_.count(key) != 0; }

  // Up to three keys close to `written`, best first. First the keys that
  // `written` becomes with its letter case folded, with surrounding spaces
  // trimmed, by the key rule, or that it names once the marks of both it and
  // the title are dropped, and the symbols that it names by one of their
  // other words ("mail": "email"); only when none of these is a key, the
  // keys within a small edit distance of its key-rule form. Empty when
  // nothing is close.
  std::vector<std::string_view> Suggest(std::string_view written) const;

 private:
  struct Entry {
    const catalogue::Icon* icon;
    std::string title;       // Fold(Title), and a symbol's other words
    std::string compact;     // Compact(Title)
    std::string_view words;  // a symbol's other words, else empty
  };
  struct PageKey {
    const catalogue::Icon* icon;
    Kind kind;
  };
  std::vector<Entry> entries_;  // the rows, the page brands, the symbols
  std::unordered_map<std::string_view, const catalogue::Icon*> by_key_;  // rows
  std::unordered_map<std::string_view, PageKey> page_keys_;              // the others
};

}  // namespace icons

#endif  // LINKPAGE_ICONS_FINDER_H_
