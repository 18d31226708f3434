// Evaluator: precedence, operators on numbers and strings, comparison, assignment and
// the messages of each failure.
#include <cmath>

#include <gtest/gtest.h>

#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

// Feeds single statements to the evaluator, without loading a listing, and reads the outcome from
// the variable slots, the error code and the message. Step puts the engine into the state of a
// running program first, since the run state decides how leftover items are treated. ValueOf
// builds on Step and obtains a value by assigning the expression to Z, while comparisons are read
// from the return value of Eval.
class EvaluatorTest : public MachineTest {
 protected:
  // Runs one statement as a program step would.
  void Step(std::u16string_view statement) {
    // A failing case leaves its code behind, so it is cleared before the next statement.
    m.engine.ErrorCode = 0;
    m.engine.RunState = run::kRunning;
    m.engine.StatementContext = context::kNone;
    Eval(statement);
  }
  double ValueOf(std::u16string_view expression) {
    Step(u"Z=" + std::u16string(expression));
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(expression) << " " << ToUtf8(Detail());
    // Slots follow the alphabet from A at 0, which puts Z at 25.
    return m.eval.Variables[25].number;
  }
};

TEST_P(EvaluatorTest, PrecedenceAndAssociativity) {
  struct Case {
    std::u16string expression;
    double value;
  };
  // Powers group from the left, 2^3^2 being 8^2=64, and the sign binds tighter than the power, so
  // -2^2 is 4. EX and EM scale by a positive or negative power of ten: 5 EM 2 is 0.05. A missing
  // closing bracket at the end is accepted.
  const Case cases[] = {
      {u"2+3*4", 14},
      {u"(2+3)*4", 20},
      {u"2*3^2", 18},
      {u"2^3^2", 64},
      {u"-2^2", 4},
      {u"2^-2", 0.25},
      {u"10-2-3", 5},
      {u"8/2/2", 2},
      {u"1 EX 5", 1e5},
      {u"5 EM 2", 0.05},
      {u"1\u008D-3", 0.001},
      {u"0/5", 0},
      {u"(5", 5},
      {u"(5-3", 2},
      {u"PI", 3.141592653589793},
      {u"-(-3)", 3},
      {u"+4", 4},
      {u"&H10+1", 17},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ValueOf(c.expression), c.value) << ToUtf8(c.expression);
}

TEST_P(EvaluatorTest, FailuresAndTheirMessages) {
  struct Case {
    std::u16string statement;
    int code;
    std::u16string message;
  };
  // Literals and variables have messages of their own, so A="X" and A=B$ are separate rows.
  const Case cases[] = {
      {u"A=5/0", -12, u"0 で除算が行われました。"},
      {u"A$=\"X\"+1", -15, u"左辺と右辺の属性が異なります。"},
      {u"A$=\"X\"-\"Y\"", -11, u"文字列の引算は出来ません。"},
      {u"A=\"X\"*2", -11, u"文字列の乗除算は出来ません。"},
      {u"A=2^\"X\"", -11, u"文字列の乗除算は出来ません。"},
      {u"A=", -11, u"右辺が存在しません。"},
      {u"A=2+", -11, u"右辺が存在しません。"},
      {u"5=3", -11, u"数値に何かを代入することは出来ません。"},
      {u"\"A\"=3", -11, u"文字列に何かを代入することは出来ません。"},
      {u"A=\"X\"", -11, u"数値変数に文字列を代入する事は出来ません。"},
      {u"A=B$", -11, u"数値変数に文字変数を代入する事は出来ません。"},
      {u"A$=5", -11, u"文字変数に数値を代入する事は出来ません。"},
      {u"A$=B", -11, u"文字変数に数値変数を代入する事は出来ません。"},
      {u"A=(1 EX 100)", -12, u"桁数オーバー (範囲：1*10^-99<=|x|<1*10^100) "},
      {u"A=(1 EM 100)", -12, u"桁数オーバー (範囲：1*10^-99<=|x|<1*10^100) "},
      {u"A MOD 2", -11, u"例外アイテム出現:000e (TOKEN_ID)"},
      {u"1#", -11, u"例外アイテム出現:'#'"},
      {u"A;", -11, u"例外アイテム出現:';'"},
      {u"1 THEN", -11, u"例外アイテム出現:'THEN'"},
      {u"LET 5=3", -11, u"例外アイテム出現:';'"},
      {u"READ# 1", -11, u"例外アイテム出現:022c (TOKEN_ID)"},
      {u"1 2", -11, u"例外アイテム出現:0001 (TOKEN_ID)"},
  };
  for (const Case& c : cases) {
    Step(c.statement);
    EXPECT_EQ(m.engine.ErrorCode, c.code) << ToUtf8(c.statement);
    EXPECT_EQ(DetailMessage(), c.message) << ToUtf8(c.statement);
  }
}

TEST_P(EvaluatorTest, ComparisonsGiveOneOrZero) {
  m.engine.StatementContext = context::kNone;
  struct Case {
    std::u16string expression;
    double value;
  };
  // A comparison is reached at level 1 only; its value comes back from EvaluateRelation.
  const Case cases[] = {{u"1<2", 1},
                        {u"2<1", 0},
                        {u"0.1+0.2==0.3", 1},
                        {u"0.0000001==0", 1},
                        {u"\"AB\"<\"ABC\"", 1},
                        {u"\"*\">\"+\"", 1},
                        {u"3<>3", 0},
                        {u"3!=4", 1},
                        {u"2>=2", 1},
                        {u"2<=1", 0},
                        {u"1<2<0", 1}};
  // Equality has a tolerance: 0.0000001 counts as 0. The string order is not that of the character
  // codes, since "*" ranks above "+". In 1<2<0 the result is that of 1<2; comparing on in either
  // grouping would give 0.
  for (const Case& c : cases) {
    m.engine.ErrorCode = 0;
    m.engine.RunState = run::kRunning;
    EXPECT_EQ(Eval(c.expression), c.value) << ToUtf8(c.expression);
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(c.expression);
  }
  Step(u"1<\"A\"");
  EXPECT_EQ(m.engine.ErrorCode, error::kSyntax);
  EXPECT_EQ(DetailMessage(), u"左辺と右辺の属性が異なります。");
}

TEST_P(EvaluatorTest, AssignmentRules) {
  Step(u"A=5:");
  EXPECT_EQ(m.eval.Variables[0].number, 5);
  Step(u"A$=\"HELLO\"");
  // A and A$ share one slot, so storing the string replaces the 5 and sets the number to 0.
  EXPECT_EQ(m.eval.Variables[0].type, 1);
  EXPECT_EQ(m.eval.Variables[0].number, 0);
  Step(u"LET B=7");
  EXPECT_EQ(m.eval.Variables[1].number, 7);
  Step(u"C$=A$+\"WORLD\"+A$");
  // The joined text has 15 characters and is stored whole.
  EXPECT_EQ(std::u16string(View(m.eval.Variables[2].text)), u"HELLOWORLDHELLO");
  Step(u"A(26)=9");
  EXPECT_EQ(m.eval.Variables[26].number, 9);
  // Subscripts count on from the named variable: Z(1) is slot 25+1=26, the same as A(26).
  EXPECT_EQ(ValueOf(u"Z(1)"), 9);
  // Numbers beyond the range are stored; reading them later is the error.
  Step(u"D=10^99*100");
  EXPECT_EQ(m.engine.ErrorCode, 0);
  Step(u"E=D");
  EXPECT_EQ(m.engine.ErrorCode, error::kMath);
  // A numeric variable that holds a string cannot give its value to a number.
  Step(u"F=A");
  EXPECT_EQ(m.engine.ErrorCode, error::kVariable);
}

TEST_P(EvaluatorTest, NegatedZeroShowsAsZero) {
  // Checks the sign bit because -0 and 0 compare equal.
  EXPECT_FALSE(std::signbit(ValueOf(u"-0")));
}

TEST_P(EvaluatorTest, TrailingItemsOnTheCommandLineAreDropped) {
  // Eval is called directly, as Step would set the running state, in which a second number is an
  // error.
  m.engine.RunState = run::kCommandLine;
  EXPECT_EQ(Eval(u"5 6"), 5);
  EXPECT_EQ(m.engine.ErrorCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, EvaluatorTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
