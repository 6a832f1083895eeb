#include "site/page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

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
