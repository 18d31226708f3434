// Numeric functions: values in the three angle units, the argument read as one primary,
// six-decimal rounding of the argument (and none for SGN), the range bounds and every
// message.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "builtins/numeric-functions.hpp"
#include "function-fixture.hpp"

namespace ks700::test {
namespace {

// Checks the numeric functions in two ways. The parameterised tests run whole statements through
// the fixture, for every value BothPaths() gives, and compare the value left in Z or the error
// code and message. The plain tests below call NumericFunctionValue, IntValue and FracValue
// directly with raw arguments, and compare the results bit for bit with formulas kept in the
// reference namespace, which take the argument already rounded through its printed text. The angle
// unit is state of the machine, so a test that depends on it sets it before evaluating.
class NumericFunctionTest : public FunctionTest {};

struct ValueCase {
  int unit;
  std::u16string expression;
  double value;
};

TEST_P(NumericFunctionTest, ValuesInEachAngleUnit) {
  // Radians per degree (pi/180) and per gradian (pi/200). The expected values multiply by them in
  // double precision, so rounding errors of the conversion itself are part of what is expected.
  const double deg = 0.017453292519943295, gra = 0.015707963267948967;
  const ValueCase cases[] = {
      {kDeg, u"SIN 30", std::sin(30 * deg)},
      {kDeg, u"SIN 1439.9999", std::sin(1439.9999 * deg)},
      {kDeg, u"COS 90", 6.123233995736766E-17},  // no tolerance on results
      {kDeg, u"TAN 90", std::tan(90 * deg)},
      {kDeg, u"ASN 1", 90},
      {kGra, u"ASN 1", 100},
      {kDeg, u"ASN 1.0000001", 90},  // the argument rounds to 1
      {kDeg, u"ACS 0", 90},
      {kRad, u"ATN 1", std::atan(1.0)},
      {kGra, u"ATN 1", 50},
      {kRad, u"SIN 25", std::sin(25.0)},
      {kGra, u"COS 1599", std::cos(1599 * gra)},
      {kDeg, u"HYPSIN 1", std::sinh(deg)},  // the hyperbolic ones follow the unit too
      {kRad, u"HYPSIN 1", std::sinh(1.0)},
      {kGra, u"HYPCOS 2", std::cosh(2 * gra)},
      {kRad, u"HYPTAN 1", std::tanh(1.0)},
      {kRad, u"HYPASN 1", std::asinh(1.0)},
      {kRad, u"HYPASN(-1 EX 9)", -std::log(2e9)},  // no cancellation to ln 0
      {kDeg, u"HYPACS 1", 0},
      {kRad, u"HYPACS 2", std::acosh(2.0)},
      {kRad, u"HYPATN 0.5", std::atanh(0.5)},
      {kDeg, u"SQR 16", 4},
      {kDeg, u"EXP 1", std::exp(1.0)},
      {kDeg, u"EXP 230.2585092", std::exp(230.258509)},  // rounded to six decimals
      {kDeg, u"LN 1", 0},
      {kDeg, u"LOG 1000", 3},
      {kDeg, u"INT -2.5", -3},
      {kDeg, u"INT 2.9999999", 3},  // rounded before the floor
      {kDeg, u"FRAC -2.5", 0.5},
      {kDeg, u"FRAC 2.25", 0.25},
      {kDeg, u"ABS -3", 3},
      {kDeg, u"ABS 0.0000004", 0},
      {kDeg, u"SGN 0.0000004", 1},  // SGN does not round
      {kDeg, u"SGN -2", -1},
      {kDeg, u"SGN 0", 0},
  };
  for (const ValueCase& c : cases) {
    SetAngleUnit(c.unit);
    double v = ValueOf(c.expression);
    // The tolerance is relative, so an expected 0 allows none: LN 1 and ABS 0.0000004 must give
    // exactly 0. For COS 90 it is about 6E-32, so a result tidied to 0 would fail.
    EXPECT_NEAR(v, c.value, std::fabs(c.value) * 1e-15) << ToUtf8(c.expression);
  }
}

TEST_P(NumericFunctionTest, ArgumentIsOnePrimary) {
  // Set once for the whole test; the loop below evaluates every case in this unit.
  SetAngleUnit(kDeg);
  const double sin30 = std::sin(30 * 0.017453292519943295);
  // The function binds tighter than any operator after it: SIN 30+1 is sin 30° + 1, about 1.5, and
  // SIN 2^2 squares the sine of 2° where the sine of 4° would be the other reading. Brackets make
  // the whole sum one primary. A function is itself a primary, which is what lets ABS ABS -4 nest.
  const ValueCase cases[] = {
      {kDeg, u"SIN 30+1", sin30 + 1},
      {kDeg, u"SIN(30+1)", std::sin(31 * 0.017453292519943295)},
      {kDeg, u"SIN 30*2", sin30 * 2},
      {kDeg, u"SIN 2^2", std::pow(std::sin(2 * 0.017453292519943295), 2)},
      {kDeg, u"SIN -30", -sin30},
      {kDeg, u"ABS ABS -4", 4},
      {kDeg, u"2*INT 2.5", 4},
  };
  for (const ValueCase& c : cases)
    EXPECT_DOUBLE_EQ(ValueOf(c.expression), c.value) << ToUtf8(c.expression);
}

TEST_P(NumericFunctionTest, ResultsThatRoundToZeroAreNeverNegative) {
  // Each argument rounds to zero from below. Without the rounding INT would give -1 and FRAC
  // 0.9999996; with it, the minus sign could still survive as a negative zero.
  for (const char16_t* e : {u"SIN -0.0000001", u"INT -0.0000004", u"ATN -0.0000004",
                            u"HYPSIN -0.0000001", u"FRAC -0.0000004"}) {
    double v = ValueOf(e);
    EXPECT_EQ(v, 0) << ToUtf8(e);
    // Negative zero compares equal to 0, so the check above cannot see it and the sign bit has to
    // be tested on its own.
    EXPECT_FALSE(std::signbit(v)) << ToUtf8(e);
  }
  // The same through a running program: the printed text must carry no minus sign either.
  LoadAndRun(u"[P0]\n10 PRINT INT -0.0000004\n");
  RunUntilWaiting();
  EXPECT_EQ(DisplayText(3), u" 0 ");
}

TEST_P(NumericFunctionTest, RangeBounds) {
  // The unit is part of the case because it changes both the bound of SIN, COS and TAN and the
  // wording of their message.
  struct RangeCase {
    int unit;
    std::u16string statement;
    std::u16string message;
  };
  // The test is made on the rounded argument, and the message shows that value: 1439.9999996
  // becomes 1440 and is refused as [1440]. The value is printed shorter than it is compared, so
  // 1.000001 is refused by ASN but shown as [1], and 230.25851 shows as [230.259].
  const RangeCase cases[] = {
      {kDeg, u"A=SIN 1440", u"SIN の入力範囲は(|x|<1440)degです。[1440]"},
      {kDeg, u"A=SIN 1439.9999996", u"SIN の入力範囲は(|x|<1440)degです。[1440]"},
      {kDeg, u"A=SIN -1440", u"SIN の入力範囲は(|x|<1440)degです。[-1440]"},
      {kRad, u"A=SIN 26", u"SIN の入力範囲は(|x|<8pi)radです。[26]"},
      {kGra, u"A=SIN 1600", u"SIN の入力範囲は(|x|<1600)graです。[1600]"},
      {kDeg, u"A=COS 1440", u"COS の入力範囲は(|x|<1440)degです。[1440]"},
      {kRad, u"A=COS -26", u"COS の入力範囲は(|x|<8pi)radです。[-26]"},
      {kGra, u"A=COS 1600", u"COS の入力範囲は(|x|<1600)graです。[1600]"},
      {kDeg, u"A=TAN 2000", u"TAN の入力範囲は(|x|<1440)degです。[2000]"},
      {kRad, u"A=TAN 30", u"TAN の入力範囲は(|x|<8pi)radです。[30]"},
      {kGra, u"A=TAN 1600", u"TAN の入力範囲は(|x|<1600)graです。[1600]"},
      {kDeg, u"A=ASN 1.000001", u"ASN の入力範囲は(|x|<=1)です。[1]"},
      {kDeg, u"A=ACS -1.5", u"ACS の入力範囲は(|x|<=1)です。[-1.5]"},
      {kDeg, u"A=HYPSIN 231", u"HYPSIN の入力範囲は(|x|<=230.2585092)です。[231]"},
      {kDeg, u"A=HYPCOS -231", u"HYPCOS の入力範囲は(|x|<=230.2585092)です。[-231]"},
      {kDeg, u"A=HYPASN(6 EX 99)", u"HYPASN の入力範囲は(|x|<=5*10^99)です。[6e+99]"},
      {kDeg, u"A=HYPACS 0.5", u"HYPACS の入力範囲は(1<=x<=5*10^99)です。[0.5]"},
      {kDeg, u"A=HYPATN 1.5", u"HYPATN の入力範囲は(|x|<=1)です。[1.5]"},
      {kDeg, u"A=SQR -1", u"SQRT の入力範囲は(x>=0)です。[-1]"},
      {kDeg, u"A=EXP 230.25851", u"EXP の入力範囲は(|x|<=230.2585092)です。[230.259]"},
      {kDeg, u"A=LN 0", u"LN の入力範囲は(x>0)です。[0]"},
      {kDeg, u"A=LOG -2", u"LOG の入力範囲は(x>0)です。[-2]"},
  };
  for (const RangeCase& c : cases) {
    SetAngleUnit(c.unit);
    ExpectError({c.statement, error::kMath, c.message});
  }
}

// These arguments pass the range test and fail on the result. HYPATN 1 is 0.5 ln(2/0), which is
// infinite, and -1 gives the negative infinity; EXP -230 is about 1.3E-100, not zero but below the
// smallest magnitude 1E-99.
TEST_P(NumericFunctionTest, BoundsThatPassButGiveResultsOutOfRange) {
  // The blank at the end belongs to the message: Message() cuts only at the first empty line and
  // trims nothing.
  const std::u16string overflow = u"桁数オーバー (範囲：1*10^-99<=|x|<1*10^100) ";
  for (const char16_t* s : {u"A=HYPATN 1", u"A=HYPATN -1", u"A=EXP -230"})
    ExpectError({s, error::kMath, overflow});
}

TEST_P(NumericFunctionTest, MissingAndStringArguments) {
  // The keyword as typed and the name the messages use for it; they differ only for SQR, which is
  // reported as SQRT.
  struct Name {
    const char16_t* keyword;
    const char16_t* in_messages;
  };
  const Name names[] = {
      {u"SIN", u"SIN"},       {u"COS", u"COS"},       {u"TAN", u"TAN"},
      {u"ASN", u"ASN"},       {u"ACS", u"ACS"},       {u"ATN", u"ATN"},
      {u"HYPSIN", u"HYPSIN"}, {u"HYPCOS", u"HYPCOS"}, {u"HYPTAN", u"HYPTAN"},
      {u"HYPASN", u"HYPASN"}, {u"HYPACS", u"HYPACS"}, {u"HYPATN", u"HYPATN"},
      {u"SQR", u"SQRT"},      {u"EXP", u"EXP"},       {u"LN", u"LN"},
      {u"LOG", u"LOG"},       {u"INT", u"INT"},       {u"FRAC", u"FRAC"},
      {u"ABS", u"ABS"},       {u"SGN", u"SGN"},
  };
  // Set directly in the slot of B. It holds for the whole loop, since every statement below
  // assigns to A and Step resets only the error and run state.
  m.eval.Variables[1].type = 1;  // B$ holds a string
  for (const Name& n : names) {
    const std::u16string k = n.keyword, name = n.in_messages;
    ExpectError({u"A=" + k, error::kSyntax, name + u" には引数が必要です。"});
    ExpectError(
        {u"A=" + k + u" \"1\"", error::kSyntax, name + u" の引数に文字列は使用出来ません。"});
    ExpectError({u"A=" + k + u" B$", error::kSyntax, name + u" の引数に文字列は使用出来ません。"});
  }
}

TEST_P(NumericFunctionTest, NumericVariableHoldingAStringCountsAsANumber) {
  // Only the written form decides: B holds a string, so its number is 0.
  Step(u"B$=\"XY\"");
  EXPECT_EQ(ValueOf(u"ABS B"), 0);
}

// Only the TEST_P cases above are repeated for each path; the TEST cases below call the functions
// directly and run once.
INSTANTIATE_TEST_SUITE_P(Paths, NumericFunctionTest, BothPaths(), PathName);

// The functions as first written, one formula and one range kind each, with the rounding
// of the argument as the text it prints: what the handlers' computation must still give,
// bit for bit, for every argument.
namespace reference {

// Names the test InRange applies to an argument. Only kAngle depends on the angle unit.
enum class Range { kAny, kAngle, kUnit, kExponent, kHuge, kAreaCosine, kNonNegative, kPositive };

// One row per function. Each formula is handed both conversion factors and uses the one it needs:
// `to` turns an argument into radians, `from` turns a result in radians into the current unit.
struct Function {
  int token;
  Range range;
  double (*compute)(double x, double to, double from);
  // False only for SGN, which sees the raw argument: SGN 0.0000004 is 1, where the rounded
  // argument would give 0.
  bool rounds = true;
};

// Rounds to six decimals by printing and reading back: 1439.9999996 prints as 1440.000000 and
// returns 1440. Slow but plain, which suits a yardstick for the faster computation under test.
double RoundByText(double x) {
  // Infinities and NaN pass through unchanged and never become text.
  if (!std::isfinite(x)) return x;
  // The largest finite double prints 309 digits before the point; with the sign, the point, six
  // decimals and the end mark it needs 318 characters.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%f", x);
  const double r = std::strtod(buf, nullptr);
  // -0.0000004 prints as -0.000000 and reads back as negative zero; the comparison holds for
  // either zero, so the result is always the positive one.
  return r == 0 ? 0.0 : r;
}

// Takes the argument as the formula will see it, so after rounding for all but SGN. NaN fails
// every comparison and is therefore out of range for each kind except kAny, while positive
// infinity passes kNonNegative and kPositive.
bool InRange(Range r, double x, int unit) {
  // Four full turns in degrees, radians (8 pi) and gradians, in the order of the AngleMode values.
  // The bound itself is refused: 1440 degrees is out, 1439.9999 is in.
  const double angle[] = {1440, 25.132741228718345, 1600};
  switch (r) {
    case Range::kAny: return true;
    case Range::kAngle: return std::fabs(x) < angle[unit];
    case Range::kUnit: return x >= -1 && x <= 1;
    case Range::kExponent: return x >= -230.2585092 && x <= 230.2585092;
    case Range::kHuge: return x >= -5E99 && x <= 5E99;
    case Range::kAreaCosine: return x >= 1 && x <= 5E99;
    case Range::kNonNegative: return x >= 0;
    case Range::kPositive: return x > 0;
  }
  return true;
}

// Uses the odd symmetry of the function to avoid cancellation. At x = -1E9 the square root rounds
// to 1E9, so x plus the root would be 0 and its logarithm minus infinity; with the sign turned
// round it is -ln(2E9).
double AreaSine(double x) {
  if (x < 0) return -std::log(-x + std::sqrt(x * x + 1));
  return std::log(x + std::sqrt(x * x + 1));
}

// The shape of each formula matters, not only its mathematical value: the comparison is by bits,
// so replacing the logarithm of HYPACS by std::acosh, for instance, could change last digits and
// fail.
const Function kFunctions[] = {
    {token::kSin, Range::kAngle, [](double x, double to, double) { return std::sin(x * to); }},
    {token::kCos, Range::kAngle, [](double x, double to, double) { return std::cos(x * to); }},
    {token::kTan, Range::kAngle, [](double x, double to, double) { return std::tan(x * to); }},
    {token::kAsn, Range::kUnit, [](double x, double, double from) { return std::asin(x) * from; }},
    {token::kAcs, Range::kUnit, [](double x, double, double from) { return std::acos(x) * from; }},
    {token::kAtn, Range::kAny, [](double x, double, double from) { return std::atan(x) * from; }},
    {token::kHypSin, Range::kExponent,
     [](double x, double to, double) { return std::sinh(x * to); }},
    {token::kHypCos, Range::kExponent,
     [](double x, double to, double) { return std::cosh(x * to); }},
    {token::kHypTan, Range::kAny, [](double x, double to, double) { return std::tanh(x * to); }},
    {token::kHypAsn, Range::kHuge,
     [](double x, double, double from) { return AreaSine(x) * from; }},
    {token::kHypAcs, Range::kAreaCosine,
     [](double x, double, double from) { return std::log(x + std::sqrt(x * x - 1)) * from; }},
    {token::kHypAtn, Range::kUnit,
     [](double x, double, double from) { return 0.5 * std::log((x + 1) / (1 - x)) * from; }},
    {token::kSqr, Range::kNonNegative, [](double x, double, double) { return std::sqrt(x); }},
    {token::kExp, Range::kExponent, [](double x, double, double) { return std::exp(x); }},
    {token::kLn, Range::kPositive, [](double x, double, double) { return std::log(x); }},
    {token::kLog, Range::kPositive, [](double x, double, double) { return std::log10(x); }},
    {token::kInt, Range::kAny, [](double x, double, double) { return std::floor(x); }},
    {token::kFrac, Range::kAny, [](double x, double, double) { return x - std::floor(x); }},
    {token::kAbs, Range::kAny, [](double x, double, double) { return std::fabs(x); }},
    {token::kSgn, Range::kAny,
     [](double x, double, double) { return x < 0   ? -1.0
                                           : x > 0 ? 1.0
                                                   : 0.0; }, false},
};

}  // namespace reference

// The bit pattern of a double, copied out with memcpy because reading it through a cast pointer is
// undefined. Comparing patterns tells the two zeros apart, which == does not.
std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Arguments at the edges: the bounds of every range and just inside and outside them,
// zeros, the magnitude limits, six-decimal ties, 2^52, the infinities and NaN; then
// random ones of every size.
std::vector<double> EdgeArguments() {
  std::vector<double> args = {0.0,
                              -0.0,
                              1,
                              0.5,
                              0.0000004,
                              0.0000005,
                              0.0000015,
                              2.5,
                              1440,
                              1439.9999,
                              1439.9999996,
                              25.132741228718345,
                              25.13274,
                              1600,
                              1599.9999995,
                              1.0000001,
                              1.000001,
                              230.2585092,
                              230.25851,
                              230.2585095,
                              5E99,
                              5.000001E99,
                              1E-99,
                              9.99999E99,
                              1E100,
                              1E300,
                              123456.1234565,
                              999999999.9999995,
                              4503599627370496.0,
                              4503599627370495.5,
                              1E15 + 0.5,
                              90,
                              180,
                              270,
                              100,
                              INFINITY,
                              NAN};
  // The count is taken before the loop, which appends to the same vector; testing args.size()
  // instead would never end.
  const std::size_t n = args.size();
  for (std::size_t i = 0; i < n; ++i) {
    args.push_back(-args[i]);
    // The neighbouring doubles on both sides catch a bound compared with < in place of <=, or the
    // reverse.
    args.push_back(std::nextafter(args[i], INFINITY));
    args.push_back(std::nextafter(args[i], -INFINITY));
  }
  // A fixed seed, so that a failing argument comes up again on the next run.
  std::mt19937_64 rng(18);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 6000; ++i) {
    // Powers from 1E-10 to 1E19. The cast comes before the subtraction because rng() is unsigned:
    // a remainder of 3 must give -7, not wrap to a huge number.
    double x = unit(rng) * std::pow(10.0, static_cast<int>(rng() % 30) - 10);
    // Seven decimals leave a last digit that is often a 5, a tie for the six-decimal rounding.
    // Where both conditions hold, the rounding to a whole number on the next line has the last
    // word.
    if (i % 3 == 0) x = std::round(x * 1e7) / 1e7;  // near the six-decimal rounding
    if (i % 5 == 0) x = std::round(x);
    args.push_back(x);
  }
  return args;
}

TEST(NumericFunctionValue, EqualsTheFormulasAsFirstWrittenBitForBit) {
  FakeHost host;
  auto owner = std::make_unique<Machine>(host);
  Machine& m = *owner;
  // Both tables are indexed by AngleMode. The factor 1.0 for radians leaves every bit of a value
  // as it was.
  const double to[] = {0.017453292519943295, 1.0, 0.015707963267948967};
  const double from[] = {57.29577951308232, 1.0, 63.66197723675814};
  const std::vector<double> args = EdgeArguments();
  std::vector<double> rounded;
  // Rounded once here, index for index with args, so that the text conversion is not repeated for
  // every function and unit.
  for (double raw : args) rounded.push_back(reference::RoundByText(raw));
  for (const reference::Function& f : reference::kFunctions) {
    const int row = builtins::NumericFunctionRow(f.token);
    ASSERT_GE(row, 0) << f.token;
    for (int unit = 0; unit < 3; ++unit) {
      m.settings.AngleMode = unit;
      for (std::size_t i = 0; i < args.size(); ++i) {
        // The reference gets the rounded value while the call below gets the raw args[i], so the
        // rounding done inside NumericFunctionValue is tested as well.
        const double x = f.rounds ? rounded[i] : args[i];
        const bool in_range = reference::InRange(f.range, x, unit);
        double want = 0;
        if (in_range) {
          want = f.compute(x, to[unit], from[unit]);
          // Either zero becomes the positive one, as the function must return it; Bits would
          // otherwise report a difference.
          if (want == 0) want = 0.0;
        }
        double got = 0;
        // The return value answers for the range of the argument only. HYPATN 1 must return true
        // with an infinite result here; the overflow error that the statement gives for it is not
        // part of this call.
        const bool ok = builtins::NumericFunctionValue(m, row, args[i], got);
        ASSERT_EQ(ok, in_range) << f.token << " unit " << unit << " x " << args[i];
        if (!ok) continue;
        // A NaN is a NaN: which one the library gives is no result of the device's.
        if (std::isnan(want)) {
          ASSERT_TRUE(std::isnan(got)) << f.token << " unit " << unit << " x " << args[i];
        } else {
          ASSERT_EQ(Bits(got), Bits(want)) << f.token << " unit " << unit << " x " << args[i]
                                           << " got " << got << " want " << want;
        }
      }
    }
  }
}

// INT and FRAC skip the rounding where it cannot move the floor: at the edges of that
// (a hair and 1E-5 either side of whole numbers, six-decimal ties, 1E9, 2^52) and over
// a sweep of arguments near whole numbers, the values equal the formulas over the
// rounded argument bit for bit, and a result passes the magnitude test whenever the
// argument does.
TEST(NumericFunctionValue, IntAndFracEqualTheFormulasOverTheRoundedArgument) {
  std::vector<double> args = {0.0, -0.0, INFINITY, -INFINITY, NAN, 1E-99, 1E99, 1E300};
  const double wholes[] = {0,
                           1,
                           2,
                           3,
                           7,
                           10,
                           100,
                           12345,
                           999999,
                           1E8,
                           999999999,
                           1E9,
                           1E9 + 1,
                           1E12,
                           1E15,
                           4503599627370495.0,
                           4503599627370496.0};
  // Distances from a whole number, crowded around 1E-5, around the tie at 0.0000005 and, mirrored,
  // just below the next whole number. At 2^52 doubles are one apart, so small offsets vanish there
  // and the whole number itself is tested.
  const double offsets[] = {0,        1E-5,      1.0000001E-5,    0.9999999E-5, 2E-6,
                            1E-6,     0.0000005, 0.0000004999,    0.0000005001, 0.0000015,
                            0.25,     0.5,       0.9999995,       0.999999,     0.99999,
                            0.999995, 1 - 1E-5,  1 - 1.0000001E-5};
  for (double w : wholes) {
    for (double d : offsets) {
      for (double x : {w + d, w - d}) {
        // Each point is taken with its two neighbouring doubles and all three negated, since the
        // floor moves the other way below zero: INT -2.5 is -3.
        for (double y : {x, std::nextafter(x, INFINITY), std::nextafter(x, -INFINITY)}) {
          args.push_back(y);
          args.push_back(-y);
        }
      }
    }
  }
  std::mt19937_64 rng(700);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 300000; ++i) {
    const double whole = std::round(unit(rng) * std::pow(10.0, static_cast<int>(rng() % 12)));
    // Even rounds stay within 3E-5 of a whole number, which covers both sides of the 1E-5 edge;
    // odd rounds fall anywhere up to 1 away.
    double x = whole + unit(rng) * (i % 2 == 0 ? 3E-5 : 1.0);
    if (i % 7 == 0) x = std::round(x * 1E7) / 1E7;  // near the six-decimal ties
    if (i % 11 == 0) x /= 7;                        // a quotient, as in INT(N/D)
    args.push_back(x);
  }
  for (double raw : args) {
    const double x = reference::RoundByText(raw);
    // Floor of the rounded argument: 2.9999999 becomes 3, so INT is 3 and FRAC 0. The conditional
    // turns a negative zero into a positive one.
    const double int_want = std::floor(x) == 0 ? 0.0 : std::floor(x);
    const double frac_want = x - std::floor(x) == 0 ? 0.0 : x - std::floor(x);
    const double int_got = builtins::IntValue(raw), frac_got = builtins::FracValue(raw);
    // Only NaN arguments are excused from the comparison by bits. An infinite argument goes on,
    // and its FRAC, infinity minus infinity, is a NaN whose pattern must agree too.
    if (std::isnan(raw)) {
      EXPECT_TRUE(std::isnan(int_got) && std::isnan(frac_got));
      continue;
    }
    ASSERT_EQ(Bits(int_got), Bits(int_want)) << "INT " << raw << " got " << int_got;
    ASSERT_EQ(Bits(frac_got), Bits(frac_want)) << "FRAC " << raw << " got " << frac_got;
    // One direction only: an argument that fails the magnitude test may still give a result that
    // passes, as a tiny one does when it rounds to 0.
    if (eval::MagnitudeOk(raw)) {
      ASSERT_TRUE(eval::MagnitudeOk(int_got)) << "INT " << raw;
      ASSERT_TRUE(eval::MagnitudeOk(frac_got)) << "FRAC " << raw;
    }
  }
}

}  // namespace
}  // namespace ks700::test
