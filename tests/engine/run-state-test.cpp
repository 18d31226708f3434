// The tick: run states and their transitions, page selection, STOP, errors, the trace
// gate and the statements whose effect lies in the engine.
#include <gtest/gtest.h>

#include "engine/run-state.hpp"
#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

class RunStateTest : public MachineTest {
 protected:
  void PressHome() {
    m.input.KeyText[0] = 6;
    m.input.HeldKey = engine::kVkHome;
    host.down_key = engine::kVkHome;
  }
  void ReleaseKeys() { host.down_key = 0; }
};

TEST_P(RunStateTest, LinesRunOnePerTickThenTheProgramHalts) {
  LoadAndRun(u"[P0]\n10 A=1\n20 B=2:C=3\n30 D=4\n");
  Tick(1);
  EXPECT_EQ(m.eval.Variables[0].number, 1);
  EXPECT_EQ(m.eval.Variables[1].type, -1);
  Tick(2);  // B=2, then C=3 on its own step
  EXPECT_EQ(m.eval.Variables[2].number, 3);
  Tick(1);
  EXPECT_EQ(m.eval.Variables[3].number, 4);
  EXPECT_EQ(m.engine.RunState, run::kRunning);
  Tick(1);
  EXPECT_EQ(m.engine.RunState, run::kHalted);
  PressHome();
  Tick(1);
  ReleaseKeys();
  Tick(1);
  EXPECT_EQ(m.engine.RunState, run::kCommandLine);
  EXPECT_EQ(m.engine.BaseState, run::kCommandLine);
}

TEST_P(RunStateTest, AnOutputWaitAtTheEndLeadsToTheCommandLine) {
  LoadAndRun(u"[P0]\n10 PRINT 1\n");
  Tick(1);
  EXPECT_EQ(m.engine.RunState, run::kOutputWait);
  EXPECT_EQ(DisplayText(3), u" 1 ");
  PressEnter();
  Tick(1);
  Tick(1);
  EXPECT_EQ(m.engine.RunState, run::kFinished);
  Tick(1);
  EXPECT_EQ(m.engine.RunState, run::kCommandLine);
}

TEST_P(RunStateTest, PageSelectLineBlinksTheSelectedPage) {
  ASSERT_EQ(Load(u"[P0]\n10 END\n[P2]\n10 END\n"), 1);
  m.input.KeyText[0] = u'3';
  m.input.CursorVisible = 1;
  m.input.BlinkCounter = 0;
  Tick(1);
  EXPECT_EQ(m.engine.SelectedPage, 3);
  EXPECT_EQ(DisplayText(12), u"P _1_3456789");
  m.input.CursorVisible = 0;
  m.input.BlinkCounter = 0;
  Tick(1);
  EXPECT_EQ(DisplayText(12), u"P _1_ 456789");
}

TEST_P(RunStateTest, StopDuringAnOutputWaitShowsThePositionAndEnterContinues) {
  LoadAndRun(u"[P0]\n10 A=1\n20 PRINT \"AB\",\"CD\"\n");
  Tick(2);
  ASSERT_EQ(m.engine.RunState, run::kOutputWait);
  engine::StopCommand(m);
  EXPECT_EQ(m.engine.RunState, run::kBreakDisplay);
  EXPECT_EQ(DisplayText(6), u"P0-20 ");
  PressEnter();
  Tick(1);
  EXPECT_EQ(m.engine.RunState, run::kRunning);
  Tick(1);
  EXPECT_EQ(DisplayText(3), u"CD ");
  EXPECT_EQ(m.engine.RunState, run::kOutputWait);
}

TEST_P(RunStateTest, StopAndRunResumeAfterTheStop) {
  LoadAndRun(u"[P0]\n10 A=1:STOP:B=2\n");
  Tick(2);
  EXPECT_EQ(m.engine.RunState, run::kStopped);
  engine::StartRun(m);  // RUN in the stopped state goes on after STOP
  Tick(2);
  EXPECT_EQ(m.eval.Variables[1].number, 2);
}

TEST_P(RunStateTest, ErrorsWaitForHomeAndSwallowOtherKeys) {
  LoadAndRun(u"[P0]\n10 A=1/0\n");
  Tick(1);
  ASSERT_EQ(m.engine.ErrorCode, error::kMath);
  EXPECT_EQ(DisplayText(12), u"ERR3 P0-10  ");
  PressEnter();  // does nothing, and is not kept for later
  Tick(1);
  EXPECT_EQ(m.engine.ErrorCode, error::kMath);
  EXPECT_EQ(m.input.EnterPressed, 0);
  engine::EnterReady(m);
  Tick(1);
  EXPECT_EQ(m.engine.StatementContext, context::kResultShown);
  EXPECT_EQ(DisplayText(8), u"READY P0");
}

TEST_P(RunStateTest, TraceGateRunsOneStatementPerEnter) {
  LoadAndRun(u"[P0]\n10 A=1\n20 A=2\n");
  m.engine.TraceOn = true;
  Tick(3);
  EXPECT_EQ(m.eval.Variables[0].type, -1);
  PressEnter();
  Tick(1);
  EXPECT_EQ(m.eval.Variables[0].number, 1);
  Tick(2);
  EXPECT_EQ(m.eval.Variables[0].number, 1);
  m.input.StepRequest = 1;
  Tick(1);
  EXPECT_EQ(m.eval.Variables[0].number, 2);
  EXPECT_FALSE(host.trace_notices.empty());
}

TEST_P(RunStateTest, StatementsOfTheEngine) {
  // BREAK toggles the trace window and the line goes on as if it were absent.
  LoadAndRun(u"[P0]\n10 BREAK A=5\n20 BREAKA B=6:REM C=1:C=2\n30 DATA 1:D=4\n40 COMMAND\n");
  Tick(1);
  EXPECT_EQ(host.trace_toggles, 1);
  EXPECT_EQ(m.eval.Variables[0].number, 5);
  Tick(3);
  EXPECT_EQ(m.eval.Variables[1].number, 6);
  EXPECT_EQ(m.eval.Variables[2].type, -1);  // REM ends the line even after ':'
  Tick(2);
  EXPECT_EQ(m.eval.Variables[3].number, 4);  // DATA ends at the next ':'
  Tick(1);
  EXPECT_EQ(m.engine.RunState, run::kCommandLine);
  EXPECT_EQ(m.engine.BaseState, run::kCommandLine);
  EXPECT_EQ(m.engine.ErrorCode, 0);
}

TEST_P(RunStateTest, BeepWaitWithoutSoundDoesNothing) {
  LoadAndRun(u"[P0]\n10 BEEPWAIT:A=1\n");
  Tick(2);
  EXPECT_EQ(m.eval.Variables[0].number, 1);
  m.builtins.SoundTicks = 10;
  m.builtins.BeepWait = 1;
  m.eval.Variables[0].number = 0;
  engine::StartRun(m);
  Tick(9);
  EXPECT_EQ(m.eval.Variables[0].number, 0);
  Tick(1);  // the tenth tick stops the sound and runs the next statement
  EXPECT_EQ(m.builtins.SoundTicks, 0);
}

TEST_P(RunStateTest, RunWithoutListingOrOnAnEmptyPage) {
  EXPECT_FALSE(engine::StartRun(m));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], u"リストが読み込まれていません…");
  LoadAndRun(u"[P0]\n[P1]\n10 END\n", 0);
  EXPECT_EQ(m.engine.RunState, run::kCommandLine);
  EXPECT_EQ(m.engine.ErrorCode, 0);
  EXPECT_EQ(DisplayText(4), u"    ");
}

TEST_P(RunStateTest, RanEndsThePrintContext) {
  LoadAndRun(u"[P0]\n10 PRINT RAN#;1\n");
  Tick(1);
  EXPECT_EQ(m.engine.RunState, run::kRunning);
  EXPECT_EQ(m.engine.StatementContext, context::kNone);
  std::u16string shown = DisplayText(12);
  Tick(2);  // the 1 runs as a step of its own and shows nothing
  EXPECT_EQ(DisplayText(12), shown);
  EXPECT_EQ(m.engine.RunState, run::kHalted);
}

// A loop typed while a stopped program waits to be resumed: STOP and Enter let the
// loop go on to its end on the command line, and only then does an empty Enter resume
// the program after its STOP.
TEST_P(RunStateTest, AStoppedTypedLoopGoesOnBeforeTheStoppedProgram) {
  LoadAndRun(u"[P0]\n10 A=1:STOP:B=2\n");
  Tick(2);
  ASSERT_EQ(m.engine.RunState, run::kStopped);
  PressHome();
  Tick(1);
  ReleaseKeys();
  Tick(1);
  ASSERT_EQ(m.engine.RunState, run::kCommandLine);
  ASSERT_EQ(m.engine.BaseState, run::kRunning);
  CopyText(m.input.Edit.text, kEditLineUnits + 1, u"FOR I=1 TO 50:NEXT I:C=7");
  PressEnter();
  Tick(10);
  engine::StopCommand(m);
  ASSERT_EQ(m.engine.RunState, run::kStopped);
  Tick(5);
  EXPECT_EQ(m.eval.Variables['C' - 'A'].type, -1);
  PressEnter();
  Tick(60);
  EXPECT_EQ(m.engine.RunState, run::kCommandLine);
  EXPECT_EQ(Var('C'), 7);
  EXPECT_EQ(m.eval.Variables['B' - 'A'].type, -1);  // the program has not gone on
  PressEnter();                                     // an empty line resumes it
  Tick(3);
  EXPECT_EQ(Var('B'), 2);
}

INSTANTIATE_TEST_SUITE_P(Paths, RunStateTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
