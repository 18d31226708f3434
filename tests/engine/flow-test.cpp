// Jumps, loops and conditions: their targets, nesting limits and every message.
#include <gtest/gtest.h>

#include "engine/run-state.hpp"
#include "eval/values.hpp"
#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

using FlowTest = MachineTest;

// Runs short listings and checks where control ended up: which value a target line set, which
// error code and message came out, how deep the stacks are and in which state the run stopped. Two
// tables carry the bulk of the cases, one of listings that must fail and one of listings that must
// finish without an error. The later tests cover halts without an error code, RUN and STOP inside
// a program, statements that are read over, and the settings behind SET and MODE. The suite is
// instantiated over BothPaths(), so an expectation has to hold for each path.
TEST_P(FlowTest, ErrorsOfJumpsAndLoops) {
  const ListingErrorCase cases[] = {
      {u"[P0]\n10 GOTO 5\n", -13, u"GOTO の指定行が見付かりません。[5]"},
      {u"[P0]\n10 GOTO -5\n", -13, u"GOTO の指定行が見付かりません。[-5]"},
      {u"[P0]\n10 GOTO \"A\"\n", -11,
       u"GOTO # の引数は数値、若しくは数値変数でなければなりません。"},
      {u"[P0]\n10 GOTO #10\n", -14, u"GOTO # のページ指定は(0～9)の範囲でなければなりません。[10]"},
      {u"[P0]\n10 GOTO #\"A\"\n", -11, u"GOTO # の引数は数値でなければなりません。"},
      {u"[P0]\n10 GOSUB 99\n", -13, u"GOSUB の指定行が見付かりません。[99]"},
      {u"[P0]\n10 GOSUB 10\n", -16, u"GOSUB のネスト制限(7)オーバー。"},
      {u"[P0]\n10 RETURN\n", -16, u"ネスト外のRETUNが検出されました。"},
      {u"[P0]\n10 ON 1 PRINT 5\n", -11, u"例外アイテム出現:0204 (TOKEN_ID)"},
      {u"[P0]\n10 ON 2 GOTO 10,99\n", -13, u"ON GOTO/GOSUBの指定行が見付かりません。[99]"},
      {u"[P0]\n10 ON 1 GOTO \"X\"\n", -11,
       u"ON GOTO/GOSUB の引数は数値か数値変数でなければなりません。"},
      {u"[P0]\n10 RUN 30\n", -11, u"RUN の指定行が見付かりません。[30]"},
      {u"[P0]\n10 RUN A\n", -11, u"RUN の引数は数値でなければなりません。"},
      {u"[P0]\n10 FOR A$=1 TO 2\n", -11, u"FOR のカウンターは数値変数でなければなりません。"},
      // The characters 3 and 5 give the variable codes but name no variable.
      {u"[P0]\n10 FOR \x03=1 TO 2\n", -11, u"FOR のカウンターは数値変数でなければなりません。"},
      {u"[P0]\n10 FOR I=1 TO 2:NEXT \x03\n", -11, u"NEXT の引数は数値変数でなければなりません。"},
      {u"[P0]\n10 LET \x05=1\n", -11, u"例外アイテム出現:';'"},
      {u"[P0]\n10 FOR I 1 TO 2\n", -11, u"FOR のカウンター変数には初期化が必要です。"},
      {u"[P0]\n10 FOR I=\"A\" TO 2\n", -11, u"FOR のカウンター変数に文字列は代入出来ません。"},
      {u"[P0]\n10 FOR I=1 TO B$\n", -11, u"TO の終了値に文字変数は指定出来ません。"},
      {u"[P0]\n10 FOR I=1 TO 2 STEP \"X\"\n", -11, u"STEP の値に文字列は指定出来ません。"},
      {u"[P0]\n10 FOR I=1,2\n", -11, u"例外アイテム出現:002c (TOKEN_ID)"},
      {u"[P0]\n10 NEXT\n", -16, u"FORネストは存在しません。"},
      {u"[P0]\n10 FOR I=1 TO 2:NEXT K\n", -16, u"ネスト外のNEXTが検出されました。"},
      {u"[P0]\n10 FOR I=1 TO 2:GOTO #1\n[P1]\n10 NEXT I\n", -16,
       u" NEXT はページを跨いで出来ません。(多分…)"},
      {u"[P0]\n10 FOR A=1 TO 2:FOR B=1 TO 2:FOR C=1 TO 2:FOR D=1 TO 2:FOR E=1 TO 2\n", -16,
       u"FOR のネスト制限(4)オーバー。"},
      {u"[P0]\n10 A=1:IF A=1\n", -11, u"例外アイテム出現:ffffffff (TOKEN_ID)"},
      {u"[P0]\n10 MODE\n", -11, u"MODE には引数が必要です。"},
      {u"[P0]\n10 MODE \"A\"\n", -11, u"MODE の引数は数値でなければなりません。"},
      {u"[P0]\n10 MODE 8.5\n", -11, u"MODE の引数は(4～8)の範囲でなければなりません。"},
      {u"[P0]\n10 MODE 3\n", -11, u"MODE の引数は(4～8)の範囲でなければなりません。"},
      {u"[P0]\n10 SET G19\n", -11, u"固定小数点の有効桁数は(0-18)です"},
      {u"[P0]\n10 SET F123\n", -11, u"例外アイテム出現:0001 (TOKEN_ID)"},
      {u"[P0]\n10 SET X\n", -11, u"例外アイテム出現:0212 (TOKEN_ID)"},
      {u"[P0]\n10 SET FX\n", -11, u"SET の桁数指定は数値でなければなりません。"},
  };
  // No error leaves a stack deeper than its table.
  ExpectErrors(cases, [this] {
    // The bound is inclusive, since a listing may fail at the moment its stack is full.
    EXPECT_LE(m.engine.ForDepth, kForDepthLimit);
    EXPECT_LE(m.engine.GosubDepth, kGosubDepthLimit);
  });
}

TEST_P(FlowTest, ResultsOfJumpsAndLoops) {
  struct Case {
    std::u16string listing;
    char var;
    double value;
  };
  const Case cases[] = {
      {u"[P0]\n1 GOTO 10.9999999\n11 A=11:END\n10 A=10:END\n", 'A', 11},
      {u"[P0]\n1 GOSUB 10.9999999:END\n11 A=11:RETURN\n10 A=10:RETURN\n", 'A', 10},
      {u"[P0]\n10 ON 2 GOTO 100,200,300\n100 A=1:END\n200 A=2:END\n300 A=3:END\n", 'A', 2},
      {u"[P0]\n10 A=9:ON 0 GOTO 100:A=5\n20 END\n100 A=1:END\n", 'A', 9},
      {u"[P0]\n10 A=9:ON 4 GOTO 100,100,100\n20 END\n100 A=1:END\n", 'A', 9},
      {u"[P0]\n10 ON 1.9 GOTO 100,200\n100 A=1:END\n200 A=2:END\n", 'A', 1},
      {u"[P0]\n10 ON 2 GOTO 100,#3\n100 A=1:END\n[P3]\n10 A=3:END\n", 'A', 3},
      {u"[P0]\n10 GOSUB 100:A=A+1:END\n100 A=10:RETURN\n", 'A', 11},
      {u"[P0]\n10 ON 1 GOSUB 100:A=A+1\n20 A=A+100:END\n100 A=10:RETURN\n", 'A', 110},
      {u"[P0]\n10 FOR I=1 TO 0:A=A+1:NEXT I\n", 'I', 2},
      {u"[P0]\n10 FOR I=3 TO 1 STEP -1:A=A+I:NEXT I\n", 'I', 0},
      {u"[P0]\n10 FOR I=3 TO 1 STEP -1:A=A+I:NEXT I\n", 'A', 6},
      {u"[P0]\n10 FOR I=1 TO 10 STEP 0.0000001:A=A+1:NEXT\n", 'A', 1},
      {u"[P0]\n10 FOR I=1 TO 2:FOR J=1 TO 2:A=A+1:NEXT J:NEXT I\n", 'A', 4},
      {u"[P0]\n10 FOR I=1 TO 3:FOR I=1 TO 2:A=A+1:NEXT I\n", 'A', 2},
      {u"[P0]\n10 FOR B=1 TO 3:A=A+1:NEXT A(1)\n", 'A', 3},
      {u"[P0]\n10 A=1:IF A=1 THEN 100\n20 B=2:END\n100 B=100:END\n", 'B', 100},
      {u"[P0]\n10 A=1:B=5:IF A=1 THEN B=7\n5 C=-5:END\n", 'C', -5},
      {u"[P0]\n10 A=1:IF A=1;B=5\n", 'B', 5},
      {u"[P0]\n10 A=2:IF A=1;B=5:B=6\n20 C=1\n", 'B', 0},
      {u"[P0]\n10 IF 0.0000001 THEN 100\n20 A=2:END\n100 A=100:END\n", 'A', 100},
      {u"[P0]\n10 A=3:IF A THEN GOTO 100\n20 END\n100 B=7:END\n", 'B', 7},
      {u"[P0]\n10 MODE 4.9:A=1\n", 'A', 1},
  };
  for (const Case& c : cases) {
    // Counting rows such as A=A+1 expect A to start at 0, so no value may survive from the row
    // before.
    RunToEnd(c.listing);
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(c.listing) << " " << ToUtf8(DetailMessage());
    EXPECT_EQ(Var(c.var), c.value) << ToUtf8(c.listing);
  }
}

TEST_P(FlowTest, PagesNotInUseHaltWithoutAnError) {
  RunToEnd(u"[P0]\n10 GOTO #3\n");
  // The halt carries a message although the error code stays 0, so code and message are checked
  // separately.
  EXPECT_EQ(m.engine.RunState, run::kHalted);
  EXPECT_EQ(m.engine.ErrorCode, 0);
  EXPECT_EQ(DetailMessage(), u"GOTO # の指定ページは未使用です。[3]");
  // A page in use without lines has nothing to run either.
  RunToEnd(u"[P0]\n10 GOSUB #1\n[P1]\n");
  EXPECT_EQ(m.engine.RunState, run::kHalted);
  // The GOSUB that found nothing to run must not leave a return point behind.
  EXPECT_EQ(m.engine.GosubDepth, 0);
}

TEST_P(FlowTest, OnGosubOnTheLastLineEndsThePageAfterReturn) {
  RunToEnd(u"[P0]\n10 A=1:GOTO 30\n20 A=A+1:RETURN\n30 ON 1 GOSUB 20\n");
  EXPECT_EQ(m.engine.ErrorCode, 0);
  // The return point lies past the page's last line: the run ends there.
  EXPECT_EQ(Var('A'), 2);
  EXPECT_EQ(m.engine.RunState, run::kHalted);
}

TEST_P(FlowTest, RunInAProgramRestartsTheRun) {
  // RUN restarts at the first line (which runs again); RUN 30 goes to line 30.
  RunToEnd(u"[P0]\n10 A=A+1:IF A<3 THEN RUN\n20 RUN 40\n30 B=99\n40 B=B+1:END\n");
  EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(DetailMessage());
  EXPECT_EQ(Var('A'), 3);
  EXPECT_EQ(Var('B'), 1);
}

TEST_P(FlowTest, StopThenEnterGoesOnAfterStop) {
  RunToEnd(u"[P0]\n10 A=1:STOP:A=2\n");
  // Fatal on purpose: the Enter below tests resuming only if the program really stands at STOP.
  ASSERT_EQ(m.engine.RunState, run::kStopped);
  m.input.EnterPressed = 1;
  Tick(3);
  EXPECT_EQ(Var('A'), 2);
}

TEST_P(FlowTest, SkippedStatementsHaveNoEffect) {
  // Unknown words, bad hexadecimal constants and escapes, subscripts and '$' are read
  // over: no message, no evaluation, no change to a slot.
  for (std::u16string_view rest :
       {u"DATA XYZ,&Q,\"\\Q\"", u"LIST A(1/0)", u"CLEAR $", u"SAVE Z(999)", u"PASS QQ(1"}) {
    // The odd statement sits between two assignments, so B=2 shows that the reader found the ':'
    // behind it, even after the unclosed bracket of PASS QQ(1.
    std::u16string listing = u"[P0]\n10 A=1:" + std::u16string(rest) + u":B=2\n";
    RunToEnd(listing);
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(listing);
    EXPECT_EQ(Detail(), u"") << ToUtf8(listing);
    EXPECT_EQ(Var('B'), 2) << ToUtf8(listing);
    // Type -1 marks a slot that was not assigned; CLEAR $ must leave it so.
    EXPECT_EQ(m.eval.Variables[kDollarSlot].type, -1) << ToUtf8(listing);
  }
}

TEST_P(FlowTest, SetReadsCharacterByCharacter) {
  // Covers a space before the digit, a lower-case letter and 18, the top of the range 0-18.
  RunToEnd(u"[P0]\n10 SET E 3:SET f2:SET G18\n");
  EXPECT_EQ(m.settings.ExponentDigits, 3);
  EXPECT_EQ(m.settings.FixedDecimals, 2);
  EXPECT_EQ(m.settings.FixedPointDigits, 18);
  // SET N puts the first two settings back to -1 but not FixedPointDigits, whose 18 comes from the
  // run before. Settings therefore outlive a load.
  RunToEnd(u"[P0]\n10 SET N:MODE 5:MODE 7\n");
  EXPECT_EQ(m.settings.ExponentDigits, -1);
  EXPECT_EQ(m.settings.FixedDecimals, -1);
  EXPECT_EQ(m.settings.FixedPointDigits, 18);
  // MODE 5 and MODE 7 act on different fields, so the second does not undo the first.
  EXPECT_EQ(m.settings.AngleMode, 1);
  EXPECT_EQ(m.engine.Mode7Flag, 1);
  ASSERT_EQ(Load(u"[P0]\n10 END\n"), 1);
  EXPECT_EQ(m.engine.Mode7Flag, 0);  // a load turns the indicator off
}

// Without this instantiation none of the TEST_P bodies above would run.
INSTANTIATE_TEST_SUITE_P(Paths, FlowTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
