// The built linkpage over link lists that fail to decode: the run ends with
// status 2 and the reader's message, and dist is left exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program.h"

namespace testing_e2e {
namespace {

// Drives the built program through whole runs, each on a links.yaml written into a temporary
// folder. One table of malformed inputs feeds two tests: the first starts with no dist folder, the
// second with one made by a good run. The last test covers input that does decode, comparing the
// page made from each encoding with the page made from plain UTF-8.
struct Broken {
  std::string title;
  std::string yaml;
  std::string err;  // the whole of standard error
};

// The UTF-16 text passes its length, 10, because its zero bytes would otherwise end the string:
// two bytes of byte order mark, then four two-byte units. The lone surrogate is the fourth unit,
// hence column 4 in its message.
const std::vector<Broken> kBroken = {
    {"an empty file", "",
     "links.yaml:1:1: unexpected end of the input: the file holds no YAML document\n"},
    {"a syntax error after good items", "links:\n  - name: a\n  - name: b\n   url: c\n",
     "links.yaml:4:4: the key \"url\" is at column 4, but the keys before it are at "
     "column 5: line it up with \"name\" on line 3\n   url: c\n   ^\n"},
    {"invalid UTF-16",
     std::string("\xFF\xFE"
                 "a\0:\0 \0\x00\xD8",
                 10),
     "links.yaml:1:4: invalid UTF-16: the high surrogate U+D800 is not followed by a low "
     "surrogate\n"
     "a: \xEF\xBF\xBD\n   ^\n"},
    {"shape problems, all of them",
     "links:\n  - [a]\n  - name: {x: y}\n  - name: ok\n    name: again\n",
     "links.yaml:2:5: an item of \"links\" must be a mapping, found a sequence\n"
     "links.yaml:3:11: the value of \"name\" must be text, found a mapping\n"
     "links.yaml:5:5: the key \"name\" is repeated in this mapping (first at line 4, "
     "column 5)\n"},
    {"a tag that does not fit", "links:\n  - url: !!int home\n",
     "links.yaml:2:10: the tag !!int does not fit the text \"home\"\n"},
    {"an alias without an anchor", "links: *list\n",
     "links.yaml:1:8: the alias *list has no anchor &list before it\n"},
    {"a bad merge value", "links:\n  - <<: [x]\n",
     "links.yaml:2:10: an entry of the merge key \"<<\" must be a mapping, found the "
     "text \"x\"\n"},
    {"a page block that is refused",
     "page:\n  handel: me\n  avatar: http://example.com/me.png\nlinks: []\n",
     "links.yaml:2:3: unknown key \"handel\" in \"page\", did you mean \"handle\"?\n"
     "links.yaml:3:11: the value of \"avatar\" must be an https address or one relative "
     "to the page, found the text \"http://example.com/me.png\"\n"},
    {"nesting without end", std::string(100000, '['),
     "links.yaml:1:1001: sequences and mappings are nested more than 1000 deep here\n"},
};

TEST(ReaderRunTest, AFailedDecodingCreatesNoDist) {
  for (const Broken& b : kBroken) {
    SCOPED_TRACE(b.title);
    TempDir dir;
    WriteFile(dir / "links.yaml", b.yaml);
    Outcome o = RunLinkpage(dir);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, b.err);
    EXPECT_FALSE(fs::exists(dir / "dist"));
  }
}

TEST(ReaderRunTest, AFailedDecodingLeavesAnEarlierDistAlone) {
  for (const Broken& b : kBroken) {
    SCOPED_TRACE(b.title);
    TempDir dir;
    WriteFile(dir / "links.yaml", "links:\n  - name: first\n");
    // An ASSERT, since without a dist folder the write below would fail silently and both
    // snapshots would be empty, and so equal.
    ASSERT_EQ(RunLinkpage(dir).status, 0);
    // A file put there by the test, so that clearing or rebuilding the folder would show up too.
    WriteFile(dir / "dist/notes.txt", "mine");
    auto before = Snapshot(dir / "dist");
    WriteFile(dir / "links.yaml", b.yaml);
    Outcome o = RunLinkpage(dir);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(Snapshot(dir / "dist"), before);
  }
}

TEST(ReaderRunTest, UTF16GivesTheSamePageAsUTF8) {
  const std::string utf8 =
      "links:\n  - name: Caf\xC3\xA9\n    url: https://example.com/\n    icon: github\n";
  std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
  // Adding a zero byte widens ASCII only: 'a' becomes 61 00 or 00 61. The é is therefore written
  // by hand between the two loops.
  for (char c : std::string("links:\n  - name: Caf")) {
    // Braces make a string of these two characters; parentheses would take c as a repeat count.
    utf16le += std::string{c, '\0'};
    utf16be += std::string{'\0', c};
  }
  // U+00E9, which UTF-8 spells C3 A9. The length keeps the zero byte.
  utf16le += std::string("\xE9\0", 2);
  utf16be += std::string("\0\xE9", 2);
  for (char c : std::string("\n    url: https://example.com/\n    icon: github\n")) {
    utf16le += std::string{c, '\0'};
    utf16be += std::string{'\0', c};
  }
  TempDir dir;
  WriteFile(dir / "links.yaml", utf8);
  ASSERT_EQ(RunLinkpage(dir).status, 0);
  const std::string page = ReadFile(dir / "dist/index.html");
  EXPECT_NE(page.find("Caf\xC3\xA9"), std::string::npos);
  for (const std::string& bytes : {utf16le, utf16be, "\xEF\xBB\xBF" + utf8}) {
    WriteFile(dir / "links.yaml", bytes);
    Outcome o = RunLinkpage(dir);
    // A failed run could leave the previous page in place, and the comparison below would still
    // pass.
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadFile(dir / "dist/index.html"), page);
  }
}

}  // namespace
}  // namespace testing_e2e
