/*
 * Checks folding, the key rule, edit distance, ranked search and suggestions against the real
 * catalogue tables, so a change to those tables can shift an expected list. Two shared finders
 * serve the tests: one holds the rows alone, the other adds the symbols and page brands, and the
 * last test sets them side by side. Most tests walk a local table of cases and print the input on
 * a mismatch. Search cases compare just the head of the results, while Suggest cases compare the
 * whole list.
 */
#include "icons/finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/key_rule_exceptions.h"
#include "catalogue/symbols.h"

namespace icons {
namespace {

using catalogue::Icon;

// Built on the first call and then shared; the tests only call const methods on it. It holds no
// symbols or page brands, so a word such as "mail" gets no special tier here.
const Finder& Catalogue() {
  static const Finder finder(catalogue::Rows());
  return finder;
}

// With fewer results than `most` the list is simply shorter, so a comparison with the expected
// keys fails instead of reading past the end.
std::vector<std::string> Keys(const std::vector<const Icon*>& icons, std::size_t most) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < icons.size() && i < most; ++i)
    keys.emplace_back(icons[i]->Slug);
  return keys;
}

// Every row whose key follows from its title proves the key rule and the
// accent table; the rows named here have keys of their own.
TEST(KeyForTest, GivesTheKeyOfEveryRowThatFollowsTheRule) {
  const std::set<std::string_view>& own_keys = catalogue::kKeyRuleExceptions;
  int checked = 0;
  for (const Icon* row : catalogue::Rows()) {
    if (own_keys.count(row->Slug)) continue;
    EXPECT_EQ(KeyFor(row->Title), row->Slug) << row->Title;
    ++checked;
  }
  // Keeps the loop from passing on too few rows: 2937 must have been compared. Adding a row or an
  // exception means changing these numbers.
  EXPECT_EQ(checked, 2950 - 13);
}

TEST(FoldTest, FoldsCaseAndAccentsOfBothCasesAndKeepsTheRest) {
  struct Case {
    std::string text, folded;
  } cases[] = {
      {"GitHub", "github"},
      {"CITRO\u00CBN", "citroen"},  // capital Ë, though titles only hold ë
      {"\u0160KODA \u017Babka", "skoda zabka"},
      {"Bakal\u00E1\u0159i", "bakalari"},
      {"tado\u00B0 C# .NET", "tado\u00B0 c# .net"},  // marks stay
      {"\u00F6", "\u00F6"},                          // an accent no title holds is kept
  };
  for (const Case& c : cases) EXPECT_EQ(Fold(c.text), c.folded) << c.text;
  // The dot, the space and both bytes of the degree sign go, as none is in a-z or 0-9.
  EXPECT_EQ(Compact("Node.js \u00B0"), "nodejs");
}

// Covers EditDistance() itself; Suggest() uses its own bounded variant, which the Suggest tests
// exercise. "gtihub" is 1 from "github" because swapping two neighbours is one edit, where two
// substitutions would make it 2.
TEST(EditDistanceTest, CountsEditsAndNeighbourSwaps) {
  struct Case {
    std::string a, b;
    int distance;
  } cases[] = {
      {"", "", 0},
      {"", "abc", 3},
      {"github", "github", 0},
      {"githib", "github", 1},
      {"gtihub", "github", 1},
      {"kitten", "sitting", 3},
      {"gitlab", "github", 2},
      {"ab", "ba", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(SearchTest, PutsTheBestMatchesFirst) {
  // "nodejs" equals only the compact title, giving tier 1, while "Node.js" equals the folded
  // title, giving tier 0. "drive", "google" matches in no joined form and falls back to the tier
  // for every word.
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> first;
  } cases[] = {
      {{"github"}, {"github", "githubpages", "githubactions"}},  // shorter first
      {{"GitHub"}, {"github"}},
      {{"Node.js"}, {"nodedotjs"}},
      {{"nodejs"}, {"nodedotjs"}},  // the marks dropped
      {{"C#"}, {"csharp"}},
      {{"c++"}, {"cplusplus"}},
      {{"AT&T"}, {"atandt"}},
      {{".net"}, {"dotnet"}},
      {{"dot", "net"}, {"dotnet"}},  // the key rule on the query
      {{"Citro\u00EBn"}, {"citroen"}},
      {{"CITROEN"}, {"citroen"}},
      {{"skoda"}, {"skoda"}},
      {{"l'equipe"}, {"lequipe"}},
      {{"google", "drive"}, {"googledrive"}},
      {{"  google  drive "}, {"googledrive"}},
      {{"spring"}, {"spring", "spring_creators"}},  // same title, key order
      {{"spring_c"}, {"spring_creators"}},
      {{"hilton"}, {"hilton", "hiltonhotelsandresorts"}},
      {{"lequ"}, {"lequipe"}},                 // a prefix
      {{"tracklists"}, {"1001tracklists"}},    // inside
      {{"drive", "google"}, {"googledrive"}},  // every word somewhere
  };
  for (const Case& c : cases) {
    // A label for failures only; the brackets show where each word starts and ends, as in "[
    // google  drive ]".
    std::string query;
    for (const std::string& w : c.words) query += "[" + w + "]";
    EXPECT_EQ(Keys(Catalogue().Search(c.words), c.first.size()), c.first) << query;
  }
}

TEST(SearchTest, RanksExactBeforePrefixBeforeInside) {
  std::vector<std::string> words = {"git"};
  std::vector<std::string> keys = Keys(Catalogue().Search(words), 3000);
  // An absent key gets the position keys.size(), so a missing "gitlab" or "github" fails the
  // comparisons below.
  auto at = [&](std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) - keys.begin();
  };
  EXPECT_EQ(at("git"), 0);
  // "gitlab" begins with the query (tier 2) and "digitalocean" holds it inside (tier 4), so the
  // tier decides before any length does.
  EXPECT_LT(at("gitlab"), at("digitalocean"));
  EXPECT_LT(at("github"), at("digitalocean"));
}

TEST(SearchTest, FindsNothingForAWordNoKeyOrTitleHolds) {
  std::vector<std::string> words = {"zzqqxx"};
  EXPECT_TRUE(Catalogue().Search(words).empty());
}

TEST(SuggestTest, OffersTheKeysThatWereMeant) {
  // "githib" has six characters, which allows two edits: "github" is one away and "gitlab" two.
  // "zz" allows none, so no distance is computed for it.
  struct Case {
    std::string written;
    std::vector<std::string_view> keys;
  } cases[] = {
      {"GitHub", {"github"}},
      {" gitlab ", {"gitlab"}},
      {"nodejs", {"nodedotjs"}},
      {"Node.js", {"nodedotjs"}},
      {"Google Drive", {"googledrive"}},
      {"Spring", {"spring", "spring_creators"}},
      {"\u0160koda", {"skoda"}},
      {"githib", {"github", "gitlab"}},  // one edit away, then two
      {"gtihub", {"github"}},            // two letters swapped
      {"zzzzqq", {}},
      {"zz", {}},  // too short to guess
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Catalogue().Suggest(c.written), c.keys) << '"' << c.written << '"';
  }
}

TEST(SuggestTest, OffersAtMostThreeKeysNearestFirst) {
  std::vector<std::string_view> keys = Catalogue().Suggest("amazoms3");
  // ASSERT ends the test here on an empty list, before keys[0] is read.
  ASSERT_FALSE(keys.empty());
  EXPECT_LE(keys.size(), 3u);
  EXPECT_EQ(keys[0], "amazons3");
}

// The finder of linkpage-icons: the brands, the symbols and the page brands.
const Finder& WithSymbols() {
  // The symbols go before the page brands. Both spans have the same type, so swapping them would
  // still compile, but the KindOf() checks below would fail.
  static const Finder finder(catalogue::Rows(), catalogue::Symbols(),
                             catalogue::PageBrands());
  return finder;
}

TEST(SymbolsTest, AreFoundByKeyTitleAndTheirOtherWordsBeforeTheBrands) {
  // "mail" is one of the words of `email`, which gives tier -1, ahead of any brand's 0 or more.
  // "mail", "chimp" joins to "mail chimp", which names no symbol, and its key form "mailchimp"
  // equals the brand's key.
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> first;
  } cases[] = {
      // A word that names what a symbol stands for lists that symbol first,
      // before the brands whose names hold it ("mail": gmail, protonmail).
      {{"mail"}, {"email"}},
      {{"e-mail"}, {"email"}},
      {{"E-Mail"}, {"email"}},
      {{"email"}, {"email"}},
      {{"envelope"}, {"email"}},
      {{"blog"}, {"website"}},
      {{"site"}, {"website"}},
      {{"web"}, {"website"}},
      {{"home"}, {"website"}},
      {{"homepage"}, {"website"}},
      {{"website"}, {"website"}},
      {{"cv"}, {"document"}},
      {{"resume"}, {"document"}},
      {{"pdf"}, {"document"}},
      {{"phone"}, {"phone"}},
      {{"call"}, {"phone"}},
      {{"telephone"}, {"phone"}},
      {{"map"}, {"location"}},
      {{"address"}, {"location"}},
      {{"calendar"}, {"calendar"}},
      {{"booking"}, {"calendar"}},
      {{"github"}, {"github"}},  // brands stay as they were
      {{"gmail"}, {"gmail"}},
      {{"mailgun"}, {"mailgun"}},
      // Only the whole query names a symbol: these find brands first.
      {{"mail", "chimp"}, {"mailchimp"}},
      {{"google", "calendar"}, {"googlecalendar"}},
      // The page brands are found as rows are.
      {{"hacker", "news"}, {"hackernews"}},
      {{"chess.com"}, {"chessdotcom"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Keys(WithSymbols().Search(c.words), c.first.size()), c.first) << c.words[0];
  }
  // The brands still follow the symbol.
  std::vector<std::string> words = {"mail"};
  std::vector<std::string> keys = Keys(WithSymbols().Search(words), 3000);
  EXPECT_NE(std::find(keys.begin(), keys.end(), "gmail"), keys.end());
}

TEST(SymbolsTest, AreSuggestedForWhatPeopleWriteAndAreNoBrands) {
  // "mail" gives `email` alone because Suggest() returns before measuring distances once a direct
  // form has found a key; "gmail", one edit away, is not reached.
  struct Case {
    std::string written;
    std::vector<std::string_view> keys;
  } cases[] = {
      {"mail", {"email"}},  // not "gmail"
      {"Email", {"email"}},
      {"e-mail", {"email"}},
      {"web", {"website"}},
      {"homepage", {"website"}},
      {"telephone", {"phone"}},
      {"address", {"location"}},
      {"cv", {"document"}},
      {"websit", {"website", "webmin"}},  // one edit away, then two
      {"GitHub", {"github"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithSymbols().Suggest(c.written), c.keys) << '"' << c.written << '"';
  }
  using Kind = Finder::Kind;
  for (const Icon* symbol : catalogue::Symbols()) {
    // Has() looks at the rows alone, so this also proves that no symbol shares its key with a row;
    // KindOf() would report such a key as a row.
    EXPECT_FALSE(WithSymbols().Has(symbol->Slug)) << symbol->Slug;
    EXPECT_EQ(WithSymbols().KindOf(symbol->Slug), Kind::kSymbol) << symbol->Slug;
    EXPECT_EQ(Catalogue().KindOf(symbol->Slug), Kind::kNone) << symbol->Slug;
  }
  for (const Icon* brand : catalogue::PageBrands()) {
    EXPECT_FALSE(WithSymbols().Has(brand->Slug)) << brand->Slug;
    EXPECT_EQ(WithSymbols().KindOf(brand->Slug), Kind::kPageBrand) << brand->Slug;
    EXPECT_EQ(Catalogue().KindOf(brand->Slug), Kind::kNone) << brand->Slug;
  }
  EXPECT_EQ(WithSymbols().KindOf("github"), Kind::kRow);
  // KindOf() does no folding, so a different letter case is no key, whereas Suggest() folds what
  // was written first.
  EXPECT_EQ(WithSymbols().KindOf("GitHub"), Kind::kNone);
  EXPECT_EQ(WithSymbols().Suggest("HackerNews"),
            std::vector<std::string_view>{"hackernews"});
}

}  // namespace
}  // namespace icons
