/*
 * Feeds fixed link lists to CheckLinks and CheckList and compares the whole report text, so
 * wording, order and line numbers are pinned together. The CheckLinks tests build the links and
 * their line table by hand. The CheckList tests start from YAML text, which ExpectReport decodes
 * first, so there the line numbers come from the decoder. Several tests check the counts of
 * unknown keys and warnings beside the text. Two further tables cover RunsCode, which judges a url
 * by its scheme, and Quote, which makes a text printable on one line.
 */
#include "icons/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/symbols.h"

namespace icons {
namespace {

using linkpage::Link;
using linkpage::LinkLines;

// Links written one a line: every field of each on the line given.
std::vector<LinkLines> OnLines(std::vector<int> lines) {
  // One number fills all four fields, so a test built on this cannot tell which field a report
  // took its line from. The test that writes its LinkLines out with unequal numbers does that.
  std::vector<LinkLines> out;
  for (int line : lines) out.push_back({line, line, line, line});
  return out;
}

// Keys match exactly: a capital, as in "GitHub", or a trailing space, as in "gitlab ", makes a key
// unknown, though both are close enough to earn a suggestion. "zzzzqq" is close to nothing, so its
// line ends after the key.
TEST(CheckLinksTest, ReportsEachUnknownKeyOnItsLineWithCloseKeys) {
  Finder finder(catalogue::Rows());
  const std::vector<Link> links = {
      {"GitHub", "https://github.com/me", "github"},
      {"GitHub again", "https://github.com/me", "GitHub"},
      {"GitLab", "https://gitlab.com/me", "gitlab "},
      {"Node", "https://nodejs.org", "nodejs"},
      {"Spring", "https://spring.io", "Spring"},
      {"Mail", "mailto:me@example.com", ""},
      {"Mystery", "https://example.com", "zzzzqq"},
  };
  const std::vector<LinkLines> lines = OnLines({2, 5, 8, 11, 14, 17, 19});
  CheckReport report = CheckLinks(finder, "my/links.yaml", links, lines);
  EXPECT_EQ(report.unknown, 5);
  // An empty key is a warning and not an unknown key, so the six lines of the report split into
  // five and one.
  EXPECT_EQ(report.warnings, 1);
  EXPECT_EQ(report.text,
            "my/links.yaml:5: unknown icon \"GitHub\", did you mean \"github\"?\n"
            "my/links.yaml:8: unknown icon \"gitlab \", did you mean \"gitlab\"?\n"
            "my/links.yaml:11: unknown icon \"nodejs\", did you mean \"nodedotjs\"?\n"
            "my/links.yaml:14: unknown icon \"Spring\", did you mean \"spring\" or "
            "\"spring_creators\"?\n"
            "my/links.yaml:17: item without an \"icon\": its card draws no glyph\n"
            "my/links.yaml:19: unknown icon \"zzzzqq\"\n");
}

TEST(CheckLinksTest, ReportsNothingWhenEveryKeyResolves) {
  Finder finder(catalogue::Rows());
  const std::vector<Link> links = {{"a", "b", "zyte"}, {"c", "d", "1001tracklists"}};
  // The line table must run parallel to the links: one entry for each, in the same order.
  CheckReport report = CheckLinks(finder, "links.yaml", links, OnLines({1, 4}));
  EXPECT_EQ(report.unknown, 0);
  EXPECT_EQ(report.text, "");
}

TEST(CheckLinksTest, ListsThreeCloseKeysWithCommasAndOr) {
  // Three rows whose marks-dropped titles are all "ab".
  const catalogue::Icon a{"A.B", "adotb", "000000", "M0 0"};
  const catalogue::Icon b{"A+B", "aplusb", "000000", "M0 0"};
  const catalogue::Icon c{"A&B", "aandb", "000000", "M0 0"};
  const catalogue::Icon d{"A#B", "asharpb", "000000", "M0 0"};
  // Four rows, passed in ascending key order. The expected message names the first three and
  // leaves out "asharpb", so a suggestion stops at three keys here. The rows are declared before
  // the finder and so outlive it.
  const catalogue::Icon* rows[] = {&c, &a, &b, &d};
  Finder finder(rows);
  const std::vector<Link> links = {{"x", "y", "AB"}};
  EXPECT_EQ(
      CheckLinks(finder, "f", links, OnLines({3})).text,
      "f:3: unknown icon \"AB\", did you mean \"aandb\", \"adotb\" or \"aplusb\"?\n");
}

TEST(CheckLinksTest, KeysThatManyLinksGetWrongAreReportedEachTime) {
  Finder finder(catalogue::Rows());
  // Three equal links give three reports, each with its own line; a key already reported is not
  // suppressed.
  const std::vector<Link> links(3, Link{"x", "y", "GitHub"});
  EXPECT_EQ(CheckLinks(finder, "f", links, OnLines({1, 2, 3})).text,
            "f:1: unknown icon \"GitHub\", did you mean \"github\"?\n"
            "f:2: unknown icon \"GitHub\", did you mean \"github\"?\n"
            "f:3: unknown icon \"GitHub\", did you mean \"github\"?\n");
}

// What the page carries unchanged and a visitor should not get: warnings on
// the line of the value, counted apart from unknown keys.
TEST(CheckLinksTest, WarnsOfAddressesThatRunCodeAndNamesThatHoldControls) {
  Finder finder(catalogue::Rows());
  // The fourth name holds an accented letter and draws no report, so being outside ASCII is not
  // enough for a warning: its only report is for the data: url. The third url has a leading space
  // and tab and mixed case, and is still recognised.
  const std::vector<Link> links = {
      {"Evil", "javascript:alert(1)", "github"},
      {"Cat\u202Egpj.exe", "https://example.com", "github"},
      {std::string("bell\x07"), " \tVbScRiPt:msgbox", "nokey"},
      {"fine \u00E9", "data:text/html,<script>", "github"},
      {"abc\u200Fdef", "https://example.com", "github"},
      {"\u061Cx", "https://example.com", "github"},
  };
  const std::vector<LinkLines> lines = {{1, 3, 2, 4},     {5, 7, 5, 6},
                                        {8, 10, 9, 11},   {12, 12, 12, 12},
                                        {13, 13, 13, 13}, {14, 14, 14, 14}};
  CheckReport report = CheckLinks(finder, "l", links, lines);
  EXPECT_EQ(report.unknown, 1);
  // Seven warnings and one unknown key make the eight lines of the report: three urls, four names
  // and the key "nokey".
  EXPECT_EQ(report.warnings, 7);
  EXPECT_EQ(report.text,
            "l:4: url \"javascript:alert(1)\" runs code when the card is clicked\n"
            "l:5: name \"Cat\\u202Egpj.exe\" holds the bidi control U+202E\n"
            "l:9: name \"bell\\x07\" holds the control character U+0007\n"
            "l:10: unknown icon \"nokey\"\n"
            "l:11: url \" \\tVbScRiPt:msgbox\" runs code when the card is clicked\n"
            "l:12: url \"data:text/html,<script>\" runs code when the card is clicked\n"
            "l:13: name \"abc\\u200Fdef\" holds the bidi control U+200F\n"
            "l:14: name \"\\u061Cx\" holds the bidi control U+061C\n");
}

TEST(CheckLinksTest, TakesASymbolOrAPageBrandOnlyOnAPageWithAPageBlock) {
  Finder finder(catalogue::Rows(), catalogue::Symbols(), catalogue::PageBrands());
  const std::vector<Link> links = {
      {"Mail", "mailto:me@example.com", "email"},
      {"Mail", "mailto:me@example.com", "mail"},
      {"Blog", "https://example.com", "website"},
      {"Code", "https://github.com/me", "github"},
      {"News", "https://news.example.com", "hackernews"},
  };
  // Without a page block, keys that only such a page draws count as unknown: "email", "website"
  // and "hackernews", with "mail" the fourth. "mail" is still answered with "email", although that
  // symbol would not be drawn here either.
  CheckReport without = CheckLinks(finder, "l", links, OnLines({1, 2, 3, 4, 5}), false);
  EXPECT_EQ(without.unknown, 4);
  EXPECT_EQ(
      without.text,
      "l:1: icon \"email\" is a symbol, drawn only on a page with a `page` block\n"
      "l:2: unknown icon \"mail\", did you mean \"email\"?\n"
      "l:3: icon \"website\" is a symbol, drawn only on a page with a `page` block\n"
      "l:5: icon \"hackernews\" is a brand, drawn only on a page with a `page` block\n");
  // The same links with the last argument true: the symbols and the page brand now resolve, and
  // only "mail", which is no key at all, remains.
  CheckReport with = CheckLinks(finder, "l", links, OnLines({1, 2, 3, 4, 5}), true);
  EXPECT_EQ(with.unknown, 1);
  EXPECT_EQ(with.text, "l:2: unknown icon \"mail\", did you mean \"email\"?\n");
}

// Slips that linkpage reads without a failure, each warned of on its line;
// a clean list gets no line at all.
// Decodes `yaml` as linkpage does and checks it, with its page block when
// `with_page` (it must have one): the report is `report`, each of its lines
// counted once.
void ExpectReport(const Finder& finder, const std::string& yaml,
                  const std::string& report, bool with_page = false) {
  linkpage::LinkFile list;
  std::vector<LinkLines> lines;
  // The ASSERT macros return from the function they stand in, which is why this helper returns
  // void. A failure ends this case only; the caller's loop goes on to the next one.
  ASSERT_TRUE(linkpage::DecodeLinkFile(yaml, "l", &list, &lines).ok());
  if (with_page) {
    // Must hold before the block is dereferenced below, since reading an empty optional is
    // undefined.
    ASSERT_TRUE(list.Page.has_value());
  }
  // Without `with_page` the block is passed as null and its slips go unreported even when the YAML
  // has one. The case "page: {title: Me}" relies on this: it has no "lang", yet expects only the
  // line about missing links.
  const CheckReport got =
      CheckList(finder, "l", yaml, list.Links, lines, with_page ? &*list.Page : nullptr);
  EXPECT_EQ(got.text, report);
  // Counts newlines, so each report line must have raised exactly one of the two counters, and an
  // empty report needs both at zero. How the sum splits between them is not checked here.
  EXPECT_EQ(got.warnings + got.unknown, std::count(report.begin(), report.end(), '\n'));
}

TEST(CheckListTest, WarnsOfSlipsOnTheirLines) {
  Finder finder(catalogue::Rows());
  const std::string item = "    url: https://example.com\n    icon: github\n";
  // The clean list holds lookalikes of the slips that must stay silent: "#top" with no space
  // before its "#", a quoted "#1 fan", an anchor that a later alias uses and the standard tag
  // "!!str". The later cases hold the forms that are reported, such as "&Co Shop", an anchor
  // without an alias. A foreign key is reported inside an item, as "colour" is, but "x" at the top
  // level is not, nor is the merge key "<<" in an item.
  struct Case {
    std::string title, yaml, report;
  } cases[] = {
      {"a clean list",
       "# yaml-language-server: $schema=links.schema.json\n---\nlinks:\n  - name: GitHub "
       " "
       "# the label\n    url: https://github.com/me#top   # where it links\n    icon: "
       "github\n  - name: &gh Mail\n    url: \"mailto:me@example.com\"\n    icon: "
       "gmail\n  - name: \"#1 fan\"\n    url: /blog\n    icon: hashnode\n  - name: "
       "!!str 007\n    url: blog.html\n    icon: github\n  - name: *gh\n" +
           item + "...\n",
       ""},
      {"no links key", "page: {title: Me}\n",
       "l:1: no links: the list has no \"links\" key, so the page has no cards\n"},
      {"a null list", "---\n",
       "l:1: no links: the list has no \"links\" key, so the page has no cards\n"},
      {"links in capitals", "Links:\n  - name: a\n" + item,
       "l:1: no links; did you mean \"links\"?\n"},
      {"links without its s", "x: 1\nlink:\n  - name: a\n" + item,
       "l:2: no links; did you mean \"links\"?\n"},
      {"a near miss of links beside links",
       "links:\n  - name: a\n" + item + "Links: []\n",
       "l:5: key \"Links\" is not read; did you mean \"links\"?\n"},
      {"near misses of page and of an item's keys",
       "Page: {}\nlinks:\n  - name: a\n    nmae: b\n    URL: c\n    icons: d\n" + item,
       "l:1: key \"Page\" is not read; did you mean \"page\"?\n"
       "l:4: key \"nmae\" is not read; did you mean \"name\"?\n"
       "l:5: key \"URL\" is not read; did you mean \"url\"?\n"
       "l:6: key \"icons\" is not read; did you mean \"icon\"?\n"},
      {"keys of an item that are not read, another word for one among them",
       "links:\n  - name: a\n    link: https://example.com\n    icon: github\n"
       "    colour: red\n    Label: b\n    <<: {icon: github}\n",
       "l:2: item without a \"url\": its card links to the page itself\n"
       "l:3: key \"link\" is not read; did you mean \"url\"?\n"
       "l:5: key \"colour\" is not read; an item takes \"name\", \"url\" and \"icon\"\n"
       "l:6: key \"Label\" is not read; did you mean \"name\"?\n"},
      {"a url that is an e-mail address",
       "links:\n  - name: a\n    url: mira@example.net\n    icon: gmail\n"
       "  - name: b\n    url: mailto:mira@example.net\n    icon: gmail\n",
       "l:3: url \"mira@example.net\" is a relative link; did you mean "
       "\"mailto:mira@example.net\"?\n"},
      {"an item without a url or a name",
       "links:\n  - name: a\n    icon: github\n  - url: https://example.com\n    icon: "
       "github\n",
       "l:2: item without a \"url\": its card links to the page itself\n"
       "l:4: item without a \"name\": its card has no label\n"},
      {"a url that names a host without a scheme",
       "links:\n  - name: a\n    url: instagram.com/me\n    icon: github\n",
       "l:3: url \"instagram.com/me\" is a relative link; did you mean "
       "\"https://instagram.com/me\"?\n"},
      {"a comment that cuts a url short",
       "links:\n  - name: a\n    url: https://example.com/page #latest\n    icon: "
       "github\n",
       "l:3: url \"https://example.com/page\" lost \"#latest\": \" #\" starts a comment; "
       "put "
       "the whole text in quotes\n"},
      {"a name that a comment empties, an anchor or a tag shortens",
       "links:\n  - name: #1 fan club\n" + item + "  - name: &Co Shop\n" + item +
           "  - name: !important news\n" + item,
       "l:2: name \"\" lost \"#1 fan club\": \" #\" starts a comment; put the whole text "
       "in "
       "quotes\n"
       "l:5: name \"Shop\" lost \"&Co\": \"&\" starts an anchor; put the whole text in "
       "quotes\n"
       "l:8: name \"news\" lost \"!important\": \"!\" starts a tag; put the whole text "
       "in "
       "quotes\n"},
      {"a second document as a section break",
       "links:\n  - name: a\n" + item + "---\n  - name: b\n" + item,
       "l:5: a second document begins here; only the first is read, so nothing from "
       "this line on is on the page\n"},
      {"a line indented with no-break spaces",
       "links:\n  - name: a\n    url: https://example.com\n\u00A0\u00A0\u00A0 icon: "
       "github\n",
       "l:2: item without an \"icon\": its card draws no glyph\n"
       "l:4: this line is indented with no-break spaces, which YAML reads as text: "
       "indent "
       "with spaces\n"},
  };
  for (const Case& c : cases) {
    // The checks fail inside ExpectReport, on the same source lines for every case, so the trace
    // is what names the case that failed.
    SCOPED_TRACE(c.title);
    ExpectReport(finder, c.yaml, c.report);
  }
}

// The page block's slips, with the block as linkpage decodes it.
TEST(CheckListTest, WarnsOfThePageBlocksSlipsOnTheirLines) {
  Finder finder(catalogue::Rows(), catalogue::Symbols());
  // Put after the page block in each case, so that it does not shift the block's line numbers. The
  // item is clean and adds no report of its own.
  const std::string links = "links:\n  - {name: a, url: /a, icon: github}\n";
  struct Case {
    std::string title, yaml, report;
  } cases[] = {
      {"a block of handle, lang and description",
       "page:\n  handle: mira\n  lang: en\n"
       "  description: Notes\n" +
           links,
       ""},
      {"a title without a handle", "page: {title: Mira's links, lang: en}\n" + links, ""},
      {"an empty block", "x: 1\npage:\n" + links,
       "l:2: page block without a \"handle\" or a \"title\": the page is titled "
       "\"Links\" and names no owner\n"
       "l:2: page block without a \"lang\": the page does not say its language\n"},
      {"a handle with its @", "page:\n  lang: en\n  handle: \"@mira\"\n" + links,
       "l:3: handle \"@mira\" is written with its \"@\", which the page adds; write "
       "\"mira\"\n"},
      {"bidi controls in the handle, the title and the description",
       "page:\n  lang: en\n  handle: \"mi\\u202Era\"\n  title: \"\\u2067t\"\n"
       "  description: \"d\\u200F\"\n" +
           links,
       "l:3: handle \"mi\\u202Era\" holds the bidi control U+202E\n"
       "l:4: title \"\\u2067t\" holds the bidi control U+2067\n"
       "l:5: description \"d\\u200F\" holds the bidi control U+200F\n"},
      {"a relative avatar without the page's url",
       "page:\n  handle: mira\n  lang: en\n  avatar: me.png\n" + links,
       "l:4: avatar \"me.png\" is relative: give the page's \"url\" so that its og:image "
       "is absolute, as social previews need\n"},
      {"a relative avatar with it, an absolute one without it",
       "page: {handle: mira, lang: en, avatar: me.png, url: 'https://mira.example/'}\n"
       "p: &p {handle: mira, lang: en, avatar: 'https://mira.example/me.png'}\n" +
           links,
       ""},
      {"a value that a merge brings, on the line of the block",
       "d: &d {handle: \"@mira\"}\npage:\n  <<: *d\n  lang: en\n" + links,
       "l:2: handle \"@mira\" is written with its \"@\", which the page adds; write "
       "\"mira\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // True here makes ExpectReport insist that the block was decoded, so a case expecting no
    // report cannot pass merely because its block went missing.
    ExpectReport(finder, c.yaml, c.report, /*with_page=*/true);
  }
}

TEST(RunsCodeTest, SchemesAsABrowserReadsThem) {
  struct Case {
    std::string url;
    bool runs;
  } cases[] = {
      {"javascript:x", true},
      {"JAVASCRIPT:x", true},
      {"  javascript:x", true},
      {std::string("\x01\x1F java\tscr\nipt:x", 18), true},
      {"vbscript:x", true},
      {"Data:text/html;base64,AAAA", true},
      {"https://example.com/javascript:x", false},
      {"/javascript:x", false},
      {"javascript", false},
      {"java script:x", false},  // a space inside is not skipped
      {"mailto:me@example.com", false},
      {"", false},
  };
  // Prints the url on a failure, as the cases have no titles.
  for (const Case& c : cases) EXPECT_EQ(RunsCode(c.url), c.runs) << c.url;
}

TEST(QuoteTest, KeepsAnyKeyOnOneLineAndInert) {
  struct Case {
    std::string text, quoted;
  } cases[] = {
      {"github", "\"github\""},
      {"", "\"\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
      {std::string("\x01\x7F\x00", 3), "\"\\x01\\x7F\\x00\""},
      {"Citro\u00EBn", "\"Citro\u00EBn\""},
      {"\u0085\u009B2J\u202E\u2067\u2028", "\"\\u0085\\u009B2J\\u202E\\u2067\\u2028\""},
      {"\u200E\u200F\u061C", "\"\\u200E\\u200F\\u061C\""},
      {"\xFF\xC3", "\"\\xFF\\xC3\""},
      {std::string(41, 'k'), "\"" + std::string(40, 'k') + "...\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quote(c.text), c.quoted);
}

}  // namespace
}  // namespace icons
