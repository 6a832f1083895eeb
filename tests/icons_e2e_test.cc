// The built linkpage-icons, run in temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/sources.h"
#include "catalogue/symbols.h"
#include "tests/program.h"

namespace testing_e2e {
namespace {

// args is taken by value so that the path of the binary can go in front without touching the
// caller's vector. The program runs in the temporary folder, so a bare "links.yaml" in a test
// names the file written there, and messages repeat the name just as the test gave it.
Outcome RunIcons(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), LINKPAGE_ICONS_BIN);
  return RunProgram(dir.path(), args);
}

// The texts between every `open` and the next `close`, in order.
std::vector<std::string> Between(const std::string& text, const std::string& open,
                                 const std::string& close) {
  // Collects "x" and "y" from "<b>x</b><b>y</b>". After a match the search goes on from the start
  // of the text just taken, not from its end, so an open inside that text would start a piece of
  // its own. The open text must not be empty, because stepping over it is what moves the scan
  // forward.
  std::vector<std::string> found;
  for (std::size_t at = text.find(open); at != std::string::npos;
       at = text.find(open, at)) {
    at += open.size();
    std::size_t end = text.find(close, at);
    // An open that is never closed ends the scan, and the text after it is left out of the result.
    if (end == std::string::npos) break;
    found.push_back(text.substr(at, end - at));
  }
  return found;
}

TEST(IconsSearchTest, PrintsTheBestMatchFirstAsKeyTitleAndColour) {
  TempDir dir;
  Outcome o = RunIcons(dir, {"search", "Node.js"});
  EXPECT_EQ(o.status, 0);
  // Further matches may follow, so the test pins the first line alone, with tabs between its three
  // fields.
  EXPECT_TRUE(o.out.starts_with("nodedotjs\tNode.js\t#5FA04E\n")) << o.out;
  EXPECT_EQ(o.err, "");

  // No match is status 1 with both streams empty, which a caller can tell from the status 2 that
  // errors give.
  o = RunIcons(dir, {"search", "zzqqxx"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
}

TEST(IconsCheckTest, ReportsEachUnknownKeyOnItsLineWithCloseKeys) {
  TempDir dir;
  // The comments count the lines of the file, since the expected report names them. In the second
  // item the icon comes before the url, and in the flow item it shares one line with the other
  // keys, so the number has to come from the icon itself rather than from a fixed place in the
  // item.
  WriteFile(dir / "links.yaml",
            "links:\n"
            "  - name: GitHub\n"  // 2
            "    url: https://github.com/me\n"
            "    icon: GitHub\n"  // 4: a capital letter
            "  - name: GitLab\n"
            "    icon: \"gitlab \"\n"  // 6: a space after it
            "    url: /gitlab\n"
            "  - {name: Node, url: /node, icon: nodejs}\n"  // 8: the dot left out
            "  - name: Mystery\n"
            "    url: https://example.com\n"
            "    icon: flurbl\n"  // 11: nothing close
            "  - {name: fine, url: /fine, icon: github}\n");
  Outcome o = RunIcons(dir, {"check"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out,
            "links.yaml:4: unknown icon \"GitHub\", did you mean \"github\"?\n"
            "links.yaml:6: unknown icon \"gitlab \", did you mean \"gitlab\"?\n"
            "links.yaml:8: unknown icon \"nodejs\", did you mean \"nodedotjs\"?\n"
            "links.yaml:11: unknown icon \"flurbl\"\n");
  EXPECT_EQ(o.err, "");
}

TEST(IconsCheckTest, ReportsALinkWithoutAnIconOnTheLineOfItsItem) {
  TempDir dir;
  fs::create_directory(dir / "site");
  // The folder and the space in the name show that the message repeats the path as it was given.
  WriteFile(dir / "site/my links.yaml",
            "links:\n"
            "  - {name: GitHub, url: /gh, icon: github}\n"
            "  -\n"             // a null item: no link
            "  - name: Mail\n"  // 4
            "    url: mailto:me@example.com\n");
  Outcome o = RunIcons(dir, {"check", "site/my links.yaml"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out,
            "site/my links.yaml:4: item without an \"icon\": its card draws no glyph\n");
  EXPECT_EQ(o.err, "");
}

TEST(IconsCheckTest, IsSilentWhenEveryKeyResolves) {
  TempDir dir;
  WriteFile(dir / "links.yaml",
            "page: {handle: me, theme: mono, lang: en}\n"
            "links:\n  - {name: a, url: /a, icon: github}\n  - {name: b, url: /b, icon: "
            "spring_creators}\n");
  // Status 0 goes with silence on both streams, so a printed line would fail this test even if the
  // status stayed 0.
  Outcome o = RunIcons(dir, {"check"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
}

// The example list, whose page block names its owner, gives no warning.
TEST(IconsCheckTest, IsSilentOnTheExampleList) {
  TempDir dir;
  // The program runs in the temporary folder, so LINKPAGE_EXAMPLE_LIST has to be a path that holds
  // from there, such as an absolute one.
  Outcome o = RunIcons(dir, {"check", LINKPAGE_EXAMPLE_LIST});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
}

// check reads with linkpage's reader and reports its failures unchanged.
TEST(IconsCheckTest, FailsLikeLinkpageWhenTheListDoesNotDecode) {
  // Each text fails at a different stage, from YAML syntax to the values of the page block, so
  // both programs must stop alike at all of them.
  const std::string lists[] = {
      "",                                    // no document
      "links: {a: 1}\n",                     // a mapping for the list
      "links:\n  - name: a\n    name: b\n",  // a repeated key
      "links:\n  - [1, 2]\n  - x\n",         // two problems at once
      "links: [\n",                          // a syntax error
      "page: {theme: pink}\n",               // a page block that is refused
      "page: {avatar: /a.png, gravatar: a@b.c}\n",
  };
  for (const std::string& list : lists) {
    TempDir dir;
    WriteFile(dir / "links.yaml", list);
    Outcome check = RunIcons(dir, {"check"});
    // Both programs read the same file in the same folder, so a difference in their messages can
    // come only from the programs.
    Outcome linkpage = RunLinkpage(dir);
    EXPECT_EQ(check.status, 2) << list;
    EXPECT_EQ(check.out, "") << list;
    // Without this line the comparison with linkpage below would also pass if both programs failed
    // in silence.
    EXPECT_NE(check.err, "") << list;
    EXPECT_EQ(linkpage.status, 2) << list;
    EXPECT_EQ(check.err, linkpage.err) << list;
  }
  // A folder without a list: check falls back on the name links.yaml and gives the system's reason
  // for the failed open.
  TempDir dir;
  Outcome o = RunIcons(dir, {"check"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "open links.yaml: No such file or directory\n");
}

// The mistakes of shape that a newcomer makes most: check says each at the
// mistake's own line, with its fix, as linkpage does.
TEST(IconsCheckTest, SaysTheMistakesOfShapeWithTheirFix) {
  // Each pair is a list and the first line of the error it must give. Lines and columns count from
  // 1: in the first pair five spaces put "url" at column 6, while "  - name" puts "name" at column
  // 5.
  const std::pair<std::string, std::string> lists[] = {
      {"links:\n  - name: GitHub\n     url: https://github.com/me\n",
       "links.yaml:3:6: the key \"url\" is at column 6, but the keys before it are at "
       "column 5: line it up with \"name\" on line 2"},
      {"links:\n  - name: GitHub\n   url: https://github.com/me\n",
       "links.yaml:3:4: the key \"url\" is at column 4, but the keys before it are at "
       "column 5: line it up with \"name\" on line 2"},
      {"links:\n  - name: GitHub\n  url: https://github.com/me\n",
       "links.yaml:3:3: the key \"url\" is at column 3, the column of the '-' on line 2, "
       "but the keys of that item are at column 5: line it up with \"name\" on line 2"},
      {"links:\n  - name: a\n - name: b\n",
       "links.yaml:3:2: this '-' item is at column 2, but the items before it are at "
       "column 3: line it up with the '-' on line 2"},
      {"links:\n  - name: a\n    - name: b\n",
       "links.yaml:3:5: this '-' item is at column 5, but the items before it are at "
       "column 3: line it up with the '-' on line 2"},
      {"# my links\n\n\n- name: GitHub\n",
       "links.yaml:4:1: the top level must be a mapping, found a sequence: put "
       "\"links:\" on a line of its own above the first item"},
      {"page:\n  title: Me\n\n- name: GitHub\n",
       "links.yaml:4:1: this '-' item is under no key: put \"links:\" on a line of its "
       "own above the first item"},
      {"links:\n  - name:\n    GitHub\n",
       "links.yaml:3:5: this text is at column 5, the column of the key \"name\" on line "
       "2, so it is not that key's value: indent it more than \"name\", or write it on "
       "line 2 after the ':'"},
      {"links:\n  -name: GitHub\n",
       "links.yaml:2:3: an item's '-' needs a space after it, as in \"- name: GitHub\""},
      {"links:\n  - url:https://github.com/me\n",
       "links.yaml:2:8: a key's ':' needs a space after it, as in "
       "\"url: https://github.com/me\""},
      {"links:\n  - name: GitHub url: https://github.com/me\n",
       "links.yaml:2:18: \"url\" looks like a second key on the line of \"name\": put it "
       "on a line of its own, lined up with \"name\"; if the \": \" belongs to the text, "
       "put the whole value in quotes"},
      {"links:\n  - name: a\n\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0url: b\n    icon: c\n",
       "links.yaml:3:1: this line is indented with no-break spaces, which YAML reads as "
       "text: indent with spaces"},
  };
  for (const auto& [list, message] : lists) {
    TempDir dir;
    WriteFile(dir / "links.yaml", list);
    Outcome check = RunIcons(dir, {"check"});
    Outcome linkpage = RunLinkpage(dir);
    EXPECT_EQ(check.status, 2) << list;
    // Only the first line is pinned word for word; whatever follows it is covered by the
    // comparison with linkpage. If there is no newline, find gives npos and substr keeps the whole
    // text.
    EXPECT_EQ(check.err.substr(0, check.err.find('\n')), message) << list;
    EXPECT_EQ(check.err, linkpage.err) << list;
    // The YAML parser's own terms must not appear in any line of the message, including those
    // after the first, since a newcomer would not know them.
    for (const char* grammar : {"block sequence", "block mapping", "at its indentation"})
      EXPECT_EQ(check.err.find(grammar), std::string::npos) << list;
  }
}

TEST(IconsGalleryTest, HoldsEveryKeyOnceInKeyOrderAndEscapesTitles) {
  TempDir dir;
  Outcome o = RunIcons(dir, {"gallery"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
  // Without a file argument the gallery goes to icons.html in the working folder.
  std::string page = ReadFile(dir / "icons.html");

  // The brands, then the page brands, then the symbols.
  std::vector<std::string> keys;
  // The expected keys are built from the catalogue's own tables, so a new icon needs no change
  // here as long as the gallery keeps the order of the three groups.
  for (const catalogue::Icon* row : catalogue::Rows()) keys.emplace_back(row->Slug);
  for (const catalogue::Icon* brand : catalogue::PageBrands())
    keys.emplace_back(brand->Slug);
  for (const catalogue::Icon* symbol : catalogue::Symbols())
    keys.emplace_back(symbol->Slug);
  // Comparing whole vectors catches a missing key, a repeated key and a wrong order at once.
  EXPECT_EQ(Between(page, "<code>", "</code>"), keys);

  // Titles come in the same order as keys, so the position of a key is also the position of its
  // title. The sizes must be equal before that index is used, hence the ASSERT.
  std::vector<std::string> titles = Between(page, "<span>", "</span>");
  ASSERT_EQ(titles.size(), keys.size());
  // "atandt" and "byjus" must stay in the catalogue: for a key that is not found the index would
  // equal the size, one past the last title.
  EXPECT_EQ(titles[std::find(keys.begin(), keys.end(), "atandt") - keys.begin()],
            "AT&amp;T");
  EXPECT_EQ(titles[std::find(keys.begin(), keys.end(), "byjus") - keys.begin()],
            "Byju&#39;s");
  // No title reaches the page unescaped.
  for (const std::string& title : titles) {
    EXPECT_EQ(title.find_first_of("<>\"'"), std::string::npos) << title;
    // Looks at each ampersand in turn, stepping one past the last one found so that the loop ends.
    for (std::size_t amp = title.find('&'); amp != std::string::npos;
         amp = title.find('&', amp + 1)) {
      // Both entities are five characters long, so one length serves for both. In "AT&amp;T" the
      // ampersand is at 2 and the five characters from there match, while a bare "AT&T" fails. A
      // new title that needs another entity, such as "&lt;", would fail here until that entity is
      // added.
      EXPECT_TRUE(title.compare(amp, 5, "&amp;") == 0 ||
                  title.compare(amp, 5, "&#39;") == 0)
          << title;
    }
  }
}

TEST(IconsGalleryTest, ReplacesAnEarlierGalleryWholeAndNeverWritesThroughALink) {
  TempDir dir;
  Outcome o = RunIcons(dir, {"gallery", "out.html"});
  ASSERT_EQ(o.status, 0) << o.err;
  std::string page = ReadFile(dir / "out.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_TRUE(page.ends_with("</body></html>\n"));
  // A file name given on the command line replaces the default, so icons.html must not appear as
  // well.
  EXPECT_FALSE(fs::exists(dir / "icons.html"));
  // An earlier gallery, longer than the page and hard linked from elsewhere.
  WriteFile(dir / "out.html", page + std::string(10'000'000, 'x'));
  // Both names now share one file, so writing into it in place would change what "elsewhere" reads
  // too.
  fs::create_hard_link(dir / "out.html", dir / "elsewhere");
  // No --force is needed: the old file still begins as a gallery page, and the long tail does not
  // stop it from being recognised.
  o = RunIcons(dir, {"gallery", "out.html"});
  ASSERT_EQ(o.status, 0) << o.err;
  // Equality with the first page shows that no tail of x is left behind.
  EXPECT_EQ(ReadFile(dir / "out.html"), page);
  // The other name keeps its full old length, so out.html must have been given a new file instead
  // of having the shared one cut or overwritten.
  EXPECT_EQ(ReadFile(dir / "elsewhere").size(), page.size() + 10'000'000);
}

// Without --force, gallery replaces nothing but an earlier gallery.
TEST(IconsGalleryTest, RefusesToReplaceAnyOtherFileUnlessForced) {
  struct Case {
    const char* file;
    const char* err;
    // Cases that leave this out get a small valid list. The notes.html case shows that the content
    // does not make a file a link list in the message, as the same bytes are named differently
    // there.
    const char* bytes = "links: []\n";
  };
  const Case cases[] = {
      {"links.yaml", "open links.yaml: a link list (--force replaces it)\n"},
      {"notes.html",
       "open notes.html: not a page that gallery wrote (--force replaces it)\n"},
      {"sub/links.yaml", "open sub/links.yaml: a link list (--force replaces it)\n"},
      // A links page with the gallery's title is not a gallery.
      {"page.html",
       "open page.html: not a page that gallery wrote (--force replaces it)\n",
       "<!DOCTYPE html><html lang=\"en\"><head><title>linkpage icons</title>"
       "<meta charset=\"utf-8\"><meta name=\"viewport\" "
       "content=\"width=device-width, initial-scale=1.0\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    // Made for all cases, though only sub/links.yaml needs it.
    fs::create_directory(dir / "sub");
    WriteFile(dir / c.file, c.bytes);
    Outcome o = RunIcons(dir, {"gallery", c.file});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, c.err);
    // A refusal must come before anything is written, so the old bytes are still there in full.
    EXPECT_EQ(ReadFile(dir / c.file), c.bytes);
    // The same command with --force, given before the command name, now replaces the file that was
    // just refused.
    o = RunIcons(dir, {"--force", "gallery", c.file});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(ReadFile(dir / c.file).starts_with("<!DOCTYPE html>"));
  }
  TempDir dir;
  // The option is refused outright with search instead of being ignored.
  Outcome o = RunIcons(dir, {"search", "--force", "git"});
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(o.err.starts_with("linkpage-icons: --force is for gallery only\n"))
      << o.err;
}

TEST(IconsGalleryTest, FailsWithTheFileSystemsReason) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  Outcome o = RunIcons(dir, {"gallery", "folder"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "open folder: Is a directory\n");
}

// With a page block, a card's file that is not beside the list does not go
// with the page: check says so, looking beside the list it reads.
TEST(IconsCheckTest, WarnsOfACardsFileThatIsNotBesideTheList) {
  TempDir dir;
  fs::create_directory(dir / "site");
  WriteFile(dir / "site/cv.pdf", "my cv");
  WriteFile(dir / "notes.pdf", "beside the check, not the list");
  const std::string links =
      "links:\n"
      "  - {name: CV, url: cv.pdf, icon: github}\n"
      "  - {name: Notes, url: notes.pdf, icon: github}\n"
      "  - {name: Up, url: ../notes.pdf, icon: github}\n";
  WriteFile(dir / "site/links.yaml",
            "page: {handle: ada, lang: en}\n" + links +
                "  - {name: Mail, url: ada@example.net, icon: email}\n"
                "  - {name: Shop, url: shop.example/ada, icon: website}\n"
                // the page itself, not a file that goes with it
                "  - {name: Home, url: index.html, icon: website}\n");
  Outcome o = RunIcons(dir, {"check", "site/links.yaml"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(
      o.out,
      "site/links.yaml:4: url \"notes.pdf\" names no file beside the list, so none "
      "goes with the page\n"
      // an address taken for a file is told once, with its fix
      "site/links.yaml:6: url \"ada@example.net\" is a relative link; did you mean "
      "\"mailto:ada@example.net\"?\n"
      "site/links.yaml:7: url \"shop.example/ada\" is a relative link; did you mean "
      "\"https://shop.example/ada\"?\n");
  // Without a page block no file goes with the page, and none is looked for.
  WriteFile(dir / "site/links.yaml", links);
  o = RunIcons(dir, {"check", "site/links.yaml"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "");
  // An avatar that is neither beside the list nor in its dist fails
  // linkpage, and check says so; one already in dist is taken from there.
  WriteFile(dir / "site/links.yaml",
            "page: {handle: ada, lang: en, url: 'https://ada.example/', avatar: me.png}\n"
            "links:\n  - {name: CV, url: cv.pdf, icon: github}\n");
  o = RunIcons(dir, {"check", "site/links.yaml"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(
      o.out,
      "site/links.yaml:1: avatar \"me.png\" is neither a file beside the list nor one "
      "in dist, so linkpage fails\n");
  // The folder that counts is dist beside the list, not one in the working folder. The list itself
  // is unchanged, so the file in dist alone turns status 1 into 0.
  fs::create_directory(dir / "site/dist");
  WriteFile(dir / "site/dist/me.png", "copied by an earlier run");
  o = RunIcons(dir, {"check", "site/links.yaml"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "");
}

TEST(IconsCheckTest, ReportsAliasedAndMergedLinksOnTheirOwnLinesAndWarns) {
  TempDir dir;
  // The name is written with a YAML escape, so the file holds plain ASCII and the control appears
  // only when the list is decoded.
  WriteFile(dir / "links.yaml",
            "base: &base {icon: nokey, url: 'JavaScript:alert(1)'}\n"  // 1
            "item: &item {name: x, url: /x, icon: nokey2}\n"           // 2
            "links:\n"                                                 // 3
            "  - *item\n"                                              // 4
            "  - name: \"\\u202Etxt.exe\"\n"                           // 5
            "    <<: *base\n");                                        // 6
  Outcome o = RunIcons(dir, {"check"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(
      o.out,
      "links.yaml:4: unknown icon \"nokey2\"\n"
      "links.yaml:5: name \"\\u202Etxt.exe\" holds the bidi control U+202E\n"
      "links.yaml:6: url \"JavaScript:alert(1)\" runs code when the card is clicked\n"
      "links.yaml:6: unknown icon \"nokey\"\n");
  EXPECT_EQ(o.err, "");
  // linkpage itself writes the page as the list says.
  EXPECT_EQ(RunLinkpage(dir).status, 0);
  // What check reports does not hold linkpage back: the same list gives status 1 there and 0 here,
  // with the url in the page unchanged.
  EXPECT_NE(ReadFile(dir / "dist/index.html").find("href=\"JavaScript:alert(1)\""),
            std::string::npos);
}

// Files and descriptors of every kind where a plain file is expected, and
// standard output that cannot be written: the status, the whole of standard
// error, and what is left.
TEST(IconsHostileTest, RefusesWhatIsNotAPlainFileAndReportsAFailedOutput) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas that set up a case must not capture anything.
    void (*prepare)(const TempDir&);
    std::vector<std::string> args;  // "$0" is linkpage-icons
    const char* err;
    // Handed on to RunProgram. The last case sets it to 1, the number of standard output, to get a
    // pipe that nobody reads; the others keep -1.
    int no_reader = -1;
  };
  // An unknown key gives check something to print. A list without findings would write nothing,
  // and the failed output would go unseen.
  auto unknown_keys = [](const TempDir& dir) {
    WriteFile(dir / "links.yaml", "links: [{icon: nokey}]\n");
  };
  const Case cases[] = {
      {"check a FIFO",
       [](const TempDir& dir) { ::mkfifo((dir / "list").c_str(), 0644); },
       {"$0", "check", "list"},
       "read list: not a regular file but a FIFO\n"},
      {"check /dev/zero",
       [](const TempDir&) {},
       {"$0", "check", "/dev/zero"},
       "read /dev/zero: not a regular file but a character device\n"},
      {"check a sparse file above the limit",
       [](const TempDir& dir) {
         // The file must exist before it can be resized. Growing it to 2^40 bytes, the
         // 1099511627776 of the message, takes no such space on a file system with sparse files.
         // The shift needs the wide type, as 40 is more than an int can hold.
         WriteFile(dir / "links.yaml", "");
         fs::resize_file(dir / "links.yaml", std::uintmax_t{1} << 40);
       },
       {"$0", "check"},
       "read links.yaml: File too large: 1099511627776 bytes, more than the limit of "
       "16777216\n"},
      {"gallery into a FIFO",
       [](const TempDir& dir) { ::mkfifo((dir / "out").c_str(), 0644); },
       {"$0", "gallery", "out"},
       "open out: not a regular file but a FIFO\n"},
      {"gallery through a symbolic link",
       [](const TempDir& dir) {
         // The loop below reads this file again after the run, to show that the link's target was
         // not written.
         WriteFile(dir / "elsewhere", "someone else's file");
         fs::create_symlink("elsewhere", dir / "icons.html");
       },
       {"$0", "gallery"},
       "open icons.html: a symbolic link, which is not followed\n"},
      {"check a path that holds controls",
       [](const TempDir&) {},
       {"$0", "check", "'a\x1B[2J\u202Eb'"},
       "open a\\x1B[2J\\u202Eb: No such file or directory\n"},
      {"gallery into a folder whose path holds controls",
       [](const TempDir&) {},
       {"$0", "gallery", "'no\x1B[2J/out'"},
       "open no\\x1B[2J/: No such file or directory\n"},
      {"search into a full device",
       [](const TempDir&) {},
       {"$0", "search", "git", ">/dev/full"},
       "write standard output: No space left on device\n"},
      {"check into a full device",
       unknown_keys,
       {"$0", "check", ">/dev/full"},
       "write standard output: No space left on device\n"},
      {"check with standard output closed",
       unknown_keys,
       {"$0", "check", ">&-"},
       "write standard output: Bad file descriptor\n"},
      {"help into a full device",
       [](const TempDir&) {},
       {"$0", "--help", ">/dev/full"},
       "write standard output: No space left on device\n"},
      {"search into a pipe without a reader",
       [](const TempDir&) {},
       {"$0", "search", "git"},
       "write standard output: Broken pipe\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.prepare(dir);
    // With exec the shell is replaced by the program once the redirections are set up, so the
    // status and the error text are the program's own.
    std::string script = "exec";
    // The words are joined without quoting so that the shell acts on ">/dev/full" and ">&-";
    // arguments with special characters therefore bring their own single quotes. "$0" is put in
    // double quotes to keep a path with spaces whole. The closed output case becomes: exec "$0"
    // check >&-
    for (const std::string& a : c.args)
      script += " " + (a == "$0" ? std::string("\"$0\"") : a);
    // With sh -c, the argument after the script becomes $0, which is how the path of the binary
    // reaches it.
    Outcome o =
        RunProgram(dir.path(), {"sh", "-c", script, LINKPAGE_ICONS_BIN}, {}, c.no_reader);
    // A failed output is status 2 even where the command would have ended with 0 or 1. In the
    // broken pipe case it also shows that the program lives to report the error instead of being
    // ended by SIGPIPE.
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, c.err);
    // Of these cases, the one with the symbolic link is the one that makes this file; the rest
    // skip the check.
    if (fs::exists(dir / "elsewhere")) {
      EXPECT_EQ(ReadFile(dir / "elsewhere"), "someone else's file");
    }
  }
}

TEST(IconsCommandLineTest, HelpVersionAndUsageErrors) {
  TempDir dir;
  Outcome o = RunIcons(dir, {"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(o.out.starts_with("Usage: linkpage-icons COMMAND [ARGUMENT...]\n"));
  EXPECT_EQ(o.err, "");

  o = RunIcons(dir, {"--version"});
  EXPECT_EQ(o.status, 0);
  // The version itself is left open, so a new release does not break the test.
  EXPECT_TRUE(o.out.starts_with("linkpage-icons ")) << o.out;
  EXPECT_TRUE(o.out.ends_with("\n"));
  EXPECT_EQ(o.err, "");

  // Running without a command is a usage error, so the hint goes to standard error and standard
  // output stays empty.
  o = RunIcons(dir, {});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err,
            "linkpage-icons: missing command\n"
            "Try 'linkpage-icons --help' for more information.\n");

  // Arguments are quoted as the reader's messages quote texts.
  o = RunIcons(dir, {"\u202Eevil\u0085\x1B[2J"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err,
            "linkpage-icons: unknown command \"\\u202Eevil\\u0085\\x1B[2J\"\n"
            "Try 'linkpage-icons --help' for more information.\n");
}

// The page that linkpage writes for `list`, or "" when it fails.
std::string PageOf(const std::string& list) {
  // Each call has a folder of its own, so no page from an earlier list can be read by mistake.
  TempDir dir;
  WriteFile(dir / "links.yaml", list);
  Outcome o = RunLinkpage(dir);
  // An ASSERT cannot stand here, as it returns without a value and this function returns a string.
  // A failure is recorded and the caller carries on with what was read.
  EXPECT_EQ(o.status, 0) << o.err;
  return ReadFile(dir / "dist" / "index.html");
}

TEST(SymbolsE2ETest, AListWithoutAPageBlockNeverDrawsThem) {
  // Without a page block a symbol's key is a key the catalogue lacks: the
  // page is byte for byte the one of a key that names nothing.
  const std::string list =
      "links:\n"
      "  - name: Mail\n"
      "    url: mailto:me@example.com\n"
      "    icon: KEY\n"
      "  - name: Code\n"
      "    url: https://github.com/me\n"
      "    icon: github\n";
  // Replaces the first "KEY" in the list, so the capitals must not occur anywhere before the icon
  // line. Apart from the key the lists are identical, and so a difference between pages can come
  // only from the icon.
  auto with = [&](std::string_view key) {
    std::string text = list;
    text.replace(text.find("KEY"), 3, key);
    return text;
  };
  // The page to compare with, made from a key that is in none of the tables.
  const std::string nothing = PageOf(with("zzzzqq"));
  for (const catalogue::Icon* symbol : catalogue::Symbols()) {
    EXPECT_EQ(PageOf(with(symbol->Slug)), nothing) << symbol->Slug;
  }
  // Nor the brands beyond the catalogue's rows.
  for (const catalogue::Icon* brand : catalogue::PageBrands()) {
    EXPECT_EQ(PageOf(with(brand->Slug)), nothing) << brand->Slug;
  }
  // Equal pages would prove little if this one already held the envelope, so its outline must be
  // absent here.
  EXPECT_EQ(nothing.find(catalogue::FindSymbol("email")->Path), std::string::npos);
}

TEST(PageBrandsE2ETest, APageWithAPageBlockDrawsEachWithItsColourAndCreditsItsSet) {
  for (const catalogue::Icon* brand : catalogue::PageBrands()) {
    // One page for each brand, so a brand's path or credit cannot be found thanks to another
    // brand's card.
    const std::string page = PageOf(
        "page:\n"
        "  handle: me\n"
        "links:\n"
        "  - name: Brand\n"
        "    url: https://example.com\n"
        "    icon: " +
        std::string(brand->Slug) + "\n");
    // Colour and outline are looked for in a single path element, so a right outline in a wrong
    // colour fails.
    EXPECT_NE(page.find("<path fill=\"#" + std::string(brand->Hex) + "\" d=\"" +
                        std::string(brand->Path) + "\">"),
              std::string::npos)
        << brand->Slug;
    const catalogue::GlyphSet* set = catalogue::GlyphSetOf(brand->Slug);
    // The set is dereferenced just below, so a brand that belongs to no set has to stop the test
    // here.
    ASSERT_NE(set, nullptr) << brand->Slug;
    EXPECT_NE(set->Key, catalogue::kTileSet) << brand->Slug;
    // The credit is matched as the text of a link, with the ">" in front, so the set's name
    // elsewhere in the page does not count.
    EXPECT_NE(page.find(">" + std::string(set->Name) + "</a>"), std::string::npos)
        << brand->Slug;
  }
}

TEST(SymbolsE2ETest, APageWithAPageBlockDrawsThemForKeysThatNameNoBrand) {
  // One key is a symbol and the other a brand, which shows that a page block adds the symbols
  // without taking the brands away.
  const std::string page = PageOf(
      "page:\n"
      "  handle: me\n"
      "links:\n"
      "  - name: Mail\n"
      "    url: mailto:me@example.com\n"
      "    icon: email\n"
      "  - name: Code\n"
      "    url: https://github.com/me\n"
      "    icon: github\n");
  const catalogue::Icon* envelope = catalogue::FindSymbol("email");
  ASSERT_NE(envelope, nullptr);
  // The symbol is drawn in the colour of its own catalogue entry, and its outline is checked
  // separately on the next line.
  EXPECT_NE(page.find("fill=\"#" + std::string(envelope->Hex) + "\""), std::string::npos);
  EXPECT_NE(page.find(std::string(envelope->Path)), std::string::npos);
  EXPECT_NE(page.find(std::string(catalogue::Icons.Lookup("github").Path)),
            std::string::npos);
}

}  // namespace
}  // namespace testing_e2e
