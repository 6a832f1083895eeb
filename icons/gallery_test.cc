/*
 * Checks the page that gallery() builds as plain text, without parsing the HTML. Each test makes a
 * few Icon values on its stack, passes an array of pointers to them, and searches the rendered
 * string for exact pieces of markup. What a tile takes from its Icon (title, key, colour, path) is
 * set by the test, but the source lines, the symbol's other words and the colours of the schemes
 * come from the catalogue and the stylesheet code, so a change there changes what is expected
 * here.
 */
#include "icons/gallery.h"

#include <gtest/gtest.h>

#include <string>

namespace icons {
namespace {

using catalogue::Icon;

// The component holds only a view of `rows`, which is enough here because it is rendered within
// the same expression. The text is copied out of the buffer, so the result outlives it.
std::string Render(std::span<const Icon* const> rows) {
  html::Buffer out;
  EXPECT_TRUE(gallery(rows).Render(html::Context(), out).ok());
  return std::string(out.view());
}

// The search resumes one character after each hit, so overlapping occurrences count too: "aa" is
// found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST(GalleryTest, DrawsEachRowOnceInOrderWithItsKeyTitleAndColour) {
  const Icon zyte{"Zyte", "zyte", "B02CCE", "M1 2h3z"};
  const Icon node{"Node.js", "nodedotjs", "5FA04E", "m4 5v6"};
  // The keys are in reverse alphabetical order, so a page that sorted its rows would fail the
  // comparison of positions below.
  const Icon* rows[] = {&node, &zyte};
  std::string page = Render(rows);

  EXPECT_TRUE(page.starts_with("<!DOCTYPE html><html lang=\"en\"><head>"));
  EXPECT_TRUE(page.ends_with("</body></html>\n"));
  EXPECT_NE(page.find("<h1>2 icons</h1>"), std::string::npos);
  EXPECT_NE(page.find("<input id=\"q\" type=\"search\""), std::string::npos);
  // The search text is the key, the folded title "node.js" and the title without its marks,
  // "nodejs". The source line is looked up by the key alone.
  EXPECT_NE(
      page.find("<figure data-search=\"nodedotjs node.js nodejs\"><svg role=\"img\" "
                "viewBox=\"0 0 24 24\" xmlns=\"http://www.w3.org/2000/svg\">"
                "<title>Node.js</title><path fill=\"#5FA04E\" d=\"m4 5v6\"></path></svg>"
                "<figcaption><code>nodedotjs</code><span>Node.js</span>"
                "<small>Font Awesome Free 7.3.1, CC BY 4.0</small></figcaption>"
                "</figure>"),
      std::string::npos);
  // The opening bracket keeps the style rules and the script, which also name figure, out of the
  // count.
  EXPECT_EQ(Count(page, "<figure "), 2u);
  EXPECT_LT(page.find("<code>nodedotjs</code>"), page.find("<code>zyte</code>"));
}

TEST(GalleryTest, NamesEachGlyphsSourceAndLicence) {
  // Rows of the catalogue, drawn from three sources; a key the catalogue
  // does not hold has no source line.
  const Icon arxiv{"arXiv", "arxiv", "B31B1B", "M0 0"};
  const Icon zyte{"Zyte", "zyte", "B02CCE", "M0 0"};
  const Icon other{"Other", "notarow", "000000", "M0 0"};
  const Icon* rows[] = {&arxiv, &zyte, &other};
  std::string page = Render(rows);
  EXPECT_NE(page.find("<span>arXiv</span><small>Academicons 1.9.5, SIL OFL 1.1</small>"),
            std::string::npos);
  EXPECT_NE(
      page.find(
          "<span>Zyte</span><small>Monogram, Inter Bold 3.019, SIL OFL 1.1</small>"),
      std::string::npos);
  // An empty source leaves out the small element altogether, so the caption closes right after the
  // title.
  EXPECT_NE(page.find("<span>Other</span></figcaption>"), std::string::npos);
  EXPECT_EQ(Count(page, "<small>"), 2u);
}

TEST(GalleryTest, EscapesTitlesAndFoldsThemForTheSearchField) {
  const Icon odd{"Q&A <\"Caf\u00C9's\">", "qanda", "000000", "M0 0"};
  const Icon* rows[] = {&odd};
  std::string page = Render(rows);
  // The title as it must stand in markup: both kinds of quotes become numeric references, and the
  // accented letter passes through.
  const std::string escaped = "Q&amp;A &lt;&#34;Caf\u00C9&#39;s&#34;&gt;";
  EXPECT_EQ(Count(page, "<title>" + escaped + "</title>"), 1u);
  EXPECT_EQ(Count(page, "<span>" + escaped + "</span>"), 1u);
  // Folding comes before escaping: the title becomes q&a <"cafe's"> and only then are its marks
  // escaped. The last word, "qacafes", has lost its marks and its space.
  EXPECT_NE(
      page.find("data-search=\"qanda q&amp;a &lt;&#34;cafe&#39;s&#34;&gt; qacafes\""),
      std::string::npos);
  EXPECT_EQ(page.find("Q&A"), std::string::npos);
  EXPECT_EQ(page.find("<\"Caf"), std::string::npos);
}

TEST(GalleryTest, ShowsTheSymbolsAfterTheBrandsWithTheirOtherWords) {
  const Icon zyte{"Zyte", "zyte", "B02CCE", "M0 0"};
  const Icon email{"E-mail", "email", "737994", "M1 1"};
  const Icon* rows[] = {&zyte};
  const Icon* symbols[] = {&email};
  html::Buffer out;
  ASSERT_TRUE(gallery(rows, symbols).Render(html::Context(), out).ok());
  std::string page(out.view());
  EXPECT_NE(page.find("<h1>1 icons and 1 symbols</h1>"), std::string::npos);
  EXPECT_LT(page.find("<code>zyte</code>"), page.find("<code>email</code>"));
  // Key, folded title and compact title give "email e-mail email"; the rest, "mail e-mail
  // envelope", is what SymbolWords() adds for this key.
  EXPECT_NE(page.find("<figure data-search=\"email e-mail email mail e-mail envelope\">"),
            std::string::npos);
  EXPECT_NE(page.find("<span>E-mail</span><small>Symbol for a page with a page block: "
                      "Font Awesome Free 7.3.1, CC BY 4.0</small>"),
            std::string::npos);
}

// With no symbols either, the heading ends after the icon count and main closes at once.
TEST(GalleryTest, AnEmptyCatalogueGivesAPageWithoutTiles) {
  std::string page = Render({});
  EXPECT_NE(page.find("<h1>0 icons</h1>"), std::string::npos);
  EXPECT_EQ(page.find("<figure"), std::string::npos);
  EXPECT_NE(page.find("<main></main>"), std::string::npos);
}

TEST(GalleryTest, OutlinesTheGlyphsThatFadeOnTheirTileInEachScheme) {
  // Near-black fades on the dark tile, white on the light one.
  const Icon black{"Black", "black", "181717", "M0 0"};
  const Icon white{"White", "white", "FFFFFF", "M0 0"};
  const Icon* rows[] = {&black, &white};
  std::string page = Render(rows);
  // The bracket after path sets a style rule apart from a tile, which has a blank there. The rule
  // repeats the colour as the icon spells it, since it selects by the fill attribute.
  EXPECT_EQ(Count(page, "[data-scheme=dark] path[fill=\"#181717\"]"), 1u);
  EXPECT_EQ(Count(page, "[data-scheme=light] path[fill=\"#FFFFFF\"]"), 1u);
  EXPECT_EQ(Count(page, "[data-scheme=light] path[fill=\"#181717\"]"), 0u);
  EXPECT_EQ(Count(page, "[data-scheme=dark] path[fill=\"#FFFFFF\"]"), 0u);
  // The page's colours in both schemes, and the switch between them.
  EXPECT_EQ(Count(page, ":root[data-scheme=light]{color-scheme:light;--base:#eff1f5;"),
            1u);
  EXPECT_EQ(Count(page, ":root[data-scheme=dark]{color-scheme:dark;--base:#1e1e2e;"), 1u);
  EXPECT_EQ(Count(page, "<button id=\"scheme\" type=\"button\">"), 1u);
}

}  // namespace
}  // namespace icons
