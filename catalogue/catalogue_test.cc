#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/key_rule_exceptions.h"
#include "catalogue/line_art.h"
#include "catalogue/sources.h"
#include "catalogue/symbols.h"

namespace catalogue {
namespace {

// One key per line, kept in file order. A file that cannot be opened gives an empty list, which
// the size check of the caller then reports.
std::vector<std::string> ListedKeys() {
  std::ifstream in(CATALOGUE_KEYS);
  std::vector<std::string> keys;
  for (std::string line; std::getline(in, line);) keys.push_back(line);
  return keys;
}

// Letters with a diacritic that titles may hold, as UTF-8, with the base
// letter that canonical decomposition leaves once the marks are dropped.
// The degree sign is no letter and has none.
const std::map<std::string, std::string, std::less<>> kNonAscii = {
    {"°", ""},  {"É", "e"}, {"Î", "i"}, {"á", "a"}, {"ã", "a"}, {"è", "e"},
    {"é", "e"}, {"ë", "e"}, {"ü", "u"}, {"ř", "r"}, {"Š", "s"}, {"Ż", "z"},
};

// The key a title gives: letters lower-cased, + . & # spelled out, letters
// stripped of their diacritics, everything else but a-z and 0-9 dropped.
std::string KeyOf(std::string_view title) {
  // Consumes the title one character at a time, one byte for ASCII and a whole sequence otherwise.
  // "AT&T" gives "a", "t", "and", "t", so "atandt"; "Bakaláři" gives "bakalari".
  std::string key;
  for (std::size_t i = 0; i < title.size();) {
    unsigned char c = title[i];
    if (c >= 0x80) {
      // The lead byte tells the length of the sequence: "é" is C3 A9, and C3 lies below E0, so two
      // bytes are looked up and skipped together.
      std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      auto it = kNonAscii.find(title.substr(i, len));
      // A character missing from the map becomes "?", which no key may contain, so the comparison
      // with the key fails instead of passing over it. The degree sign is in the map with an empty
      // text, so "tado°" gives "tado".
      key += it == kNonAscii.end() ? "?" : it->second;
      i += len;
      continue;
    }
    // Must come before the switch: its `continue` statements go straight back to the loop head,
    // which advances nothing itself.
    ++i;
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    switch (c) {
      case '+':
        key += "plus";
        continue;
      case '.':
        key += "dot";
        continue;
      case '&':
        key += "and";
        continue;
      case '#':
        key += "sharp";
        continue;
    }
    // Spaces, apostrophes, colons and the like fall through here and vanish: "Code::Blocks" gives
    // "codeblocks". An underscore is dropped as well, so a key such as "hive_blockchain" can never
    // come from a title and has to be listed as an exception.
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += static_cast<char>(c);
  }
  return key;
}

// An empty `hex` means that the colour is left unchecked, as for "x" and "youtube".
struct FixedRow {
  std::string_view key, title, hex;
};

// Rows whose title and colour are given.
const FixedRow kFixedRows[] = {
    {"1001tracklists", "1001Tracklists", "40AEF0"},
    {"1password", "1Password", "3B66BC"},
    {"amazoniam", "Amazon Identity Access Management", "DD344C"},
    {"atandt", "AT&T", "009FDB"},
    {"bakalari", "Bakaláři", "00A2E2"},
    {"bandrautomation", "B&R Automation", "FF8800"},
    {"byjus", "Byju's", "813588"},
    {"citroen", "Citroën", "DA291C"},
    {"codeblocks", "Code::Blocks", "41AD48"},
    {"csharp", "C#", "512BD4"},
    {"cycling74", "Cycling '74", "111111"},
    {"d3dotjs", "D3.js", "F9A03C"},
    {"delicious", "del.icio.us", "0000FF"},
    {"delonghi", "De'Longhi", "072240"},
    {"dependencycheck", "OWASP Dependency-Check", "F78D0A"},
    {"dotnet", ".NET", "512BD4"},
    {"dungeonsanddragons", "Dungeons & Dragons", "ED1C24"},
    {"e", "/e/", "000000"},
    {"edotleclerc", "E.Leclerc", "0066CC"},
    {"ferrarinv", "Ferrari N.V.", "EB2E2C"},
    {"fsharp", "F#", "378BBA"},
    {"gameandwatch", "Game & Watch", "000000"},
    {"handm", "H&M", "E50010"},
    {"handshake", "Handshake", "D3FB52"},
    {"handshake_protocol", "Handshake", "000000"},
    {"hiltonhotelsandresorts", "Hilton Hotels & Resorts", "1E4380"},
    {"hive", "Hive", "FF7A00"},
    {"hive_blockchain", "Hive", "E31337"},
    {"hungryjacks", "Hungry Jack's", "D0021B"},
    {"iledefrancemobilites", "Île-de-France Mobilités", "67B4E7"},
    {"lequipe", "L'Équipe", "E42829"},
    {"letsencrypt", "Let's Encrypt", "003A70"},
    {"macys", "Macy's", "E21A2C"},
    {"mcdonalds", "McDonald's", "FBC817"},
    {"mongoose", "Mongoose", "880000"},
    {"mongoosedotws", "Mongoose", "F04D35"},
    {"notepadplusplus", "Notepad++", "90E59A"},
    {"oreilly", "O'Reilly", "D3002D"},
    {"paramountplus", "Paramount+", "0064FF"},
    {"popos", "Pop!_OS", "48B9C7"},
    {"renpy", "Ren'Py", "FF7F7F"},
    {"samsclub", "Sam's Club", "0067A0"},
    {"sat1", "Sat.1", "047DA3"},
    {"skoda", "ŠKODA", "0E3A2F"},
    {"spoj", "Sphere Online Judge", "337AB7"},
    {"spring", "Spring", "6DB33F"},
    {"spring_creators", "Spring", "000000"},
    {"tado", "tado°", "FFA900"},
    {"tcs", "Tata Consultancy Services", "EE3984"},
    {"uniqlo", "Uniqlo", "FF0000"},
    {"uniqlo_ja", "Uniqlo", "FF0000"},
    {"warnerbros", "Warner Bros.", "004DB4"},
    {"weightsandbiases", "Weights & Biases", "FFBE00"},
    {"windows", "Windows", "0078D4"},
    {"windows11", "Windows 11", "0078D4"},
    {"zyte", "Zyte", "B02CCE"},
    {"x", "X", ""},
    {"youtube", "YouTube", ""},
};

TEST(CatalogueTest, HoldsExactlyTheListedKeysInOrder) {
  std::vector<std::string> keys = ListedKeys();
  // The sizes are asserted first because the loop below indexes both lists with one counter.
  ASSERT_EQ(keys.size(), 2950u);
  EXPECT_EQ(Icons.size(), 2950u);
  ASSERT_EQ(Rows().size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(Rows()[i]->Slug, keys[i]) << "row " << i;
    // Compares all four fields, so the probe through the hash table must reach a record equal to
    // the one in the ordered list.
    EXPECT_EQ(Icons.Lookup(keys[i]), *Rows()[i]) << keys[i];
    if (i > 0) {
      // Strictly less, which rules out a duplicate key as well as a wrong order.
      EXPECT_LT(keys[i - 1], keys[i]);
    }
  }
}

TEST(CatalogueTest, EveryRowHasItsForms) {
  const std::string marks = " !#&'+-./:_";
  for (const Icon* row : Rows()) {
    SCOPED_TRACE(std::string(row->Slug));
    // Excepted rows skip only this comparison and still meet the checks below. "Sat.1" would give
    // "satdot1", for example, while its key is "sat1".
    if (catalogue::kKeyRuleExceptions.count(row->Slug) == 0) {
      EXPECT_EQ(KeyOf(row->Title), row->Slug);
    }

    std::size_t chars = 0;
    // Counts characters, not bytes: a UTF-8 continuation byte has the form 10xxxxxx and is left
    // out. "tado°" is six bytes but counts as five.
    for (unsigned char c : row->Title) chars += (c & 0xC0) != 0x80;
    EXPECT_GE(chars, 1u);
    EXPECT_LE(chars, 33u);
    EXPECT_NE(row->Title.front(), ' ');
    EXPECT_NE(row->Title.back(), ' ');
    EXPECT_EQ(row->Title.find("  "), std::string_view::npos);
    for (std::size_t i = 0; i < row->Title.size(); ++i) {
      unsigned char c = row->Title[i];
      if (c >= 0x80) {
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        EXPECT_TRUE(kNonAscii.count(row->Title.substr(i, len)));
        // Skips the rest of the sequence; the loop's own increment supplies the last step.
        i += len - 1;
      } else {
        EXPECT_TRUE(std::isalnum(c) || marks.find(c) != std::string::npos) << c;
      }
    }

    EXPECT_GE(row->Slug.size(), 1u);
    EXPECT_LE(row->Slug.size(), 28u);
    for (char c : row->Slug) {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    }

    ASSERT_EQ(row->Hex.size(), 6u);
    for (char c : row->Hex) {
      EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    }

    // An assertion, since the next line reads the first byte. A failure here ends the whole test,
    // so later rows go unchecked in that run.
    ASSERT_FALSE(row->Path.empty());
    EXPECT_TRUE(row->Path[0] == 'M' || row->Path[0] == 'm');
  }
}

// The page copies a glyph's colour and path as they are, with no escaping
// scan: they must hold nothing that HTML escaping replaces. A path is path
// data: commands, numbers, signs, separators.
TEST(CatalogueTest, ColoursAndPathsNeedNoEscaping) {
  // Gathers pointers to brands and symbols alike, so that both tables meet the same rule.
  std::vector<const Icon*> glyphs(Rows().begin(), Rows().end());
  glyphs.insert(glyphs.end(), Symbols().begin(), Symbols().end());
  for (const Icon* glyph : glyphs) {
    SCOPED_TRACE(std::string(glyph->Slug));
    // The accepted set has no quote, ampersand or angle bracket. Both "e" and "E" are in it
    // because SVG numbers may carry an exponent.
    EXPECT_EQ(glyph->Path.find_first_not_of("0123456789.,+- eEMmZzLlHhVvCcSsQqTtAa"),
              std::string_view::npos);
    EXPECT_EQ(glyph->Hex.find_first_not_of("0123456789ABCDEF"), std::string_view::npos);
  }
}

TEST(CatalogueTest, GivenRowsCarryTheirTitlesAndColours) {
  for (const FixedRow& fixed : kFixedRows) {
    Icon icon = Icons.Lookup(fixed.key);
    // A missing key yields the empty Icon, so it shows up here as a mismatch of the key.
    EXPECT_EQ(icon.Slug, fixed.key);
    EXPECT_EQ(icon.Title, fixed.title) << fixed.key;
    if (!fixed.hex.empty()) {
      EXPECT_EQ(icon.Hex, fixed.hex) << fixed.key;
    }
  }
  // Rows that share a title, a path or a colour.
  EXPECT_EQ(Icons.Lookup("windows").Path, Icons.Lookup("windows11").Path);
  EXPECT_EQ(Icons.Lookup("windows").Hex, Icons.Lookup("windows11").Hex);
  for (auto [a, b] : {std::pair{"handshake", "handshake_protocol"},
                      {"hive", "hive_blockchain"},
                      {"mongoose", "mongoosedotws"},
                      {"spring", "spring_creators"},
                      {"uniqlo", "uniqlo_ja"}}) {
    // The title cannot tell such a pair apart, only the key can; the differing paths show that
    // each key leads to its own glyph.
    EXPECT_EQ(Icons.Lookup(a).Title, Icons.Lookup(b).Title);
    EXPECT_NE(Icons.Lookup(a).Path, Icons.Lookup(b).Path) << a << " " << b;
  }
}

// The figures the rows are known to meet: a change to a title or a colour
// that moves one of them must be a deliberate one, made here as well.
TEST(CatalogueTest, RowsKeepTheirCounts) {
  std::map<std::string, int> titles_with;
  int non_ascii = 0;
  std::map<std::string_view, int> colours;
  for (const Icon* row : Rows()) {
    for (char mark : std::string_view(" !#&'+-./:_")) {
      // Counts titles that hold the mark, not its occurrences: "del.icio.us" adds one to the count
      // for ".", not two.
      if (row->Title.find(mark) != std::string_view::npos)
        ++titles_with[std::string(1, mark)];
    }
    for (unsigned char c : row->Title) {
      if (c >= 0x80) {
        ++non_ascii;
        // One such character is enough, so "Île-de-France Mobilités" adds one although it holds
        // two.
        break;
      }
    }
    ++colours[row->Hex];
  }
  const std::pair<std::string, int> kTitleCounts[] = {
      {" ", 658}, {"!", 4},  {"#", 2}, {"&", 7}, {"'", 12}, {"+", 4},
      {"-", 34},  {".", 79}, {"/", 3}, {":", 2}, {"_", 1},
  };
  for (const auto& [mark, count] : kTitleCounts) {
    EXPECT_EQ(titles_with[mark], count) << "titles holding \"" << mark << '"';
  }
  EXPECT_EQ(non_ascii, 21) << "titles holding a character outside ASCII";
  // Has to stand before the lookups below: operator[] inserts a colour that is absent, which would
  // raise the number of distinct colours.
  EXPECT_EQ(colours.size(), 2370u) << "distinct colours";
  const std::pair<std::string_view, int> kColourCounts[] = {
      {"000000", 271}, {"4285F4", 40}, {"FF0000", 21}};
  for (const auto& [hex, count] : kColourCounts) {
    EXPECT_EQ(colours[hex], count) << "rows coloured " << hex;
  }
  // Black is the most frequent colour, then the two above.
  for (const auto& [hex, count] : colours) {
    if (hex != "000000") {
      // A colour that ties with black passes.
      EXPECT_LE(count, colours["000000"]) << hex;
    }
  }
}

TEST(CatalogueTest, EveryRowNamesTheSourceOfItsGlyph) {
  for (const Icon* row : Rows()) {
    EXPECT_FALSE(GlyphSource(row->Slug).empty()) << row->Slug;
  }
  EXPECT_EQ(GlyphSource("github"), "Font Awesome Free 7.3.1, CC BY 4.0");
  EXPECT_EQ(GlyphSource("zotero"), "Academicons 1.9.5, SIL OFL 1.1");
  EXPECT_EQ(GlyphSource("rss"), "Font Awesome Free 7.3.1, CC BY 4.0");
  // Near misses in case and trailing space must not match, nor may the empty key.
  for (std::string_view absent : {"", "GitHub", "github ", "zzzz", "0"}) {
    EXPECT_EQ(GlyphSource(absent), "") << '"' << absent << '"';
  }
}

TEST(SymbolsTest, AreASmallTableOfTheirOwnBesideTheBrands) {
  // The symbols that a links page needs for what is not a brand.
  for (std::string_view key :
       {"calendar", "document", "email", "link", "location", "phone", "website"}) {
    const Icon* symbol = FindSymbol(key);
    // Stops before the pointer is read if the symbol is absent.
    ASSERT_NE(symbol, nullptr) << key;
    EXPECT_EQ(symbol->Slug, key);
  }
  // A lower bound, so further symbols may join without a change here, while the seven named above
  // must remain.
  ASSERT_GE(Symbols().size(), 7u);
  for (std::size_t i = 0; i < Symbols().size(); ++i) {
    const Icon* symbol = Symbols()[i];
    SCOPED_TRACE(std::string(symbol->Slug));
    if (i > 0) {
      // Stricter than the build's own order check, which lets two equal keys stand side by side.
      EXPECT_LT(Symbols()[i - 1]->Slug, symbol->Slug);
    }
    // Compares addresses: the search must return the very record that the list holds, not an equal
    // one.
    EXPECT_EQ(FindSymbol(symbol->Slug), symbol);
    // No symbol takes a brand's key, and the catalogue stays as it is.
    EXPECT_EQ(Icons.Lookup(symbol->Slug), Icon{});
    EXPECT_FALSE(symbol->Title.empty());
    ASSERT_EQ(symbol->Hex.size(), 6u);
    ASSERT_FALSE(symbol->Path.empty());
    // Narrower than the rule for brand rows, which may also open with a lower-case "m".
    EXPECT_EQ(symbol->Path[0], 'M');
  }
  EXPECT_EQ(Icons.size(), 2950u);
  for (std::string_view absent : {"", "Email", "email ", "github", "mail"}) {
    EXPECT_EQ(FindSymbol(absent), nullptr) << '"' << absent << '"';
  }
  // Every symbol is drawn from Font Awesome Free.
  EXPECT_EQ(SymbolSource(), GlyphSource("github"));
}

// The brands beyond the catalogue's rows: keys by the key rule that no row
// or symbol has, each drawn with an icon of a set (no letter tile), and the
// catalogue still the 2950 rows.
TEST(PageBrandsTest, AreKeyedByTheRuleBesideTheRowsAndDrawnWithASetsIcon) {
  ASSERT_GE(PageBrands().size(), 8u);
  for (std::size_t i = 0; i < PageBrands().size(); ++i) {
    const Icon* brand = PageBrands()[i];
    SCOPED_TRACE(std::string(brand->Slug));
    if (i > 0) {
      EXPECT_LT(PageBrands()[i - 1]->Slug, brand->Slug);
    }
    EXPECT_EQ(FindPageBrand(brand->Slug), brand);
    EXPECT_EQ(KeyOf(brand->Title), brand->Slug);
    EXPECT_EQ(Icons.Row(brand->Slug), nullptr);
    EXPECT_EQ(FindSymbol(brand->Slug), nullptr);
    const GlyphSet* set = GlyphSetOf(brand->Slug);
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->Key, kTileSet);
    EXPECT_EQ(brand->Hex.size(), 6u);
    ASSERT_FALSE(brand->Path.empty());
    EXPECT_EQ(brand->Path[0], 'M');
  }
  EXPECT_EQ(FindPageBrand("github"), nullptr);
  EXPECT_EQ(FindPageBrand("HackerNews"), nullptr);
  EXPECT_EQ(Icons.size(), 2950u);
  EXPECT_EQ(Rows().size(), 2950u);
}

// What a page's credits line shows of a set: its credit split into name and
// licence, and the two addresses it links to.
TEST(CatalogueTest, EverySetHasItsNameLicenceAndAddresses) {
  const GlyphSet* fa = GlyphSetOf("github");
  ASSERT_NE(fa, nullptr);
  EXPECT_EQ(fa->Key, "fa");
  EXPECT_EQ(fa->Name, "Font Awesome Free 7.3.1");
  EXPECT_EQ(fa->Licence, "CC BY 4.0");
  EXPECT_EQ(fa->Home, "https://fontawesome.com");
  EXPECT_EQ(fa->LicenceURL, "https://creativecommons.org/licenses/by/4.0/");
  // A comma inside the name stays with the name.
  EXPECT_EQ(GlyphSetOf("1password")->Name, "Monogram, Inter Bold 3.019");
  EXPECT_EQ(GlyphSetOf("1password")->Licence, "SIL OFL 1.1");
  EXPECT_EQ(GlyphSetOf("github "), nullptr);
  EXPECT_EQ(GlyphSetOf(""), nullptr);

  // A licence that asks a credit to say so marks the set modified.
  EXPECT_EQ(fa->Changes, "modified");
  EXPECT_EQ(GlyphSetOf("1password")->Changes, "");
  for (const GlyphSet& set : GlyphSets()) {
    EXPECT_EQ(std::string(set.Name) + ", " + std::string(set.Licence), set.Credit)
        << set.Key;
    EXPECT_EQ(set.Changes, set.Licence == "CC BY 4.0" ? "modified" : "") << set.Key;
    EXPECT_TRUE(set.Home.starts_with("https://")) << set.Key;
    EXPECT_TRUE(set.LicenceURL.starts_with("https://")) << set.Key;
  }
}

// The build measures every glyph: marks drawn with a pen are line art, the
// filled ones and the letter tiles are not.
TEST(LineArtTest, NamesTheGlyphsDrawnInThinStrokes) {
  for (std::string_view key :
       {"airbnb", "debian", "graphql", "linux", "react", "wikipedia"})
    EXPECT_TRUE(IsLineArt(key)) << key;
  for (std::string_view key :
       {"github", "youtube", "spotify", "apple", "discord", "email", "", "Debian"})
    EXPECT_FALSE(IsLineArt(key)) << '"' << key << '"';
  // A small share of the catalogue, each a row or page brand.
  EXPECT_GT(LineArtKeys().size(), 50u);
  EXPECT_LT(LineArtKeys().size(), Icons.size() / 10);
  for (std::string_view key : LineArtKeys())
    EXPECT_TRUE(Icons.Row(key) || FindPageBrand(key)) << key;
}

TEST(LookupTest, MatchesKeysExactlyAndReturnsCopies) {
  for (std::string_view absent : {"Zyte", "zyte ", " zyte", "", "YouTube"}) {
    EXPECT_EQ(Icons.Lookup(absent), Icon{}) << '"' << absent << '"';
  }
  Icon first = Icons.Lookup("zyte");
  Icon changed = first;
  // Points the copy's view at other text; the characters of the record are not written to.
  changed.Title = "changed";
  changed.Hex = "000000";
  EXPECT_EQ(Icons.Lookup("zyte"), first);
  // Checked against a literal too, so the result does not rest on comparing two lookups alone.
  EXPECT_EQ(Icons.Lookup("zyte").Title, "Zyte");
}

}  // namespace
}  // namespace catalogue
