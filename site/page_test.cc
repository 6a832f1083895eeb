#include "site/page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/sources.h"
#include "catalogue/symbols.h"

namespace site {
namespace {

using linkpage::Link;
using linkpage::Status;

const std::string kA(kAvatar);

std::string Render(const std::vector<Link>& links) {
  html::Buffer out;
  Status s = index(links).Render(html::Context(), out);
  EXPECT_TRUE(s.ok()) << s.message();
  return std::string(out.view());
}

TEST(PageTest, GoldenPage) {
  std::vector<Link> links = {
      {"Docs & <more>", "https://example.com/?a=1&b=2", "no-such-icon"},
      {"Ma \"page\" l'été", "/relative", "atandt"},
  };
  std::string atandt_path(catalogue::Icons.Lookup("atandt").Path);
  std::string expected =
      "<head><title>velkaroth</title><meta charset=\"utf-8\"><meta "
      "name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">"
      "<link rel=\"shortcut icon\" href=\"" +
      kA +
      "?s=16\"><meta "
      "name=\"author\" content=\"velkaroth\"><link rel=\"stylesheet\" "
      "href=\"styles.css\"></head>"
      "<body class=\"latte dark:mocha bg-base\"><header class=\"relative "
      "w-full pt-16 pb-10\"><img class=\"mx-auto rounded-full\" "
      "alt=\"avatar\" src=\"" +
      kA +
      "?s=125\"><p class=\"mt-2 text-xl "
      "text-center text-lavender\">@velkaroth</p></header><nav "
      "class=\"relative max-w-screen-sm mx-auto\">"
      "<a class=\"flex relative px-3 py-2 my-6 h-16 text-lg items-center "
      "justify-center text-text bg-surface0 cursor-pointer rounded "
      "border-solid border-2 border-overlay0 hover:bg-surface2 "
      "hover:border-lavender hover:text-blue transition\" "
      "href=\"https://example.com/?a=1&amp;b=2\" rel=\"me noopener "
      "noreferrer\" title=\"Docs &amp; &lt;more&gt;\" target=\"_blank\"><svg "
      "class=\"absolute left-5 w-10 h-10\" role=\"img\" viewBox=\"0 0 24 24\" "
      "xmlns=\"http://www.w3.org/2000/svg\"><title></title><path fill=\"#\" "
      "d=\"\"></path></svg><span>Docs &amp; &lt;more&gt;</span></a>"
      "<a class=\"flex relative px-3 py-2 my-6 h-16 text-lg items-center "
      "justify-center text-text bg-surface0 cursor-pointer rounded "
      "border-solid border-2 border-overlay0 hover:bg-surface2 "
      "hover:border-lavender hover:text-blue transition\" "
      "href=\"/relative\" rel=\"me noopener noreferrer\" title=\"Ma "
      "&#34;page&#34; l&#39;été\" target=\"_blank\"><svg class=\"absolute "
      "left-5 w-10 h-10\" role=\"img\" viewBox=\"0 0 24 24\" "
      "xmlns=\"http://www.w3.org/2000/svg\"><title>AT&amp;T</title><path "
      "fill=\"#009FDB\" d=\"" +
      atandt_path +
      "\"></path></svg><span>Ma "
      "&#34;page&#34; l&#39;été</span></a>"
      "</nav></body>";
  EXPECT_EQ(Render(links), expected);
}

TEST(PageTest, ThePageIsItsHeadAndItsBody) {
  html::Buffer h, b;
  std::vector<Link> none;
  ASSERT_TRUE(head().Render(html::Context(), h).ok());
  ASSERT_TRUE(body(none).Render(html::Context(), b).ok());
  EXPECT_EQ(std::string(h.view()) + std::string(b.view()), Render(none));
  EXPECT_TRUE(b.view().ends_with(
      "<nav class=\"relative max-w-screen-sm mx-auto\"></nav></body>"));
}

TEST(PageTest, CardsKeepListOrderAndDuplicates) {
  std::vector<Link> links = {{"b", "2", ""}, {"a", "1", ""}, {"b", "2", ""}};
  std::string page = Render(links);
  std::size_t first = page.find("<span>b</span>");
  std::size_t second = page.find("<span>a</span>");
  std::size_t third = page.find("<span>b</span>", first + 1);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(third, std::string::npos);
}

TEST(FillTest, PrefixesTheHashAndNothingElse) {
  EXPECT_EQ(fill(""), "#");
  EXPECT_EQ(fill("40AEF0"), "#40AEF0");
  EXPECT_EQ(fill("abc"), "#abc");
}

TEST(IndexTest, IntoABufferAppendsAndTakesNothingFromThePool) {
  std::vector<Link> links = {{"x", "y", "zyte"}};
  std::vector<std::unique_ptr<html::Buffer>> held;
  while (html::PooledBuffers() > 0) held.push_back(html::TakeBuffer());
  html::Buffer out;
  out.Append("kept:");
  ASSERT_TRUE(index(links).Render(html::Context(), out).ok());
  EXPECT_EQ(html::PooledBuffers(), 0u);
  EXPECT_TRUE(out.view().starts_with("kept:<head>"));
  EXPECT_EQ(out.view().substr(5), Render(links));
  for (auto& b : held) html::ReleaseBuffer(std::move(b));
}

// A writer that takes at most `accept` bytes and may report an error.
class LimitedWriter : public html::Writer {
 public:
  LimitedWriter(std::size_t accept, bool fail) : accept_(accept), fail_(fail) {}
  html::WriteResult Write(std::string_view bytes) override {
    ++writes;
    std::size_t n = std::min(bytes.size(), accept_);
    data.append(bytes.substr(0, n));
    if (fail_) return {n, Status::Fail("write dist/index.html: Input/output error")};
    return {n, Status::Ok()};
  }
  int writes = 0;
  std::string data;

 private:
  std::size_t accept_;
  bool fail_;
};

TEST(IndexTest, DeliversThePageInOneWriteAndReportsItsFailure) {
  std::vector<Link> links = {{"x", "y", "zyte"}, {"p", "q", ""}};
  std::string page = Render(links);

  LimitedWriter whole(SIZE_MAX, false);
  ASSERT_TRUE(index(links).Render(html::Context(), whole).ok());
  EXPECT_EQ(whole.writes, 1);
  EXPECT_EQ(whole.data, page);

  LimitedWriter failing(100, true);
  EXPECT_EQ(index(links).Render(html::Context(), failing).message(),
            "write dist/index.html: Input/output error");
  EXPECT_EQ(failing.data, page.substr(0, 100));

  LimitedWriter short_writer(page.size() - 1, false);
  EXPECT_EQ(index(links).Render(html::Context(), short_writer).message(), "short write");
  EXPECT_EQ(short_writer.writes, 1);
}

}  // namespace
}  // namespace site

namespace site {
namespace {

TEST(PageTest, ReservesTheWholePageBeforeWritingCards) {
  std::vector<linkpage::Link> links;
  for (int i = 0; i < 1000; ++i) {
    links.push_back({"Name & \"" + std::to_string(i) + "\"", "https://x/?a&b",
                     i % 2 ? "atandt" : "none"});
  }
  html::Buffer out;
  ASSERT_TRUE(index(links).Render(html::Context(), out).ok());
  // One reservation of exactly the rest of the page: no growth, no slack.
  EXPECT_EQ(out.capacity(), out.size());
}

}  // namespace
}  // namespace site

// The standards page of a list with a `page` block.
namespace site {
namespace {

using linkpage::PageSettings;

std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(LINKPAGE_GOLDEN_DIR) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string RenderPage(const PageSettings& settings, const std::vector<Link>& links) {
  Drawing drawing = Draw(links);
  html::Buffer out;
  Status s = page(settings, links, drawing).Render(html::Context(), out);
  EXPECT_TRUE(s.ok()) << s.message();
  return std::string(out.view());
}

// The number of times `part` occurs in `text`.
std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++n;
  }
  return n;
}

// The goldens that the end-to-end test also holds linkpage's output to,
// from the lists of tests/e2e_test.cc.
TEST(StandardsPageTest, GoldenPages) {
  const std::vector<Link> three = {
      {"GitHub", "https://github.com/velkaroth", "github"},
      {"Q&A <site>", "https://example.com/?a=1&b=2", "nosuchicon"},
      {"Mail", "mailto:me@example.com", ""}};
  const std::vector<Link> five = {
      {"GitHub", "https://github.com/ada", "github"},
      {"Q&A <site>", "https://example.com/?a=1&b=2", "nosuchicon"},
      {"Zotero", "https://www.zotero.org/ada", "zotero"},
      {"Mail", "MAILTO:ada@example.com", "gmail"},
      {"Phone", "tel:+441234567890", "github"}};
  PageSettings full;
  full.Handle = "ada";
  full.Title = "Ada's links & notes";
  full.Gravatar = " Ada@Example.COM ";
  full.Description = "Notes on \"engines\" <and> more";
  full.Lang = "en-GB";
  full.Theme = "ocean";  // the stylesheet's, not the page's
  EXPECT_EQ(RenderPage(full, five), ReadGolden("page-full.html"));
  PageSettings handle;
  handle.Handle = "ada";
  EXPECT_EQ(RenderPage(handle, three), ReadGolden("page-handle.html"));
}

TEST(StandardsPageTest, TheTemplateFillsWhatTheBlockLeavesOut) {
  std::string page = RenderPage(PageSettings(), {});
  const std::string kA(kAvatar);
  EXPECT_EQ(
      page,
      "<!DOCTYPE html><html><head><title>velkaroth</title><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">"
      "<meta property=\"og:title\" content=\"velkaroth\">"
      "<meta property=\"og:image\" content=\"" +
          kA +
          "?s=125\"><meta property=\"og:type\" content=\"profile\">"
          "<link rel=\"shortcut icon\" href=\"" +
          kA +
          "?s=16\"><meta name=\"author\" content=\"velkaroth\">"
          "<link rel=\"stylesheet\" href=\"styles.css\"></head>"
          "<body class=\"latte dark:mocha bg-base\"><header class=\"relative w-full "
          "pt-8 pb-2 sm:pt-16 sm:pb-10\"><img class=\"mx-auto rounded-full w-24 "
          "sm:w-[125px]\" alt=\"velkaroth\" src=\"" +
          kA + "?s=125\" srcset=\"" + kA +
          "?s=250 2x\" width=\"125\" height=\"125\"><p class=\"mt-2 text-xl text-center "
          "text-lavender\">@velkaroth</p></header><nav class=\"relative max-w-screen-sm "
          "mx-auto\"></nav></body></html>");
}

TEST(StandardsPageTest, AvatarAsWrittenOrMadeFromTheAddress) {
  PageSettings given;
  given.Avatar = "img/me.png";
  std::string page = RenderPage(given, {});
  EXPECT_NE(page.find("<meta property=\"og:image\" content=\"img/me.png\">"),
            std::string::npos);
  EXPECT_NE(page.find("<link rel=\"shortcut icon\" href=\"img/me.png\">"),
            std::string::npos);
  EXPECT_NE(
      page.find("alt=\"velkaroth\" src=\"img/me.png\" width=\"125\" height=\"125\">"),
      std::string::npos);
  EXPECT_EQ(page.find("srcset"), std::string::npos);

  PageSettings gravatar;
  gravatar.Gravatar = "ABC";
  const std::string kB =
      "https://gravatar.com/avatar/"
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  page = RenderPage(gravatar, {});
  EXPECT_NE(page.find("src=\"" + kB + "?s=125\" srcset=\"" + kB + "?s=250 2x\""),
            std::string::npos);
  EXPECT_NE(page.find("href=\"" + kB + "?s=16\""), std::string::npos);
}

TEST(GravatarAddressTest, HashesTheTrimmedLowerCasedAddress) {
  const std::string kEmpty =
      "https://gravatar.com/avatar/"
      "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
  const std::string kAbc =
      "https://gravatar.com/avatar/"
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  EXPECT_EQ(GravatarAddress(""), kEmpty);
  EXPECT_EQ(GravatarAddress(" \t\r\n"), kEmpty);
  EXPECT_EQ(GravatarAddress("abc"), kAbc);
  EXPECT_EQ(GravatarAddress("\t ABC \n"), kAbc);
  EXPECT_EQ(GravatarAddress("aBc"), kAbc);
  EXPECT_NE(GravatarAddress("a bc"), kAbc);  // blanks inside stay
  EXPECT_EQ(GravatarAddress(" Ada@Example.COM "), GravatarAddress("ada@example.com"));
}

TEST(StandardsPageTest, MailAndPhoneCardsOpenNoTab) {
  const struct {
    std::string_view url;
    bool tab;
  } kCases[] = {
      {"mailto:me@example.com", false},
      {"MailTo:me@example.com", false},
      {"tel:+441234", false},
      {"TEL:+441234", false},
      {"mailto:", false},
      {"https://example.com/mailto:x", true},
      {"mailto", true},
      {" mailto:me@example.com", true},
      {"/tel:x", true},
      {"", true},
      {"https://example.com", true},
      {"telnet://example.com", true},
  };
  for (const auto& c : kCases) {
    std::string page = RenderPage(PageSettings(), {{"x", std::string(c.url), "github"}});
    EXPECT_EQ(Count(page, "target=\"_blank\""), c.tab ? 1u : 0u) << '"' << c.url << '"';
    EXPECT_EQ(
        Count(page, "<svg class=\"absolute left-5 w-10 h-10\" aria-hidden=\"true\""), 1u);
  }
  // The template's page keeps its tab for every card.
  EXPECT_EQ(Count(Render({{"x", "mailto:me@example.com", ""}}), "target=\"_blank\""), 1u);
}

TEST(StandardsPageTest, EscapesEveryValue) {
  PageSettings s;
  s.Handle = "h<\"&'>";
  s.Title = "t<\"&'>";
  s.Description = "d<\"&'>";
  s.Lang = "l<\"&'>";
  s.Avatar = "a<\"&'>";
  std::string page = RenderPage(s, {{"n<\"&'>", "u<\"&'>", "github"}});
  EXPECT_EQ(Count(page, "<\"&'>"), 0u);
  const std::string kEscaped = "&lt;&#34;&amp;&#39;&gt;";
  EXPECT_EQ(Count(page, "h" + kEscaped), 3u);  // author, alt, header
  EXPECT_EQ(Count(page, "t" + kEscaped), 2u);  // title, og:title
  EXPECT_EQ(Count(page, "d" + kEscaped), 3u);  // description, og:description, header
  EXPECT_EQ(Count(page, "l" + kEscaped), 1u);
  EXPECT_EQ(Count(page, "a" + kEscaped), 3u);  // og:image, icon, img
  EXPECT_EQ(Count(page, "n" + kEscaped), 1u);  // the label (no title repeats it)
  EXPECT_EQ(Count(page, "u" + kEscaped), 1u);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html><html lang=\"l" + kEscaped + "\"><head>"));
}

TEST(StandardsPageTest, FooterCreditsOnlyTheSetsDrawnInTheirOrder) {
  const struct {
    std::vector<std::string> icons;
    std::vector<std::string_view> sets;
  } kCases[] = {
      {{}, {}},
      {{"", "nosuchicon", "GitHub"}, {}},
      {{"github", "github", "rss"}, {"fa"}},
      {{"gmail", "zotero", "nosuchicon", "github", "1password", "gmail"},
       {"academicons", "fa", "monogram", "streamline"}},
  };
  for (const auto& c : kCases) {
    std::vector<Link> links;
    for (const std::string& icon : c.icons) links.push_back({"n", "u", icon});
    Drawing drawing = Draw(links);
    std::vector<std::string_view> keys;
    for (const catalogue::GlyphSet* set : drawing.Sets) keys.push_back(set->Key);
    EXPECT_EQ(keys, c.sets) << testing::PrintToString(c.icons);
    std::string page = RenderPage(PageSettings(), links);
    EXPECT_EQ(Count(page, "<footer"), c.sets.empty() ? 0u : 1u);
    for (const catalogue::GlyphSet& set : catalogue::GlyphSets()) {
      bool drawn = std::find(c.sets.begin(), c.sets.end(), set.Key) != c.sets.end();
      EXPECT_EQ(Count(page, ">" + std::string(set.Name) + "</a>"), drawn ? 1u : 0u)
          << set.Key;
    }
  }
  std::string page = RenderPage(PageSettings(), {{"n", "u", "github"}});
  EXPECT_TRUE(page.ends_with(
      "</nav><footer class=\"mt-10 px-4 pb-10 text-sm text-center text-subtext1\">Icons: "
      "<a class=\"underline\" href=\"https://fontawesome.com\">Font Awesome Free "
      "7.3.1</a> "
      "(<a class=\"underline\" href=\"https://creativecommons.org/licenses/by/4.0/\">CC "
      "BY "
      "4.0</a>)</footer></body></html>"));
}

TEST(DrawTest, OneGlyphACardAndTheColoursDrawn) {
  std::vector<Link> links = {{"a", "", "github"},
                             {"b", "", "nosuchicon"},
                             {"c", "", "gmail"},
                             {"d", "", "github"}};
  Drawing drawing = Draw(links);
  ASSERT_EQ(drawing.Glyphs.size(), 4u);
  EXPECT_EQ(drawing.Glyphs[0], catalogue::Icons.Lookup("github"));
  EXPECT_EQ(drawing.Glyphs[1], catalogue::Icon{});
  EXPECT_EQ(drawing.Glyphs[2], catalogue::Icons.Lookup("gmail"));
  EXPECT_EQ(drawing.Hexes, (std::vector<std::string_view>{"181717", "EA4335", "181717"}));
}

// A key that names no brand draws its symbol, credited to the set that
// every symbol comes from; a brand of the same key would win.
TEST(DrawTest, SymbolsWhereTheCatalogueHasNoRow) {
  for (const catalogue::Icon* symbol : catalogue::Symbols()) {
    std::vector<Link> links = {{"s", "", std::string(symbol->Slug)}};
    Drawing drawing = Draw(links);
    catalogue::Icon brand = catalogue::Icons.Lookup(symbol->Slug);
    EXPECT_EQ(drawing.Glyphs[0], brand.Slug.empty() ? *symbol : brand) << symbol->Slug;
    ASSERT_EQ(drawing.Sets.size(), 1u) << symbol->Slug;
    if (brand.Slug.empty()) {
      EXPECT_EQ(drawing.Sets[0]->Key, "fa") << symbol->Slug;
    }
    // The template's page never draws a symbol.
    if (brand.Slug.empty() && !symbol->Path.empty()) {
      EXPECT_EQ(Render(links).find(symbol->Path), std::string::npos) << symbol->Slug;
    }
  }
}

TEST(StandardsPageTest, OneBufferReservedOnceAndDeliveredInOneWrite) {
  std::vector<Link> links;
  for (int i = 0; i < 1000; ++i) {
    links.push_back({"Name & \"" + std::to_string(i) + "\"",
                     i % 3 ? "https://x/?a&b" : "tel:1", i % 2 ? "atandt" : "zotero"});
  }
  PageSettings settings;
  settings.Description = "<described>";
  Drawing drawing = Draw(links);
  html::Buffer out;
  ASSERT_TRUE(page(settings, links, drawing).Render(html::Context(), out).ok());
  // One reservation of exactly the rest of the page: no growth, no slack.
  EXPECT_EQ(out.capacity(), out.size());

  std::vector<std::unique_ptr<html::Buffer>> held;
  while (html::PooledBuffers() > 0) held.push_back(html::TakeBuffer());
  html::Buffer appended;
  appended.Append("kept:");
  ASSERT_TRUE(page(settings, links, drawing).Render(html::Context(), appended).ok());
  EXPECT_EQ(html::PooledBuffers(), 0u);
  EXPECT_EQ(appended.view().substr(5), out.view());
  for (auto& b : held) html::ReleaseBuffer(std::move(b));

  LimitedWriter whole(SIZE_MAX, false);
  ASSERT_TRUE(page(settings, links, drawing).Render(html::Context(), whole).ok());
  EXPECT_EQ(whole.writes, 1);
  EXPECT_EQ(whole.data, out.view());
}

}  // namespace
}  // namespace site
