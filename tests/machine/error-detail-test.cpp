// The ErrorDetail and its record: the English follows every write of the Japanese, with
// the report or without it, and is emptied with it.
#include "machine/errors.hpp"

#include <gtest/gtest.h>

#include "engine/run-state.hpp"
#include "input/line-editor.hpp"
#include "store/listing-loader.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

class ErrorDetailTest : public MachineTest {
 protected:
  std::u16string English() const { return ErrorDetailEnglish(m, nullptr); }
  void EnterCommand(std::u16string_view text) {
    m.engine.RunState = run::kCommandLine;
    m.engine.BaseState = run::kCommandLine;
    CopyText(m.input.Edit.text, kEditLineUnits + 1, text);
    m.eval.DisplayColumn = static_cast<int>(text.size());
    m.input.EnterPressed = 1;
    input::CommandLineStep(m);
    m.input.EnterPressed = 0;
  }
  void Type(std::u16string_view text) {
    for (char16_t c : text) {
      m.input.KeyText[0] = c;
      m.input.KeyText[1] = 0;
      m.input.HeldKey = c;
      host.down_key = c;
      Tick(2);
      host.down_key = 0;
      Tick(1);
    }
  }
};

TEST_P(ErrorDetailTest, ACommandLineErrorHasNoReportInEitherLanguage) {
  ASSERT_EQ(Load(u"[P0]\n10 PRINT 1\n"), 1);
  EnterCommand(u"1/0");
  ASSERT_NE(m.engine.ErrorCode, 0);
  EXPECT_EQ(Detail(), u"0 で除算が行われました。");
  EXPECT_EQ(English(), u"A division by 0 was made.");
  engine::EnterReady(m);
  EXPECT_EQ(Detail(), u"");
  EXPECT_EQ(English(), u"");
}

// The INPUT answer's error keeps the answer as typed.
TEST_P(ErrorDetailTest, AnInputAnswerThatIsNoNumber) {
  LoadAndRun(u"[P0]\n10 INPUT A\n");
  RunUntilWaiting();
  Type(u"1,2");
  m.input.EnterPressed = 1;
  Tick(2);
  ASSERT_EQ(m.engine.ErrorCode, error::kInputValue);
  EXPECT_EQ(DetailMessage(), u"入力値は数値でなければなりません。\"1,2\"");
  std::u16string english = English();
  EXPECT_EQ(english.substr(0, english.find(u"\r\n")), u"The input value must be a number.\"1,2\"");
  // the excerpt is the answer's rest, in both
  EXPECT_NE(Detail().find(u"■,2≪…以下略≫"), std::u16string::npos);
  EXPECT_NE(english.find(u"■,2≪… rest omitted≫"), std::u16string::npos);
}

// A page that is not in use: the message alone, no report after it.
TEST_P(ErrorDetailTest, SelectingAnUnusedPageWritesTheMessageAlone) {
  ASSERT_EQ(Load(u"[P0]\n10 PRINT 1\n"), 1);
  store::SelectPage(m, 4);
  EXPECT_EQ(Detail(), u"指定ページは未使用です。[Page:4]");
  EXPECT_EQ(English(), u"The given page is not in use. [Page:4]");
}

INSTANTIATE_TEST_SUITE_P(Paths, ErrorDetailTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
