#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

namespace catalogue {
namespace {

TEST(LookupTest, MatchesKeysExactlyAndReturnsCopies) {
  Icon first = Icons.Lookup("1001tracklists");
  EXPECT_EQ(first.Title, "1001Tracklists");
  EXPECT_EQ(first.Slug, "1001tracklists");
  EXPECT_EQ(first.Hex, "40AEF0");
  Icon last = Icons.Lookup("zyte");
  EXPECT_EQ(last.Title, "Zyte");
  EXPECT_EQ(last.Hex, "B02CCE");

  for (std::string_view absent : {"Zyte", "zyte ", " zyte", ""}) {
    EXPECT_EQ(Icons.Lookup(absent), Icon{}) << '"' << absent << '"';
  }

  Icon changed = Icons.Lookup("zyte");
  changed.Title = "changed";
  changed.Hex = "000000";
  EXPECT_EQ(Icons.Lookup("zyte"), last);
}

TEST(LookupTest, TellsRowsWithOneTitleApartByKey) {
  Icon spring = Icons.Lookup("spring");
  Icon creators = Icons.Lookup("spring_creators");
  EXPECT_EQ(spring.Title, "Spring");
  EXPECT_EQ(creators.Title, "Spring");
  EXPECT_EQ(spring.Hex, "6DB33F");
  EXPECT_EQ(creators.Hex, "000000");
}

TEST(TableTest, HoldsEveryRowUnderItsOwnKey) {
  EXPECT_EQ(Icons.size(), Rows().size());
  for (const Icon* row : Rows()) EXPECT_EQ(Icons.Lookup(row->Slug), *row);
}

}  // namespace
}  // namespace catalogue
