/*
 * Holds the link file reader to tables of YAML texts, each with the links, the page block or the
 * exact message lines that it must give. Most tables go through `CheckEveryWay`, which decodes a
 * text three times, starting at each way in turn, and wants one and the same outcome, so a quicker
 * way that strays from the tree shows at once. Other tests ask through `taken` which way gave the
 * result, since a quick way that declined too much would still end in the right links. The
 * expected values are positional, a link as name, url, icon and a page in the order of
 * kPageFields, so a change of either order breaks the tables.
 */
#include "list/link_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "list/fields.h"
#include "list/link_file_for_test.h"

namespace linkpage {

// A link as a failed comparison shows it: each field of kLinkFields.
void PrintTo(const Link& link, std::ostream* out) {
  *out << "{";
  // The first field is told by its address, which leaves out the comma before it. For that `f`
  // must stay a reference into kLinkFields: a copy would have an address of its own, and the comma
  // would come before the first field too. As the fields come from the table, one added there is
  // printed with no change here.
  for (const LinkField& f : kLinkFields) {
    *out << (&f == kLinkFields.data() ? "" : ", ") << f.key << ": \"" << link.*f.text
         << "\"";
  }
  *out << "}";
}

namespace {

// One decoding: the YAML text, and either the links that it yields or the
// lines of the failure that it reports.
struct Case {
  // Goes into the trace of a failed check, followed by the words of the way that was running; the
  // reader never sees it.
  std::string title;
  // The bytes of the file, which may include zeros. A string made from a bare literal ends at the
  // first zero byte, so the cases with a NUL give the length too: "l\0i\0" is passed with 4, and
  // without it the reader would get just "l".
  std::string yaml;
  std::vector<Link> links;  // whole records: a field left out is empty
  // The whole message split at its line breaks, in order. Empty means that the decoding must
  // succeed, so a case that should fail has to spell its message out. When it is not empty, the
  // expected links are not looked at: the reader must then have left its output empty.
  std::vector<std::string> failure;
};

// The `page` block as decoded: its values in the order of kPageFields,
// or nothing when the file has no block.
std::optional<std::vector<std::string>> PageOf(const LinkFile& file) {
  // A file without a block and a block with nothing in it must stay apart. The first gives nullopt
  // here, while `page: {}` gives a vector with one empty string for each field, and the two
  // compare as different.
  if (!file.Page) return std::nullopt;
  std::vector<std::string> values;
  // The unary `*` binds tighter than `.*`, so this reads as (*file.Page).*f.text: first the block
  // out of the optional, then the member that the table points to. The check above for a missing
  // block has to come first, as the optional is dereferenced without another test.
  for (const PageField& f : kPageFields) values.push_back(*file.Page.*f.text);
  return values;
}

// Splits a message so that a failed comparison shows which line differs. std::getline drops the
// line break and adds no empty line after a final one, so "a\nb" and "a\nb\n" both give two lines,
// and an empty text gives none. A test that cares about a final line break has to compare the
// message itself.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The ways of decoding, each with the words that name it in a failure.
struct Way {
  // Where the decoding starts, not where it must end: a way that declines the text passes it on to
  // the next. Starting at kLines may thus end in the tree, while starting at kTree leaves no other
  // way to go.
  DecodeWay from;
  // Appended to the case's title, hence the leading space in the last two. The first is empty
  // because it is the path that an ordinary run takes.
  const char* title;
};
// The order counts: `WhichFilesAreReadLineByLine` indexes this table with 0 to 2, takes entry 0 as
// the start at kLines and compares the other two with it. A way put in front, or a fourth one,
// needs a change there as well.
constexpr Way kWays[] = {{DecodeWay::kLines, ""},
                         {DecodeWay::kEvents, " (from the events on)"},
                         {DecodeWay::kTree, " (through the tree alone)"}};

// Every case goes through the reader as a run uses it, which decodes most
// files line by line or straight from the event stream, then from the
// events on, and through the tree alone: every way must give the same
// result and the same messages. A success is held to the case by
// `expect`; a failure must say the case's lines and yield nothing.
template <typename C, typename Expect>
void CheckEveryWay(const std::vector<C>& cases, Expect expect) {
  // The checks inside are EXPECTs, so a wrong result is noted and the remaining ways and cases
  // still run. One run of a test then shows whether a mistake is in a single way or in all three,
  // which is the first thing to know when looking for its cause.
  for (const C& c : cases) {
    for (const Way& way : kWays) {
      // Lives until the end of the loop's body, so it also covers the checks made inside `expect`,
      // which know nothing of the way being tried.
      SCOPED_TRACE(c.title + way.title);
      // A new object for each way. If it were shared, links left by the way before could make a
      // way that wrote nothing look right.
      LinkFile file;
      // The name is the one that the expected messages begin with, so a case that fails has to say
      // links.yaml. Neither the lines of the links nor the way that was taken is asked for here:
      // these tables run the reader with both pointers null, and the tests further down cover the
      // two.
      Status s =
          DecodeLinkFileForTest(c.yaml, "links.yaml", &file, nullptr, way.from, nullptr);
      // The case decides which branch runs, not the returned status. A reader that wrongly
      // succeeds is therefore still held to the expected message, and one that wrongly fails has
      // its message printed by the check.
      if (c.failure.empty()) {
        EXPECT_TRUE(s.ok()) << s.message();
        // Runs even when the check above it has failed, so `expect` must cope with an empty
        // `file`. Both callbacks do: one compares the vector of links, and the other goes through
        // `PageOf`, which tests for a missing block.
        expect(c, file);
      } else {
        EXPECT_FALSE(s.ok());
        // Compares the complete list of lines, so an extra problem, a missing one or a different
        // order fails as surely as a wrong word.
        EXPECT_EQ(LinesOf(s.message()), c.failure);
        // A problem may turn up after good links or a good block have been decoded, as in a list
        // whose second item is broken. The next two checks make sure that nothing of that first
        // part is handed to the caller.
        EXPECT_FALSE(file.Page.has_value());
        EXPECT_TRUE(file.Links.empty());
      }
    }
  }
}

// Looks at the links alone. A block decoded from one of these texts by mistake would go unnoticed
// here; the tables with a page block go through `CheckPages` instead. On failure both parts are
// checked, whichever of the two helpers is used.
void Check(const std::vector<Case>& cases) {
  CheckEveryWay(
      cases, [](const Case& c, const LinkFile& file) { EXPECT_EQ(file.Links, c.links); });
}

// Writes a byte-order mark and then two bytes for each code unit. The letter `l`, U+006C, becomes
// 6C 00 in little-endian order and 00 6C in big-endian. The units are copied as they stand, with
// no check that surrogates come in pairs, which is what lets the cases build broken UTF-16.
std::string Utf16(const std::u16string& text, bool big_endian) {
  // U+FEFF in the byte order asked for. It has to come first, because UTF-16 without it is read as
  // UTF-8, as the last case of `Encodings` shows.
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    // The upper and the lower half of the unit. The shift and the mask leave a value of 0 to 255,
    // and the cast keeps its bits whether or not char is signed.
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    // Braces make a string of exactly these two characters, a zero among them included. For plain
    // ASCII one of the two is zero in each unit, so appending through a C string would lose half
    // of the file or more.
    out += big_endian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// Covers what is decided before YAML has any say. A bad byte is refused wherever it stands, even
// in a comment or a directive that yields nothing. Each such message has three lines: the place
// and the cause, the line of the file up to the bad character with U+FFFD in its stead, and a
// caret below it. What follows the bad character is not shown.
TEST(LinkFileTest, Encodings) {
  // The same file in UTF-8 and in UTF-16 of both byte orders, with
  // characters from beyond the basic plane (surrogate pairs in UTF-16).
  const std::string utf8 =
      "links:\n  - name: \"Caf\xC3\xA9 \xE2\x98\x95 \xF0\x9D\x84\x9E\"\n    icon: x\n";
  // As 16-bit units U+1D11E takes two, D834 and DD1E, while the other characters take one each.
  // The UTF-8 text above holds the same character as the four bytes F0 9D 84 9E, so all the forms
  // must end in one and the same name.
  const std::u16string utf16 =
      u"links:\n  - name: \"Caf\u00E9 \u2615 \U0001D11E\"\n    icon: x\n";
  // The url is the empty string in the middle, as the item gives only a name and an icon. The name
  // is UTF-8 whatever the encoding of the input was.
  const std::vector<Link> cafe = {{"Caf\xC3\xA9 \xE2\x98\x95 \xF0\x9D\x84\x9E", "", "x"}};
  Check({
      {"UTF-8", utf8, cafe, {}},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, cafe, {}},
      {"UTF-16 little-endian", Utf16(utf16, false), cafe, {}},
      {"UTF-16 big-endian", Utf16(utf16, true), cafe, {}},
      {"the characters at the edges of the printable set",
       "links:\n- name: "
       "\"\t\xC2\x85\xC2\xA0\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF\"\n",
       {{"\t\xC2\x85\xC2\xA0\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF", "",
         ""}},
       {}},

      {"a byte that cannot start a character",
       "links:\n- name: a\xFF\n",
       {},
       {"links.yaml:2:10: invalid UTF-8: the byte 0xFF cannot occur in UTF-8",
        "- name: a\xEF\xBF\xBD", "         ^"}},
      {"a continuation byte on its own",
       "a\x80",
       {},
       {"links.yaml:1:2: invalid UTF-8: the byte 0x80 continues no character",
        "a\xEF\xBF\xBD", " ^"}},
      {"an overlong two-byte form",
       "\xC0\xAF",
       {},
       {"links.yaml:1:1: invalid UTF-8: the byte 0xC0 starts an overlong encoding",
        "\xEF\xBF\xBD", "^"}},
      {"an overlong three-byte form",
       "# \xE0\x80\xAF",
       {},
       {"links.yaml:1:3: invalid UTF-8: overlong encoding of U+002F", "# \xEF\xBF\xBD",
        "  ^"}},
      {"an encoded surrogate",
       "\xED\xA0\x80",
       {},
       {"links.yaml:1:1: invalid UTF-8: the surrogate U+D800 is not a character",
        "\xEF\xBF\xBD", "^"}},
      {"a code point past U+10FFFF",
       "\xF4\x90\x80\x80",
       {},
       {"links.yaml:1:1: invalid UTF-8: U+110000 is beyond the last character U+10FFFF",
        "\xEF\xBF\xBD", "^"}},
      {"a sequence cut short by the end",
       "a: \xE2\x98",
       {},
       {"links.yaml:1:4: invalid UTF-8: the character that starts with the byte 0xE2 is "
        "cut short",
        "a: \xEF\xBF\xBD", "   ^"}},
      {"a sequence cut short by another character",
       "\xC3(",
       {},
       {"links.yaml:1:1: invalid UTF-8: the character that starts with the byte 0xC3 is "
        "cut short",
        "\xEF\xBF\xBD", "^"}},
      {"invalid UTF-8 in a comment",
       "links: [] # \xFE\n",
       {},
       {"links.yaml:1:13: invalid UTF-8: the byte 0xFE cannot occur in UTF-8",
        "links: [] # \xEF\xBF\xBD", "            ^"}},
      {"invalid UTF-8 in a directive",
       "%\xFF\n---\n",
       {},
       {"links.yaml:1:2: invalid UTF-8: the byte 0xFF cannot occur in UTF-8",
        "%\xEF\xBF\xBD", " ^"}},
      {"a NUL",
       std::string("links: []\0garbage: [", 20),
       {},
       {"links.yaml:1:10: the character U+0000 is not allowed in a YAML file",
        "links: []\xEF\xBF\xBD", "         ^"}},
      {"a C0 control character, after tabs and CR LF line ends",
       "a: 1\r\n\tb: \x07",
       {},
       {"links.yaml:2:5: the character U+0007 is not allowed in a YAML file",
        "\tb: \xEF\xBF\xBD", "\t   ^"}},
      {"DEL",
       "a: \x7F",
       {},
       {"links.yaml:1:4: the character U+007F is not allowed in a YAML file",
        "a: \xEF\xBF\xBD", "   ^"}},
      {"a C1 control character",
       "a: \xC2\x80",
       {},
       {"links.yaml:1:4: the character U+0080 is not allowed in a YAML file",
        "a: \xEF\xBF\xBD", "   ^"}},
      {"a non-character",
       "a: \xEF\xBF\xBE",
       {},
       {"links.yaml:1:4: the character U+FFFE is not allowed in a YAML file",
        "a: \xEF\xBF\xBD", "   ^"}},
      {"a line count that treats a lone CR as a line end",
       "a: 1\rb: 2\r\n\x01",
       {},
       {"links.yaml:3:1: the character U+0001 is not allowed in a YAML file",
        "\xEF\xBF\xBD", "^"}},

      {"an unpaired high surrogate in UTF-16",
       Utf16(u"a: \xD83D"
             u"b",
             false),
       {},
       {"links.yaml:1:4: invalid UTF-16: the high surrogate U+D83D is not followed by a "
        "low surrogate",
        "a: \xEF\xBF\xBD", "   ^"}},
      {"a high surrogate at the end of UTF-16",
       Utf16(u"\n\xD83D", true),
       {},
       {"links.yaml:2:1: invalid UTF-16: the high surrogate U+D83D is not followed by a "
        "low surrogate",
        "\xEF\xBF\xBD", "^"}},
      {"a lone low surrogate in UTF-16",
       Utf16(u"ab\xDC00", false),
       {},
       {"links.yaml:1:3: invalid UTF-16: the low surrogate U+DC00 follows no high "
        "surrogate",
        "ab\xEF\xBF\xBD", "  ^"}},
      {"UTF-16 with an odd number of bytes",
       Utf16(u"ab", true) + "c",
       {},
       {"links.yaml:1:3: invalid UTF-16: the input ends in the middle of a character",
        "ab\xEF\xBF\xBD", "  ^"}},
      {"a control character in UTF-16",
       Utf16(u"a\x0001", false),
       {},
       {"links.yaml:1:2: the character U+0001 is not allowed in a YAML file",
        "a\xEF\xBF\xBD", " ^"}},
      {"UTF-16 without a byte-order mark is read as UTF-8",
       std::string("l\0i\0", 4),
       {},
       {"links.yaml:1:2: the character U+0000 is not allowed in a YAML file",
        "l\xEF\xBF\xBD", " ^"}},
  });
}

// A YAML stream may hold several documents, and only the first one counts. It ends at "---" or
// "...", and a broken second document does not harm the links of the first. Without a marker, more
// text after a finished top level is still part of the first document, and then it is an error.
// The rest of the table holds the syntax errors, each worded by its likely cause.
TEST(LinkFileTest, Documents) {
  // An error at the end of the input has no line to show, so its message is the first line alone;
  // its place is the line after the last break, as in 4:1 for three lines that each end in one. An
  // error with a place in the text adds the source line and the caret. In "- name: a: b" the
  // second ':' is the tenth character, which gives 2:10 and nine blanks. For the key of 1100
  // letters the excerpt stops after the character at the column and 40 more, 41 in all, and then
  // has "...".
  Check({
      {"an empty file",
       "",
       {},
       {"links.yaml:1:1: unexpected end of the input: the file holds no YAML document"}},
      {"only comments and blank lines",
       "# links\n\n  # none yet\n",
       {},
       {"links.yaml:4:1: unexpected end of the input: the file holds no YAML document"}},
      {"only a document end marker",
       "...\n",
       {},
       {"links.yaml:2:1: unexpected end of the input: the file holds no YAML document"}},
      {"a document marker with nothing after it", "---\n", {}, {}},
      {"only the first of two documents",
       "links: [{name: one}]\n---\nlinks: [{name: two}]\n",
       {{"one", "", ""}},
       {}},
      {"a second document that is broken",
       "links: [{name: one}]\n--- [\n",
       {{"one", "", ""}},
       {}},
      {"a second document after an end marker",
       "links:\n- name: one\n...\n%YAML 1.2\n---\n[\n",
       {{"one", "", ""}},
       {}},
      {"a syntax error after good links",
       "links:\n- name: one\n- name: [two\n",
       {},
       {"links.yaml:4:1: the file ends inside a flow collection: a ']' or '}' is "
        "missing"}},
      // Text without a "---" or "..." in between still belongs to the first
      // document.
      {"a key after a scalar top level",
       "'a'\nb:  x[]\n",
       {},
       {"links.yaml:2:1: the document's top level ends before this; a second document "
        "needs '---' before it",
        "b:  x[]", "^"}},
      {"a key after a complete flow mapping",
       "{links: [{name: one}]}\nb:  x[]\n",
       {},
       {"links.yaml:2:1: the document's top level ends before this; a second document "
        "needs '---' before it",
        "b:  x[]", "^"}},
      {"text after a flow mapping without a marker",
       "{links: [{name: one}]}\nfoo\n",
       {},
       {"links.yaml:2:1: the document's top level ends before this; a second document "
        "needs '---' before it",
        "foo", "^"}},
      {"a flow mapping, then a comment",
       "{links: [{name: one}]}\n# more to come\n",
       {{"one", "", ""}},
       {}},
      {"a flow mapping, then a broken second document",
       "{links: [{name: one}]}\n---\nfoo: [\n",
       {{"one", "", ""}},
       {}},
      {"a tab used for indentation",
       "links:\n\t- name: a\n",
       {},
       {"links.yaml:2:1: a tab cannot indent a line: YAML indents with spaces only",
        "\t- name: a", "^"}},
      {"a tab between a block entry and a nested one",
       "links:\n-\t- name: a\n",
       {},
       {"links.yaml:2:3: a tab cannot indent a nested block sequence: use spaces",
        "-\t- name: a", " \t^"}},
      {"directives without a document",
       "%YAML 1.2\n",
       {},
       {"links.yaml:2:1: directives must be followed by a document that starts with "
        "'---'; found the end of the "
        "file"}},
      {"an unsupported YAML version",
       "%YAML 2.3\n---\nlinks: []\n",
       {},
       {"links.yaml:1:7: YAML 2.3 is not supported: this reader reads YAML 1.x",
        "%YAML 2.3", "      ^"}},
      {"a second mapping on the line of a key",
       "links:\n- name: a: b\n",
       {},
       {"links.yaml:2:10: "
        "a text with \": \" in it needs quotes: the value on a key's line cannot be a "
        "mapping",
        "- name: a: b", "         ^"}},
      // Each message names the cause that the tokens before it show, and
      // the line where the mistake is.
      {"a text after a flow sequence on the line of its key",
       "links:\n- name: [WIP] project\n",
       {},
       {"links.yaml:2:15: a value that begins with '[' is a sequence, and no text can "
        "follow it on its line: put the whole value in quotes",
        "- name: [WIP] project", "              ^"}},
      {"a text after a quoted value on its line",
       "links:\n- name: \"a\" b\n",
       {},
       {"links.yaml:2:13: a text cannot follow the value before it on its line: put the "
        "whole value in quotes",
        "- name: \"a\" b", "            ^"}},
      {"a single quote inside single quotes",
       "links:\n- name: 'Tom's blog'\n",
       {},
       {"links.yaml:2:13: a ' inside a single-quoted text is written twice: ''",
        "- name: 'Tom's blog'", "            ^"}},
      {"a double quote inside double quotes",
       "links:\n- name: \"Say \"hi\" here\"\n",
       {},
       {"links.yaml:2:14: a \" inside a double-quoted text is written \\\"",
        "- name: \"Say \"hi\" here\"", "             ^"}},
      {"a quote left open before the next key",
       "links:\n  - name: \"GitHub\n    url: x\n",
       {},
       {"links.yaml:2:11: this quote is not closed: the text runs on to line 3, which is "
        "indented no more than its key",
        "  - name: \"GitHub", "          ^"}},
      {"a key without a space after its ':'",
       "links:\n- name:GitHub\n  url: x\n",
       {},
       {"links.yaml:2:7: a key's ':' needs a space after it, as in \"name: GitHub\"",
        "- name:GitHub", "      ^"}},
      {"a key without its ':'",
       "links:\n- name GitHub\n  url: x\n",
       {},
       {"links.yaml:2:3: this text runs on to the ':' on line 3, but a key and its ':' "
        "must be on one line: put a ': ' after the key on this line",
        "- name GitHub", "  ^"}},
      {"a mapping on the line of a key, after a quoted text",
       "links:\n- url: \"a\": c\n",
       {},
       {"links.yaml:2:11: a mapping cannot begin on the line of another key: start it on "
        "the next line",
        "- url: \"a\": c", "          ^"}},
      {"a quoted key over two lines",
       "links:\n- \"a\n   b\": c\n",
       {},
       {"links.yaml:3:6: a key and its ':' must be on one line; this key begins on line "
        "2",
        "   b\": c", "     ^"}},
      {"a key longer than 1024 characters, in an item and at its key's indentation",
       "links:\n- " + std::string(1100, 'k') + ": x\n",
       {},
       {"links.yaml:2:3: a key and its ':' lie at most 1024 characters apart; write a "
        "longer key after '? ' and its ': ' at the start of the next line",
        "- " + std::string(41, 'k') + "...", "  ^"}},
      {"a key longer than 1024 characters at its key's indentation",
       "links:\n- name: a\n  " + std::string(1100, 'k') + ": x\n",
       {},
       {"links.yaml:3:3: a key and its ':' lie at most 1024 characters apart; write a "
        "longer key after '? ' and its ': ' at the start of the next line",
        "  " + std::string(41, 'k') + "...", "  ^"}},
      {"a flow collection's lines indented too little",
       "links:\n- name: x\n  url: [a,\n  b]\n",
       {},
       {"links.yaml:4:3: this line of a flow collection must be indented more than the "
        "block around it",
        "  b]", "  ^"}},
      {"a quoted text whose next line is not indented",
       "links:\n- name: \"a\nb\"\n",
       {},
       {"links.yaml:3:1: a quoted text that goes on over lines must indent them more "
        "than its key",
        "b\"", "^"}},
      {"an unknown escape",
       "links:\n- name: \"a\\qb\"\n",
       {},
       {"links.yaml:2:11: unknown escape '\\q' in a double-quoted text; write '\\\\' for "
        "a backslash",
        "- name: \"a\\qb\"", "          ^"}},
      {"an unclosed quote",
       "links:\n- name: 'a\n",
       {},
       {"links.yaml:2:9: the file ends inside a quoted text: its closing quote is "
        "missing",
        "- name: 'a", "        ^"}},
      {"an undeclared tag handle",
       "links:\n- name: !e!x a\n",
       {},
       {"links.yaml:2:9: the tag handle !e! is not declared by a %TAG directive",
        "- name: !e!x a", "        ^"}},
  });
}

// Lists that a reader can get wrong in YAML's finer rules: each as YAML
// reads it, or refused.
TEST(LinkFileTest, FinerRules) {
  // Kept in a variable so that it can stand before a letter. In one literal, "\xBF" followed by
  // `b` or `d` would be read as a single longer hex escape, since such an escape takes every hex
  // digit that follows it.
  const std::string bom = "\xEF\xBB\xBF";
  // Mind the two layers of escapes when changing a case. "a\\\\\\\n   b" is, in the file, two
  // backslashes, then a backslash right before the line break: the first pair gives one backslash,
  // and the last one joins the lines without a blank, so the name is a\b. In the case before it an
  // escaped blank is kept and the line break then folds into a second one, hence the two blanks
  // between a and b.
  Check({
      {"a bare dash in a zero-indented sequence",
       "links:\n-\n- name: b\n",
       {{"b", "", ""}},
       {}},
      {"a dash with only a comment", "links:\n- # c\n- name: b\n", {{"b", "", ""}}, {}},
      {"an empty block scalar before the next key",
       "links:\n- name: |\n  url: h\n",
       {{"", "h", ""}},
       {}},
      {"an empty block scalar with indicators",
       "links:\n- name: >-\n  url: h\n",
       {{"", "h", ""}},
       {}},
      {"an empty block scalar at the end", "links:\n- name: |\n", {{"", "", ""}}, {}},
      {"doubled quotes in a single-quoted text",
       "links:\n- name: 'a''''b'\n",
       {{"a''b", "", ""}},
       {}},
      {"an escaped space before a line break",
       "links:\n- name: \"a\\ \n   b\"\n",
       {{"a  b", "", ""}},
       {}},
      {"an escaped backslash, then an escaped line break",
       "links:\n- name: \"a\\\\\\\n   b\"\n",
       {{"a\\b", "", ""}},
       {}},
      {"a CR LF line break in a quoted text",
       "links:\n- name: \"ab\r\n   \"\n",
       {{"ab ", "", ""}},
       {}},
      // The end of the file ends the last line as a line break would.
      {"a block scalar without a final line break",
       "links:\n- name: |\n    a",
       {{"a\n", "", ""}},
       {}},
      {"a folded scalar with an empty line before a more indented one",
       "links:\n- name: >\n    a\n\n     b\n",
       {{"a\n\n b\n", "", ""}},
       {}},
      {"a directive without a document start",
       "%YAML 1.2\nlinks:\n- name: a\n",
       {},
       {"links.yaml:2:1: directives must be followed by a document that starts with "
        "'---'; found a mapping",
        "links:", "^"}},
      {"a line of '%' in a document",
       "links:\n- name: a\n%\n",
       {},
       {"links.yaml:3:1: a '%' directive needs a name, such as %YAML or %TAG", "%", "^"}},
      {"a tag with a flow collection right after it",
       "links:\n- name: !!str[a]\n",
       {},
       {"links.yaml:2:14: white space must follow an anchor, an alias or a tag; '[' "
        "cannot stand right after one",
        "- name: !!str[a]", "             ^"}},
      {"a byte-order mark inside a document",
       "links:\n- name: a\xEF\xBB\xBF\n",
       {},
       {"links.yaml:2:10: a byte-order mark can stand only at the start of a document, "
        "never inside one",
        "- name: a\\ufeff", "         ^"}},
      // Quoted texts may hold byte-order marks as content, on any of their
      // lines; plain and block texts and comments may not.
      {"byte-order marks inside quoted texts",
       "links:\n- name: \"a" + bom + "\"\n  url: '" + bom + "b'\n  icon: \"c\n    " +
           bom + "d\"\n",
       {{"a" + bom, bom + "b", "c " + bom + "d"}},
       {}},
      {"a byte-order mark before a quoted text",
       "links:\n- url: \xEF\xBB\xBF\"b\"\n",
       {},
       {"links.yaml:2:8: a byte-order mark can stand only at the start of a document, "
        "never inside one",
        "- url: \\ufeff\"b\"", "       ^"}},
      {"a byte-order mark in a block scalar",
       "links:\n- name: |\n    a\xEF\xBB\xBF\n",
       {},
       {"links.yaml:3:6: a byte-order mark can stand only at the start of a document, "
        "never inside one",
        "    a\\ufeff", "     ^"}},
      {"a byte-order mark in a comment",
       "links: [] # x\xEF\xBB\xBF\n",
       {},
       {"links.yaml:1:14: a byte-order mark can stand only at the start of a document, "
        "never inside one",
        "links: [] # x\\ufeff", "             ^"}},
      {"byte-order marks that begin the document",
       "\xEF\xBB\xBF\xEF\xBB\xBFlinks: [{name: a}]\n",
       {{"a", "", ""}},
       {}},
      // After the document a byte-order mark begins a prefix of comment
      // lines, up to the end or a document marker; before more of the
      // document it is refused, and the excerpt shows it.
      {"a byte-order mark alone after the document",
       "links:\n- name: a\n" + bom,
       {{"a", "", ""}},
       {}},
      {"a byte-order mark and comments after the document",
       "links:\n- name: a\n" + bom + "# c\n\n" + bom + "\n",
       {{"a", "", ""}},
       {}},
      {"a byte-order mark and a comment before a second document",
       "links:\n- name: a\n" + bom + "# c\n---\nlinks: []\n",
       {{"a", "", ""}},
       {}},
      {"a byte-order mark at the start of a line of the document",
       "links:\n- name: a\n" + bom + "page: {}\n",
       {},
       {"links.yaml:3:1: a byte-order mark can stand only at the start of a document",
        "\\ufeffpage: {}", "^"}},
      {"a byte-order mark inside a line's indentation",
       "links:\n-  " + bom + "name: a\n",
       {},
       {"links.yaml:2:4: a byte-order mark can stand only at the start of a document, "
        "never inside one",
        "-  \\ufeffname: a", "   ^"}},
      {"a sequence on the line of a key",
       "links: - a\n",
       {},
       {"links.yaml:1:8: a '-' item cannot begin here: a block sequence starts on a line "
        "of its own",
        "links: - a", "       ^"}},
      {"a sequence on the line of an explicit key's ':'",
       "? links\n: - name: a\n",
       {{"a", "", ""}},
       {}},
      {"a directive after a document without '...'",
       "links:\n- name: a\n%YAML 1.2\n---\n",
       {},
       {"links.yaml:3:7: a directive after a document needs the end marker '...' before "
        "it",
        "%YAML 1.2", "      ^"}},
  });
}

// Fixes which parts of a document the reader looks into. Just `links` and `page` are decoded, and
// the comparison minds letter case, so `Links` is one more ignored key and yields an empty list
// without a problem. The values of ignored keys must be sound syntax but are not checked any
// further.
TEST(LinkFileTest, TopLevelAndList) {
  // A null is accepted in place of the top mapping or of the list, and means no links. That holds
  // for the plain forms only: `links: "~"` is a text of one character and is refused. In the case
  // with `extra`, a repeated key, a merge key given a number and an integer tag on a word would
  // each be a problem in an item, yet pass there. Control characters that come from escapes are
  // written as escapes again in the message, so the found text stays on its line.
  Check({
      {"null top levels", "~\n", {}, {}},
      {"null top level after a marker", "--- null\n", {}, {}},
      {"only other keys", "title: Me\nlinks_old: [{name: a}]\n", {}, {}},
      {"other keys are never decoded",
       "extra: {a: 1, a: 2, <<: 5, n: !!int word, l: [{name: [x]}]}\nlinks: []\n",
       {},
       {}},
      {"an empty list", "links: []\n", {}, {}},
      {"a null list", "links:\n", {}, {}},
      {"a null list, spelled out", "links: Null\n", {}, {}},
      {"a list with a key that differs in case", "Links:\n- name: a\n", {}, {}},
      {"text at the top",
       "links\n",
       {},
       {"links.yaml:1:1: the top level must be a mapping, found the text \"links\""}},
      {"control characters from escapes are shown as escapes",
       "\"a\\e[31m\\x07\\N\\t\"\n",
       {},
       {"links.yaml:1:1: the top level must be a mapping, found the text "
        "\"a\\x1B[31m\\x07\\u0085\\t\""}},
      {"quoted null at the top is text",
       "'null'\n",
       {},
       {"links.yaml:1:1: the top level must be a mapping, found the text \"null\""}},
      {"a mapping as the list",
       "links:\n  name: a\n",
       {},
       {"links.yaml:2:3: the value of \"links\" must be a sequence, found a mapping"}},
      {"text as the list",
       "links: github\n",
       {},
       {"links.yaml:1:8: the value of \"links\" must be a sequence, found the text "
        "\"github\""}},
      {"quoted ~ as the list",
       "links: \"~\"\n",
       {},
       {"links.yaml:1:8: the value of \"links\" must be a sequence, found the text "
        "\"~\""}},
  });
}

// The mistakes of shape that a newcomer makes most, each said at the
// mistake's own line and column with the entries to line it up with.
TEST(LinkFileTest, MistakesOfShape) {
  // Four no-break spaces, each the two bytes C2 A0. They look like the four blanks that the line
  // needs, but YAML takes them as text, so the message points at column 1 of the line rather than
  // at the key. The excerpt spells them out, since they could not be told from blanks otherwise.
  const std::string nbsp4 = "\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0";
  Check({
      {"a key indented one space more than the item's other keys",
       "links:\n  - name: GitHub\n     url: https://github.com/me\n",
       {},
       {"links.yaml:3:6: the key \"url\" is at column 6, but the keys before it are at "
        "column 5: line it up with \"name\" on line 2",
        "     url: https://github.com/me", "     ^"}},
      {"a key indented further after a quoted value",
       "links:\n  - name: 'GitHub'\n     url: https://github.com/me\n",
       {},
       {"links.yaml:3:6: the key \"url\" is at column 6, but the keys before it are at "
        "column 5: line it up with \"name\" on line 2",
        "     url: https://github.com/me", "     ^"}},
      {"a key indented further after a value and its comment",
       "links:\n  - name: GitHub # me\n     url: https://github.com/me\n",
       {},
       {"links.yaml:3:6: the key \"url\" is at column 6, but the keys before it are at "
        "column 5: line it up with \"name\" on line 2",
        "     url: https://github.com/me", "     ^"}},
      {"a key indented one space less than the item's other keys",
       "links:\n  - name: GitHub\n   url: https://github.com/me\n",
       {},
       {"links.yaml:3:4: the key \"url\" is at column 4, but the keys before it are at "
        "column 5: line it up with \"name\" on line 2",
        "   url: https://github.com/me", "   ^"}},
      {"a key short of the item's other keys, after several",
       "links:\n  - name: a\n    icon: b\n   url: c\n",
       {},
       {"links.yaml:4:4: the key \"url\" is at column 4, but the keys before it are at "
        "column 5: line it up with \"icon\" on line 3",
        "   url: c", "   ^"}},
      {"a key at the column of its item's '-'",
       "links:\n  - name: GitHub\n  url: https://github.com/me\n",
       {},
       {"links.yaml:3:3: the key \"url\" is at column 3, the column of the '-' on line "
        "2, "
        "but the keys of that item are at column 5: line it up with \"name\" on line 2",
        "  url: https://github.com/me", "  ^"}},
      {"a second item one column left of the first",
       "links:\n  - name: a\n - name: b\n",
       {},
       {"links.yaml:3:2: this '-' item is at column 2, but the items before it are at "
        "column 3: line it up with the '-' on line 2",
        " - name: b", " ^"}},
      {"a second item at column 1 after indented ones",
       "links:\n  - name: a\n- name: b\n",
       {},
       {"links.yaml:3:1: this '-' item is at column 1, but the items before it are at "
        "column 3: line it up with the '-' on line 2",
        "- name: b", "^"}},
      {"a second item one column right of the first",
       "links:\n  - name: a\n   - name: b\n",
       {},
       {"links.yaml:3:4: this '-' item is at column 4, but the items before it are at "
        "column 3: line it up with the '-' on line 2",
        "   - name: b", "   ^"}},
      {"a second item at the column of the first one's keys",
       "links:\n  - name: a\n    - name: b\n",
       {},
       {"links.yaml:3:5: this '-' item is at column 5, but the items before it are at "
        "column 3: line it up with the '-' on line 2",
        "    - name: b", "    ^"}},
      {"a second item right of the first one's keys",
       "links:\n  - name: a\n     - name: b\n",
       {},
       {"links.yaml:3:6: this '-' item is at column 6, but the items before it are at "
        "column 3: line it up with the '-' on line 2",
        "     - name: b", "     ^"}},
      {"a second item right of the first one's keys, after a quoted value",
       "links:\n  - name: 'a'\n     - name: b\n",
       {},
       {"links.yaml:3:6: this '-' item is at column 6, but the items before it are at "
        "column 3: line it up with the '-' on line 2",
        "     - name: b", "     ^"}},
      {"a second item indented under items at column 1",
       "links:\n- name: a\n - name: b\n",
       {},
       {"links.yaml:3:2: this '-' item is at column 2, but the items before it are at "
        "column 1: line it up with the '-' on line 2",
        " - name: b", " ^"}},
      {"a sequence at the top",
       "- name: a\n",
       {},
       {"links.yaml:1:1: the top level must be a mapping, found a sequence: put "
        "\"links:\" on a line of its own above the first item"}},
      {"items with no \"links:\" above them, after comments",
       "# my links\n\n\n- name: GitHub\n  url: https://github.com/me\n",
       {},
       {"links.yaml:4:1: the top level must be a mapping, found a sequence: put "
        "\"links:\" on a line of its own above the first item"}},
      {"items with no \"links:\" above them, after the page block",
       "page:\n  title: Me\n\n- name: GitHub\n  url: https://github.com/me\n",
       {},
       {"links.yaml:4:1: this '-' item is under no key: put \"links:\" on a line of its "
        "own above the first item",
        "- name: GitHub", "^"}},
      {"a value on the next line at its key's column",
       "links:\n  - name:\n    GitHub\n",
       {},
       {"links.yaml:3:5: this text is at column 5, the column of the key \"name\" on "
        "line "
        "2, so it is not that key's value: indent it more than \"name\", or write it on "
        "line 2 after the ':'",
        "    GitHub", "    ^"}},
      {"a value on the next line at its key's column, at the end of the file",
       "links:\n  - name:\n    GitHub",
       {},
       {"links.yaml:3:5: this text is at column 5, the column of the key \"name\" on "
        "line "
        "2, so it is not that key's value: indent it more than \"name\", or write it on "
        "line 2 after the ':'",
        "    GitHub", "    ^"}},
      {"a value on the next line left of its key",
       "links:\n  - name:\n  GitHub\n",
       {},
       {"links.yaml:3:3: this text is at column 3, left of the key \"name\" on line 2, "
        "so it is not that key's value: indent it more than \"name\", or write it on "
        "line 2 after the ':'",
        "  GitHub", "  ^"}},
      {"no space after an item's '-'",
       "links:\n  -name: GitHub\n",
       {},
       {"links.yaml:2:3: an item's '-' needs a space after it, as in \"- name: "
        "GitHub\""}},
      {"no space after the ':' of an item's only key",
       "links:\n  - url:https://github.com/me\n",
       {},
       {"links.yaml:2:8: a key's ':' needs a space after it, as in "
        "\"url: https://github.com/me\""}},
      {"two keys on one line",
       "links:\n  - name: GitHub url: https://github.com/me\n",
       {},
       {"links.yaml:2:18: \"url\" looks like a second key on the line of \"name\": put "
        "it "
        "on a line of its own, lined up with \"name\"; if the \": \" belongs to the "
        "text, "
        "put the whole value in quotes",
        "  - name: GitHub url: https://github.com/me", "                 ^"}},
      {"no-break spaces before a key in the middle of an item",
       "links:\n  - name: a\n" + nbsp4 + "url: b\n    icon: c\n",
       {},
       {"links.yaml:3:1: this line is indented with no-break spaces, which YAML reads as "
        "text: indent with spaces",
        "\\u00a0\\u00a0\\u00a0\\u00a0url: b", "^"}},
      // What the grammar alone can tell stays as it was.
      {"an item that is a text",
       "links:\n  - GitHub\n",
       {},
       {"links.yaml:2:5: an item of \"links\" must be a mapping, found the text "
        "\"GitHub\""}},
  });
}

// Separates three kinds of item that are easily confused. A null item, in any of its forms, adds
// no link at all; an empty mapping adds a link with empty fields; anything else that is not a
// mapping is a problem. A field in another letter case, such as `Name`, is an ignored key, and
// beside it `name` is neither a repeat nor overwritten.
TEST(LinkFileTest, Items) {
  // Problems of shape do not stop the decoding: one pass reports all five in the table, in the
  // order of the file, so that a user can mend them together. Within one item both the bad name
  // and the bad url are told. The quoted 'null' is a text and so a problem, where the plain one
  // would be skipped. A found text is shown up to 40 characters, so the 50 letters end after 40
  // with "...".
  Check({
      {"three items in order",
       "links:\n"
       "  - name: GitHub\n    url: https://github.com/me\n    icon: github\n"
       "  - {name: Mail, url: \"mailto:me@example.com\"}\n"
       "  - icon: x\n",
       {{"GitHub", "https://github.com/me", "github"},
        {"Mail", "mailto:me@example.com", ""},
        {"", "", "x"}},
       {}},
      {"null items are skipped",
       "links:\n  - name: a\n  -\n  - ~\n  - null\n  - NULL\n  - !!null\n  - name: b\n",
       {{"a", "", ""}, {"b", "", ""}},
       {}},
      {"an empty mapping is an empty link",
       "links: [{}, {name: a}]\n",
       {{"", "", ""}, {"a", "", ""}},
       {}},
      {"unrecognised keys and keys in other cases are ignored",
       "links:\n  - Name: A\n    URL: B\n    Icon: C\n    name: a\n    note: [whatever, "
       "{x: y}]\n",
       {{"a", "", ""}},
       {}},
      {"quoted keys are recognised",
       "links:\n  - \"name\": a\n    'url': b\n    ? icon\n    : c\n",
       {{"a", "b", "c"}},
       {}},
      {"every shape problem, in the order of the file",
       "links:\n"
       "  - [GitHub, github]\n"
       "  - github\n"
       "  - name:\n      - a\n"
       "    url: {href: x}\n"
       "  - icon: ok\n"
       "  - 'null'\n",
       {},
       {"links.yaml:2:5: an item of \"links\" must be a mapping, found a sequence",
        "links.yaml:3:5: an item of \"links\" must be a mapping, found the text "
        "\"github\"",
        "links.yaml:5:7: the value of \"name\" must be text, found a sequence",
        "links.yaml:6:10: the value of \"url\" must be text, found a mapping",
        "links.yaml:8:5: an item of \"links\" must be a mapping, found the text "
        "\"null\""}},
      {"a long text is cut short in the message",
       "links:\n- \"" + std::string(50, 'x') + "\"\n",
       {},
       {"links.yaml:2:3: an item of \"links\" must be a mapping, found the text \"" +
        std::string(40, 'x') + "...\""}},
  });
}

TEST(LinkFileTest, RepeatedKeys) {
  // An item with more keys that name no field than the quicker ways check
  // for repeats (kMaxCheckedKeys), from line 3 on.
  std::string many = "links:\n  - name: a\n";
  for (int i = 0; i < 40; ++i) many += "    k" + std::to_string(i) + ": v\n";
  // Two keys are the same when their texts are, whatever the quotes, and each repeat is reported
  // against the first one: in the item with three names, those at columns 13 and 24 both point
  // back to column 4. Keys that are collections are compared by content: sequences in order,
  // mappings in any order of their pairs. A key "[a, b]" in quotes is a text and never equals the
  // sequence that looks like it.
  Check({
      {"more keys than the quicker ways check",
       many + "    url: u\n",
       {{"a", "u", ""}},
       {}},
      {"a key repeated after more keys than the quicker ways check",
       many + "    k3: w\n",
       {},
       {"links.yaml:43:5: the key \"k3\" is repeated in this mapping (first at line 6, "
        "column 5)"}},
      {"a field repeated after more keys than the quicker ways check",
       many + "    name: b\n",
       {},
       {"links.yaml:43:5: the key \"name\" is repeated in this mapping (first at line 2, "
        "column 5)"}},
      {"a name twice",
       "links:\n  - name: a\n    url: u\n    name: b\n",
       {},
       {"links.yaml:4:5: the key \"name\" is repeated in this mapping (first at line 2, "
        "column 5)"}},
      {"links twice",
       "links: []\ntitle: x\nlinks: [{name: a}]\n",
       {},
       {"links.yaml:3:1: the key \"links\" is repeated in this mapping (first at line 1, "
        "column 1)"}},
      {"an unrecognised key twice",
       "links:\n- {note: 1, note: 2}\n",
       {},
       {"links.yaml:2:13: the key \"note\" is repeated in this mapping (first at line 2, "
        "column 4)"}},
      {"quoted and plain",
       "links:\n- {name: a, \"name\": b, 'name': c}\n",
       {},
       {"links.yaml:2:13: the key \"name\" is repeated in this mapping (first at line 2, "
        "column 4)",
        "links.yaml:2:24: the key \"name\" is repeated in this mapping (first at line 2, "
        "column 4)"}},
      {"a sequence as a key twice",
       "? [a, b]\n: 1\n? [a, b]\n: 2\nlinks: []\n",
       {},
       {"links.yaml:3:3: this key is repeated in this mapping (first at line 1, column "
        "3)"}},
      {"keys that only look alike",
       "? [a, b]\n: 1\n? [ab]\n: 2\n\"[a, b]\": 3\nlinks: []\n",
       {},
       {}},
      // A mapping is a set of pairs: the order they are written in is no
      // part of it.
      {"a mapping as a key twice, its pairs in another order",
       "? {a: 1, b: {c: 2, d: [3]}}\n: 1\n? {b: {d: [3], c: 2}, a: 1}\n: 2\nlinks: []\n",
       {},
       {"links.yaml:3:3: this key is repeated in this mapping (first at line 1, column "
        "3)"}},
      {"mappings as keys that differ in a pair",
       "? {a: 1, b: 2}\n: 1\n? {b: 1, a: 2}\n: 2\n? {a: 1}\n: 3\n? {a: [1, 2]}\n: 4\n"
       "? {a: [2, 1]}\n: 5\nlinks: []\n",
       {},
       {}},
      {"the same key in two items is fine",
       "links:\n- name: a\n- name: b\n",
       {{"a", "", ""}, {"b", "", ""}},
       {}},
      {"with shape problems, all reported",
       "links:\n- name: a\n  name: b\n- x\n",
       {},
       {"links.yaml:3:3: the key \"name\" is repeated in this mapping (first at line 2, "
        "column 3)",
        "links.yaml:4:3: an item of \"links\" must be a mapping, found the text \"x\""}},
  });
}

// Keeps the reader from treating values as anything but text. YAML tools commonly turn 007 into a
// number or `yes` into a truth value; here a value arrives as it was written, because a link may
// well be called 007.
TEST(LinkFileTest, TextValues) {
  // Null is the one plain text with a meaning of its own: ~, null, Null, NULL and nothing at all
  // leave the field empty. In any other spelling, such as nULL, or in quotes, it is text. Among
  // the block texts, "|" keeps the line breaks, ">-" folds them and drops the last, which gives
  // "folded text\npara", and "|+" keeps the empty line at the end too, which gives "kept\n\n".
  Check({
      {"numbers, truth values and dates stay as written",
       "links:\n- {name: 007, url: 1.50, icon: true}\n- {name: 2002-12-14, url: 0x1F, "
       "icon: .inf}\n- {name: 1e3, url: "
       "-0, icon: yes}\n",
       {{"007", "1.50", "true"}, {"2002-12-14", "0x1F", ".inf"}, {"1e3", "-0", "yes"}},
       {}},
      {"the null forms leave fields empty",
       "links:\n- {name: ~, url: null, icon: Null}\n- {name: NULL, url: , icon: }\n- "
       "name:\n  url:\n",
       {{"", "", ""}, {"", "", ""}, {"", "", ""}},
       {}},
      {"quoted null forms are text",
       "links:\n- {name: \"~\", url: 'null', icon: \"\"}\n- {name: nULL, url: \"NULL\", "
       "icon: ''}\n",
       {{"~", "null", ""}, {"nULL", "NULL", ""}},
       {}},
      {"quoting, escapes and folding",
       "links:\n"
       "- name: 'it''s'\n  url: \"a\\tb\\u00e9\\x41\\\"\"\n  icon: plain\n    folded\n"
       "- name: |\n    line 1\n    line 2\n  url: >-\n    folded\n    text\n\n    para\n "
       " icon: |+\n    kept\n\n",
       {{"it's",
         "a\tb\xC3\xA9"
         "A\"",
         "plain folded"},
        {"line 1\nline 2\n", "folded text\npara", "kept\n\n"}},
       {}},
      {"leading and trailing spaces inside quotes are kept",
       "links:\n- name: \"  a b  \"\n",
       {{"  a b  ", "", ""}},
       {}},
  });
}

// A tag never converts a value; it is only a claim that the text is checked against. `!!int 007`
// fits and stays "007", while `!!int twelve` is refused. The files here go through the tree
// whichever way they start at, as a tag makes the events decline.
TEST(LinkFileTest, Tags) {
  Check({
      {"standard tags whose text fits",
       "links:\n"
       "- {name: !!str 12, url: !!int 007, icon: !!float 1.50}\n"
       "- {name: !!bool True, url: !!timestamp 2002-12-14, icon: !!binary aGVsbG8=}\n"
       "- {name: !!int 0o17, url: !!float -.INF, icon: !!timestamp '2001-12-14 "
       "21:59:43.10 -5'}\n"
       "- {name: !!str, url: !!str ~, icon: !!null ''}\n",
       {{"12", "007", "1.50"},
        {"True", "2002-12-14", "aGVsbG8="},
        {"0o17", "-.INF", "2001-12-14 21:59:43.10 -5"},
        {"", "~", ""}},
       {}},
      {"standard tags on collections",
       "--- !!map\nlinks: !!seq\n- !!map {name: a}\n",
       {{"a", "", ""}},
       {}},
      {"a verbatim standard tag",
       "links:\n- name: !<tag:yaml.org,2002:str> 5\n",
       {{"5", "", ""}},
       {}},
      {"a tag named through a directive",
       "%TAG !y! tag:yaml.org,2002:\n---\nlinks:\n- name: !y!int x\n",
       {},
       {"links.yaml:4:9: the tag !!int does not fit the text \"x\""}},
      {"local, foreign and non-specific tags are text",
       "%TAG !e! tag:example.com,2000:\n---\nlinks:\n- {name: !local ~, url: !e!thing 5, "
       "icon: ! null}\n",
       {{"~", "5", "null"}},
       {}},
      {"an integer tag on a word",
       "links:\n- name: !!int twelve\n",
       {},
       {"links.yaml:2:9: the tag !!int does not fit the text \"twelve\""}},
      {"a truth value tag on yes",
       "links:\n- name: !!bool yes\n",
       {},
       {"links.yaml:2:9: the tag !!bool does not fit the text \"yes\""}},
      {"a float tag on a date",
       "links:\n- url: !!float 2002-12-14\n",
       {},
       {"links.yaml:2:8: the tag !!float does not fit the text \"2002-12-14\""}},
      {"a null tag on a word",
       "links:\n- icon: !!null none\n",
       {},
       {"links.yaml:2:9: the tag !!null does not fit the text \"none\""}},
      {"a date tag on a bad date",
       "links:\n- name: !!timestamp 2002-1-14\n",
       {},
       {"links.yaml:2:9: the tag !!timestamp does not fit the text \"2002-1-14\""}},
      {"a binary tag on text that is not base64",
       "links:\n- name: !!binary abc\n",
       {},
       {"links.yaml:2:9: the tag !!binary does not fit the text \"abc\""}},
      {"a text tag on a sequence",
       "links: !!str [a]\n",
       {},
       {"links.yaml:1:8: the tag !!str needs a scalar, found a sequence"}},
      {"a sequence tag on a mapping",
       "links:\n- !!seq {name: a}\n",
       {},
       {"links.yaml:2:3: the tag !!seq needs a sequence, found a mapping"}},
      {"a set with a value",
       "--- !!set\nlinks: []\n",
       {},
       {"links.yaml:1:5: the tag !!set needs null values, found a sequence"}},
      {"an unknown standard tag",
       "links: !!list []\n",
       {},
       {"links.yaml:1:8: the tag !!list is not a standard YAML tag"}},
      {"a tag on a key",
       "!!int links: []\n",
       {},
       {"links.yaml:1:1: the tag !!int does not fit the text \"links\""}},
      {"a tag failure ends the decoding at once, after what came before",
       "links:\n- [a]\n- name: !!int x\n- [b]\n",
       {},
       {"links.yaml:2:3: an item of \"links\" must be a mapping, found a sequence",
        "links.yaml:3:9: the tag !!int does not fit the text \"x\""}},
      {"tags in values that are never decoded are not checked",
       "other: !!int word\nlinks: []\n",
       {},
       {}},
  });
}

// An alias stands for the node that its anchor marks, and that node may be an item, a text or the
// whole list, also one defined under a key that is otherwise ignored. Each use adds a link of its
// own. An alias takes the latest anchor of its name before it, so with &x given twice the name is
// "two".
TEST(LinkFileTest, AnchorsAndAliases) {
  Check({
      {"an alias for an item, a text and the whole list",
       "defs:\n  gh: &gh {name: GitHub, icon: github}\n  me: &me https://example.com/me\n"
       "  list: &list\n    - *gh\n    - {name: Home, url: *me}\nlinks: *list\n",
       {{"GitHub", "", "github"}, {"Home", "https://example.com/me", ""}},
       {}},
      {"an alias used twice",
       "links:\n- &a {name: a}\n- *a\n",
       {{"a", "", ""}, {"a", "", ""}},
       {}},
      {"an alias of a null item",
       "n: &n ~\nlinks: [*n, {name: a}]\n",
       {{"a", "", ""}},
       {}},
      {"an anchor given again takes over",
       "a: &x one\nb: &x two\nlinks: [{name: *x}]\n",
       {{"two", "", ""}},
       {}},
      {"an alias of a node that is wrong is reported at the alias",
       "bad: &bad [x]\nlinks:\n- *bad\n- {name: *bad}\n",
       {},
       {"links.yaml:3:3: an item of \"links\" must be a mapping, found a sequence "
        "(through the alias *bad)",
        "links.yaml:4:10: the value of \"name\" must be text, found a sequence (through "
        "the alias *bad)"}},
      {"an item reached twice is reported once",
       "links:\n- &i {name: [x]}\n- *i\n",
       {},
       {"links.yaml:2:13: the value of \"name\" must be text, found a sequence"}},
      // A node begins at its anchor or tag, on the line of its "-" or key.
      {"a node named at its anchor or tag, not at its content",
       "links:\n- &a\n  just text\n- name: !!seq\n    [a]\n- &i !!map\n  - x\n",
       {},
       {"links.yaml:2:3: an item of \"links\" must be a mapping, found the text \"just "
        "text\"",
        "links.yaml:4:9: the value of \"name\" must be text, found a sequence",
        "links.yaml:6:6: the tag !!map needs a mapping, found a sequence"}},
      {"an alias without an anchor",
       "links:\n- name: *nowhere\n",
       {},
       {"links.yaml:2:9: the alias *nowhere has no anchor &nowhere before it"}},
      {"an alias before its anchor",
       "links: [{name: *a}]\nlater: &a x\n",
       {},
       {"links.yaml:1:16: the alias *a has no anchor &a before it"}},
      {"an alias inside its own node",
       "links: &l\n- name: a\n- *l\n",
       {},
       {"links.yaml:3:3: the alias *l is inside the very node that its anchor &l marks"}},
      {"alias failures count in values that are never decoded",
       "other: [*x]\nlinks: []\n",
       {},
       {"links.yaml:1:9: the alias *x has no anchor &x before it"}},
  });
}

// The order of precedence is the item's own keys, wherever the merge key stands among them, then
// the merged mappings from first to last. A merged mapping brings its own merges along before the
// next one gets its turn. At the top level the same rules decide which `links` is decoded.
TEST(LinkFileTest, MergeKeys) {
  // Take the case with b before X. The item sets nothing itself; b gives url B and, through its
  // own merge of a, name A; the mapping after it can then add just the icon, so the link is A, B,
  // X. A quoted "<<" is an ordinary key, which an item ignores. An empty value has no text to
  // point at, so for "- <<:" the problem is placed at the ':', column 5. The faulty mapping d is
  // merged by two items, yet its repeated key is reported once.
  Check({
      {"an item takes what it does not set from a merged mapping",
       "base: &base {url: https://example.com, icon: site}\nlinks:\n- <<: *base\n  name: "
       "Home\n  icon: house\n",
       {{"Home", "https://example.com", "house"}},
       {}},
      {"the item's own keys win wherever the merge key stands",
       "links:\n- {name: own, <<: {name: merged, url: merged}}\n",
       {{"own", "merged", ""}},
       {}},
      {"among merged mappings the first wins",
       "a: &a {name: A}\nb: &b {name: B, url: B}\nlinks:\n- <<: [*a, *b, {icon: C, url: "
       "C}]\n",
       {{"A", "B", "C"}},
       {}},
      {"a merged mapping's own merges come before the next mapping",
       "a: &a {name: A}\nb: &b {<<: *a, url: B}\nlinks:\n- <<: [*b, {name: X, url: X, "
       "icon: X}]\n",
       {{"A", "B", "X"}},
       {}},
      {"the top level can merge its list",
       "defaults: &d\n  links: [{name: merged}]\n<<: *d\n",
       {{"merged", "", ""}},
       {}},
      {"the top level's own list wins",
       "d: &d {links: [{name: merged}]}\n<<: *d\nlinks: [{name: own}]\n",
       {{"own", "", ""}},
       {}},
      {"a tagged merge key", "links:\n- {!!merge <<: {name: a}}\n", {{"a", "", ""}}, {}},
      {"a quoted merge key is an ordinary key",
       "links:\n- {\"<<\": {name: a}, url: u}\n",
       {{"", "u", ""}},
       {}},
      {"an empty sequence of mappings merges nothing",
       "links:\n- {<<: [], name: a}\n",
       {{"a", "", ""}},
       {}},
      {"a merge key given text",
       "links:\n- <<: base\n",
       {},
       {"links.yaml:2:7: the merge key \"<<\" takes a mapping or a sequence of mappings, "
        "found the text \"base\""}},
      {"a merge key given nothing",
       "links:\n- <<:\n  name: a\n",
       {},
       {"links.yaml:2:5: the merge key \"<<\" takes a mapping or a sequence of mappings, "
        "found null"}},
      {"a merge key given a sequence with a sequence in it",
       "s: &s [{name: a}]\nlinks:\n- <<: [{url: u}, *s]\n",
       {},
       {"links.yaml:3:18: an entry of the merge key \"<<\" must be a mapping, found a "
        "sequence (through the "
        "alias *s)"}},
      {"a merge failure ends the decoding at once",
       "links:\n- <<: 1\n- [x]\n",
       {},
       {"links.yaml:2:7: the merge key \"<<\" takes a mapping or a sequence of mappings, "
        "found the text \"1\""}},
      {"a repeated key in a merged mapping",
       "d: &d {url: a, url: b}\nlinks:\n- {<<: *d}\n- {<<: *d}\n",
       {},
       {"links.yaml:1:16: the key \"url\" is repeated in this mapping (first at line 1, "
        "column 8)"}},
  });
}

// Inputs that would cost a naive reader without bound; each must end in a
// short time with a clear message, or succeed where the reuse is ordinary.
TEST(LinkFileTest, Limits) {
  std::string laughs = "a: &a [lol, lol, lol, lol, lol, lol, lol, lol, lol]\n";
  // Adds the lists b to i, each made of nine aliases of the list before it. Written out in full, i
  // would hold 9 to the power 9, or 387,420,489 texts, from a source of 396 bytes.
  for (char c = 'b'; c <= 'i'; ++c) {
    laughs += std::string(1, c) + ": &" + c + " [";
    // Writes the nine aliases with a comma before all but the first, so the line for b holds *a
    // nine times. The letter less one is an int, and the cast makes it a character again.
    for (int i = 0; i < 9; ++i)
      laughs += std::string(i ? ", *" : "*") + static_cast<char>(c - 1);
    laughs += "]\n";
  }
  // The same text through an alias in every field of many items.
  std::string texts = "t: &t \"" + std::string(1000, 'x') + "\"\nlinks:\n";
  for (int i = 0; i < 2000; ++i) texts += "- {name: *t, url: *t, icon: *t}\n";
  // Ordinary reuse: a defaults block merged into every one of many items.
  std::string reuse =
      "d: &d {url: \"https://example.com/a/long/enough/address\", icon: "
      "github}\nlinks:\n";
  // The links that the reused block must give, built in step with the text. Each item takes 47
  // bytes from the merged block, 141,000 for the 3000 of them, which stays far below the floor of
  // 1,048,576 units. This is the other side of the limit: it must not refuse a list that merely
  // repeats its defaults.
  std::vector<Link> reused;
  for (int i = 0; i < 3000; ++i) {
    reuse += "- {<<: *d, name: n" + std::to_string(i) + "}\n";
    reused.emplace_back("n" + std::to_string(i),
                        "https://example.com/a/long/enough/address", "github");
  }
  // Merges that merge each other, doubling at every level.
  std::string merges = "m0: &m0 {name: a}\n";
  // Each mapping merges the one before it twice, so a walk that followed every path from m40 would
  // reach m0 2 to the power 40 times, over a million million. The case has to succeed with the one
  // name of m0, which it can do only if a mapping met again is not walked again for each path.
  for (int i = 1; i <= 40; ++i) {
    merges += "m" + std::to_string(i) + ": &m" + std::to_string(i) + " {<<: [*m" +
              std::to_string(i - 1) + ", *m" + std::to_string(i - 1) + "]}\n";
  }
  merges += "links: [{<<: *m40}]\n";
  // Opening brackets alone, never closed. The expected message is about the depth, at column 1001,
  // and not about the missing brackets: the reader must stop at the level past the limit instead
  // of going on to the end.
  const std::string deep(100000, '[');
  std::string nested;  // 1000 levels in all, in a value that is not decoded
  // 999 sequences and the top-level mapping that holds them make the 1000 levels allowed. The case
  // that goes one deeper puts another pair of brackets around this. Its outermost bracket is at
  // column 8, after "other: ", so the one too many is at 8 + 999 = 1007.
  for (int i = 0; i < 999; ++i) nested += "[";
  nested += "x";
  for (int i = 0; i < 999; ++i) nested += "]";

  // Taken after the inputs are built, so that only the decoding is measured. The steady clock
  // never goes back, which a clock of the day's time may do during a test.
  auto start = std::chrono::steady_clock::now();
  // An alias costs nothing until something follows it: the nested lists under ignored keys are
  // fine, and as items each alias is refused as a sequence without being opened. As keys they have
  // to be compared by content, and that runs into the limit: 424 bytes of source allow 1,048,576 +
  // 4 * 424 = 1,050,272 units. The last two cases differ only in the ':' after 1001 brackets.
  // Without it the line cannot be a key and that is told first; with it the depth is, at the
  // 1000th bracket, as the top mapping is a level too.
  Check({
      {"an alias bomb that is never decoded", laughs + "links: []\n", {}, {}},
      {"an alias bomb as the list is a list of sequences",
       laughs + "links: [*i, *i]\n",
       {},
       {"links.yaml:10:9: an item of \"links\" must be a mapping, found a sequence "
        "(through the alias *i)",
        "links.yaml:10:13: an item of \"links\" must be a mapping, found a sequence "
        "(through the alias *i)"}},
      {"an alias bomb as a key",
       laughs + "? *i\n: 1\n? *h\n: 2\nlinks: []\n",
       {},
       {"links.yaml:10:3: refusing the document: its aliases expand it beyond 1050272 "
        "nodes and bytes of "
        "text, the most that a file of this size may decode to"}},
      {"a long text through aliases in every field",
       texts,
       {},
       {"links.yaml:436:10: refusing the document: its aliases expand it beyond 1308640 "
        "nodes and bytes "
        "of text, the most that a file of this size may decode to"}},
      {"ordinary reuse", reuse, reused, {}},
      {"merges of merges", merges, {{"a", "", ""}}, {}},
      {"collections nested 100,000 deep",
       deep,
       {},
       {"links.yaml:1:1001: sequences and mappings are nested more than 1000 deep here"}},
      {"collections nested 1000 deep", "other: " + nested + "\nlinks: []\n", {}, {}},
      {"collections nested 1001 deep",
       "other: [" + nested + "]\nlinks: []\n",
       {},
       {"links.yaml:1:1007: sequences and mappings are nested more than 1000 deep here"}},
      // The first problem is told first: a key that its line cannot end.
      {"collections nested too deep at a key's indentation, with no ':' on the line",
       "links: []\n" + std::string(1001, '[') + "\n",
       {},
       {"links.yaml:2:1: a value at its key's indentation needs a ':' after it, or more "
        "indentation",
        std::string(41, '[') + "...", "^"}},
      {"collections nested too deep in a key",
       "links: []\n" + std::string(1001, '[') + ": x\n",
       {},
       {"links.yaml:2:1000: sequences and mappings are nested more than 1000 deep here"}},
  });
  // Not a speed test: a guard against a run that takes exponential time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// Checks the line numbers that go with the links. An alias is used for the last icon, so this text
// goes through the tree; `LinesOfLinksFromTheStream` asks the same of a text that the events can
// take.
TEST(LinkFileTest, LinesOfLinks) {
  LinkFile file;
  std::vector<LinkLines> lines;
  Status s = DecodeLinkFile(
      "icons: &gh github\nlinks:\n  - name: a\n    icon: x\n  -\n  - {name: b}\n  - "
      "name: c\n\n    icon: *gh\n",
      "links.yaml", &file, &lines);
  // An ASSERT, as the checks below index into `lines` and would read past its end if the decoding
  // had failed. The same holds for the check of the size.
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Item, 3);
  EXPECT_EQ(lines[0].Icon, 4);
  EXPECT_EQ(lines[1].Item, 6);
  // Zero says that the item does not give the field; it cannot be mistaken for a place, since
  // lines count from 1.
  EXPECT_EQ(lines[1].Icon, 0);
  EXPECT_EQ(lines[2].Item, 7);
  EXPECT_EQ(lines[2].Icon, 9);

  // Uses the same `file` and `lines` again on purpose. They still hold the three links from above,
  // so a failure that left its outputs untouched would be seen by the next check.
  EXPECT_FALSE(DecodeLinkFile("links: [x]\n", "links.yaml", &file, &lines).ok());
  EXPECT_TRUE(lines.empty());
}

// For linkpage-icons check: a link that comes through an alias, or a value
// that a merge brings, is reported on a line of the item's own text.
TEST(LinkFileTest, LinesThroughAliasesAndMerges) {
  // The lines of the source are numbered beside it, and the expected tuples refer to those
  // numbers. In each case the place told is one inside the list, where the user wrote the item,
  // rather than the definition that it draws on.
  LinkFile file;
  std::vector<LinkLines> lines;
  Status s = DecodeLinkFile(
      "defaults: &d {url: u, icon: github}\n"  // 1
      "item: &i\n"                             // 2
      "  name: x\n"                            // 3
      "  icon: y\n"                            // 4
      "links:\n"                               // 5
      "  - *i\n"                               // 6
      "  - name: m\n"                          // 7
      "    <<: *d\n"                           // 8
      "  - <<: {<<: *d}\n",                    // 9: a merge of a merge
      "links.yaml", &file, &lines);
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_EQ(lines.size(), 3u);
  // Puts the four numbers of a record in one value, so that a failed check shows them all
  // together: item, name, url, icon.
  auto all = [](const LinkLines& l) { return std::tuple(l.Item, l.Name, l.URL, l.Icon); };
  EXPECT_EQ(all(lines[0]), std::tuple(6, 6, 0, 6));
  // The item's own name keeps its line, 7. The url and the icon come from the merge and get the
  // line of the merge key, 8.
  EXPECT_EQ(all(lines[1]), std::tuple(7, 7, 8, 8));
  EXPECT_EQ(all(lines[2]), std::tuple(9, 0, 9, 9));
}

// Whatever the file holds, a message stays short, on its lines, and inert
// on a terminal.
TEST(LinkFileTest, MessagesAreBounded) {
  // "links: [" takes eight columns and each "x, " three, so the item with index i is at column 9 +
  // 3 * i. The expected messages below are built from that formula, and a change of the prefix or
  // of the spacing here has to be made there too. The comma after the last item is allowed in a
  // flow sequence and adds no entry.
  std::string many = "links: [";
  for (int i = 0; i < 150; ++i) many += "x, ";
  many += "]\n";
  std::vector<std::string> first_hundred;
  for (int i = 0; i < 100; ++i) {
    first_hundred.push_back(
        "links.yaml:1:" + std::to_string(9 + 3 * i) +
        ": an item of \"links\" must be a mapping, found the text \"x\"");
  }
  // The first hundred problems are told in full and the others as a number: of 150, the last line
  // counts 50.
  std::vector<std::string> many_failure = first_hundred;
  many_failure.push_back("... and 50 more problems");
  // The problem found last lies first in the file: it is kept, and the
  // latest of the others gives way.
  std::string late = "d: &d {name: [a]}\nlinks: [";
  for (int i = 0; i < 100; ++i) late += "x, ";
  late += "{<<: *d}]\n";
  // Column 14 is the bracket in "d: &d {name: [a]}". It comes first in the message because the
  // problems are sorted by their place in the file, not by when they were found.
  std::vector<std::string> late_failure = {
      "links.yaml:1:14: the value of \"name\" must be text, found a sequence"};
  for (int i = 0; i < 99; ++i) {
    late_failure.push_back(
        "links.yaml:2:" + std::to_string(9 + 3 * i) +
        ": an item of \"links\" must be a mapping, found the text \"x\"");
  }
  late_failure.push_back("... and 1 more problem");
  const std::string name(60, 'a');
  // Text from the file is cut and made visible in two manners. A found text, a tag or an alias
  // name shows control characters as escapes and ends after 40 characters with "...". An excerpt
  // puts one U+FFFD for each such character, so that the caret stays below its column. On a long
  // line the excerpt is a window: with the ':' at column 204 it begins 40 characters before it,
  // and the caret's 43 blanks are those 40 and the three dots.
  Check({
      {"150 problems", many, {}, many_failure},
      {"101 problems, the last found the first in the file", late, {}, late_failure},
      {"a tag with %-escapes of ESC, CR, LF and NUL",
       "links:\n  - name: !!in%1B%5B2J%0D%0At%00 x\n",
       {},
       {"links.yaml:2:11: the tag !!in\\x1B[2J\\r\\nt\\x00 is not a standard YAML tag"}},
      {"a long alias name",
       "bad: &" + name + " [x]\nlinks:\n- *" + name + "\n",
       {},
       {"links.yaml:3:3: an item of \"links\" must be a mapping, found a sequence "
        "(through the alias *" +
        name.substr(0, 40) + "...)"}},
      {"C1 controls and bidi overrides in a text",
       "links: \"\\u0085\\u202Eabc\\u2066\"\n",
       {},
       {"links.yaml:1:8: the value of \"links\" must be a sequence, found the text "
        "\"\\u0085\\u202Eabc\\u2066\""}},
      {"a syntax error on a long line: a window around the column",
       "a: " + std::string(200, 'b') + ": c\n",
       {},
       {"links.yaml:1:204: "
        "a text with \": \" in it needs quotes: the value on a key's line cannot be a "
        "mapping",
        "..." + std::string(40, 'b') + ": c", std::string(43, ' ') + "^"}},
      {"bidi overrides and C1 controls in an excerpt",
       "a: \u202Eb\u0085b: c\n",
       {},
       {"links.yaml:1:8: "
        "a text with \": \" in it needs quotes: the value on a key's line cannot be a "
        "mapping",
        "a: \uFFFDb\uFFFDb: c", "       ^"}},
  });
}

TEST(LinkFileTest, LinesOfLinksFromTheStream) {
  const std::string yaml =
      "links:\n  - name: a\n    icon: x\n  -\n  - {name: b}\n  - name: c\n\n    icon: "
      "'gh'\n";
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.title);
    LinkFile file;
    std::vector<LinkLines> lines;
    // Starts as the one value that no run here may give. If the decoding failed to set it, the
    // check below would see kLines and fail.
    DecodeWay taken = DecodeWay::kLines;
    Status s = DecodeLinkFileForTest(yaml, "links.yaml", &file, &lines, way.from, &taken);
    ASSERT_TRUE(s.ok()) << s.message();
    // A start at kLines and one at kEvents must both end in the events. The first shows that a way
    // which declines hands on to the next one and does not go straight to the tree.
    EXPECT_EQ(taken,
              way.from == DecodeWay::kTree ? DecodeWay::kTree : DecodeWay::kEvents);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Item, 2);
    EXPECT_EQ(lines[0].Icon, 3);
    EXPECT_EQ(lines[1].Item, 5);
    EXPECT_EQ(lines[1].Icon, 0);
    EXPECT_EQ(lines[2].Item, 6);
    EXPECT_EQ(lines[2].Icon, 8);
  }
}

// Which files the reader decodes straight from the event stream: those that
// need no tree. The others give the same result through the tree (the
// tables above run every case both ways); this guards the fast way itself.
TEST(LinkFileTest, WhichFilesAreStreamed) {
  struct Streamed {
    std::string title;
    std::string yaml;
    // True when the events give the result themselves, false when they hand the text to the tree.
    // False does not mean an error: an anchor, a tag or a merge key in a sound file is reason
    // enough.
    bool streamed;
  };
  // A case is worth adding here whenever the events learn to take something new or stop taking it;
  // the tables above would not notice, as the result is the same. Note the ignored values: nested
  // as deep as one likes they are still streamed, but a tag on one is not, although the tree would
  // pass over the tag too. The texts in every style show that the events take folding, block texts
  // and escapes that the reading by lines declines.
  const std::vector<Streamed> cases = {
      {"block lists",
       "links:\n  - name: a\n    url: b\n    icon: c\n  -\n  - {}\nother: {x: [1, {y: "
       "z}]}\n",
       true},
      {"flow lists and quoted keys", "{\"links\": [{'name': \"a\", url: 'b'}, ~]}\n",
       true},
      {"a null top level", "---\n", true},
      {"an unrecognised value nested deep", "other: [[[[[[x]]]]]]\nlinks: []\n", true},
      {"a quoted merge key is an ordinary key", "links: [{\"<<\": x, name: a}]\n", true},
      {"texts in every style",
       "links:\n- name: 'it''s'\n  url: \"a\\\"b\\tc\"\n  icon: plain\ttext\n- name: "
       "\"\xC3\xA9 x\"\n  url: 'one\n    two'\n"
       "  icon: three\n    four\n- name: |\n    lit\n  url: >-\n    fo\n    ld\n- {name: "
       "' p ', url: \" q \"}\n",
       true},
      {"an anchor", "links: [{name: &n a}]\n", false},
      {"an alias", "n: &n a\nlinks: [{name: *n}]\n", false},
      {"a tag", "links: [{name: !!str a}]\n", false},
      {"a tag in a value that is not decoded", "other: !x y\nlinks: []\n", false},
      {"a merge key", "links: [{<<: {name: a}}]\n", false},
      {"a key that is a sequence", "links: [{[a]: b}]\n", false},
      {"a repeated key", "links: [{name: a, name: b}]\n", false},
      {"an item of the wrong kind", "links: [a]\n", false},
      {"a syntax error", "links: [\n", false},
      {"a page block", "page:\n  handle: me\n  theme: mono\nlinks: [{name: a}]\n", true},
      {"a null page block", "page: ~\n", true},
      {"a page block with an unknown key", "page: {handel: me}\n", false},
      {"a page block with a value it does not take", "page: {theme: pink}\n", false},
      {"a page block with both avatars", "page: {avatar: /a, gravatar: a@b.c}\n", false},
      {"a page block with a value that is not text", "page: {title: [a]}\n", false},
  };
  for (const Streamed& c : cases) {
    SCOPED_TRACE(c.title);
    LinkFile file, tree;
    // Not kEvents, so a case that should be streamed cannot pass because the reader never set it.
    DecodeWay taken = DecodeWay::kLines;
    // Begins at kEvents, past the reading by lines, which would otherwise take the plainest of
    // these texts and leave the events untested.
    Status s = DecodeLinkFileForTest(c.yaml, "links.yaml", &file, nullptr,
                                     DecodeWay::kEvents, &taken);
    // Compares two truth values, so the check works in both directions: a text that must be
    // streamed and is not fails, and so does one that is streamed and should have gone to the
    // tree.
    EXPECT_EQ(taken == DecodeWay::kEvents, c.streamed);
    // The tree alone serves as the yardstick. No links are written into this table, so what the
    // cases prove is agreement between the two, while the values themselves are pinned by the
    // tables above.
    Status t = DecodeLinkFileForTest(c.yaml, "links.yaml", &tree, nullptr,
                                     DecodeWay::kTree, nullptr);
    // Messages are compared for good texts as well as bad ones. For a file with a problem this
    // shows that its words do not depend on where the decoding started.
    EXPECT_EQ(s.message(), t.message());
    EXPECT_EQ(file.Links, tree.Links);
    EXPECT_EQ(PageOf(file), PageOf(tree));
  }
}

// Which files are read line by line: only the plainest. Each is read the
// three ways, which must give the same outcome, links, lines and page; a
// file that this way declines shows the rule that keeps it out (a
// character that means something else to the reader, or that it refuses).
TEST(LinkFileTest, WhichFilesAreReadLineByLine) {
  struct Lines {
    std::string title;
    std::string yaml;
    // Whether the reading by lines gives the result. When it is false, the text must still end the
    // same way from all three starts, be that in links or in a message.
    bool taken;
  };
  // The address is there for its ':' and '#'. In a plain text the first ends the value only before
  // a blank or at the line's end, and the second starts a comment only after a blank. Here a slash
  // follows the one and precedes the other, so both stay in the text and the line is taken.
  const std::string two = "links:\n  - name: a\n    url: https://a.example/#x\n";
  // Each declined case breaks a single rule of the short grammar. The key of 129 letters is one
  // past kMaxKey, though well within the 1024 characters that YAML allows, so the other ways still
  // read it. In "-   name: b" the key is at column 5, and the `url` below it has to be at column 5
  // too, while the item before had its key at column 3: the column is found anew for each item.
  // "links:\npage:\n" is taken because a line at column 1 that is no item ends the list as null.
  const std::vector<Lines> cases = {
      {"a block list", two + "  - name: b\n    icon: github\n", true},
      {"a file of comments, which holds no document", "# links:\n", false},
      {"comments and blank lines",
       "# mine\n\nlinks:   # the cards\n\n  # first\n  - name: a # the label\n      # "
       "deeper\n    url: b\n",
       true},
      {"a list at its key's column", "links:\n- name: a\n-   name: b\n    url: c\n",
       true},
      {"a null list and a null page", "links:\npage:\n", true},
      {"quoted texts",
       "links:\n  - name: 'it''s ''x'''\n    url: \"a\\\"b\\\\c\" # q\n    icon: ''\n",
       true},
      {"null values", "links:\n  - name:\n    url: ~\n    icon: # none\n", true},
      {"a key the reader ignores", "links:\n  - name: a\n    note: any text\n", true},
      {"plain texts with quotes, brackets and hashes",
       "links:\n  - name: Tom's [WIP] \"x\"#1 & co:op\n", true},
      {"a page block", "page:\n  handle: me\n  theme: mono\n" + two, true},
      {"text outside ASCII", "links:\n  - name: Caf\xC3\xA9\xC2\xA0\xE2\x80\x94 x\n",
       true},
      {"a tab", "links:\n  - name: a\tb\n", false},
      {"a tab in a comment", "links:\n  # a\tb\n  - name: a\n", false},
      {"CR LF line ends", "links:\r\n  - name: a\r\n", false},
      {"a CR in a comment", "links:\n  - name: a # x\ricon: b\n", false},
      {"a byte-order mark in a comment", "links:\n  - name: a # \xEF\xBB\xBF\n", false},
      {"a byte-order mark in a quoted text", "links:\n  - name: 'a\xEF\xBB\xBF'\n",
       false},
      {"a next line in a text",
       "links:\n  - name: a\xC2\x85"
       "b\n",
       false},
      {"a text on two lines", "links:\n  - name: a\n      b\n", false},
      {"a quoted text on two lines", "links:\n  - name: 'a\n    b'\n", false},
      {"a mapping in a value", "links:\n  - name: a: b\n", false},
      {"a colon at a text's end", "links:\n  - name: a:\n", false},
      {"a text after a quoted one", "links:\n  - name: \"a\" b\n", false},
      {"a comment against a quote", "links:\n  - name: \"a\"#b\n", false},
      {"an escape other than a quote", "links:\n  - name: \"a\\tb\"\n", false},
      {"a flow list", "links: [{name: a}]\n", false},
      {"a repeated key", "links:\n  - name: a\n    name: b\n", false},
      {"a repeated top-level key", "links:\nlinks:\n", false},
      {"an alias", "links:\n  - name: *a\n", false},
      {"a value that starts with a dash", "links:\n  - name: -a\n", false},
      {"an item that is not a mapping", "links:\n  - a\n", false},
      {"an empty item", "links:\n  -\n  - name: a\n", false},
      {"a nested list", "links:\n  - name:\n    - a\n", false},
      {"a list at a key's column", "links:\n  - name:\n  - a\n", false},
      {"a key at the wrong column", "links:\n  - name: a\n   url: b\n", false},
      {"a document marker", "---\nlinks:\n", false},
      {"a top-level key the reader ignores", "other: x\nlinks:\n", false},
      {"a null key", "links:\n  - null: a\n", false},
      {"a key too long for this way", "links:\n  - " + std::string(129, 'k') + ": a\n",
       false},
      {"a page key that the block lacks", "page:\n  handel: me\n", false},
      {"a page value that does not fit", "page:\n  theme: pink\n", false},
      {"both avatars", "page:\n  avatar: /a\n  gravatar: a@b.c\nlinks:\n", false},
  };
  for (const Lines& c : cases) {
    SCOPED_TRACE(c.title);
    // One set of outputs for each start, all kept until the loop below compares them. They are new
    // for each case, so nothing carries over from one text to the next.
    LinkFile by[3];
    std::vector<LinkLines> lines[3];
    Status status[3];
    // Set to a way other than kLines beforehand, so that a value the reader never wrote cannot
    // count as the reading by lines.
    DecodeWay taken = DecodeWay::kTree;
    for (int i = 0; i < 3; ++i) {
      // Asks for the way on the first run only. The later runs start further on and would
      // overwrite the answer with kEvents or kTree.
      status[i] = DecodeLinkFileForTest(c.yaml, "links.yaml", &by[i], &lines[i],
                                        kWays[i].from, i == 0 ? &taken : nullptr);
    }
    // Checked before the outcomes are compared, because a case can end in the right links by the
    // wrong way, and that is the mistake which nothing else here would show.
    EXPECT_EQ(taken == DecodeWay::kLines, c.taken);
    // Starts at 1, as the run from kLines is the one that the two others are held against.
    for (int i = 1; i < 3; ++i) {
      SCOPED_TRACE(kWays[i].title);
      EXPECT_EQ(status[0].message(), status[i].message());
      EXPECT_EQ(by[0].Links, by[i].Links);
      EXPECT_EQ(PageOf(by[0]), PageOf(by[i]));
      // An ASSERT because the loop indexes both vectors by the size of the first. It leaves the
      // whole test, so the cases after a mismatch are not run until it is mended.
      ASSERT_EQ(lines[0].size(), lines[i].size());
      for (std::size_t k = 0; k < lines[0].size(); ++k) {
        // Compared field by field so that a failure names the number that is wrong. A field added
        // to LinkLines needs a line of its own here, or a difference in it goes unseen.
        EXPECT_EQ(lines[0][k].Item, lines[i][k].Item);
        EXPECT_EQ(lines[0][k].Name, lines[i][k].Name);
        EXPECT_EQ(lines[0][k].URL, lines[i][k].URL);
        EXPECT_EQ(lines[0][k].Icon, lines[i][k].Icon);
      }
    }
  }
}

struct PageCase {
  std::string title;
  std::string yaml;
  // handle, title, avatar, url, gravatar, description, lang, stylesheet, theme
  std::optional<std::vector<std::string>> page;
  // As in `Case`: the lines of the message, or empty for a text that must decode. When it is
  // filled in, `page` is not compared, and the block must be absent afterwards.
  std::vector<std::string> failure;
};

// Compares the page block and nothing else, so the links in these texts are there only to show
// that the block can stand beside a list. An expected nullopt means that there must be no block at
// all.
void CheckPages(const std::vector<PageCase>& cases) {
  CheckEveryWay(cases, [](const PageCase& c, const LinkFile& file) {
    EXPECT_EQ(PageOf(file), c.page);
  });
}

using Page = std::vector<std::string>;

TEST(LinkFileTest, PageBlocks) {
  // One empty string for each field of the table. This is what a block with nothing in it looks
  // like after `PageOf`, and it differs from nullopt, the answer for a file without the key.
  const Page none(kPageFields.size());
  // Values are kept exactly as written once they are accepted: the blanks around the e-mail
  // address and the capitals in HTTPS stay. A null value and an empty text look the same here, as
  // both leave an empty string. Aliases and merges work as in an item: in the case with b and p,
  // the theme and the stylesheet come through the merge and the handle from p itself, so they land
  // in the last two places and the first.
  CheckPages({
      {"no block", "links: [{name: a}]\n", std::nullopt, {}},
      {"a null block is a block with every key left out", "page:\nlinks: []\n", none, {}},
      {"an empty block", "page: {}\n", none, {}},
      {"every key",
       "page:\n"
       "  handle: ada\n"
       "  title: Ada's links\n"
       "  avatar: https://example.com/ada.png\n"
       "  description: \"Engines & notes\"\n"
       "  lang: pt-BR\n"
       "  stylesheet: source\n"
       "  theme: ocean\n"
       "links:\n  - name: a\n",
       Page{"ada", "Ada's links", "https://example.com/ada.png", "", "",
            "Engines & notes", "pt-BR", "source", "ocean"},
       {}},
      {"values are texts as written; null ones are not given",
       "page: {handle: 007, title: ~, gravatar: '  Ada@Example.COM ', avatar: '', lang: "
       "null}\n",
       Page{"007", "", "", "", "  Ada@Example.COM ", "", "", "", ""},
       {}},
      {"addresses relative to the page",
       "page: {avatar: img/me.png}\n",
       Page{"", "", "img/me.png", "", "", "", "", "", ""},
       {}},
      {"an address that keeps the page's own scheme",
       "page: {avatar: //cdn.example.com/me.png}\n",
       Page{"", "", "//cdn.example.com/me.png", "", "", "", "", "", ""},
       {}},
      {"https in capitals",
       "page: {avatar: HTTPS://x.example/a}\n",
       Page{"", "", "HTTPS://x.example/a", "", "", "", "", "", ""},
       {}},
      {"a block that comes through an alias and a merge",
       "base: &b {theme: mono, stylesheet: complete}\n"
       "p: &p {<<: *b, handle: me}\n"
       "page: *p\n",
       Page{"me", "", "", "", "", "", "", "complete", "mono"},
       {}},
      {"the page's own address, and a code for local use",
       "page: {url: 'HTTPS://ada.example/links?x#y', lang: qaa-Latn}\n",
       Page{"", "", "", "HTTPS://ada.example/links?x#y", "", "", "qaa-Latn", "", ""},
       {}},
      {"a block in a merged top level",
       "<<: {page: {handle: me}}\nlinks: []\n",
       Page{"me", "", "", "", "", "", "", "", ""},
       {}},
  });
}

// The page block is stricter than an item of the list: a key that it does not know is a problem
// here, and most values must have a certain form. So each message has to help, with the form that
// is wanted, the text that was found and, where a known one is close enough, a suggestion.
TEST(LinkFileTest, BadPageBlocks) {
  // What a theme must be: one of the names of list/themes.tsv.
  const std::string kThemes = "one of " + JoinQuoted(kThemeNames, "or");
  // A problem with a key is placed at the key, one with a value at the value: `Theme` in "page:
  // {Theme: mono}" is at column 8. For an avatar beside a gravatar the one written second is
  // reported, with the place of the first: in the case on one line, column 42 against column 18.
  // The block under the ignored key `a` holds a bad gravatar that is not reported, since only the
  // top-level `page` is decoded. The last case mixes both blocks and shows one list of problems in
  // the order of the file.
  CheckPages({
      {"text as the block",
       "page: me\n",
       {},
       {"links.yaml:1:7: the value of \"page\" must be a mapping, found the text "
        "\"me\""}},
      {"a sequence as the block",
       "page:\n  - handle: me\n",
       {},
       {"links.yaml:2:3: the value of \"page\" must be a mapping, found a sequence"}},
      {"a value that is not text",
       "page:\n  handle: [me]\n  title: {a: b}\n",
       {},
       {"links.yaml:2:11: the value of \"handle\" must be text, found a sequence",
        "links.yaml:3:10: the value of \"title\" must be text, found a mapping"}},
      {"a misspelt key",
       "page:\n  handel: me\n",
       {},
       {"links.yaml:2:3: unknown key \"handel\" in \"page\", did you mean \"handle\"?"}},
      {"a key in other letter case",
       "page: {Theme: mono}\n",
       {},
       {"links.yaml:1:8: unknown key \"Theme\" in \"page\", did you mean \"theme\"?"}},
      {"a key like none",
       "page:\n  colour: red\n",
       {},
       {"links.yaml:2:3: unknown key \"colour\" in \"page\", which takes \"handle\", "
        "\"title\", \"avatar\", \"url\", \"gravatar\", \"description\", \"lang\", "
        "\"stylesheet\" and \"theme\""}},
      {"a key that is not text",
       "page: {[a]: b}\n",
       {},
       {"links.yaml:1:8: a key of \"page\" must be text, found a sequence"}},
      {"a key that a merge brings",
       "page: {<<: {handel: me}}\n",
       {},
       {"links.yaml:1:13: unknown key \"handel\" in \"page\", did you mean \"handle\"?"}},
      {"a key given twice",
       "page:\n  theme: mono\n  theme: ocean\n",
       {},
       {"links.yaml:3:3: the key \"theme\" is repeated in this mapping (first at line 2, "
        "column 3)"}},
      {"a plain http avatar",
       "page:\n  avatar: http://example.com/me.png\n",
       {},
       {"links.yaml:2:11: the value of \"avatar\" must be an https address or one "
        "relative to the page, found the text \"http://example.com/me.png\""}},
      {"an avatar that runs code",
       "page: {avatar: 'javascript:alert(1)'}\n",
       {},
       {"links.yaml:1:16: the value of \"avatar\" must be an https address or one "
        "relative to the page, found the text \"javascript:alert(1)\""}},
      {"a data avatar",
       "page: {avatar: 'data:image/png;base64,AAAA'}\n",
       {},
       {"links.yaml:1:16: the value of \"avatar\" must be an https address or one "
        "relative to the page, found the text \"data:image/png;base64,AAAA\""}},
      {"a scheme behind a space, in capitals",
       "page: {avatar: ' JavaScript:x'}\n",
       {},
       {"links.yaml:1:16: the value of \"avatar\" must be an https address or one "
        "relative to the page, found the text \" JavaScript:x\""}},
      {"a scheme broken by a tab, which browsers drop",
       "page: {avatar: \"java\\tscript:x\"}\n",
       {},
       {"links.yaml:1:16: the value of \"avatar\" must be an https address or one "
        "relative to the page, found the text \"java\\tscript:x\""}},
      {"an https address without anything after it",
       "page: {avatar: 'https://'}\n",
       {},
       {"links.yaml:1:16: the value of \"avatar\" must be an https address or one "
        "relative to the page, found the text \"https://\""}},
      {"both an avatar and a gravatar",
       "page:\n  avatar: /me.png\n  handle: me\n  gravatar: me@example.com\n",
       {},
       {"links.yaml:4:13: \"gravatar\" cannot be given beside \"avatar\" (line 2, column "
        "11): the avatar is an address or made from an e-mail address, not both"}},
      {"both, the gravatar first",
       "page: {gravatar: me@example.com, avatar: /me.png}\n",
       {},
       {"links.yaml:1:42: \"avatar\" cannot be given beside \"gravatar\" (line 1, column "
        "18): the avatar is an address or made from an e-mail address, not both"}},
      {"gravatars that are no e-mail addresses",
       "a: {page: {gravatar: me}}\n"
       "page:\n  gravatar: me@localhost\n",
       {},
       {"links.yaml:3:13: the value of \"gravatar\" must be an e-mail address, found the "
        "text \"me@localhost\""}},
      {"an e-mail address with a blank inside",
       "page: {gravatar: 'ada lovelace@example.com'}\n",
       {},
       {"links.yaml:1:18: the value of \"gravatar\" must be an e-mail address, found the "
        "text \"ada lovelace@example.com\""}},
      {"a language that is no tag",
       "page:\n  lang: en_US\n",
       {},
       {"links.yaml:2:9: the value of \"lang\" must be a language tag such as \"en\" or "
        "\"pt-BR\", found the text \"en_US\", did you mean \"en-US\"?"}},
      {"languages that are no ISO 639 codes, the code suggested from the same table",
       "page:\n  lang: English\n",
       {},
       {"links.yaml:2:9: the value of \"lang\" must be a language tag such as \"en\" or "
        "\"pt-BR\", found the text \"English\", did you mean \"en\"?"}},
      {"a language's longer code, with a region",
       "page: {lang: eng-GB}\n",
       {},
       {"links.yaml:1:14: the value of \"lang\" must be a language tag such as \"en\" or "
        "\"pt-BR\", found the text \"eng-GB\", did you mean \"en-GB\"?"}},
      {"a misspelt name",
       "page: {lang: Englsh}\n",
       {},
       {"links.yaml:1:14: the value of \"lang\" must be a language tag such as \"en\" or "
        "\"pt-BR\", found the text \"Englsh\", did you mean \"en\"?"}},
      {"a code that ISO 639 lacks, and nothing close",
       "page: {lang: zz}\n",
       {},
       {"links.yaml:1:14: the value of \"lang\" must be a language tag such as \"en\" or "
        "\"pt-BR\", found the text \"zz\""}},
      {"a page address of another scheme",
       "page: {url: 'http://ada.example/'}\n",
       {},
       {"links.yaml:1:13: the value of \"url\" must be an https address such as "
        "\"https://ada.example/\", found the text \"http://ada.example/\""}},
      {"a page address relative to itself",
       "page: {url: /ada}\n",
       {},
       {"links.yaml:1:13: the value of \"url\" must be an https address such as "
        "\"https://ada.example/\", found the text \"/ada\""}},
      {"a page address without a host",
       "page: {url: 'https:///x'}\n",
       {},
       {"links.yaml:1:13: the value of \"url\" must be an https address such as "
        "\"https://ada.example/\", found the text \"https:///x\""}},
      {"a C1 control in an avatar or a page address",
       "page:\n  avatar: \"/me\\u009B.png\"\n  url: \"https://ada.example/\\u0085\"\n",
       {},
       {"links.yaml:2:11: the value of \"avatar\" must be an https address or one "
        "relative to the page, found the text \"/me\\u009B.png\"",
        "links.yaml:3:8: the value of \"url\" must be an https address such as "
        "\"https://ada.example/\", found the text \"https://ada.example/\\u0085\""}},
      {"a stylesheet of neither kind",
       "page: {stylesheet: full}\n",
       {},
       {"links.yaml:1:20: the value of \"stylesheet\" must be \"complete\" or "
        "\"source\", "
        "found the text \"full\""}},
      {"a stylesheet in capitals",
       "page: {stylesheet: Complete}\n",
       {},
       {"links.yaml:1:20: the value of \"stylesheet\" must be \"complete\" or "
        "\"source\", "
        "found the text \"Complete\", did you mean \"complete\"?"}},
      {"a misspelt theme",
       "page:\n  theme: oceans\n",
       {},
       {"links.yaml:2:10: the value of \"theme\" must be " + kThemes +
        ", found the text \"oceans\", did you mean \"ocean\"?"}},
      {"a theme through an alias",
       "t: &t pink\npage: {theme: *t}\n",
       {},
       {"links.yaml:2:15: the value of \"theme\" must be " + kThemes +
        ", found the text \"pink\" (through the alias *t)"}},
      {"every problem of the block and the list, in the order of the file",
       "links: [x]\n"
       "page:\n"
       "  theme: pink\n"
       "  lang: '-'\n"
       "  handel: me\n",
       {},
       {"links.yaml:1:9: an item of \"links\" must be a mapping, found the text \"x\"",
        "links.yaml:3:10: the value of \"theme\" must be " + kThemes +
            ", found the text \"pink\"",
        "links.yaml:4:9: the value of \"lang\" must be a language tag such as \"en\" or "
        "\"pt-BR\", found the text \"-\"",
        "links.yaml:5:3: unknown key \"handel\" in \"page\", did you mean \"handle\"?"}},
  });
}

// The other tests name the file links.yaml, so a reader with that name built in would pass them
// all. A path with a directory shows that the name is used as the caller gave it. The message is
// compared whole instead of through `LinesOf`, which also proves that it ends without a line
// break.
TEST(LinkFileTest, MessagesNameTheFile) {
  LinkFile file;
  Status s = DecodeLinkFile("links: x\n", "site/links.yaml", &file);
  EXPECT_EQ(s.message(),
            "site/links.yaml:1:8: the value of \"links\" must be a sequence, found the "
            "text \"x\"");
}

}  // namespace
}  // namespace linkpage
