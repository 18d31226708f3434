// String and conversion functions: CSR, LEN, MID$, VAL, HEX$, DEG and DMS$, with their
// argument reading, their closing parentheses and every message.
#include <gtest/gtest.h>

#include "function-fixture.hpp"

namespace ks700::test {
namespace {

// Checks the string and conversion functions by running BASIC text on the interpreter. Numeric
// results are read with ValueOf and string results with TextOf or from the variable slot, while
// CSR is judged by the display column it sets. Hard failures go through ExpectError, but an
// out-of-range MID may only warn, leaving a message with error code 0. Each test starts with the
// same text in $, and the suite runs once for each path in BothPaths().
class StringFunctionTest : public FunctionTest {
 protected:
  // MID has no string argument and cuts from $, so its cases depend on this length of 5, as do
  // LEN($)+1 = 6 and the lengths quoted in the warnings.
  void SetUp() override { Step(u"$=\"ABCDE\""); }
};

TEST_P(StringFunctionTest, CsrSetsTheColumnWithoutRounding) {
  for (auto [statement, column] : {std::pair{u"CSR 0", 0},
                                   {u"CSR 11", 11},
                                   {u"CSR 11.9", 11},
                                   {u"CSR 2*3", 6},
                                   {u"CSR -0.5", 0}}) {
    // Starting from column 3, which no case expects, proves that CSR wrote the column, even where
    // the result is 0.
    m.eval.DisplayColumn = 3;
    Step(statement);
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(statement);
    EXPECT_EQ(m.eval.DisplayColumn, column) << ToUtf8(statement);
  }
  LoadAndRun(u"[P0]\n10 PRINT CSR 5;\"A\"\n");
  RunUntilWaiting();
  EXPECT_EQ(DisplayText(7), u"     A ");
}

TEST_P(StringFunctionTest, CsrFailures) {
  // The two ends of the range fail with different codes: 12 is a syntax error and -1 a range
  // error. -0.5 is no failure, since it is cut to 0.
  const ErrorCase cases[] = {
      {u"CSR 12", error::kSyntax, u"CSR の引数は(0～11)の範囲でなければなりません。[12]"},
      {u"CSR -1", error::kRange, u"CSR の引数にマイナス値は指定できません。[-1]"},
      {u"CSR", error::kSyntax, u"CSR には引数が必要です。"},
      {u"CSR \"A\"", error::kSyntax, u"CSR の引数に文字列は使用出来ません。"},
      {u"CSR $", error::kSyntax, u"CSR の引数に文字列は使用出来ません。"},
  };
  for (const ErrorCase& c : cases) ExpectError(c);
}

TEST_P(StringFunctionTest, Len) {
  Step(u"B$=\"XYZ\"");
  EXPECT_EQ(ValueOf(u"LEN(\"\")"), 0);
  EXPECT_EQ(ValueOf(u"LEN(B$)"), 3);
  EXPECT_EQ(ValueOf(u"LEN($)+1"), 6);
  EXPECT_EQ(ValueOf(u"LEN(B$+$)"), 8);
  // C now holds a number, so LEN(C$) fails on the value found and gives the same message as
  // LEN(5). LEN(B) is refused for naming a numeric variable and has a message of its own.
  Step(u"C=5");
  const ErrorCase cases[] = {
      {u"A=LEN(B)", error::kSyntax, u"LEN( )の引数は数値変数は使用できません。"},
      {u"A=LEN(C$)", error::kSyntax, u"LEN( )の引数に数値は使用できません。"},
      {u"A=LEN(5)", error::kSyntax, u"LEN( )の引数に数値は使用できません。"},
      {u"A=LEN B$", error::kSyntax, u"LEN には '(' が必要です。"},
      {u"A=LEN(B$", error::kSyntax, u"LEN が ')' で閉じられていません。"},
  };
  for (const ErrorCase& c : cases) ExpectError(c);
}

TEST_P(StringFunctionTest, MidTakesFromTheStringVariable) {
  struct Case {
    std::u16string expression;
    std::u16string text;
    std::u16string warning;  // empty: none
  };
  const std::u16string start = u"MID(S,E) の 取得開始位置S が文字列$からはみ出しています。\r\n";
  // S counts from 1 and E is a length, so MID(2,3) takes characters 2 to 4. Without E, or with E =
  // -1, the rest of the string is taken. S = 6 is length+1 and gives an empty text silently, while
  // 7 and 0 warn. MID(4,5) warns as well but still returns the two characters that exist.
  const Case cases[] = {
      {u"MID(2,3)", u"BCD", u""},
      {u"MID(4)", u"DE", u""},
      {u"MID$(2,-1)", u"BCDE", u""},
      {u"MID(1.9999999)", u"BCDE", u""},  // rounded, then cut toward zero
      {u"MID(2,0)", u"", u""},
      {u"MID(6)", u"", u""},
      {u"MID(7)", u"",
       start + u"Sは(文字列の長さ+1)以下でなければなりません。\r\nS=[7],文字列 $ の長さ [5]"},
      {u"MID(0)", u"",
       start + u"Sは(文字列の長さ+1)以下でなければなりません。\r\nS=[0],文字列 $ の長さ [5]"},
      {u"MID(4,5)", u"DE",
       u"MID(S,E) の 終了位置S が文字列$からはみ出しています。\r\nS+E=[9],文字列 $ の長さ [5]"},
  };
  for (const Case& c : cases) {
    Step(u"$=\"ABCDE\"");
    Step(u"A$=" + c.expression);
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(c.expression);
    EXPECT_EQ(std::u16string(View(m.eval.Variables[0].text)), c.text) << ToUtf8(c.expression);
    EXPECT_EQ(Message(), c.warning) << ToUtf8(c.expression);
  }
}

TEST_P(StringFunctionTest, MidWarningDoesNotStopTheRun) {
  LoadAndRun(u"[P0]\n10 $=\"ABC\":A$=MID(9)\n20 PRINT \"OK\"\n");
  RunUntilWaiting();
  EXPECT_EQ(m.engine.ErrorCode, 0);
  EXPECT_EQ(DisplayText(3), u"OK ");
  // Only the first 20 characters are compared, which is exactly the length of this literal.
  EXPECT_EQ(Detail().substr(0, 20), u"MID(S,E) の 取得開始位置S が");
}

TEST_P(StringFunctionTest, MidFailures) {
  // A negative S stops with a range error, unlike S = 0, which only warns. Both arguments are
  // tested with a string variable and with a literal, as the messages differ.
  const ErrorCase cases[] = {
      {u"A$=MID(-1)", error::kRange,
       u"MID(S,E) の 取得開始位置S は1以上でなければなりません。S=[-1]"},
      {u"A$=MID 2", error::kSyntax, u"MID には '(' が必要です。"},
      {u"A$=MID(", error::kSyntax, u"MID( )に引数がありません。"},
      {u"A$=MID(B$)", error::kSyntax, u"MID( )の引数は数値変数でなければなりません。"},
      {u"A$=MID(\"2\")", error::kSyntax, u"MID( )の引数は数値でなければなりません。"},
      {u"A$=MID(1,B$)", error::kSyntax, u"MID( )の引数は数値変数でなければなりません。"},
      {u"A$=MID(1,\"2\")", error::kSyntax, u"MID( )の引数は数値でなければなりません。"},
      {u"A$=MID(1,2", error::kSyntax, u"MID が ')' で閉じられていません。"},
  };
  for (const ErrorCase& c : cases) ExpectError(c);
}

TEST_P(StringFunctionTest, Val) {
  EXPECT_EQ(ValueOf(u"VAL(\"12.5\")"), 12.5);
  EXPECT_EQ(ValueOf(u"VAL(\"-3\")"), -3);
  EXPECT_EQ(ValueOf(u"VAL(\"+.5\")"), 0.5);
  // Text with no digit at all counts as 0 instead of being refused as not numeric.
  for (const char16_t* empty : {u"VAL(\"\")", u"VAL(\"-\")", u"VAL(\".\")"})
    EXPECT_EQ(ValueOf(empty), 0) << ToUtf8(empty);
  Step(u"B$=\"7\"");
  EXPECT_EQ(ValueOf(u"VAL(B$)*2"), 14);
  const std::u16string not_numeric = u"VAL( )の引数は数値文字列でなければなりません。";
  const ErrorCase cases[] = {
      {u"A=VAL(\"1.2.3\")", error::kSyntax, not_numeric + u"\"1.2.3\""},
      {u"A=VAL(\"1E3\")", error::kSyntax, not_numeric + u"\"1E3\""},
      {u"A=VAL(\" 5\")", error::kSyntax, not_numeric + u"\" 5\""},
      {u"A=VAL(5)", error::kSyntax, not_numeric},
      {u"A=VAL(B)", error::kSyntax, u"VAL( )の引数は文字列変数でなければなりません。"},
      {u"A=VAL B$", error::kSyntax, u"VALには '(' が必要です。"},
      {u"A=VAL(B$", error::kSyntax, u"VAL が ')' で閉じられていません。"},
  };
  for (const ErrorCase& c : cases) ExpectError(c);
}

TEST_P(StringFunctionTest, Hex) {
  struct Case {
    std::u16string expression;
    std::u16string text;
  };
  // The fraction is cut toward zero before the wrap: -255.5 becomes -255, and 2^32-255 is
  // FFFFFF01. 1 EX 99 is far outside the integer types, where a plain C++ cast from double is
  // undefined, so the reduction modulo 2^32 has to come before any conversion.
  const Case cases[] = {
      {u"HEX$(255.9)", u"FF"},        {u"HEX$(4096)", u"1000"},    {u"HEX$(0)", u"0"},
      {u"HEX$(&HABCDEF)", u"ABCDEF"}, {u"HEX$(255", u"FF"},  // a missing ')' is let pass
      {u"HEX$(-1)", u"FFFFFFFF"},                            // negative values wrap modulo 2^32
      {u"HEX$(-255.5)", u"FFFFFF01"}, {u"HEX$(4294967296)", u"0"}, {u"HEX$(4294967297)", u"1"},
      {u"HEX$(1 EX 99)", u"0"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.expression), c.text) << ToUtf8(c.expression);
  const ErrorCase errors[] = {
      {u"A$=HEX$ 5", error::kSyntax, u"HEX には '(' が必要です。"},
      {u"A$=HEX$(B$)", error::kSyntax, u"HEX( )の引数は数値変数でなければなりません。"},
      {u"A$=HEX$(\"5\")", error::kSyntax, u"HEX( )の引数は数値でなければなりません。"},
  };
  for (const ErrorCase& c : errors) ExpectError(c);
}

TEST_P(StringFunctionTest, Deg) {
  EXPECT_EQ(ValueOf(u"DEG(10,30)"), 10.5);
  EXPECT_DOUBLE_EQ(ValueOf(u"DEG(10,30,36)"), 10.51);
  EXPECT_DOUBLE_EQ(ValueOf(u"DEG(59,59,59)"), 59 + 59 / 60.0 + 59 / 3600.0);
  // Each part keeps its own sign, so this is -10 + 30/60 = -9.5 and not -10.5.
  EXPECT_EQ(ValueOf(u"DEG(-10,30)"), -9.5);
  EXPECT_EQ(ValueOf(u"DEG(10,30.9)"), 10.5);  // every part loses its fraction
  EXPECT_EQ(ValueOf(u"DEG(1,30)*2"), 3);
  const std::u16string sexagesimal = u"引数が60進数の範囲を越えています。";
  // The degrees are held below 60 just like the minutes and seconds. The limit is tested after
  // rounding, which is why 59.9999999 seconds are refused.
  const ErrorCase cases[] = {
      {u"A=DEG(60)", error::kVariable, sexagesimal},
      {u"A=DEG(10,60)", error::kVariable, sexagesimal},
      {u"A=DEG(1,2,59.9999999)", error::kVariable, sexagesimal},  // rounds to 60
      {u"A=DEG 5", error::kSyntax, u"DEG には '(' が必要です。"},
      {u"A=DEG(", error::kSyntax, u"DEG( )に引数がありません。"},
      {u"A=DEG(1,B$)", error::kSyntax, u"DEG( )の引数に文字変数は使用できません。"},
      {u"A=DEG(\"1\")", error::kSyntax, u"DEG( )の引数に文字列は使用できません。"},
  };
  for (const ErrorCase& c : cases) ExpectError(c);
}

TEST_P(StringFunctionTest, DmsTexts) {
  struct Case {
    std::u16string expression;
    std::u16string text;
  };
  // The fraction is multiplied by 60 twice: 0.2345 gives 14.07 minutes, and 0.07 gives 4.2
  // seconds. A negative value puts its sign on all three parts, even on zero seconds. The DEG case
  // checks that a round trip returns 56.0 and does not slip to 55 or carry into the minutes.
  const Case cases[] = {
      {u"DMS$(10.5)", u"10\u008F 30' 0.0"},
      {u"DMS$(1.2345)", u"1\u008F 14' 4.2"},
      {u"DMS$(-10.5)", u"-10\u008F -30' -0.0"},
      {u"DMS$(0.0001)", u"0\u008F 0' 0.4"},
      {u"DMS$(DEG(12,34,56))", u"12\u008F 34' 56.0"},
      {u"DMS$(-0.0000001)", u"0\u008F 0' 0.0"},  // rounds to zero, without a sign
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.expression), c.text) << ToUtf8(c.expression);
  const ErrorCase errors[] = {
      {u"A$=DMS$ 5", error::kSyntax, u"DMS$ には '(' が必要です。"},
      {u"A$=DMS$(", error::kSyntax, u"DMS$( )に引数がありません。"},
      {u"A$=DMS$(B$)", error::kSyntax, u"DMS$( )の引数に文字変数は使用できません。"},
      {u"A$=DMS$(\"1\")", error::kSyntax, u"DMS$( )の引数に文字列は使用できません。"},
  };
  for (const ErrorCase& c : errors) ExpectError(c);
}

INSTANTIATE_TEST_SUITE_P(Paths, StringFunctionTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
