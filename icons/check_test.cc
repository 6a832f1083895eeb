#include "icons/check.h"

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/catalogue.h"

namespace icons {
namespace {

using linkpage::Link;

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
  const std::vector<int> lines = {2, 5, 8, 11, 14, 17, 19};
  CheckReport report = CheckLinks(finder, "my/links.yaml", links, lines);
  EXPECT_EQ(report.unknown, 6);
  EXPECT_EQ(report.text,
            "my/links.yaml:5: unknown icon \"GitHub\", did you mean \"github\"?\n"
            "my/links.yaml:8: unknown icon \"gitlab \", did you mean \"gitlab\"?\n"
            "my/links.yaml:11: unknown icon \"nodejs\", did you mean \"nodedotjs\"?\n"
            "my/links.yaml:14: unknown icon \"Spring\", did you mean \"spring\" or "
            "\"spring_creators\"?\n"
            "my/links.yaml:17: unknown icon \"\"\n"
            "my/links.yaml:19: unknown icon \"zzzzqq\"\n");
}

TEST(CheckLinksTest, ReportsNothingWhenEveryKeyResolves) {
  Finder finder(catalogue::Rows());
  const std::vector<Link> links = {{"a", "b", "zyte"}, {"c", "d", "1001tracklists"}};
  CheckReport report = CheckLinks(finder, "links.yaml", links, std::vector<int>{1, 4});
  EXPECT_EQ(report.unknown, 0);
  EXPECT_EQ(report.text, "");
}

TEST(CheckLinksTest, ListsThreeCloseKeysWithCommasAndOr) {
  // Three rows whose marks-dropped titles are all "ab".
  const catalogue::Icon a{"A.B", "adotb", "000000", "M0 0"};
  const catalogue::Icon b{"A+B", "aplusb", "000000", "M0 0"};
  const catalogue::Icon c{"A&B", "aandb", "000000", "M0 0"};
  const catalogue::Icon d{"A#B", "asharpb", "000000", "M0 0"};
  const catalogue::Icon* rows[] = {&c, &a, &b, &d};
  Finder finder(rows);
  const std::vector<Link> links = {{"x", "y", "AB"}};
  EXPECT_EQ(CheckLinks(finder, "f", links, std::vector<int>{3}).text,
            "f:3: unknown icon \"AB\", did you mean \"aandb\", \"adotb\" or \"aplusb\"?\n");
}

TEST(QuoteTest, KeepsAnyKeyOnOneLine) {
  struct Case {
    std::string text, quoted;
  } cases[] = {
      {"github", "\"github\""},
      {"", "\"\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
      {std::string("\x01\x7F", 2), "\"\\x01\\x7F\""},
      {"Citro\u00EBn", "\"Citro\u00EBn\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quote(c.text), c.quoted);
}

}  // namespace
}  // namespace icons
