// The description line that lists a listing among the examples.
#include "listing-description.hpp"

#include <gtest/gtest.h>

#include "machine/text.hpp"

namespace ks700::test {
namespace {

struct DescriptionCase {
  const char* listing;
  const char* description;
};

class ListingDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(ListingDescriptionTest, IsTheRemOfTheFirstNumberedLine) {
  const DescriptionCase& c = GetParam();
  EXPECT_EQ(ToUtf8(ListingDescription(FromUtf8(c.listing))), c.description) << c.listing;
}

INSTANTIATE_TEST_SUITE_P(
    Listings, ListingDescriptionTest,
    ::testing::Values(DescriptionCase{"[P0]\n1\tREM A dice game\n10\tPRINT 1\n", "A dice game"},
                      // CR LF line ends, lower case, blanks around the text and a byte-order mark
                      DescriptionCase{"\xEF\xBB\xBF[P0]\r\n  5 rem   Two pages  \r\n10 END\r\n",
                                      "Two pages"},
                      // the first numbered line decides, even when a later one is a REM
                      DescriptionCase{"[P0]\n10\tPRINT 1\n20\tREM not the top\n", ""},
                      // REM must be a whole word; a digit ends the word as the scanner reads it
                      DescriptionCase{"[P0]\n1 REMARK\n", ""},
                      DescriptionCase{"[P0]\n1 REM1 X\n", "1 X"},
                      DescriptionCase{"[P0]\n1 REM\n", ""}, DescriptionCase{"[P0]\n", ""},
                      DescriptionCase{"", ""},
                      // a last line without a line feed
                      DescriptionCase{"[P0]\n1 REM End of file", "End of file"}));

}  // namespace
}  // namespace ks700::test
