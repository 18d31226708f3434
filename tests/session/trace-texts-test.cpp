// The trace windows' texts: NEXT and LAST around a step, the variable fields, the
// context names, TRACE2's table and the error-detail text.
#include "session/trace-texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/key-handler.hpp"
#include "ks700/session.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"
#include "support/fake-host.hpp"

namespace ks700::test {
namespace {

class TraceTextsTest : public ::testing::Test {
 protected:
  TraceTextsTest() : session(host) {}

  void Load(std::u16string_view listing) {
    ASSERT_TRUE(session.OpenText(listing, u"t.bas"));
    session.SetTraceOpen(true);
    texts.Clear();
    RefreshTraceTexts(texts, SessionAccess::MachineOf(session));
  }
  // One traced statement: the step the trace window grants, then its tick.
  void Step() {
    session.RequestStep();
    session.Tick();
  }
  const Machine& m() { return SessionAccess::MachineOf(session); }

  FakeHost host;
  Session session;
  TraceWindowTexts texts;
};

TEST_F(TraceTextsTest, NextMarksTheScanPositionAndAStepMovesItToLast) {
  Load(u"[P0]\n10 A=5:B$=\"X\"\n20\tPRINT A\n");
  session.Run();
  session.Tick();  // the trace gate holds the first statement
  texts.Clear();
  RefreshTraceTexts(texts, m());
  EXPECT_EQ(texts.next, u"10 \u25C6A=5:B$=\"X\"");
  Step();
  RefreshTraceTexts(texts, m());
  EXPECT_EQ(texts.last, u"10 \u25C6A=5:B$=\"X\"");
  EXPECT_EQ(texts.next, u"10 A=5:\u25C6B$=\"X\"");
  EXPECT_EQ(texts.variables[0], u"5");
  EXPECT_EQ(texts.variables[1], u"-------");
  EXPECT_EQ(texts.context, u"TOP");
  Step();
  RefreshTraceTexts(texts, m());
  EXPECT_EQ(texts.next, u"20 \u25C6PRINT A");  // the TAB after the label is not shown
  EXPECT_EQ(texts.variables[1], u"\"X\"");
  EXPECT_EQ(texts.dollar, u"\"\"");
}

TEST_F(TraceTextsTest, AVariableClearedByVacKeepsItsFieldUntilTheNextClear) {
  Load(u"[P0]\n10 A=5\n20 VAC\n30 END\n");
  session.Run();
  session.Tick();
  Step();
  RefreshTraceTexts(texts, m());
  EXPECT_EQ(texts.variables[0], u"5");
  Step();
  RefreshTraceTexts(texts, m());
  EXPECT_EQ(m().eval.Variables[0].type, -1);
  EXPECT_EQ(texts.variables[0], u"5");
  texts.Clear();
  EXPECT_EQ(texts.variables[0], u"-------");
  EXPECT_TRUE(texts.next.empty());
  EXPECT_TRUE(texts.last.empty());
}

TEST_F(TraceTextsTest, OnTheCommandLineTheTypedLineBecomesLast) {
  Load(u"[P0]\n10 END\n");
  session.CommandLine();
  texts.next = u"kept";
  // A, '=' (SHIFT and '-'), 7, then Enter: its tick runs the line and refreshes.
  struct Key {
    std::uint32_t vk;
    bool shift;
  };
  for (Key k : {Key{'A', false}, Key{input::vk::kOemMinus, true}, Key{'7', false}}) {
    session.PressKey(k.vk, {k.shift, false, false});
    session.Tick();
    session.ReleaseKey(k.vk, {});
    session.Tick();
    session.Tick();
  }
  session.PressKey(input::vk::kReturn, {});
  ASSERT_TRUE(session.Tick().trace_refresh);
  RefreshTraceTexts(texts, m());
  EXPECT_EQ(m().eval.Variables[0].number, 7);
  EXPECT_EQ(texts.last, u"A=7");
  EXPECT_EQ(texts.next, u"kept");
  EXPECT_EQ(texts.variables[0], u"7");
}

// What the trace shows at each held step: the runner prints TraceNextText between ticks,
// the window shows the session's texts after each call. Keys: E Enter, H Home, D two
// Enters with no tick between (a quick double press), any other character typed.
struct StepCase {
  const char* name;
  const char16_t* listing;
  const char* keys;
  std::vector<std::u16string> next;  // each NEXT shown, in order
};

void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.name;
}

class TraceStepsTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(TraceStepsTest, EveryStepShowsWhereTheNextStatementStarts) {
  const StepCase& c = GetParam();
  FakeHost host;
  Session session(host);
  ASSERT_TRUE(session.OpenText(c.listing, u"t.bas"));
  session.SetTraceOpen(true);
  session.Run();
  std::vector<std::u16string> printed, shown;  // the runner's, the window's
  auto note = [](std::vector<std::u16string>& seen, const std::u16string& next) {
    if (seen.empty() || seen.back() != next) seen.push_back(next);
  };
  auto tick = [&] {
    if (session.Tick().trace_refresh) note(shown, session.TraceTexts().next);
    if (session.WaitsForStep()) note(printed, TraceNextText(SessionAccess::MachineOf(session)));
  };
  auto press = [&](std::uint32_t vk) {
    session.PressKey(vk, {});
    session.ReleaseKey(vk, {});
  };
  for (int i = 0; i < 5; ++i) tick();
  for (const char* k = c.keys; *k != 0; ++k) {
    if (*k == 'D') {
      press(input::vk::kReturn);
      tick();
      press(input::vk::kReturn);
    } else {
      press(*k == 'E' ? input::vk::kReturn : *k == 'H' ? input::vk::kHome : *k);
    }
    for (int i = 0; i < 5; ++i) tick();
  }
  EXPECT_EQ(printed, c.next);
  EXPECT_EQ(shown, c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceStepsTest,
    ::testing::Values(
        // The Enter that answers and the Enter of the next step in quick succession: the
        // statement after INPUT runs in the tick that shows it, and must still be shown.
        StepCase{"InputAnswer",
                 u"[P0]\n10 A=1\n20 INPUT C\n30 D=C*3\n40 PRINT D\n",
                 "EE7DE",
                 {u"10 \u25C6A=1", u"20 \u25C6INPUT C", u"30 \u25C6D=C*3", u"40 \u25C6PRINT D"}},
        // Resumed from STOP through the command line (Home, then Enter on the empty line)
        // as directly with Enter: the statement after STOP is next.
        StepCase{"StopHomeEnter",
                 u"[P0]\n10 A=1:STOP:B=2\n20 END\n",
                 "EEHEEE",
                 {u"10 \u25C6A=1:STOP:B=2", u"10 A=1:\u25C6STOP:B=2", u"10 A=1:STOP\u25C6:B=2",
                  u"10 A=1:STOP:\u25C6B=2", u"20 \u25C6END"}},
        StepCase{"StopEnter",
                 u"[P0]\n10 A=1:STOP:B=2\n20 END\n",
                 "EEEEE",
                 {u"10 \u25C6A=1:STOP:B=2", u"10 A=1:\u25C6STOP:B=2", u"10 A=1:STOP\u25C6:B=2",
                  u"10 A=1:STOP:\u25C6B=2", u"20 \u25C6END"}},
        // After an error the mark stands at the start of the statement that failed.
        StepCase{"ErrorHomeEnter",
                 u"[P0]\n10 A=1:B=1/0:C=2\n",
                 "EEHE",
                 {u"10 \u25C6A=1:B=1/0:C=2", u"10 A=1:\u25C6B=1/0:C=2"}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(TraceTexts, StringsAreEscapedBetweenQuotationMarks) {
  EXPECT_EQ(EscapeForDisplay(u"a\u0087\\b"), u"a\\pi\\\\b");
  EXPECT_EQ(EscapeForDisplay(u"\u0080\u0099\u009A\u0081\u009F"), u"\u0080\u0099\u009A\\le\\d2");
  VariableSlot s = {};
  s.type = 1;
  CopyText(s.text, kSlotTextUnits, u"\u0087\\");
  EXPECT_EQ(TraceValueText(s), u"\"\\pi\\\\\"");
  s.type = 0;
  s.number = 1234567;
  EXPECT_EQ(TraceValueText(s), u"1.23457e+06");
  s.number = 0.5;
  EXPECT_EQ(TraceValueText(s), u"0.5");
  s.type = -1;
  EXPECT_TRUE(TraceValueText(s).empty());
}

TEST(TraceTexts, ContextNames) {
  const char16_t* names[] = {u"TOP", u"VAL", u"STR", u"IF",  u"GOTO", u"RAN",
                             u"RND", u"PRT", u"FOR", u"INP", u"PRTS"};
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(ContextName(i), names[i]);
  for (int other : {-1, 11, 14, 17}) EXPECT_TRUE(ContextName(other).empty());
}

TEST_F(TraceTextsTest, Trace2ListsTheExtendedSlotsFiveALine) {
  auto v = std::span<VariableSlot>(SessionAccess::MachineOf(session).eval.Variables);
  v[26].type = 0;
  v[26].number = 1.5;
  v[30].type = 1;
  CopyText(v[30].text, kSlotTextUnits, u"Q");
  std::u16string t = Trace2Text(m());
  EXPECT_EQ(t.substr(0, t.find(u"\r\n") + 2),
            u"026 : 1.5 027 : --- 028 : --- 029 : --- 030 : \"Q\" \r\n");
  EXPECT_EQ(t.substr(t.rfind(u"\r\n") + 2), u"221 : --- ");
  EXPECT_EQ(t.find(u"222"), std::u16string::npos);
}

TEST(TraceTexts, VariableFieldsStandInSixRows) {
  EXPECT_EQ(TraceVariableField(0).x, 16);
  EXPECT_EQ(TraceVariableField(0).y, 82);
  EXPECT_EQ(TraceVariableField(6).x, 56);
  EXPECT_EQ(TraceVariableField(23).y, 162);
  EXPECT_EQ(TraceVariableField(25).x, 176);
  EXPECT_EQ(TraceVariableField(25).y, 98);
  EXPECT_EQ(TraceVariableField(25).id, 1126);
  EXPECT_EQ(TraceVariableLabel(25), u"Z：");
}

TEST_F(TraceTextsTest, ErrorDetailLinesEndInLineFeeds) {
  EXPECT_TRUE(ErrorDetailText(m()).empty());
  Load(u"[P0]\n10 A=1/0\n");
  session.SetTraceOpen(false);
  session.Run();
  for (int i = 0; i < 5; ++i) session.Tick();
  std::u16string text = ErrorDetailText(m());
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find(u'\r'), std::u16string::npos);
  EXPECT_EQ(session.ErrorCode(), error::kMath);
}

}  // namespace
}  // namespace ks700::test
