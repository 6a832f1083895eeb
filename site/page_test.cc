/*
 * The tests render the two forms of the links page to text and compare that text, whole or in
 * pieces, with what is expected. Render does this for the template's page, made by index;
 * RenderPage first calls Draw on the links and hands the result to page. Both write into a fresh
 * Buffer and return a copy of its text. Some tests call the components directly instead, to see
 * how the page is delivered: one exact reservation, one write, and the writer's failure passed on.
 * Since page keeps references, its settings, links and drawing must live until Render returns.
 */
#include "site/page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/sources.h"
#include "catalogue/symbols.h"
#include "site/stylesheet.h"

namespace site {
namespace {

using linkpage::Link;
using linkpage::Status;

// A std::string, because the expected texts are joined with operator+, which takes a string but
// not a string_view beside a literal.
const std::string kA(kAvatar);

// Gives the text of the template's page. The result is a copy, as the view belongs to the local
// buffer and ends with it. A failed status marks the test as failed but does not stop it, so the
// caller still compares whatever was written.
std::string Render(const std::vector<Link>& links) {
  html::Buffer out;
  Status s = index(links).Render(html::Context(), out);
  EXPECT_TRUE(s.ok()) << s.message();
  return std::string(out.view());
}

// Holds the template's page to its exact bytes, with two cards that differ on purpose. The first
// has a key without a catalogue row, and its svg is still written, with an empty title, the fill
// "#" and an empty path. The second has a known key and a name with quotes, which become &#34; and
// &#39;, while the é passes through unchanged.
TEST(PageTest, GoldenPage) {
  std::vector<Link> links = {
      {"Docs & <more>", "https://example.com/?a=1&b=2", "no-such-icon"},
      {"Ma \"page\" l'été", "/relative", "atandt"},
  };
  // The path data comes from the catalogue itself, so this test checks where the path is placed
  // and not what it draws.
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

// With no links the nav element is still written, opened and closed with nothing between, so an
// empty list gives a complete page.
TEST(PageTest, ThePageIsItsHeadAndItsBody) {
  html::Buffer h, b;
  std::vector<Link> none;
  ASSERT_TRUE(head().Render(html::Context(), h).ok());
  ASSERT_TRUE(body(none).Render(html::Context(), b).ok());
  EXPECT_EQ(std::string(h.view()) + std::string(b.view()), Render(none));
  EXPECT_TRUE(b.view().ends_with(
      "<nav class=\"relative max-w-screen-sm mx-auto\"></nav></body>"));
}

// The names run b, a, b: sorting would move the middle card and dropping duplicates would lose the
// third, so either change fails here.
TEST(PageTest, CardsKeepListOrderAndDuplicates) {
  std::vector<Link> links = {{"b", "2", ""}, {"a", "1", ""}, {"b", "2", ""}};
  std::string page = Render(links);
  std::size_t first = page.find("<span>b</span>");
  std::size_t second = page.find("<span>a</span>");
  // The search starts one past the first match, so it finds the second card named b and not the
  // first one again.
  std::size_t third = page.find("<span>b</span>", first + 1);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  // The comparison above also holds when the third card is missing, because npos is the largest
  // size_t. This line rules that out.
  EXPECT_NE(third, std::string::npos);
}

TEST(IndexTest, IntoABufferAppendsAndTakesNothingFromThePool) {
  std::vector<Link> links = {{"x", "y", "zyte"}};
  // Holding the buffers keeps the pool at zero during the render. If the render borrowed a buffer
  // and gave it back, the count checked afterwards would no longer be zero.
  std::vector<std::unique_ptr<html::Buffer>> held;
  while (html::PooledBuffers() > 0) held.push_back(html::TakeBuffer());
  html::Buffer out;
  out.Append("kept:");
  ASSERT_TRUE(index(links).Render(html::Context(), out).ok());
  EXPECT_EQ(html::PooledBuffers(), 0u);
  EXPECT_TRUE(out.view().starts_with("kept:<head>"));
  // The first 5 bytes are "kept:", the text that was in the buffer before. What follows must equal
  // a page rendered into an empty buffer.
  EXPECT_EQ(out.view().substr(5), Render(links));
  // The buffers go back only after the last check, so that later tests in the same process find
  // the pool filled again.
  for (auto& b : held) html::ReleaseBuffer(std::move(b));
}

// A writer that takes at most `accept` bytes and may report an error.
class LimitedWriter : public html::Writer {
 public:
  LimitedWriter(std::size_t accept, bool fail) : accept_(accept), fail_(fail) {}
  // The limit holds for one call, not for the total: a second call could take `accept_` bytes
  // more. With `fail_` set the bytes are still kept and counted, so a caller gets a partial count
  // and an error together. Without it, a count below bytes.size() comes with an Ok status, which
  // is the short write the test below provokes.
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

  // SIZE_MAX makes the limit ineffective: std::min then picks the size of the bytes offered.
  LimitedWriter whole(SIZE_MAX, false);
  ASSERT_TRUE(index(links).Render(html::Context(), whole).ok());
  EXPECT_EQ(whole.writes, 1);
  EXPECT_EQ(whole.data, page);

  // The page is longer than 100 bytes, so this write is both short and failed. The writer's own
  // message must win over "short write", and the bytes it took are the start of the page.
  LimitedWriter failing(100, true);
  EXPECT_EQ(index(links).Render(html::Context(), failing).message(),
            "write dist/index.html: Input/output error");
  EXPECT_EQ(failing.data, page.substr(0, 100));

  // One byte is left over and the writer reports no error, so the failure has to come from
  // comparing the counts. A single write shows that the remaining byte is not offered again.
  LimitedWriter short_writer(page.size() - 1, false);
  EXPECT_EQ(index(links).Render(html::Context(), short_writer).message(), "short write");
  EXPECT_EQ(short_writer.writes, 1);
}

}  // namespace
}  // namespace site

namespace site {
namespace {

// Guards the size calculation done before the cards are written. Any markup added to a card must
// be counted there too, or the buffer grows and its capacity no longer equals its size.
TEST(PageTest, ReservesTheWholePageBeforeWritingCards) {
  std::vector<linkpage::Link> links;
  for (int i = 0; i < 1000; ++i) {
    // The names need escaping, so the reservation must count escaped lengths. For i = 7 the name
    // has 10 characters and takes 22 bytes: & becomes 5 bytes and each of the two quotes becomes 5
    // as well. The number grows from one digit to three and the icon key alternates, so cards
    // differ in length.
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

// A file that cannot be opened gives an empty string and no error of its own, so a missing golden
// shows up as a failed comparison against nothing.
std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(LINKPAGE_GOLDEN_DIR) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string RenderPage(const PageSettings& settings, const std::vector<Link>& links) {
  // The drawing needs a name here because page keeps a reference to it. Arguments that a caller
  // passes as temporaries live until this function has returned, which covers the rendering.
  Drawing drawing = Draw(links);
  html::Buffer out;
  Status s = page(settings, links, drawing).Render(html::Context(), out);
  EXPECT_TRUE(s.ok()) << s.message();
  return std::string(out.view());
}

// The number of times `part` occurs in `text`.
std::size_t Count(std::string_view text, std::string_view part) {
  // Matches are counted without overlap, since each search resumes behind the last match: "aa"
  // occurs once in "aaa". `part` must not be empty, or the search would find the same place for
  // ever.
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
  // The three cards cover a key that draws a glyph, a key that names nothing, and no key at all.
  const std::vector<Link> three = {
      {"GitHub", "https://github.com/velkaroth", "github"},
      {"Q&A <site>", "https://example.com/?a=1&b=2", "nosuchicon"},
      {"Mail", "mailto:me@example.com", ""}};
  // Adds what the shorter list lacks: a mail address with its scheme in capitals, a phone address,
  // and the same icon on two cards, which must not credit its set twice.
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
  // Only the handle is given here, so the page has to fill the title and the avatar's name from
  // it.
  PageSettings handle;
  handle.Handle = "ada";
  EXPECT_EQ(RenderPage(handle, three), ReadGolden("page-handle.html"));
  PageSettings no_owner;
  no_owner.Title = "Mira Okafor";
  no_owner.Description = "Talks & notes";
  no_owner.Lang = "en";
  no_owner.URL = "https://mira.example/links/";
  EXPECT_EQ(RenderPage(no_owner, three), ReadGolden("page-no-owner.html"));
}

// A block that leaves a key out leaves it off the page: nothing of the
// template's owner, whose handle and Gravatar only the template's page shows.
TEST(StandardsPageTest, AnEmptyBlockNamesNoOne) {
  const std::string page =
      RenderPage(PageSettings(), {{"x", "https://x.example", "github"}});
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html><html><head><title>Links</title>"))
      << page;
  EXPECT_NE(page.find("<meta property=\"og:title\" content=\"Links\">"),
            std::string::npos);
  // These are sought in the whole page, so the link used here must not contain them either. The
  // missing "<text" shows that the fallback title "Links" yields no initials: the circle is drawn
  // empty, not with an L.
  for (std::string_view absent :
       {std::string_view("velkaroth"), kAvatar, std::string_view("gravatar"),
        std::string_view("og:image"), std::string_view("name=\"author\""),
        std::string_view("canonical"), std::string_view("og:url"), std::string_view("@"),
        std::string_view("<img"), std::string_view("<text")}) {
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  }
  EXPECT_NE(page.find("<link rel=\"shortcut icon\" href=\"data:image/svg+xml,"),
            std::string::npos);
  EXPECT_NE(page.find("<svg class=\"mx-auto rounded-full avatar w-24 h-24 sm:w-[125px] "
                      "sm:h-[125px]\" role=\"img\" "
                      "aria-label=\"Links\" width=\"125\" height=\"125\" "
                      "viewBox=\"0 0 125 125\"><circle cx=\"62.5\" cy=\"62.5\" "
                      "r=\"62.5\"></circle></svg></header>"),
            std::string::npos);
}

// Who the page names, from the handle and the title: the title, the name of
// the avatar, the initials drawn without one, the handle line and author.
TEST(StandardsPageTest, NamesOnlyWhatTheBlockGives) {
  // The title falls back to the handle, and the avatar is named after the handle before the title.
  // Initials come from the title if there is one, else from the handle: the first letters of the
  // first and last words. "(ada)  countess of lovelace" skips the bracket and the middle words and
  // gives AL, while a single word gives one letter. Only ASCII letters are raised, so é stays
  // small beside Z. Text without a letter gives no initials.
  const struct {
    const char* handle;
    const char* title;
    const char* shown_title;
    const char* name;      // the avatar's alt text or label
    const char* initials;  // "" for none drawn
    const char* author;    // "" for no handle line and no author
  } kCases[] = {
      {"ada", "", "ada", "ada", "A", "ada"},
      {"@ada", "", "ada", "ada", "A", "ada"},  // one "@" dropped
      {"@@ada", "", "@ada", "@ada", "A", "@ada"},
      {"", "Ada Lovelace", "Ada Lovelace", "Ada Lovelace", "AL", ""},
      {"ada", "Notes and links by Ada", "Notes and links by Ada", "ada", "NA", "ada"},
      {"", "  (ada)  countess of lovelace ", "  (ada)  countess of lovelace ",
       "  (ada)  countess of lovelace ", "AL", ""},
      {"", "\u00e9mile zola", "\u00e9mile zola", "\u00e9mile zola", "\u00e9Z", ""},
      {"", "\u202E!! ??", "\u202E!! ??", "\u202E!! ??", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title + std::string("/") + c.handle);
    PageSettings s;
    s.Handle = c.handle;
    s.Title = c.title;
    const std::string page = RenderPage(s, {});
    EXPECT_NE(page.find("<title>" + std::string(c.shown_title) + "</title>"),
              std::string::npos);
    EXPECT_NE(page.find("aria-label=\"" + std::string(c.name) + "\""), std::string::npos);
    const std::string initials = c.initials;
    // Compares two truth values. With no initials the text sought is an empty text element, which
    // must not be written at all.
    EXPECT_EQ(page.find("font-size=\"50\">" + initials + "</text>") != std::string::npos,
              !initials.empty());
    // The favicon of these pages can hold initials too, but its markup is percent-encoded as
    // "%3Ctext", so only the drawing in the header is counted.
    EXPECT_EQ(Count(page, "<text"), initials.empty() ? 0u : 1u);
    const std::string author = c.author;
    if (author.empty()) {
      // The bare word is sought, so neither the meta element nor anything else on the page may
      // hold it. The class text-lavender stands for the handle line.
      EXPECT_EQ(page.find("author"), std::string::npos);
      EXPECT_EQ(page.find("text-lavender"), std::string::npos);
    } else {
      EXPECT_NE(page.find("<meta name=\"author\" content=\"" + author + "\">"),
                std::string::npos);
      EXPECT_NE(page.find("text-lavender\">@" + author + "</p>"), std::string::npos);
    }
  }
}

// The favicon of a page without an avatar: its initials in the theme's
// light colours, as an SVG in a data address that needs no request.
TEST(StandardsPageTest, TheIconOfAPageWithoutAnAvatarIsItsInitials) {
  PageSettings s;
  s.Handle = "ada";
  s.Theme = "ocean";
  const std::string page = RenderPage(s, {});
  // Writes a colour the way the data address holds it. "%%23" prints "%23", the encoded "#",
  // because a bare "#" would begin the address's fragment. "%06x" pads with zeros, so 0x0a0b0c
  // becomes "%230a0b0c". That is 9 characters and a terminator, within the 16 bytes.
  const auto hex = [](std::string_view name) {
    char out[16];
    std::snprintf(out, sizeof out, "%%23%06x", SchemeColour("ocean", "light", name));
    return std::string(out);
  };
  // The inner quotes are written as %27 and the angle brackets as %3C and %3E, so the SVG cannot
  // end the href attribute that surrounds it. The handle "ada" gives the single initial A.
  EXPECT_NE(
      page.find(
          "<link rel=\"shortcut icon\" href=\"data:image/svg+xml,"
          "%3Csvg%20xmlns=%27http://www.w3.org/2000/"
          "svg%27%20viewBox=%270%200%2064%2064%27"
          "%3E%3Ccircle%20cx=%2732%27%20cy=%2732%27%20r=%2732%27%20fill=%27" +
          hex("surface0") +
          "%27/%3E%3Ctext%20x=%2732%27%20y=%2732%27%20dy=%27.35em%27%20"
          "text-anchor=%27middle%27%20font-family=%27sans-serif%27%20font-size=%2728%27"
          "%20fill=%27" +
          hex("text") + "%27%3EA%3C/text%3E%3C/svg%3E\">"),
      std::string::npos)
      << page;
}

TEST(StandardsPageTest, AvatarAsWrittenOrMadeFromTheAddress) {
  // There is no page address in this block, so the relative avatar stays as written in the head as
  // well as in the body.
  PageSettings given;
  given.Handle = "ada";
  given.Avatar = "img/me.png";
  std::string page = RenderPage(given, {});
  EXPECT_NE(page.find("<meta property=\"og:image\" content=\"img/me.png\">"),
            std::string::npos);
  EXPECT_NE(page.find("<link rel=\"shortcut icon\" href=\"img/me.png\">"),
            std::string::npos);
  EXPECT_NE(
      page.find(
          "<img class=\"mx-auto rounded-full avatar w-24 sm:w-[125px]\" alt=\"ada\" "
          "src=\"img/me.png\" width=\"125\" height=\"125\">"),
      std::string::npos);
  // A given avatar is one picture of unknown size, so no second resolution is offered for it.
  EXPECT_EQ(page.find("srcset"), std::string::npos);

  // Gravatar's neutral figure, not a broken image, for an address it has
  // no picture for.
  PageSettings gravatar;
  // Hashed as "abc", because the address is lower-cased first; the digest below is the one
  // GravatarAddressTest expects for "abc".
  gravatar.Gravatar = "ABC";
  const std::string kB =
      "https://gravatar.com/avatar/"
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  page = RenderPage(gravatar, {});
  // One address serves three sizes: 125 for the image, 250 for screens of double density, and 16
  // for the icon. The & between the parameters is escaped because it stands in an attribute.
  // Without handle and title the alt text is the fallback "Links".
  EXPECT_NE(page.find("alt=\"Links\" src=\"" + kB + "?s=125&amp;d=mp\" srcset=\"" + kB +
                      "?s=250&amp;d=mp 2x\""),
            std::string::npos);
  EXPECT_NE(
      page.find("<meta property=\"og:image\" content=\"" + kB + "?s=125&amp;d=mp\">"),
      std::string::npos);
  EXPECT_NE(page.find("href=\"" + kB + "?s=16&amp;d=mp\""), std::string::npos);
}

// With the page's own address, the head names it and every relative address
// in it is made absolute against it; the body keeps the avatar as written.
TEST(StandardsPageTest, ThePagesOwnAddressMakesTheHeadsAddressesAbsolute) {
  // The rows follow the usual rules for relative references. The part after the last slash of the
  // path is dropped first: "/links/index.html" and "/links/" both lead to "/links/me.png", but
  // "/links" leads to "/me.png". Surplus ".." steps stop at the root. "?s=2" replaces the query
  // and keeps the path, while "#me" keeps both. "//cdn.example" takes over only the scheme, in the
  // capitals it was written in. A leading blank is dropped.
  const struct {
    const char* url;
    const char* avatar;
    const char* absolute;
  } kCases[] = {
      {"https://ada.example/links/", "img/me.png",
       "https://ada.example/links/img/me.png"},
      {"https://ada.example/links/index.html", "me.png",
       "https://ada.example/links/me.png"},
      {"https://ada.example/links", "me.png", "https://ada.example/me.png"},
      {"https://ada.example", "me.png", "https://ada.example/me.png"},
      {"https://ada.example/a/b/", "../me.png", "https://ada.example/a/me.png"},
      {"https://ada.example/a/", "../../../me.png", "https://ada.example/me.png"},
      {"https://ada.example/a/", "./x/./me.png?s=1#f",
       "https://ada.example/a/x/me.png?s=1#f"},
      {"https://ada.example/a/?q=1#top", "/me.png", "https://ada.example/me.png"},
      {"https://ada.example/a/?q=1#top", "?s=2", "https://ada.example/a/?s=2"},
      {"https://ada.example/a/?q=1#top", "#me", "https://ada.example/a/?q=1#me"},
      {"https://ada.example:8443/a/", " me.png", "https://ada.example:8443/a/me.png"},
      {"HTTPS://ada.example/", "//cdn.example/me.png", "HTTPS://cdn.example/me.png"},
      {"https://ada.example/", "https://cdn.example/me.png",
       "https://cdn.example/me.png"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.url) + " " + c.avatar);
    PageSettings s;
    s.Handle = "ada";
    s.URL = c.url;
    s.Avatar = c.avatar;
    const std::string page = RenderPage(s, {});
    const std::string url = c.url, absolute = c.absolute;
    // The page's own address is written out unchanged, capitals, query and fragment included; it
    // is only the base for the others.
    EXPECT_NE(page.find("<link rel=\"canonical\" href=\"" + url + "\">"),
              std::string::npos);
    EXPECT_NE(page.find("<meta property=\"og:url\" content=\"" + url + "\">"),
              std::string::npos);
    EXPECT_NE(page.find("<meta property=\"og:image\" content=\"" + absolute + "\">"),
              std::string::npos);
    EXPECT_NE(page.find("<link rel=\"shortcut icon\" href=\"" + absolute + "\">"),
              std::string::npos);
    // The body is not resolved: even the row with a leading blank in its avatar must show that
    // blank in src.
    EXPECT_NE(page.find("src=\"" + std::string(c.avatar) + "\""), std::string::npos);
  }
}

TEST(GravatarAddressTest, HashesTheTrimmedLowerCasedAddress) {
  const std::string kEmpty =
      "https://gravatar.com/avatar/"
      "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
  const std::string kAbc =
      "https://gravatar.com/avatar/"
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  EXPECT_EQ(GravatarAddress(""), kEmpty);
  // An address of blanks alone trims to nothing, so it hashes like the empty one and is not
  // treated as an error.
  EXPECT_EQ(GravatarAddress(" \t\r\n"), kEmpty);
  EXPECT_EQ(GravatarAddress("abc"), kAbc);
  EXPECT_EQ(GravatarAddress("\t ABC \n"), kAbc);
  EXPECT_EQ(GravatarAddress("aBc"), kAbc);
  EXPECT_NE(GravatarAddress("a bc"), kAbc);  // blanks inside stay
  // Both steps together, and a check that the order of blanks and capitals in the input does not
  // matter to the digest.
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
    // The count is exact because the page has one card and its footer links open no tab of their
    // own.
    EXPECT_EQ(Count(page, "target=\"_blank\""), c.tab ? 1u : 0u) << '"' << c.url << '"';
    EXPECT_EQ(
        Count(page, "<svg class=\"absolute left-5 w-10 h-10\" aria-hidden=\"true\""), 1u);
  }
  // The template's page keeps its tab for every card.
  EXPECT_EQ(Count(Render({{"x", "mailto:me@example.com", ""}}), "target=\"_blank\""), 1u);
}

// A line-art glyph's <svg> carries the class that thins its outline, on a
// page with a `page` block only.
TEST(StandardsPageTest, MarksTheLineArtGlyphs) {
  // Of these three only Debian's glyph is line art. The other two, a brand and a symbol, must keep
  // the plain class.
  const std::vector<Link> links = {
      {"Debian", "https://debian.org", "debian"},
      {"GitHub", "https://github.com", "github"},
      {"Mail", "mailto:me@example.com", "email"},
  };
  std::string page = RenderPage(PageSettings(), links);
  EXPECT_EQ(Count(page, "<svg class=\"absolute left-5 w-10 h-10 line-art\" aria-hidden"),
            1u);
  EXPECT_EQ(Count(page, "<svg class=\"absolute left-5 w-10 h-10\" aria-hidden"), 2u);
  // The mark comes before GitHub's address, and so before the second card: together with the count
  // of one above, it must be on Debian's.
  EXPECT_LT(page.find("line-art"), page.find("github.com"));
  EXPECT_EQ(Count(Render(links), "line-art"), 0u);
}

TEST(StandardsPageTest, EscapesEveryValue) {
  // Every value is its own letter followed by the same five special characters, so the counts
  // below tell which value was written where, and how often. A new place for a value changes its
  // count.
  PageSettings s;
  s.Handle = "h<\"&'>";
  s.Title = "t<\"&'>";
  s.Description = "d<\"&'>";
  s.Lang = "l<\"&'>";
  s.Avatar = "a<\"&'>";
  std::string page = RenderPage(s, {{"n<\"&'>", "u<\"&'>", "github"}});
  // The raw sequence may not appear anywhere, whichever value it came from.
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
  // The second row draws nothing, since "GitHub" in capitals is not the key "github": keys are
  // compared exactly. In the third, three cards share one set, which is credited once. The fourth
  // repeats gmail and lists its icons in another order than the sets expected, so the order must
  // come from the table of sets and not from the cards.
  const struct {
    std::vector<std::string> icons;
    std::vector<std::string_view> sets;
  } kCases[] = {
      {{}, {}},
      {{"", "nosuchicon", "GitHub"}, {}},
      {{"github", "github", "rss"}, {"fa"}},
      {{"gmail", "zotero", "nosuchicon", "github", "1password", "gmail"},
       {"academicons", "fa", "monogram", "streamline"}},
      // Page brands, drawn with their own sets' icons, and a symbol.
      {{"friendica", "chessdotcom", "email"}, {"boxicons", "fa", "forkawesome"}},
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
    // Goes through the whole table and not just the sets expected, so a credit for a set that was
    // not drawn fails too. The name is sought up to its closing tag, so that a longer name
    // beginning the same way is not counted.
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
      "4.0</a>, modified)</footer></body></html>"));
  // Only a licence that asks for it gets the change note.
  page = RenderPage(PageSettings(), {{"n", "u", "chessdotcom"}});
  EXPECT_TRUE(
      page.ends_with(">Boxicons Brands 1.0.5</a> (<a class=\"underline\" "
                     "href=\"https://opensource.org/license/mit\">MIT</a>)</footer>"
                     "</body></html>"))
      << page.substr(page.rfind("<footer"));
}

// The line that docs/catalogue.md gives a page without a `page` block to
// paste is the credit line that a page with one writes for the CC BY sets,
// but for the classes of its links.
TEST(StandardsPageTest, TheDocumentationsCreditLineIsTheFootersForTheCcBySets) {
  std::ifstream in(LINKPAGE_CATALOGUE_DOC);
  std::string doc, line;
  while (std::getline(in, line)) {
    // If several lines begin this way, the last one is compared.
    if (line.starts_with("Icons: <a href=")) doc = line;
  }
  ASSERT_FALSE(doc.empty()) << "docs/catalogue.md gives no credit line";
  // These two icons come from the sets the documentation's line has to credit; both cards are
  // needed to get the full line.
  std::string page =
      RenderPage(PageSettings(), {{"n", "u", "github"}, {"n", "u", "gmail"}});
  std::size_t start = page.find("<footer");
  ASSERT_NE(start, std::string::npos);
  // Moves past the whole opening tag, whose classes are not part of the credit line.
  start = page.find('>', start) + 1;
  std::string footer = page.substr(start, page.find("</footer>") - start);
  // Removes the 18 characters of the class attribute, leading blank included, once per link. Each
  // pass takes one away, so the loop ends when none is left.
  for (std::size_t at; (at = footer.find(" class=\"underline\"")) != std::string::npos;)
    footer.erase(at, 18);
  EXPECT_EQ(doc, footer);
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
  // Four glyphs but three colours: the unknown key adds an empty Icon and no colour. The two lists
  // therefore do not share indexes; Hexes[1] belongs to Glyphs[2].
  EXPECT_EQ(drawing.Hexes, (std::vector<std::string_view>{"181717", "EA4335", "181717"}));
}

// A key that names no brand draws its symbol, credited to the set that
// every symbol comes from; a brand of the same key would win.
TEST(DrawTest, SymbolsWhereTheCatalogueHasNoRow) {
  for (const catalogue::Icon* symbol : catalogue::Symbols()) {
    std::vector<Link> links = {{"s", "", std::string(symbol->Slug)}};
    Drawing drawing = Draw(links);
    // A lookup that finds no row gives an Icon with an empty Slug, which is how the checks below
    // tell whether a brand hides the symbol.
    catalogue::Icon brand = catalogue::Icons.Lookup(symbol->Slug);
    EXPECT_EQ(drawing.Glyphs[0], brand.Slug.empty() ? *symbol : brand) << symbol->Slug;
    // Stops the test here if there is no set, as the check below reads Sets[0].
    ASSERT_EQ(drawing.Sets.size(), 1u) << symbol->Slug;
    if (brand.Slug.empty()) {
      EXPECT_EQ(drawing.Sets[0]->Key, "fa") << symbol->Slug;
    }
    // The template's page never draws a symbol.
    if (brand.Slug.empty() && !symbol->Path.empty()) {
      // Symbols without a path are passed over, because searching for an empty string succeeds at
      // position 0 in any text.
      EXPECT_EQ(Render(links).find(symbol->Path), std::string::npos) << symbol->Slug;
    }
  }
}

TEST(StandardsPageTest, OneBufferReservedOnceAndDeliveredInOneWrite) {
  std::vector<Link> links;
  // The three conditions run at different steps, so addresses with and without a tab meet
  // different icons: i = 0 gives tel and debian, 1 https and atandt, 2 https and zotero, 3 tel and
  // atandt. Debian also brings the longer line-art class, so the size must be worked out card by
  // card.
  for (int i = 0; i < 1000; ++i) {
    links.push_back({"Name & \"" + std::to_string(i) + "\"",
                     i % 3 ? "https://x/?a&b" : "tel:1",
                     i % 2 ? "atandt" : (i % 4 ? "zotero" : "debian")});
  }
  PageSettings settings;
  settings.Description = "<described>";
  // One drawing serves all three renderings below; links and settings stay unchanged in between,
  // as page requires.
  Drawing drawing = Draw(links);
  html::Buffer out;
  ASSERT_TRUE(page(settings, links, drawing).Render(html::Context(), out).ok());
  // One reservation of exactly the rest of the page: no growth, no slack.
  EXPECT_EQ(out.capacity(), out.size());

  // Empties the pool and holds its buffers, so that a buffer borrowed by the next rendering would
  // show in the count after it.
  std::vector<std::unique_ptr<html::Buffer>> held;
  while (html::PooledBuffers() > 0) held.push_back(html::TakeBuffer());
  html::Buffer appended;
  appended.Append("kept:");
  ASSERT_TRUE(page(settings, links, drawing).Render(html::Context(), appended).ok());
  EXPECT_EQ(html::PooledBuffers(), 0u);
  // Text already in the buffer must not change the page: behind the 5 bytes of "kept:" it equals
  // the first rendering.
  EXPECT_EQ(appended.view().substr(5), out.view());
  for (auto& b : held) html::ReleaseBuffer(std::move(b));

  // A writer that is not a Buffer still gets the page whole, in a single call and with the same
  // bytes.
  LimitedWriter whole(SIZE_MAX, false);
  ASSERT_TRUE(page(settings, links, drawing).Render(html::Context(), whole).ok());
  EXPECT_EQ(whole.writes, 1);
  EXPECT_EQ(whole.data, out.view());
}

}  // namespace
}  // namespace site
