/*
 * Calls Run and Dispatch directly and looks at the Outcome, so no process is started and no output
 * captured. The IconsRunTest cases use the real command table and catalogue. The DispatchTest
 * cases pass a small table of their own, so that options and the layout of the help can be tested
 * apart from the real commands.
 */
#include "icons/command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace icons {
namespace {

// Gives the braced lists of the tests a vector for Run's span to view; it lives until Run has
// returned, and the Outcome owns its strings.
Outcome RunWith(std::vector<std::string> args) { return Run(args); }

// Starts with a newline because it follows directly on the message of a usage error.
const std::string kTry = "\nTry 'linkpage-icons --help' for more information.\n";

// The "--" is consumed and never counted as an operand, so "search --" lacks its word just as
// "search" does.
TEST(IconsRunTest, RefusesAWrongCommandLineWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "missing command"},
      {{"--"}, "missing command"},
      {{"serch", "github"}, "unknown command \"serch\""},
      {{"search"}, "search needs at least one word"},
      {{"search", "--"}, "search needs at least one word"},
      {{"check", "a.yaml", "b.yaml"}, "check takes at most one FILE"},
      {{"gallery", "a.html", "b.html"}, "gallery takes at most one OUT"},
      {{"search", "-x"}, "unknown option \"-x\""},
      {{"--verbose", "search", "github"}, "unknown option \"--verbose\""},
  };
  for (const Case& c : cases) {
    Outcome o = RunWith(c.args);
    EXPECT_EQ(o.status, 2) << c.err;
    EXPECT_EQ(o.out, "") << c.err;
    EXPECT_EQ(o.err, "linkpage-icons: " + c.err + kTry);
  }
}

TEST(IconsRunTest, PrintsHelpAndVersionWhereverTheyStand) {
  // The first element spells out its type because the braced ones after it give the compiler
  // nothing to deduce it from. The last case shows that help wins over version.
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"},
                                        {"search", "--help"},
                                        {"--help", "--version"}}) {
    Outcome o = RunWith(args);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.starts_with("Usage: linkpage-icons COMMAND [ARGUMENT...]\n"))
        << o.out;
    EXPECT_EQ(o.err, "");
  }
  // Version is answered before the command runs, so no gallery is written here.
  Outcome o = RunWith({"gallery", "--version"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, std::string("linkpage-icons ") + LINKPAGE_VERSION + "\n");
  EXPECT_EQ(o.err, "");
}

TEST(IconsRunTest, SearchPrintsKeyTitleColourAndWhatDrawsItOneALine) {
  // A row drawn with its brand's mark has three fields; a letter tile, a
  // symbol and a page brand a fourth that says so.
  const struct {
    // "cv" and "blog" appear in neither the key nor the title of the symbols they find, so a
    // symbol can also be found by other words.
    std::vector<std::string> words;
    std::string first_lines;
  } kCases[] = {
      {{"Spring"}, "spring\tSpring\t#6DB33F\nspring_creators\tSpring\t#000000\ttile\n"},
      {{"mail"}, "email\tE-mail\t#737994\tsymbol\n"},
      {{"cv"}, "document\tDocument\t#737994\tsymbol\n"},
      {{"blog"}, "website\tWebsite\t#737994\tsymbol\n"},
      {{"hacker", "news"}, "hackernews\tHacker News\t#FF6600\tpage brand\n"},
      {{"amazon", "sqs"}, "amazonsqs\tAmazon SQS\t#FF4F8B\ttile\n"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args = {"search"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    Outcome o = RunWith(args);
    EXPECT_EQ(o.status, 0);
    // Only the beginning is compared, since more hits may follow; the "Spring" case pins the order
    // of the first two. The message is cut to 200 characters to keep a long result readable.
    EXPECT_TRUE(o.out.starts_with(c.first_lines)) << o.out.substr(0, 200);
    EXPECT_EQ(o.err, "");
  }
}

TEST(IconsRunTest, SearchTakesWordsAfterTheEndOfOptionsAsTheyAre) {
  Outcome o = RunWith({"search", "--", "--help"});  // "help", in the key rule
  EXPECT_EQ(o.status, 0);
  // Without the "--" this would print the usage text; here it has to find a key instead.
  EXPECT_NE(o.out.find("helpdesk\t"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("Usage"), std::string::npos);
}

TEST(IconsRunTest, SearchThatFindsNothingExitsWithOne) {
  Outcome o = RunWith({"search", "zzqqxx"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  // Finding nothing is told by the status alone, with no message.
  EXPECT_EQ(o.err, "");
}

// The dispatch and the help come from whatever table they are given: here
// two commands, one with an option of its own and a left column too wide to
// share its line.
Outcome Say(const Invocation& in) {
  Outcome o;
  // The space after each word shows where operands end: "say a" gives "a " and, with the option,
  // "a LOUD".
  for (const std::string& word : in.operands) o.out += word + " ";
  if (in.Has("--loud")) o.out += "LOUD";
  return o;
}
Outcome Quiet(const Invocation&) { return Outcome(); }
constexpr Option kLoud[] = {{"--loud", "say it loud", "say it louder"}};
// "quiet [AND-THEN-SOME]" has 21 characters against a column of 15, which forces the line break;
// the newline in the help of "say" tests the indented second line.
constexpr Command kTable[] = {
    {"say", "WORDS...", "say WORDS", "print WORDS,\none by one", kLoud, Say},
    {"quiet", "[AND-THEN-SOME]", "say nothing", "print nothing", {}, Quiet},
};

TEST(DispatchTest, TakesACommandsOptionsForThatCommandOnly) {
  // "--loud" works before the command's name as well as after it, but behind "--" it is a plain
  // word. "quiet" refuses it before its function is called.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"say", "a", "--loud"}, 0, "a LOUD", ""},
      {{"--loud", "say", "a"}, 0, "a LOUD", ""},
      {{"say", "a"}, 0, "a ", ""},
      {{"say", "--", "--loud"}, 0, "--loud ", ""},
      {{"quiet", "--loud"}, 2, "", "linkpage-icons: --loud is for say only" + kTry},
      {{"say", "--soft"}, 2, "", "linkpage-icons: unknown option \"--soft\"" + kTry},
      {{"search"}, 2, "", "linkpage-icons: unknown command \"search\"" + kTry},
  };
  for (const Case& c : cases) {
    Outcome o = Dispatch(kTable, c.args);
    EXPECT_EQ(o.status, c.status) << c.args[0];
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
  }
}

TEST(DispatchTest, TheHelpListsTheTablesCommandsAndOptions) {
  // A named vector, as a span cannot be made from a bare braced list here.
  std::vector<std::string> args = {"--help"};
  const std::string help = Dispatch(kTable, args).out;
  // Descriptions of commands start after 19 characters, those of the general options after 13, as
  // "--version" sets that width. The search stops at the first general option, so the rows after
  // it are not pinned.
  EXPECT_NE(help.find("\nCommands:\n"
                      "  say WORDS...     print WORDS,\n"
                      "                   one by one\n"
                      "    --loud         say it louder\n"
                      "  quiet [AND-THEN-SOME]\n"
                      "                   print nothing\n"
                      "\nOptions:\n"
                      "  --help     print this help and exit\n"),
            std::string::npos)
      << help;
}

}  // namespace
}  // namespace icons
