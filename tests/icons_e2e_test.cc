// The built linkpage-icons, run in temporary folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "tests/program.h"

namespace testing_e2e {
namespace {

Outcome RunIcons(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), LINKPAGE_ICONS_BIN);
  return RunProgram(dir.path(), args);
}

// The texts between every `open` and the next `close`, in order.
std::vector<std::string> Between(const std::string& text, const std::string& open,
                                 const std::string& close) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    std::size_t end = text.find(close, at);
    if (end == std::string::npos) break;
    found.push_back(text.substr(at, end - at));
  }
  return found;
}

TEST(IconsSearchTest, PrintsTheBestMatchFirstAsKeyTitleAndColour) {
  TempDir dir;
  Outcome o = RunIcons(dir, {"search", "Node.js"});
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(o.out.starts_with("nodedotjs\tNode.js\t#5FA04E\n")) << o.out;
  EXPECT_EQ(o.err, "");

  o = RunIcons(dir, {"search", "zzqqxx"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
}

TEST(IconsGalleryTest, HoldsEveryKeyOnceInKeyOrderAndEscapesTitles) {
  TempDir dir;
  Outcome o = RunIcons(dir, {"gallery"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
  std::string page = ReadFile(dir / "icons.html");

  std::vector<std::string> keys;
  for (const catalogue::Icon* row : catalogue::Rows()) keys.emplace_back(row->Slug);
  EXPECT_EQ(Between(page, "<code>", "</code>"), keys);

  std::vector<std::string> titles = Between(page, "<span>", "</span>");
  ASSERT_EQ(titles.size(), keys.size());
  EXPECT_EQ(titles[std::find(keys.begin(), keys.end(), "atandt") - keys.begin()], "AT&amp;T");
  EXPECT_EQ(titles[std::find(keys.begin(), keys.end(), "byjus") - keys.begin()], "Byju&#39;s");
  // No title reaches the page unescaped.
  for (const std::string& title : titles) {
    EXPECT_EQ(title.find_first_of("<>\"'"), std::string::npos) << title;
    for (std::size_t amp = title.find('&'); amp != std::string::npos; amp = title.find('&', amp + 1)) {
      EXPECT_TRUE(title.compare(amp, 5, "&amp;") == 0 || title.compare(amp, 5, "&#39;") == 0)
          << title;
    }
  }
}

TEST(IconsGalleryTest, WritesToTheGivenFileAndReplacesIt) {
  TempDir dir;
  WriteFile(dir / "out.html", std::string(10'000'000, 'x'));  // longer than the page
  Outcome o = RunIcons(dir, {"gallery", "out.html"});
  ASSERT_EQ(o.status, 0) << o.err;
  std::string page = ReadFile(dir / "out.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_TRUE(page.ends_with("</body></html>\n"));
  EXPECT_FALSE(fs::exists(dir / "icons.html"));
}

TEST(IconsGalleryTest, FailsWithTheFileSystemsReason) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  Outcome o = RunIcons(dir, {"gallery", "folder"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "open folder: Is a directory\n");
}

TEST(IconsCommandLineTest, HelpVersionAndUsageErrors) {
  TempDir dir;
  Outcome o = RunIcons(dir, {"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(o.out.starts_with("Usage: linkpage-icons COMMAND [ARGUMENT...]\n"));
  EXPECT_EQ(o.err, "");

  o = RunIcons(dir, {"--version"});
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(o.out.starts_with("linkpage-icons ")) << o.out;
  EXPECT_TRUE(o.out.ends_with("\n"));
  EXPECT_EQ(o.err, "");

  o = RunIcons(dir, {});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err,
            "linkpage-icons: missing command\n"
            "Try 'linkpage-icons --help' for more information.\n");
}

}  // namespace
}  // namespace testing_e2e
