// INPUT across ticks, DATA collected at load, READ and RESTORE, and typed lines that
// wait on the command line.
#include <gtest/gtest.h>

#include "builtins/data.hpp"
#include "engine/run-state.hpp"
#include "eval/values.hpp"
#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

// Plays the user of a program that asks for input, and checks what DATA, READ and RESTORE deliver.
// An answer has a fixed order: wait until the prompt is shown, type the characters one by one,
// press Enter, then tick on so that the machine can take the line. DATA is tested in two stages,
// first as the table that a load fills, then through the variables that READ sets from it.
class InputDataTest : public MachineTest {
 protected:
  // Types characters as a held key leaves them: down for two ticks, then up.
  void Type(std::u16string_view text) {
    for (char16_t c : text) {
      m.input.KeyText[0] = c;
      m.input.KeyText[1] = 0;
      m.input.HeldKey = c;
      host.down_key = c;
      Tick(2);
      // The tick with no key down separates equal characters, such as the two Ls of HELLOWORLD.
      host.down_key = 0;
      Tick(1);
    }
  }
  void Enter() {
    m.input.EnterPressed = 1;
    Tick(1);
  }
  void WaitForPrompt() {
    // The limit of 50 ticks turns a prompt that does not come into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 50 && m.engine.StatementContext != context::kInputPrompt; ++i) Tick(1);
    // A fatal failure returns from this helper only; the calling test goes on.
    ASSERT_EQ(m.engine.StatementContext, context::kInputPrompt);
  }
  void Answer(std::u16string_view text) {
    WaitForPrompt();
    Type(text);
    Enter();
    Tick(1);
  }
  std::u16string Text(int slot) { return std::u16string(View(m.eval.Variables[slot].text)); }
};

TEST_P(InputDataTest, AnswersAreEvaluated) {
  struct Case {
    std::u16string answer;
    double value;
  };
  for (const Case& c : {Case{u"12", 12}, Case{u"2*3+1", 7}, Case{u"B+1", 5}}) {
    LoadAndRun(u"[P0]\n10 B=4:INPUT A:END\n");
    Answer(c.answer);
    EXPECT_EQ(Var('A'), c.value) << ToUtf8(c.answer);
  }
}

TEST_P(InputDataTest, ValueErrorsAskAgainAfterHome) {
  // One answer starts with a valid number and one does not; neither may be accepted in part.
  for (std::u16string bad : {u"12X", u"HELLO"}) {
    LoadAndRun(u"[P0]\n10 INPUT A:END\n");
    Answer(bad);
    EXPECT_EQ(m.engine.ErrorCode, error::kInputValue);
    EXPECT_EQ(m.engine.StatementContext, context::kInputError);
    EXPECT_EQ(DisplayText(5), u"ERR2 ");
    EXPECT_EQ(DetailMessage(), u"入力値は数値でなければなりません。\"" + bad + u"\"");
    m.input.HeldKey = engine::kVkHome;
    Tick(2);
    // Home has to be released before the next answer is typed.
    m.input.HeldKey = 0;
    EXPECT_EQ(m.engine.ErrorCode, 0);
    EXPECT_EQ(DisplayText(2), u"? ");
    // The error did not end the program: the same INPUT takes the new answer.
    Answer(u"3");
    EXPECT_EQ(Var('A'), 3);
  }
}

TEST_P(InputDataTest, PromptsAndSeveralVariables) {
  LoadAndRun(u"[P0]\n10 INPUT \"NAME\",A$,\"AGE\",B\n20 INPUT C,D:END\n");
  WaitForPrompt();
  EXPECT_EQ(DisplayText(6), u"NAME? ");
  // The answers go to A$, B, C and D in that order, across both INPUT lines.
  Answer(u"HELLOWORLD");
  Answer(u"42");
  Answer(u"1");
  Answer(u"2");
  EXPECT_EQ(Text(0), u"HELLOWORLD");  // an answer is not cut to seven characters
  EXPECT_EQ(Var('B'), 42);
  EXPECT_EQ(Var('C'), 1);
  EXPECT_EQ(Var('D'), 2);
  Tick(3);
  EXPECT_EQ(m.engine.RunState, run::kHalted);
}

TEST_P(InputDataTest, LongStringAnswersAreCutToTheSlot) {
  LoadAndRun(u"[P0]\n10 INPUT A$:END\n");
  WaitForPrompt();
  // The edit line holds more than a slot: the answer keeps 31 characters.
  CopyText(m.input.Edit.text, kEditLineUnits + 1, std::u16string(60, u'Q'));
  // No key was typed, so the entry state is set by hand before Enter.
  m.engine.RunState = run::kInputEntry;
  Enter();
  EXPECT_EQ(Text(0), std::u16string(31, u'Q'));
}

TEST_P(InputDataTest, EmptyAnswerAsksAgainAndInputErrors) {
  LoadAndRun(u"[P0]\n10 INPUT A:END\n");
  WaitForPrompt();
  // An empty text runs no tick at all; the state below is what makes Enter submit an empty line.
  Type(u"");
  m.engine.RunState = run::kInputEntry;
  Enter();
  EXPECT_EQ(m.engine.StatementContext, context::kInputPrompt);
  EXPECT_EQ(m.eval.Variables[0].number, 0);
  struct Case {
    std::u16string listing;
    std::u16string message;
  };
  for (const Case& c : {Case{u"[P0]\n10 INPUT 5\n", u"例外アイテム出現:0001 (TOKEN_ID)"},
                        Case{u"[P0]\n10 INPUT \"X\"\n", u"INPUT には変数指定が必要です。"}}) {
    LoadAndRun(c.listing);
    Tick(1);
    EXPECT_EQ(m.engine.ErrorCode, error::kSyntax);
    EXPECT_EQ(DetailMessage(), c.message);
  }
}

TEST_P(InputDataTest, DataItemsAreCollectedAtLoad) {
  // Quotes keep the comma in A,B, and blanks around the 3 are dropped. A comma right after DATA
  // belongs to the item (",2"), a bare DATA adds nothing, and the items of page 1 follow those of
  // page 0.
  ASSERT_EQ(Load(u"[P0]\n10 DATA 1,\"A,B\", 3 ,XY:DATA ,2\n20 PRINT 1:DATA\n[P1]\n5 DATA Z\n"), 1);
  std::vector<std::u16string> items;
  for (const auto& r : m.builtins.DataTable) {
    // The table is read up to its end mark; records of other kinds are passed over.
    if (r.kind == data::kEndMark) break;
    if (r.kind == data::kItem) items.emplace_back(View(r.text));
  }
  EXPECT_EQ(items, (std::vector<std::u16string>{u"1", u"A,B", u"3", u"XY", u",2", u"Z"}));
}

TEST_P(InputDataTest, CommaBeforeTheLineEndEndsTheItems) {
  struct Case {
    std::u16string_view listing;
    std::vector<std::u16string> items;
  };
  // The first has no line end after the comma: the listing's closing 0 ends the items.
  const Case cases[] = {
      {u"[P0]\n10 DATA 1,", {u"1"}},
      {u"[P0]\n10 DATA 1, \n", {u"1"}},
      {u"[P0]\n10 DATA 1,:DATA 2,\r\n20 DATA 3", {u"1", u"2", u"3"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Load(c.listing), 1) << ToUtf8(c.listing);
    std::vector<std::u16string> items;
    for (const auto& r : m.builtins.DataTable) {
      if (r.kind == data::kEndMark) break;
      if (r.kind == data::kItem) items.emplace_back(View(r.text));
    }
    EXPECT_EQ(items, c.items) << ToUtf8(c.listing);
  }
  LoadAndRun(u"[P0]\n10 DATA 1,\n20 READ A,B$\n");
  Tick(5);
  // READ assigns one variable at a time, so A keeps its value although B$ finds no item.
  EXPECT_EQ(Var('A'), 1);
  EXPECT_EQ(m.engine.ErrorCode, -13);
  EXPECT_EQ(DetailMessage(), u"読み込む DATA が存在しません。");
}

TEST_P(InputDataTest, LoadingChangesNoVariable) {
  // Subscripts are not evaluated while DATA is collected: no assignment, no error.
  ASSERT_EQ(Load(u"[P0]\n10 A(B=5)=1:C=A(B/C)\n20 $=\"X\":DATA 7\n"), 1);
  // Evaluating the subscripts would have set B through B=5 and divided by zero in B/C.
  for (const auto& slot : m.eval.Variables) EXPECT_EQ(slot.type, -1);
  EXPECT_EQ(m.engine.ErrorCode, 0);
}

TEST_P(InputDataTest, LoadErrorsOfData) {
  std::u16string many = u"[P0]\n10 DATA ";
  // 600 items and the last 1 make 601, above the maximum of 512.
  for (int i = 0; i < 600; ++i) many += u"1,";
  many += u"1\n";
  EXPECT_EQ(Load(many), 0);
  EXPECT_EQ(std::u16string(View(m.store.LoadMessage)), u"DATA が多すぎます。[MAX:512]");
}

TEST_P(InputDataTest, ReadAndRestore) {
  // READ stays within its own page: the 6 on page 1 does not serve page 0. RESTORE needs the exact
  // line, so 15 does not move on to 20.
  const ListingErrorCase cases[] = {
      {u"[P0]\n10 READ A,B\n20 DATA 5,X\n", -11, u"変数とDATAの型が異なります。DATA:\"X\""},
      {u"[P0]\n10 READ A,B\n20 DATA 5\n[P1]\n10 DATA 6\n", -13, u"読み込む DATA が存在しません。"},
      {u"[P0]\n10 RESTORE 15\n20 DATA 1\n30 DATA 2\n", -13, u"指定行が存在しません。[15]"},
      {u"[P0]\n10 READ\n20 DATA 1\n", -11, u"READ には引数が必要です。"},
      {u"[P0]\n10 READ 5\n20 DATA 1\n", -11, u"READ の引数は変数でなければなりません。"},
      {u"[P0]\n10 READ \x03\n20 DATA 1\n", -11, u"READ の引数は変数でなければなりません。"},
      {u"[P0]\n10 INPUT \x05\n", -11, u"例外アイテム出現:0005 (TOKEN_ID)"},
      {u"[P0]\n10 RESTORE A$\n20 DATA 1\n", -11, u"RESTORE の引数に文字変数は使用できません。"},
      {u"[P0]\n10 READ A\n", -13, u"読み込む DATA が存在しません。"},
  };
  ExpectErrors(cases);
  LoadAndRun(u"[P0]\n10 READ A,B$,$:RESTORE 30:READ C:RESTORE:READ D\n20 DATA 5,\"" +
             std::u16string(70, u'W') + u"\",\"" + std::u16string(40, u'V') + u"\"\n30 DATA 7\n");
  Tick(8);
  EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(DetailMessage());
  EXPECT_EQ(Var('A'), 5);
  // READ cuts to the variable's size: 70 characters become 7 here, and 40 become 30 in the '$'
  // slot.
  EXPECT_EQ(Text(1), std::u16string(7, u'W'));
  EXPECT_EQ(Text(kDollarSlot), std::u16string(30, u'V'));
  EXPECT_EQ(Var('C'), 7);
  // RESTORE without a line goes back to the first item, so D gets the 5 that A got.
  EXPECT_EQ(Var('D'), 5);
}

INSTANTIATE_TEST_SUITE_P(Paths, InputDataTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
