// RND, CUR, REC, POL, FACT, NPR, NCR, EOX, EOY and GLOAD: values, halves and truncation,
// exact combinatorics, the closing parentheses that NPR, NCR, REC and POL take, and
// every message.
#include <cmath>

#include <gtest/gtest.h>

#include "function-fixture.hpp"

namespace ks700::test {
namespace {

// Feeds numeric functions to the interpreter as BASIC source and checks what comes back.
// Expressions go through ValueOf in tables, while statements run by Step are judged by the state
// they leave in the machine or the host. Refused input goes through ExpectError with its error
// code and full message. The steps of a test share one machine, so later steps read variables set
// earlier, and the suite runs once for each path in BothPaths().
class OtherFunctionTest : public FunctionTest {};

struct ValueCase {
  std::u16string expression;
  double value;
};

TEST_P(OtherFunctionTest, RndRoundsAtTheGivenPlaceWithHalvesUp) {
  // The second argument is the power of ten of the digit that is rounded away. 125 is 12.5 tens
  // and goes up to 13, giving 130; -125 is -12.5 tens and goes up to -12, giving -120, so halves
  // move toward positive infinity.
  const ValueCase cases[] = {
      {u"RND(123.456,-2)", 123.5},
      {u"RND(123.456,0)", 120},
      {u"RND(125,0)", 130},
      {u"RND(-125,0)", -120},
      {u"RND(2.5,-1)", 3},
      {u"RND(-2.5,-1)", -2},
      {u"RND(0.4999996,-1)", 1},  // the fraction compares equal to a half
      {u"RND(0.4999994,-1)", 0},
      {u"RND(1234,2)*2", 2000},
      // Places beyond the range of doubles.
      {u"RND(5,1 EX 99)", 0},
      {u"RND(-5,1 EX 99)", 0},
      {u"RND(5,-400)", 5},
  };
  for (const ValueCase& c : cases)
    EXPECT_NEAR(ValueOf(c.expression), c.value, 1e-12) << ToUtf8(c.expression);
}

TEST_P(OtherFunctionTest, RndEndsTheStatementContext) {
  Step(u"A=1");
  // The IF context is planted by hand so that the kNone expected below can only come from
  // evaluating RND.
  m.engine.StatementContext = context::kIf;
  Eval(u"RND(A,-2)");
  EXPECT_EQ(m.engine.StatementContext, context::kNone);
}

TEST_P(OtherFunctionTest, PairFailures) {
  // The messages differ only in the function name, so splicing it in gives four cases for each
  // name. B$ tests the first argument as a variable, "B" the second as a literal, and each has its
  // own message.
  for (const std::u16string k : {u"RND", u"REC", u"POL", u"NPR", u"NCR"}) {
    const ErrorCase cases[] = {
        {u"A=" + k + u" 5", error::kSyntax, k + u" には '(' が必要です。"},
        {u"A=" + k + u"(B$,1)", error::kSyntax, k + u"( )の引数は数値変数でなければなりません。"},
        {u"A=" + k + u"(1,\"B\")", error::kSyntax, k + u"( )の引数は数値でなければなりません。"},
        {u"A=" + k + u"(5)", error::kSyntax, k + u"( )の引数が足りません。"},
    };
    for (const ErrorCase& c : cases) ExpectError(c);
  }
  ExpectError({u"A=RND(5,1", error::kSyntax, u"RND が ')' で閉じられていません。"});
}

TEST_P(OtherFunctionTest, CubeRootIsCutAtTheNinthDecimal) {
  // CUR binds tighter than +, so CUR 1000+1 is 10+1. The cut also hides the error of the
  // iteration: 1.2599210500016895 keeps only 1.259921050.
  const ValueCase cases[] = {
      {u"CUR 27", 3},          {u"CUR -8", -2},
      {u"CUR(1 EM 27)", 1E-9}, {u"CUR 2", 1.25992105},  // one Newton step leaves 1.2599210500016895
      {u"CUR 0", 0},           {u"CUR 1000+1", 11},
  };
  for (const ValueCase& c : cases)
    EXPECT_DOUBLE_EQ(ValueOf(c.expression), c.value) << ToUtf8(c.expression);
  double tiny = ValueOf(u"CUR(-1 EM 30)");
  EXPECT_EQ(tiny, 0);
  // The root is -1E-10, which the cut reduces to zero. Since -0.0 equals 0, only signbit can show
  // that the sign has gone too.
  EXPECT_FALSE(std::signbit(tiny));
}

TEST_P(OtherFunctionTest, RecAndPolFillXAndY) {
  struct Case {
    int unit;
    std::u16string statement;
    double x, y;
  };
  // REC turns a radius and an angle into X and Y: in degrees, REC(2,30) gives 2*cos 30 and 2*sin
  // 30. POL goes the other way, with the radius in X and the angle in Y.
  const Case cases[] = {
      {kDeg, u"REC(2,30)", 1.7320508075688774, 0.9999999999999999},
      {kRad, u"REC(1,0)", 1, 0},
      {kGra, u"REC(1,100)", 6.123233995736766E-17, 1},
      {kDeg, u"POL(1,1)", std::sqrt(2.0), 45},
      {kDeg, u"POL(-1,1)", std::sqrt(2.0), -45},  // the quadrant of a negative x is lost
      {kRad, u"POL(3,4)", 5, std::atan(4.0 / 3.0)},
      {kDeg, u"POL(0,2)", 2, 90},
      {kDeg, u"POL(0,0)", 0, 0},  // the origin is given the angle 0
  };
  for (const Case& c : cases) {
    SetAngleUnit(c.unit);
    Step(c.statement);
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(c.statement);
    EXPECT_NEAR(Var('X'), c.x, 1e-15) << ToUtf8(c.statement);
    EXPECT_NEAR(Var('Y'), c.y, 1e-13) << ToUtf8(c.statement);
    // Slot 23 is X, counting from A at 0. Run as statements, REC and POL must leave no value
    // behind in CurrentItem.
    EXPECT_EQ(m.eval.Variables[23].type, 0);
    EXPECT_EQ(m.eval.CurrentItem.type, item::kNone);
  }
}

TEST_P(OtherFunctionTest, RecKeepsTheTypeCopyAndTextOfXAndY) {
  // The string gives the slot a text and a type_copy that REC could destroy. Afterwards the slot
  // is numeric by its type, yet both string fields must still be there.
  Step(u"X$=\"AB\"");
  Step(u"REC(1,0)");
  const VariableSlot& x = m.eval.Variables[23];
  EXPECT_EQ(x.type, 0);
  EXPECT_EQ(x.type_copy, 1);
  EXPECT_EQ(std::u16string(View(x.text)), u"AB");
}

TEST_P(OtherFunctionTest, FactorialsAndCombinatorics) {
  // NPR(5.9999999,2.5) becomes NPR(6,2), which is 6*5 = 30. The whole results in this table are
  // exactly representable as doubles, even NCR(60,30) above 2^53, so they are compared without a
  // tolerance.
  const ValueCase cases[] = {
      {u"FACT 0", 1},
      {u"FACT 5", 120},
      {u"FACT 5.9", 120},
      {u"FACT 5.9999999", 720},  // rounded before the floor
      {u"FACT -3", 1},
      {u"FACT 20", 2432902008176640000.0},
      {u"FACT 3+1", 7},
      {u"NPR(5,2)", 20},
      {u"NCR(5,2)", 10},
      {u"NPR(5,5)", 120},
      {u"NCR(5,5)", 1},
      {u"NPR(100,2)", 9900},    // whole, not 9900.000000000002
      {u"NCR(52,5)", 2598960},  // whole, not 2598959.9999999995
      {u"NCR(60,30)", 118264581564861424.0},
      {u"NPR(1 EX 9,2)", 999999999000000000.0},
      {u"NPR(5.9999999,2.5)", 30},
  };
  for (const ValueCase& c : cases)
    EXPECT_EQ(ValueOf(c.expression), c.value) << ToUtf8(c.expression);
  // Beyond 64 bits the products are doubles.
  EXPECT_NEAR(ValueOf(u"FACT 69"), 1.711224524281413e98, 1e84);
  EXPECT_NEAR(ValueOf(u"NCR(100,50)"), 1.0089134454556417e29, 1e15);
}

TEST_P(OtherFunctionTest, CombinatoricFailures) {
  const std::u16string npr = u"NPR(A,B) の引数は(A>0),(B>0),(A>=B)でなければなりません。";
  const std::u16string ncr = u"NCR(A,B) の引数は(A>0),(B>0),(A>=B)でなければなりません。";
  const std::u16string overflow = u"桁数オーバー (範囲：1*10^-99<=|x|<1*10^100) ";
  // 69! is about 1.7E98 and passes, while 70! is about 1.2E100 and is the first factorial over the
  // limit. NCR(1000,500), near 2.7E299, would still fit a double, so waiting for infinity would
  // not catch it.
  const ErrorCase cases[] = {
      {u"A=NPR(2,5)", error::kVariable, npr},
      {u"A=NPR(5,0)", error::kVariable, npr},
      {u"A=NCR(0,0)", error::kVariable, ncr},
      {u"A=NCR(5,-1)", error::kVariable, ncr},
      // Huge arguments end quickly, in the magnitude test.
      {u"A=FACT 70", error::kMath, overflow},
      {u"A=FACT(1 EX 99)", error::kMath, overflow},
      {u"A=NPR(1 EX 99,1 EX 99)", error::kMath, overflow},
      {u"A=NCR(1000,500)", error::kMath, overflow},
      {u"A=NCR(9 EX 99,4 EX 99)", error::kMath, overflow},
  };
  for (const ErrorCase& c : cases) ExpectError(c);
}

TEST_P(OtherFunctionTest, ClosingParenthesisIsTakenInAnyExpression) {
  EXPECT_EQ(ValueOf(u"NCR(5,2)*2"), 20);
  EXPECT_EQ(ValueOf(u"1+NPR(5,2)"), 21);
  EXPECT_EQ(ValueOf(u"(NPR(5,2))"), 20);
  m.engine.RunState = run::kCommandLine;
  m.engine.StatementContext = context::kNone;
  EXPECT_EQ(Eval(u"NPR(5,2)*2"), 40);
  EXPECT_EQ(m.engine.ErrorCode, 0);

  // The colon can only end the statement if POL has taken its own closing parenthesis. A then
  // receives the radius 5 from X.
  LoadAndRun(u"[P0]\n10 POL(3,4):A=X\n20 PRINT NPR(5,2)\n");
  RunUntilWaiting();
  EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(Message());
  EXPECT_EQ(m.eval.Variables[0].number, 5);
  EXPECT_EQ(DisplayText(4), u" 20 ");
}

TEST_P(OtherFunctionTest, EoxAndEoyReturnTheirArgument) {
  EXPECT_EQ(ValueOf(u"EOX 7"), 7);
  EXPECT_EQ(ValueOf(u"EOY -2.5"), -2.5);
  EXPECT_EQ(ValueOf(u"EOX 0.0000004"), 0.0000004);  // unrounded
}

TEST_P(OtherFunctionTest, OnePrimaryFunctionFailures) {
  const ErrorCase cases[] = {
      {u"A=CUR", error::kSyntax, u"CUR には引数が必要です。"},
      {u"A=CUR \"8\"", error::kSyntax, u"CUR の引数に文字列は使用出来ません。"},
      {u"A=FACT", error::kSyntax, u"FACT には引数が必要です。"},
      {u"A=FACT B$", error::kSyntax, u"FACT の引数に文字列は使用出来ません。"},
      {u"A=EOX", error::kSyntax, u"EOX には引数が必要です。"},
      {u"A=EOX \"1\"", error::kSyntax, u"EOX の引数に文字列は使用出来ません。"},
      {u"A=EOY", error::kSyntax, u"EOYには引数が必要です。"},
      {u"A=EOY $", error::kSyntax, u"EOY の引数に文字列は使用出来ません。"},
  };
  for (const ErrorCase& c : cases) ExpectError(c);
}

TEST_P(OtherFunctionTest, GloadHandsTheNameToTheHost) {
  Step(u"GLOAD \"SKIN.BMP\"");
  Step(u"B$=\"PIC\"");
  Step(u"GLOAD B$+\".BMP\"");
  EXPECT_EQ(m.engine.ErrorCode, 0);
  // This assertion must be fatal, because the lines below index both entries.
  ASSERT_EQ(host.sheets_loaded.size(), 2u);
  EXPECT_EQ(host.sheets_loaded[0], u"SKIN.BMP");
  EXPECT_EQ(host.sheets_loaded[1], u"PIC.BMP");

  const ErrorCase cases[] = {
      {u"GLOAD B", error::kSyntax, u"GLOADの引数は文字列変数でなければなりません。"},
      {u"GLOAD 5", error::kSyntax, u"GLOADの引数は文字列でなければなりません。"},
  };
  for (const ErrorCase& c : cases) ExpectError(c);
  // A string left in the CurrentItem by an earlier statement is not an argument.
  Step(u"\"OLD\"");
  ExpectError({u"GLOAD", error::kSyntax, u"GLOADの引数は文字列でなければなりません。"});
  // The count is still 2, so none of the refused statements reached the host.
  EXPECT_EQ(host.sheets_loaded.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Paths, OtherFunctionTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
