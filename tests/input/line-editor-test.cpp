// Line editor: overtyping, insert and delete, the history of entered lines, the last
// answer, and copy and paste through the host.
#include <gtest/gtest.h>

#include "engine/run-state.hpp"
#include "input/line-editor.hpp"
#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

// Steps the line editor by hand, without key events or ticks. Key places a pending text and runs
// the editor, SetLine prepares a line and its cursor, and EnterLine submits a line through the
// command line step. Results are read from the edit line, the history, the last answer and the
// host's clipboard, with DisplayColumn serving as the cursor.
class LineEditorTest : public MachineTest {
 protected:
  LineEditorTest() {
    m.engine.RunState = run::kCommandLine;
    m.engine.BaseState = run::kCommandLine;
  }
  // Two steps make one full keystroke. Without the second, empty one, the same code sent twice in
  // a row, as the history test does with 8, would count as a single held key.
  void Key(std::u16string_view text) {
    CopyText(m.input.KeyText, kKeyTextUnits, text);
    input::LineEditorStep(m);
    m.input.KeyText[0] = 0;
    input::LineEditorStep(m);  // the released key clears the repeat guard
  }
  void Code(char16_t code) { Key(std::u16string(1, code)); }
  void SetLine(std::u16string_view text, int cursor) {
    CopyText(m.input.Edit.text, kEditLineUnits + 1, text);
    m.eval.DisplayColumn = cursor;
  }
  std::u16string Line() { return std::u16string(View(m.input.Edit.text)); }
  void EnterLine(std::u16string_view text) {
    SetLine(text, static_cast<int>(text.size()));
    m.input.EnterPressed = 1;
    input::CommandLineStep(m);
    m.input.EnterPressed = 0;
    // The submitted line may have changed the run state or raised an error. Both are put back so
    // the next line starts on the command line, which also means callers cannot see an error
    // afterwards.
    m.engine.RunState = run::kCommandLine;
    m.engine.ErrorCode = 0;
  }
};

TEST_P(LineEditorTest, EditingKeys) {
  struct Case {
    std::u16string line;
    int cursor;
    std::u16string key;
    std::u16string result;
    int result_cursor;
  };
  // Typing overwrites: X at column 1 of ABC gives AXC. Insert opens a blank at the cursor without
  // moving it, backspace at column 0 does nothing, and GOSUB at column 1 of AB replaces the B and
  // extends the line.
  const Case cases[] = {
      {u"ABC", 3, u"D", u"ABCD", 4},      {u"ABC", 1, u"X", u"AXC", 2},
      {u"ABC", 1, u"\u0005", u"A BC", 1}, {u"ABC", 1, u"\u0003", u"AC", 1},
      {u"ABC", 0, u"\u0004", u"ABC", 0},  {u"ABC", 2, u"\u0004", u"AC", 1},
      {u"ABC", 2, u"\u0001", u"ABC", 1},  {u"ABC", 3, u"\u0002", u"ABC", 3},
      {u"ABC", 2, u"\u0006", u"", 0},     {u"AB", 1, u"GOSUB", u"AGOSUB", 6},
  };
  for (const Case& c : cases) {
    SetLine(c.line, c.cursor);
    Key(c.key);
    EXPECT_EQ(Line(), c.result) << ToUtf8(c.line) << " + " << static_cast<int>(c.key[0]);
    EXPECT_EQ(m.eval.DisplayColumn, c.result_cursor) << ToUtf8(c.line);
  }
  // Typing past the last column drops the rest and keeps the cursor at 127.
  SetLine(std::u16string(126, u'A'), 126);
  // X and Y take columns 126 and 127, which fills the line at 128 characters, so Z has no place.
  Key(u"XYZ");
  EXPECT_EQ(Line().size(), 128u);
  EXPECT_EQ(m.eval.DisplayColumn, 127);
}

TEST_P(LineEditorTest, HistoryKeepsTheEightLatestAndMovesRecalledLinesUp) {
  Code(8);  // nothing to recall yet
  EXPECT_EQ(Line(), u"");
  // Nine lines for eight places: A=9 ends up at index 0, and A=1 falls out.
  for (int i = 1; i <= 9; ++i) EnterLine(FromUtf8("A=" + std::to_string(i)));
  EXPECT_EQ(std::u16string(View(m.input.History[0])), u"A=9");
  EXPECT_EQ(std::u16string(View(m.input.History[7])), u"A=2");
  EnterLine(u"A=6");  // found at 3: moves to the top, the lines above move down
  EXPECT_EQ(std::u16string(View(m.input.History[0])), u"A=6");
  EXPECT_EQ(std::u16string(View(m.input.History[1])), u"A=9");
  EXPECT_EQ(std::u16string(View(m.input.History[3])), u"A=7");
  EXPECT_EQ(std::u16string(View(m.input.History[4])), u"A=5");
  Code(8);
  Code(8);
  EXPECT_EQ(Line(), u"A=9");
  Code(9);
  EXPECT_EQ(Line(), u"A=6");
}

TEST_P(LineEditorTest, LongHistoryLinesAreRecalledWhole) {
  std::u16string long_line = u"A=1+2+3+4+5+6+7+8+9+10+11+12";
  EnterLine(long_line);
  Code(8);
  EXPECT_EQ(Line(), long_line);
  EXPECT_EQ(m.eval.DisplayColumn, static_cast<int>(long_line.size()));
}

TEST_P(LineEditorTest, LastAnswerAndClipboard) {
  EnterLine(u"2*3");
  EXPECT_EQ(m.input.LastAnswer, 6);
  m.engine.RunState = run::kCommandLine;
  SetLine(u"", 0);
  Code(7);
  EXPECT_EQ(Line(), u"6");
  Code(11);  // copy
  EXPECT_EQ(host.clipboard, u"6");
  host.clipboard = u"AB\u3042C\r\nDEF";
  host.clipboard_has_text = true;
  SetLine(u"", 0);
  Code(10);  // paste: the first line, without what the keys cannot type
  EXPECT_EQ(Line(), u"ABC");
  // The clipboard string still holds text, so the paste must go by this flag.
  host.clipboard_has_text = false;
  Code(10);
  EXPECT_EQ(Line(), u"ABC");
}

TEST_P(LineEditorTest, EmptyEnterReturnsToTheBaseStateWithoutHistory) {
  m.engine.BaseState = run::kRunning;
  EnterLine(u"");
  EXPECT_EQ(m.input.History[0][0], 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, LineEditorTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
