/*
 * Checks the text of the links.yaml schema by searching for exact fragments, indentation and line
 * feeds included, so a change of layout in the generator fails here too. Small hand-made rows pin
 * how icon keys are offered, while the field tables of list/fields.h supply the expected page and
 * link keys. The last test goes through icons::Run instead and looks at status, output and error
 * text together.
 */
#include "icons/schema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "icons/command.h"
#include "list/fields.h"

namespace icons {
namespace {

TEST(JsonStringTest, EscapesQuotesBackslashesAndControlsOnly) {
  struct Case {
    std::string text, json;
  } cases[] = {
      {"", R"("")"},
      {"GitHub", R"("GitHub")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(a\b)", R"("a\\b")"},
      {"tab\there\nline\x01", R"("tab\u0009here\u000aline\u0001")"},
      {"Citroën", "\"Citroën\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

TEST(LinkListSchemaTest, OffersEachKeyWithItsTitleAndColour) {
  // The initialisers are title, key, colour and a fourth value that the schema does not use.
  const catalogue::Icon rows[] = {
      {"42", "42", "000000", ""},
      {"Say \"Hi\"", "007", "0A0B0C", ""},
      {"GitHub", "github", "181717", ""},
  };
  const catalogue::Icon* pointers[] = {&rows[0], &rows[1], &rows[2]};
  std::string schema = LinkListSchema(pointers);
  // An all-digit key is offered as text and as the number YAML reads; one
  // with a leading zero is no number.
  const std::string pad = "\n                ";
  // The fragment runs from the never-matching alternative to the end of "anyOf", so an extra,
  // missing or reordered entry breaks it. Three rows give four entries, since 42 counts twice, all
  // within one group of 64.
  EXPECT_NE(
      schema.find(
          "\"minItems\": 1\n              },\n              {\"oneOf\": [" + pad +
          R"({"const": "42", "title": "42", "description": "42 #000000"},)" + pad +
          R"({"const": 42, "title": "42", "description": "42 #000000"},)" + pad +
          R"({"const": "007", "title": "Say \"Hi\"", "description": "Say \"Hi\" #0A0B0C"},)" +
          pad +
          R"({"const": "github", "title": "GitHub", "description": "GitHub #181717"})" +
          "\n              ]}\n            ]"),
      std::string::npos)
      << schema;
  EXPECT_TRUE(schema.starts_with(
      "{\n  \"$schema\": \"http://json-schema.org/draft-07/schema#\",\n"));
  EXPECT_TRUE(schema.ends_with("}\n"));
}

TEST(LinkListSchemaTest, OffersTheSymbolsAfterTheBrands) {
  const catalogue::Icon brand{"GitHub", "github", "181717", ""};
  const catalogue::Icon symbol{"E-mail", "email", "737994", ""};
  const catalogue::Icon* rows[] = {&brand};
  const catalogue::Icon* symbols[] = {&symbol};
  std::string schema = LinkListSchema(rows, symbols);
  const std::string pad = "\n                ";
  // The symbol joins the brand's group because the count runs on across both lists, and its colour
  // 737994 is left out of the description.
  EXPECT_NE(
      schema.find(
          R"({"const": "github", "title": "GitHub", "description": "GitHub #181717"},)" +
          pad +
          R"({"const": "email", "title": "E-mail", "description": "E-mail: a symbol, )"
          R"(drawn on a page with a page block"})" +
          "\n              ]}\n            ]"),
      std::string::npos)
      << schema;
}

// The page block's keys come from the reader's table, each with its
// description, and the names of stylesheet and theme as enums, so that an
// editor offers what the reader takes.
TEST(LinkListSchemaTest, DescribesThePageBlockFromTheReadersTable) {
  std::string schema = LinkListSchema({});
  std::size_t page = schema.find("\n    \"page\": {\n");
  ASSERT_NE(page, std::string::npos) << schema;
  EXPECT_NE(schema.find("\"additionalProperties\": false", page), std::string::npos);
  std::size_t at = page;
  for (const linkpage::PageField& field : linkpage::kPageFields) {
    // Each search starts at the previous match, so the keys must also stand in the table's order.
    at = schema.find(
        "\n        " + JsonString(field.key) +
            ": {\n          \"description\": " + JsonString(field.description) + ",\n",
        at);
    EXPECT_NE(at, std::string::npos) << field.key;
    // Searching on from npos would fail every later key as well.
    if (at == std::string::npos) return;
  }
  EXPECT_NE(schema.find("\"enum\": [\"complete\", \"source\"]", page), std::string::npos);
  std::string themes = "\"enum\": [";
  for (std::string_view theme : linkpage::kThemeNames) {
    themes += JsonString(theme) + (theme == linkpage::kThemeNames.back() ? "]" : ", ");
  }
  EXPECT_NE(schema.find(themes, page), std::string::npos) << themes;
  for (const linkpage::LinkField& field : linkpage::kLinkFields) {
    // A missing key gives npos, which is not less than `page`, so absence fails too.
    EXPECT_LT(schema.find("\n          " + JsonString(field.key) + ": {\n"), page)
        << field.key;
  }
}

TEST(LinkListSchemaTest, IsACommandThatTakesNoArgument) {
  Outcome o = icons::Run(std::vector<std::string>{"schema"});
  EXPECT_EQ(o.status, kOk);
  EXPECT_NE(o.out.find("\n                {\"const\": \"github\", "), std::string::npos);
  EXPECT_NE(o.out.find("\n                {\"const\": \"email\", "), std::string::npos);
  EXPECT_EQ(o.err, "");

  o = icons::Run(std::vector<std::string>{"schema", "out.json"});
  EXPECT_EQ(o.status, kFailed);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err,
            "linkpage-icons: schema takes no argument\n"
            "Try 'linkpage-icons --help' for more information.\n");
}

}  // namespace
}  // namespace icons
