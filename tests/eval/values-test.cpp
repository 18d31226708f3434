// Values: six-decimal rounding, comparisons, collation, the numeric-text test and the
// variable table's names.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "eval/values.hpp"
#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

// Checks the evaluator's number and text rules, mostly by holding a quick routine against a slower
// reference. RoundByText, which prints with six decimals and reads the text back, is the reference
// for rounding; std::pow serves for Power, and the plainly rounded comparison and truncation serve
// for their short cuts. Each pair is tried on chosen edge values, and most also on long random
// sweeps whose constant seeds let a failure be repeated. The last tests look at collation, numeric
// texts, slot names and the random range.
double RoundByText(double x) {
  // The largest double prints 309 digits before the point; with sign, point, six decimals and the
  // closing 0 that is 318 characters.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%f", x);
  return std::strtod(buf, nullptr);
}

TEST(RoundToSixDecimals, MatchesPrintingAndReadingBack) {
  // 0.0078125 is exactly 2^-7, a true tie in the seventh decimal: a library that rounds ties to
  // even prints 0.007812. Most decimal ties, such as 0.0000005, are not exact in binary and fall
  // to whichever side the double lies on.
  const double fixed[] = {
      0.0078125,      -0.0078125,        2.5e-6,     0.1 + 0.2, 1.0000005,  -1.9999995,      1e-7,
      123456.1234565, 999999999.9999995, 1e15 + 0.5, 1e300,     -0.0000001, 4.0000004999999, -0.0,
      -0.0000004,     0.0000005,         -0.0000015, 0.0000025, -1e-300};
  // The bits, so that a -0 the text gives back ("-0.000000") is kept too.
  const auto bits = [](double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (double x : fixed) EXPECT_EQ(bits(eval::RoundToSixDecimals(x)), bits(RoundByText(x))) << x;
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 200000; ++i) {
    // The remainder is unsigned, so it is cast before 8 is subtracted; otherwise small remainders
    // would wrap. The scale runs from 1e-8 to 1e15.
    double scale = std::pow(10.0, static_cast<int>(rng() % 24) - 8);
    double x = unit(rng) * scale;
    if (i % 3 == 0) x = std::round(x * 1e7) / 1e7;          // values near the rounding edge
    if (i % 7 == 0) x = (std::round(x * 1e6) + 0.5) / 1e6;  // ties of the sixth decimal
    ASSERT_EQ(bits(eval::RoundToSixDecimals(x)), bits(RoundByText(x))) << x;
  }
  EXPECT_TRUE(std::isinf(eval::RoundToSixDecimals(INFINITY)));
}

// Whole bases to small whole exponents are multiplied out: the result is pow's, bit for
// bit, at the edges (2^53, zeros, signs, NaN, exponents 0, 1, 16 and 17, fractions) and
// over a sweep of bases and exponents.
TEST(Power, EqualsThePowerOfTheLibrary) {
  const auto bits = [](double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  // 94906265 squared is still below 2^53 and 94906266 squared is above it; 208063 is the largest
  // whole number whose cube stays below. Past 2^53 a product may need rounding, so equality with
  // pow is no longer a matter of course.
  const double bases[] = {0,
                          -0.0,
                          1,
                          -1,
                          2,
                          -2,
                          3,
                          10,
                          -10,
                          0.5,
                          1.5,
                          94906265,
                          94906266,
                          -94906266,
                          208063,
                          9007199254740991.0,
                          9007199254740992.0,
                          1E300,
                          INFINITY,
                          -INFINITY,
                          NAN,
                          1E-5,
                          -7};
  const double exponents[] = {0, 1, 2, 3, 4, 7, 15, 16, 17, 0.5, -1, -2, 2.5, 1E9, INFINITY, NAN};
  for (double a : bases) {
    for (double b : exponents) {
      const double want = std::pow(a, b), got = eval::Power(a, b);
      // A NaN may carry different sign or payload bits, so only its being NaN is compared.
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << a << " ^ " << b;
      else
        EXPECT_EQ(bits(got), bits(want)) << a << " ^ " << b;
    }
  }
  std::mt19937_64 rng(53);
  for (int i = 0; i < 200000; ++i) {
    // Picks a whole base up to 10^15 in size: a remainder of 1500000 gives 0.5, which with limit
    // 1000 makes 500.
    const double limit = std::pow(10.0, static_cast<int>(rng() % 16));
    double a = std::round((static_cast<double>(rng() % 2000001) / 1000000 - 1) * limit);
    // Every fifth base is moved off the whole numbers, so the sweep also covers bases that cannot
    // be multiplied out as whole ones.
    if (i % 5 == 0) a += 0.5;
    // Exponents 0 to 18 pass the edge between 16 and 17.
    const double b = static_cast<double>(rng() % 19);
    ASSERT_EQ(bits(eval::Power(a, b)), bits(std::pow(a, b))) << a << " ^ " << b;
  }
}

// Whole numbers take a short way: every value truncates as its six-decimal rounding does.
TEST(TruncateRounded, TruncatesTheSixDecimalRounding) {
  // 2.9999999 rounds to 3 and must truncate to 3, not 2. 9.2e18 is just inside the signed 64-bit
  // range and 1e19 is outside it.
  const double cases[] = {
      0,         -0.0,       3,        -3,       2.9999999, -2.9999999, 2.5,
      -2.5,      1e15,       1e15 + 3, 9.1e18,   -9.1e18,   9.2e18,     -9.2e18,
      1e19,      -1e19,      1e300,    INFINITY, -INFINITY, NAN,        4503599627370497.0,
      0.0000004, -0.0000005, 7.0000005};
  for (double x : cases)
    EXPECT_EQ(eval::TruncateRounded(x), eval::TruncateToward0(eval::RoundToSixDecimals(x))) << x;
}

// Both sides are rounded before they are compared: 1.9999996 becomes 2.000000 and equals 2, while
// 1.999999 keeps its sixth decimal and is less.
TEST(CompareNumbers, SixDecimalsDecide) {
  EXPECT_EQ(eval::CompareNumbers(0.1 + 0.2, 0.3), 0);
  EXPECT_EQ(eval::CompareNumbers(1.0000001, 1.0000002), 0);
  EXPECT_EQ(eval::CompareNumbers(1e-7, 0), 0);
  EXPECT_EQ(eval::CompareNumbers(1.0 / 3, 0.333333), 0);
  EXPECT_EQ(eval::CompareNumbers(2, 1.9999996), 0);
  EXPECT_EQ(eval::CompareNumbers(2, 1.999999), 1);
  EXPECT_EQ(eval::CompareNumbers(-1, 1), -1);
}

// The shortcuts agree with comparing the roundings, near the rounding's steps too and at
// every magnitude.
TEST(CompareNumbers, AgreesWithTheRoundings) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-12, 18);
  const double steps[] = {0, 1e-7, 5e-7, 1e-6, 1.5e-6, 2e-6, 2.9e-6, 3e-6, 3.1e-6, 1e-5, 1};
  const double specials[] = {0, -0.0, INFINITY, -INFINITY, NAN, 1e99, -1e99, 4503599627370496.0};
  for (int i = 0; i < 200000; ++i) {
    const double a = unit(random) * std::pow(10.0, exponent(random));
    // The 11 steps and the two signs have no common period, so each step comes up in both
    // directions.
    const double step = steps[i % std::size(steps)] * (i % 2 ? 1 : -1);
    // Every 97th round takes a special value. Otherwise b is a plus the step, and in every third
    // round the step is scaled by the size of a, which keeps the two apart at large magnitudes
    // where a tiny absolute step would vanish.
    const double b = i % 97 == 0 ? specials[(i / 97) % std::size(specials)]
                                 : a + step * (i % 3 == 0 ? std::fabs(a) : 1);
    ASSERT_EQ(eval::CompareNumbers(a, b), eval::CompareRounded(a, b)) << a << " " << b;
    // The swapped order is checked too, since a short cut could be right for one order only.
    ASSERT_EQ(eval::CompareNumbers(b, a), eval::CompareRounded(b, a)) << b << " " << a;
  }
}

// The order is not that of the character codes: * sorts after + and @ after A, though their codes
// are lower. A text that is the start of another comes first.
TEST(CompareStrings, CollationOrder) {
  EXPECT_EQ(eval::CompareStrings(u"AB", u"ABC"), -1);
  EXPECT_EQ(eval::CompareStrings(u"*", u"+"), 1);
  EXPECT_EQ(eval::CompareStrings(u"@", u"A"), 1);
  EXPECT_EQ(eval::CompareStrings(u"a", u"A"), 1);
  EXPECT_EQ(eval::CompareStrings(u"A B", u"A B"), 0);
  EXPECT_EQ(eval::Collate(u' '), u' ');
  EXPECT_EQ(eval::Collate(0x9E), 0x97);
}

// An empty text, a lone sign and a lone dot all count as numeric, so a true result does not
// promise any digit. Exponents and blanks are refused.
TEST(IsNumericText, SignsDigitsAndOneDot) {
  for (const char16_t* yes : {u"", u"-", u".", u"12", u"+1.5", u"-.5"})
    EXPECT_TRUE(eval::IsNumericText(yes)) << ToUtf8(yes);
  for (const char16_t* no : {u"1.2.3", u"1E3", u" 1", u"--1", u"A"})
    EXPECT_FALSE(eval::IsNumericText(no)) << ToUtf8(no);
}

class VariablesTest : public MachineTest {};

// After the 26 letters the names are numbers, slot minus 25: slot 221 is named 196, the same slot
// Z(196) reaches in the scanner.
TEST_P(VariablesTest, SlotNames) {
  EXPECT_EQ(std::u16string(View(m.eval.Variables[0].name)), u"A");
  EXPECT_EQ(std::u16string(View(m.eval.Variables[26].name)), u"1");
  EXPECT_EQ(std::u16string(View(m.eval.Variables[221].name)), u"196");
  EXPECT_EQ(std::u16string(View(m.eval.Variables[222].name)), u"197");
  EXPECT_EQ(m.eval.Variables[5].type, -1);
}

TEST_P(VariablesTest, RandomValuesStayInRange) {
  for (int i = 0; i < 1000; ++i) {
    int r = eval::NextRandom(m);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
  // The factor is 1/32767, so the largest random value scales to exactly 1.0 and not just below
  // it.
  EXPECT_EQ(32767 * 3.051850947599719E-5, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Paths, VariablesTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
