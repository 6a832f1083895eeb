/*
 * Pins down what the field tables and their checks accept. The first three tests run each check
 * over a list of texts that must pass and one that must fail, streaming the text so that a failure
 * names it. The others cover the spelling suggestions and the match between the table rows and the
 * struct members.
 */
#include "list/fields.h"

#include <gtest/gtest.h>

#include <string>

namespace linkpage {
namespace {

TEST(FieldsTest, LanguageTagsAreWellFormedBcp47) {
  for (const char* tag :
       {"en", "EN", "pt-BR", "zh-Hant-TW", "sr-Latn-RS", "es-419", "de-CH-1996",
        "sl-rozaj-biske", "zh-yue-HK", "en-US-u-ca-gregory", "en-a-bbb-x-a-ccc",
        "x-whatever", "qaa", "i-klingon", "zh-min-nan", "en-GB-oed", "de-1901"}) {
    EXPECT_TRUE(IsLanguageTag(tag)) << tag;
  }
  // A singleton needs a subtag of two to eight characters after it: "en-US-u" has none, "en-a-b"
  // one too short.
  for (const char* tag :
       {"", "e", "en_US", "en-", "-en", "en--US", "x", "x-", "123", "en-US-u", "english!",
        "abcdefghi", "en-a-b", "en-x-", "en-US-x-toolongpart", "en-u-", "ça"}) {
    EXPECT_FALSE(IsLanguageTag(tag)) << tag;
  }
}

TEST(FieldsTest, AvatarsAreHttpsOrRelative) {
  for (const char* address : {"https://example.com/a.png", "HTTPS://x.example/a", "a.png",
                              "/img/a.png", "./a.png", "../a.png", "//cdn.example/a.png",
                              "a.png?s=64", "#x", "img/a:b.png"}) {
    EXPECT_TRUE(IsAvatarAddress(address)) << address;
  }
  // "a:b" fails because "a" reads as a scheme, while "img/a:b.png" above passes: its slash comes
  // before the colon.
  for (const char* address :
       {"http://example.com/a.png", "javascript:alert(1)", " javascript:x",
        "JAVASCRIPT:x", "data:image/png;base64,AA", "vbscript:x", "ftp://x/a",
        "file:///etc/passwd", "mailto:a@b.c", "a:b", "https://", "https:",
        "java\tscript:x", "java\nscript:x", "\x01javascript:x", "a\x7F.png", " "}) {
    EXPECT_FALSE(IsAvatarAddress(address)) << address;
  }
}

TEST(FieldsTest, GravatarsAreEmailAddresses) {
  for (const char* text : {"me@example.com", "  Me@Example.COM\t", "a.b+c@d.e.f"}) {
    EXPECT_TRUE(IsEmailAddress(text)) << text;
  }
  for (const char* text :
       {"", "me", "@example.com", "me@", "me@example", "me@.com", "me@example.",
        "me@exa..mple.com", "a@b@c.d", "a b@c.d", "a@b\x01.c"}) {
    EXPECT_FALSE(IsEmailAddress(text)) << text;
  }
}

TEST(FieldsTest, SuggestsOnlyANameThatIsClose) {
  EXPECT_EQ(DidYouMean("handel", kPageKeys), ", did you mean \"handle\"?");
  EXPECT_EQ(DidYouMean("titel", kPageKeys), ", did you mean \"title\"?");
  EXPECT_EQ(DidYouMean("lng", kPageKeys), ", did you mean \"lang\"?");
  EXPECT_EQ(DidYouMean("colour", kPageKeys), "");
  // "la" is two letters short of "lang", too far for so short a word, while "lng" lacks one.
  EXPECT_EQ(DidYouMean("la", kPageKeys), "");
  EXPECT_EQ(DidYouMean(std::string(100000, 'x'), kThemeNames), "");
}

// Each member of Link and PageSettings has one row, and each row its own
// member and key.
TEST(FieldsTest, EveryFieldHasOneRow) {
  Link link{"n", "u", "i"};
  std::string texts;
  for (const LinkField& f : kLinkFields) texts += link.*f.text;
  EXPECT_EQ(texts, "nui");
  // Item is 1 and has no row, so it stays out of the sum. A row that took Name's line in place of
  // URL's would give 2 + 3 + 3 = 8, not 9.
  LinkLines lines{1, 2, 3, 4};
  int sum = 0;
  for (const LinkField& f : kLinkFields) sum += lines.*f.line;
  EXPECT_EQ(sum, 2 + 3 + 4);

  PageSettings page;
  for (const PageField& f : kPageFields) {
    // Each row writes its key into its member, so a second row for the same member would find it
    // already filled.
    EXPECT_TRUE((page.*f.text).empty()) << f.key;
    page.*f.text = f.key;
    // Compares addresses: of two rows sharing a key, one would fail here.
    EXPECT_EQ(FindPageField(f.key), &f);
    EXPECT_FALSE(f.description.empty()) << f.key;
  }
  // A member without a row would stay empty and its key would be missing from this text.
  EXPECT_EQ(page.Handle + page.Title + page.Avatar + page.Gravatar + page.Description +
                page.Lang + page.Stylesheet + page.Theme,
            "handletitleavatargravatardescriptionlangstylesheettheme");
  EXPECT_EQ(FindPageField("links"), nullptr);
  EXPECT_EQ(FindLinkField("Name"), nullptr);
}

}  // namespace
}  // namespace linkpage
