// Number formatting: the display texts of the table of forms, with and without SET E
// and SET F, and STR$.
#include <gtest/gtest.h>

#include "eval/number-format.hpp"
#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

// Runs FormatNumber and AnalyseDigits directly, and STR$ through statements given to a machine.
// Format turns the caller's buffer into a string, so the tables can pair a value and its two digit
// settings with the exact text expected. The STR$ tests go the longer way: Eval runs a statement,
// and the result is read from the variable slots, or from the engine's error code and detail. They
// run once for each value BothPaths() supplies.
constexpr char16_t kUp = 0x8D, kDown = 0x9C;

// An e or f of -1 leaves that setting off, which is why both default to it. The text is copied out
// of the local buffer before the function returns.
std::u16string Format(double x, int e = -1, int f = -1, bool sign = true) {
  char16_t out[kFormattedTextUnits];
  eval::FormatNumber(x, sign, e, f, out);
  return std::u16string(View(out));
}

// With both settings given, f decides: 3.14159 with e 3 and f 2 gives 3.14 without an exponent.
// With e alone the exponent is written even when it is 00. Large values differ by sign:
// 12345678901 keeps seven decimals, its negative eight.
TEST(FormatNumber, DisplayForms) {
  struct Case {
    double value;
    int e, f;
    std::u16string text;
  };
  const Case cases[] = {
      {0, -1, -1, u" 0"},
      {5, -1, -1, u" 5"},
      {-5, -1, -1, u"-5"},
      {12.5, -1, -1, u" 12.5"},
      {1234567890, -1, -1, u" 1234567890"},
      {9999999999, -1, -1, u" 9999999999"},
      {-9999999999, -1, -1, u"-9999999999"},
      {-0.0, -1, -1, u" -0"},
      {1e9, -1, -1, u" 1000000000"},
      {-70, -1, -1, u"-70"},
      {12345678901, -1, -1, u" 1.2345679" + std::u16string(1, kUp) + u"10"},
      {10000000000, -1, -1, u" 1" + std::u16string(1, kUp) + u"10"},
      {99999999999, -1, -1, u" 1.0000000" + std::u16string(1, kUp) + u"11"},
      {-12345678901, -1, -1, u"-1.23456789" + std::u16string(1, kUp) + u"10"},
      {1.0 / 3, -1, -1, u" 0.3333333333"},
      {2.0 / 3, -1, -1, u" 0.6666666667"},
      {0.001, -1, -1, u" 0.001"},
      {0.0001, -1, -1, u" 1" + std::u16string(1, kDown) + u"04"},
      {0.000123456, -1, -1, u" 1.23456" + std::u16string(1, kDown) + u"04"},
      // Short texts: %g pads them to its width, which must not hide the exponent.
      {2e-30, -1, -1, u" 2" + std::u16string(1, kDown) + u"30"},
      {1.5e-20, -1, -1, u" 1.5" + std::u16string(1, kDown) + u"20"},
      {-1e15, -1, -1, u"-1" + std::u16string(1, kUp) + u"15"},
      {1e-100, -1, -1, u" 1" + std::u16string(1, kDown) + u"00"},
      {2.001, -1, -1, u" 2.0010000" + std::u16string(1, kUp) + u"00"},
      {3.14159, 3, -1, u" 3.14" + std::u16string(1, kUp) + u"00"},
      {12345, 0, -1, u" 1.2345000" + std::u16string(1, kUp) + u"04"},
      {3.14159, -1, 2, u" 3.14"},
      {5, -1, 2, u" 5.00"},
      {3.14159, -1, 0, u" 3"},
      {-2.5, -1, 3, u"-2.500"},
      {3.14159, 3, 2, u" 3.14"},
      {3.14159, 0, 2, u" 3.14"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Format(c.value, c.e, c.f), c.text) << c.value << " E" << c.e << " F" << c.f;
}

// Dropping the sign column removes only the leading blank; a minus stays. The last check asks for
// 99 decimals of 1e300, about 400 characters, and gets 255.
TEST(FormatNumber, WithoutSignColumnAndHugeFixed) {
  EXPECT_EQ(Format(5, -1, -1, false), u"5");
  EXPECT_EQ(Format(-5, -1, -1, false), u"-5");
  EXPECT_EQ(Format(0, -1, -1, false), u"0");
  EXPECT_EQ(Format(1234567890, -1, -1, false), u"1234567890");
  EXPECT_EQ(Format(2e-30, -1, -1, false), u"2" + std::u16string(1, kDown) + u"30");
  // A fixed form longer than the text buffer is cut, never overrun.
  EXPECT_EQ(Format(1e300, -1, 99).size(), 255u);
}

TEST(AnalyseDigits, CountsOfExactValues) {
  auto c = eval::AnalyseDigits(0.001);
  EXPECT_EQ(c.fraction_digits, 3);
  EXPECT_EQ(c.fraction_zeros, 2);
  c = eval::AnalyseDigits(2.001);
  // The double nearest to 2.001 lies just below it and begins 2.0009, hence three zeros where the
  // decimal text shows two.
  EXPECT_EQ(c.fraction_zeros, 3);
  c = eval::AnalyseDigits(10000000000.0);
  EXPECT_EQ(c.integer_digits, 11);
  EXPECT_EQ(c.integer_zeros, 10);
  c = eval::AnalyseDigits(1e30);  // beyond 64 bits: many digits, exponent form
  EXPECT_GT(c.integer_digits, 10);
}

class StrTest : public MachineTest {};

TEST_P(StrTest, TextsWithoutTheSignColumn) {
  struct Case {
    std::u16string statement;
    std::u16string text;
  };
  // Both texts made from 1/3 are seven units long, so the X put in front below costs one digit:
  // 0.33333 becomes X0.3333.
  for (const Case& c : {Case{u"A$=STR$(5)", u"5"}, Case{u"A$=STR$(-5)", u"-5"},
                        Case{u"A$=STR$(1/3)", u"0.33333"}}) {
    Eval(c.statement);
    ASSERT_EQ(m.engine.ErrorCode, 0) << ToUtf8(Detail());
    EXPECT_EQ(std::u16string(View(m.eval.Variables[0].text)), c.text);
  }
  Eval(u"B$=\"X\"+STR$(1/3)");
  EXPECT_EQ(std::u16string(View(m.eval.Variables[1].text)), u"X0.3333");
}

TEST_P(StrTest, Errors) {
  struct Case {
    std::u16string statement;
    std::u16string message;
  };
  // Slot 1 is B. Type 1 is what the scanner tests give a slot holding text, so the second case
  // meets a string variable.
  m.eval.Variables[1].type = 1;
  for (const Case& c : {Case{u"A$=STR$ 5", u"STR$ には '(' が必要です。"},
                        Case{u"A$=STR$(B$)", u"STR$( )の引数に文字変数は使用できません。"},
                        Case{u"A$=STR$(\"X\")", u"STR$( )の引数に文字列は使用できません。"}}) {
    // The case before left kSyntax behind; without this reset the check below could pass on that
    // old error.
    m.engine.ErrorCode = 0;
    m.engine.RunState = run::kRunning;
    Eval(c.statement);
    EXPECT_EQ(m.engine.ErrorCode, error::kSyntax) << ToUtf8(c.statement);
    // Only the start is compared, so the detail may go on after the message.
    EXPECT_EQ(Detail().substr(0, c.message.size()), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, StrTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
