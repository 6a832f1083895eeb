/*
 * Checks the rules of the page and link fields against lists of texts that must be taken or
 * refused, then the hints offered for a wrong value, then the field tables themselves. The cases
 * share no state, and the text tests print the input that failed. The table test goes from row to
 * member and back through the lookup functions. The last test reads the documentation from the
 * source tree when it runs, so LINKPAGE_SOURCE_DIR must still point at that tree.
 */
#include "list/fields.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace linkpage {
namespace {

TEST(FieldsTest, LanguageTagsAreWellFormedBcp47) {
  // Only the form counts here. A variant such as "1901" may be four characters long because it
  // starts with a digit; otherwise BCP 47 asks for five to eight.
  for (const char* tag :
       {"en", "EN", "pt-BR", "zh-Hant-TW", "sr-Latn-RS", "es-419", "de-CH-1996",
        "sl-rozaj-biske", "zh-yue-HK", "en-US-u-ca-gregory", "en-a-bbb-x-a-ccc",
        "x-whatever", "qaa", "i-klingon", "zh-min-nan", "en-GB-oed", "de-1901"}) {
    EXPECT_TRUE(IsLanguageTag(tag)) << tag;
  }
  // A part holds at most eight characters, so the nine letters of "abcdefghi" fail. A single
  // letter such as "u" must introduce something, and what follows "a" in "en-a-b" is too short at
  // one character.
  for (const char* tag :
       {"", "e", "en_US", "en-", "-en", "en--US", "x", "x-", "123", "en-US-u", "english!",
        "abcdefghi", "en-a-b", "en-x-", "en-US-x-toolongpart", "en-u-", "ça"}) {
    EXPECT_FALSE(IsLanguageTag(tag)) << tag;
  }
}

// A tag's language is a code of the ISO 639 table that the build compiles
// in, the shortest of its language; private use and grandfathered tags have
// none of their own.
TEST(FieldsTest, LanguagesAreCodesOfIso639) {
  // "qaa" and "qtz-Latn" pass because ISO 639 reserves qaa to qtz for private use. "gsw" keeps
  // three letters, having no two-letter code.
  for (const char* tag : {"en", "EN", "pt-BR", "zh-Hant-TW", "de-CH-1996", "zh-yue-HK",
                          "gsw", "haw-US", "sgn", "qaa", "qtz-Latn", "x-whatever",
                          "i-klingon", "zh-min-nan", "en-GB-oed", "art-lojban"}) {
    EXPECT_TRUE(IsLanguage(tag)) << tag;
  }
  // "English" and "abcd" have a well-formed shape, so it is the code lookup that must refuse them.
  // "eng", "fre" and "ger" are real codes, refused because their languages have two-letter ones.
  for (const char* tag : {"English", "english", "eng", "eng-GB", "fre", "ger", "zz",
                          "qua-x", "xx-GB", "abcd", "en_US", ""}) {
    EXPECT_FALSE(IsLanguage(tag)) << tag;
  }
}

TEST(FieldsTest, SuggestsTheCodeOfALanguageWrittenOtherwise) {
  // The suggestion is compared whole, leading comma included, since it continues a message. Only
  // the language part is replaced: "eng-GB" keeps its region and gives "en-GB", and the underscore
  // of "en_US" becomes a hyphen.
  const struct {
    const char* written;
    const char* suggestion;
  } kCases[] = {
      {"English", ", did you mean \"en\"?"},
      {"ENGLISH", ", did you mean \"en\"?"},
      {"Englsh", ", did you mean \"en\"?"},
      {"eng", ", did you mean \"en\"?"},
      {"eng-GB", ", did you mean \"en-GB\"?"},
      {"English-GB", ", did you mean \"en-GB\"?"},
      {"en_US", ", did you mean \"en-US\"?"},
      {"ger", ", did you mean \"de\"?"},
      {"Greek", ", did you mean \"el\"?"},
      {"Castilian", ", did you mean \"es\"?"},
      {"Swiss German", ", did you mean \"gsw\"?"},
      {"zz", ""},
      {"Klingonese", ""},
      {"-", ""},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(SuggestLanguage(c.written), c.suggestion) << c.written;
}

TEST(FieldsTest, PageAddressesAreHttpsWithAHost) {
  for (const char* address :
       {"https://ada.example/", "https://ada.example", "HTTPS://ada.example/links?x#y",
        "https://a.example:8443/"}) {
    EXPECT_TRUE(IsPageAddress(address)) << address;
  }
  for (const char* address :
       {"", "http://ada.example/", "/ada", "ada.example", "//ada.example/",
        "https:", "https://", "https:///x", "https:ada.example", " https://ada.example/",
        "https://ada.example/a b", "https://ada.example/\t",
        "https://ada.example/\xC2\x85", "https://ada.example/\x7F"}) {
    EXPECT_FALSE(IsPageAddress(address)) << address;
  }
}

TEST(FieldsTest, AvatarsAreHttpsOrRelative) {
  // A colon after a slash belongs to the path, so "img/a:b.png" is relative, while "a:b" below
  // reads as a scheme and is refused.
  for (const char* address : {"https://example.com/a.png", "HTTPS://x.example/a", "a.png",
                              "/img/a.png", "./a.png", "../a.png", "//cdn.example/a.png",
                              "a.png?s=64", "#x", "img/a:b.png"}) {
    EXPECT_TRUE(IsAvatarAddress(address)) << address;
  }
  // A hex escape takes in every hex digit that follows it. "\x01javascript" works because "j" is
  // not one; a letter from a to f there would change the byte.
  for (const char* address :
       {"http://example.com/a.png", "javascript:alert(1)", " javascript:x",
        "JAVASCRIPT:x", "data:image/png;base64,AA", "vbscript:x", "ftp://x/a",
        "file:///etc/passwd", "mailto:a@b.c", "a:b", "https://",
        "https:", "java\tscript:x", "java\nscript:x", "\x01javascript:x", "a\x7F.png",
        " ", "a\xC2\x80.png", "\xC2\x9Fjavascript:x"}) {
    EXPECT_FALSE(IsAvatarAddress(address)) << address;
  }
}

TEST(FieldsTest, GravatarsAreEmailAddresses) {
  for (const char* text : {"me@example.com", "  Me@Example.COM\t", "a.b+c@d.e.f"}) {
    EXPECT_TRUE(IsEmailAddress(text)) << text;
  }
  // The domain needs a dot with text on both sides, which "me@.com" and "me@example." lack, and no
  // empty part between two dots.
  for (const char* text :
       {"", "me", "@example.com", "me@", "me@example", "me@.com", "me@example.",
        "me@exa..mple.com", "a@b@c.d", "a b@c.d", "a@b\x01.c"}) {
    EXPECT_FALSE(IsEmailAddress(text)) << text;
  }
}

TEST(FieldsTest, SuggestsOnlyANameThatIsClose) {
  EXPECT_EQ(DidYouMean("handel", kPageKeys), ", did you mean \"handle\"?");
  EXPECT_EQ(DidYouMean("titel", kPageKeys), ", did you mean \"title\"?");
  // One missing letter is still close to "lang"; "la" below lacks two of the four and gets
  // nothing.
  EXPECT_EQ(DidYouMean("lng", kPageKeys), ", did you mean \"lang\"?");
  EXPECT_EQ(DidYouMean("colour", kPageKeys), "");
  EXPECT_EQ(DidYouMean("la", kPageKeys), "");
  EXPECT_EQ(DidYouMean(std::string(100000, 'x'), kThemeNames), "");
}

// fields.h holds as many rows as Link, LinkLines and PageSettings have
// members (a static_assert); here each row has a member and a line of its
// own, so that no member is left without one, a key of its own that finds
// it, and a description.
TEST(FieldsTest, EveryFieldHasOneRow) {
  Link link;
  LinkLines lines;
  for (std::size_t i = 0; i < kLinkFields.size(); ++i) {
    // All rows are written before any is read back. Were "name" and "icon" to share a member, it
    // would end up holding "icon" and the check of the "name" row would fail.
    link.*kLinkFields[i].text = kLinkFields[i].key;
    // Lines count from 1 here because 0 is what an untouched member holds.
    lines.*kLinkFields[i].line = static_cast<int>(i) + 1;
  }
  for (std::size_t i = 0; i < kLinkFields.size(); ++i) {
    const LinkField& f = kLinkFields[i];
    EXPECT_EQ(link.*f.text, f.key) << "another row writes the member of " << f.key;
    EXPECT_EQ(lines.*f.line, static_cast<int>(i) + 1)
        << "another row writes the line of " << f.key;
    // Addresses are compared, so the lookup must return the row of the table itself and not an
    // equal copy.
    EXPECT_EQ(FindLinkField(f.key), &f);
    EXPECT_EQ(&LinkFieldOf(f.text), &f);
    EXPECT_FALSE(f.description.empty()) << f.key;
  }
  EXPECT_EQ(lines.Item, 0) << "a row writes the item's line";

  PageSettings page;
  for (const PageField& f : kPageFields) page.*f.text = f.key;
  for (const PageField& f : kPageFields) {
    EXPECT_EQ(page.*f.text, f.key) << "another row writes the member of " << f.key;
    EXPECT_EQ(FindPageField(f.key), &f);
    EXPECT_EQ(&PageFieldOf(f.text), &f);
    EXPECT_FALSE(f.description.empty()) << f.key;
  }
  EXPECT_EQ(FindPageField("links"), nullptr);
  // Keys are matched with regard to case.
  EXPECT_EQ(FindLinkField("Name"), nullptr);
}

// A file that cannot be opened gives an empty string, so the searches below fail with their own
// messages.
std::string ReadSource(const std::string& name) {
  std::ifstream in(std::string(LINKPAGE_SOURCE_DIR) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The guide and the manual page say which keys an item takes, and the
// guide has a row for each key of the `page` block: a row added to
// kLinkFields or kPageFields fails here until they say it too.
TEST(FieldsTest, TheDocsNameEveryField) {
  std::string markdown, roff;
  const std::size_t n = kLinkFields.size();
  // For name, url and icon this builds "`name`, `url` and `icon`" for the guide and, for the
  // manual page, ".Ql name ,", ".Ql url", "and" and ".Ql icon" on lines of their own. Writing i +
  // 2 < n rather than i < n - 2 keeps the unsigned arithmetic from wrapping for a table of one
  // row.
  for (std::size_t i = 0; i < n; ++i) {
    const std::string key(kLinkFields[i].key);
    markdown += (i == 0 ? "" : i + 1 == n ? " and " : ", ") + ("`" + key + "`");
    roff += ".Ql " + key + (i + 2 < n ? " ,\n" : i + 2 == n ? "\nand\n" : "\n");
  }
  const std::string guide = ReadSource("docs/link-list.md");
  // The sentence is sought character for character, so rewrapping it in the guide also fails the
  // test.
  EXPECT_NE(guide.find("- " + markdown + " are each optional"), std::string::npos)
      << "docs/link-list.md does not list the fields of an item as " << markdown;
  EXPECT_NE(ReadSource("man/linkpage.1").find(roff + "are each optional"),
            std::string::npos)
      << "man/linkpage.1 does not list the fields of an item as\n"
      << roff;
  for (const PageField& f : kPageFields) {
    // The line break and the bar tie the match to the first cell of a table row; a mention of the
    // key in running text does not count.
    EXPECT_NE(guide.find("\n| `" + std::string(f.key) + "` |"), std::string::npos)
        << "docs/link-list.md has no row for the page key " << f.key;
  }
}

}  // namespace
}  // namespace linkpage
