// Scanner: the items of statement text, their values, and the scan errors.
#include <gtest/gtest.h>

#include "eval/scanner.hpp"
#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

// Feeds statement text to eval::NextItem and checks the codes, values, slots and messages that
// come out. The scanner reads from m.eval.ScanCursor and leaves each item in m.eval.CurrentItem.
// Tokens sets the cursor up and scans until the line ends or an error code appears; the
// end-of-line call leaves CurrentItem alone, so a test can still look at the last real item. Tests
// that need the state between two calls set the cursor themselves.
class ScannerTest : public MachineTest {
 protected:
  // Scans `text` and returns the token codes up to the end of the line.
  std::vector<int> Tokens(std::u16string_view text) {
    // The 0 in front gives the text a unit before its first character, and the cursor starts
    // behind it.
    scratch.assign(1, u'\0');
    scratch.append(text);
    scratch.push_back(0);
    // Taken only once the buffer is complete, as appending may move it. The cursor still points
    // into scratch after the return, so scratch must stay unchanged while a test reads through it.
    m.eval.ScanCursor = scratch.data() + 1;
    std::vector<int> out;
    // The limit ends the loop even if the scanner never reports an end.
    for (int i = 0; i < 40; ++i) {
      int t = eval::NextItem(m);
      out.push_back(t);
      // A colon gives -2 and the scan goes on to the next statement; lower codes are errors and
      // end the list.
      if (t == token::kEndOfLine || t < -2) break;
    }
    return out;
  }
};

TEST_P(ScannerTest, ItemsAndTheirCodes) {
  struct Case {
    std::u16string text;
    std::vector<int> tokens;
  };
  // =< stays two items while <=, >= and == are joined. 1E5 is number, variable, number, so E is no
  // exponent mark. GOTO10 needs no blank because a digit ends the word, but PRINTA is read as one
  // unknown word.
  const Case cases[] = {
      {u"A<>B", {3, 280, 3, -1}},
      {u"A!=B", {3, 280, 3, -1}},
      {u"A=<B", {3, '=', '<', 3, -1}},
      {u"A>=B:C<=D==E", {3, 281, 3, -2, 3, 282, 3, 283, 3, -1}},
      {u"1E5", {1, 3, 1, -1}},
      {u"print PRINT Print", {516, 516, 516, -1}},
      {u"GOTO10", {517, 1, -1}},
      {u"PRINTA", {-11}},
      {u"A$ $ \"X\" \u0087\u008D\u009C", {5, 5, 6, 19, 279, 286, -1}},
      {u"A1", {3, 1, -1}},
      {u"# ( ) * + , - / ; ^ ?", {35, 40, 41, 42, 43, 44, 45, 47, 59, 94, 63, -1}},
      {u"1.2.3", {-11}},
      {u"&G", {-11}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << ToUtf8(c.text);
}

TEST_P(ScannerTest, NumericConstants) {
  struct Case {
    std::u16string text;
    double value;
  };
  // The values are compared exactly, so the scanner's decimal conversion must round to the same
  // double as the compiler's.
  for (const Case& c :
       {Case{u".5", 0.5}, Case{u"5.", 5}, Case{u"007", 7}, Case{u"&HFF", 255}, Case{u"&hff", 255},
        Case{u"&H", 0}, Case{u"0.1", 0.1}, Case{u"123456789012345678", 123456789012345678.0},
        Case{u"3.14159265358979323846", 3.14159265358979323846}}) {
    scratch.assign(1, u'\0');
    scratch.append(c.text);
    scratch.push_back(0);
    m.eval.ScanCursor = scratch.data() + 1;
    ASSERT_EQ(eval::NextItem(m), token::kNumber) << ToUtf8(c.text);
    EXPECT_EQ(m.eval.CurrentItem.number, c.value) << ToUtf8(c.text);
  }
}

TEST_P(ScannerTest, ScanErrorsWriteTheirMessages) {
  struct Case {
    std::u16string text;
    int code;
    std::u16string message;
  };
  // Words are quoted in lower case. Subscripts count from the named variable's slot: Z is slot 25,
  // so Z(197) would be 222 and is refused, and B(-2) would be -1.
  const Case cases[] = {
      {u"1.2.3", -11, u"小数点が2つ以上検出されました。"},
      {u"printa", -11, u"例外アイテム出現:\"printa\""},
      {u"AB", -11, u"例外アイテム出現:\"ab\""},
      {u"Z(197)", -15, u"z(197) は配列上限(222)をオーバーしています。"},
      {u"A$(300)", -15, u"a$(300) は配列上限(222)をオーバーしています。"},
      {u"B(-2)", -15, u"b(-2) は配列の範囲外です。"},
      {u"\"A\\Q1\"", -11, u"文字列取得中にエラーが発生しました。"},
  };
  for (const Case& c : cases) {
    // Emptied so that a message left by the case before cannot satisfy this one.
    m.engine.ErrorDetail[0] = 0;
    EXPECT_EQ(Tokens(c.text).back(), c.code) << ToUtf8(c.text);
    EXPECT_EQ(Detail().substr(0, c.message.size()), c.message) << ToUtf8(c.text);
    EXPECT_EQ(m.engine.ErrorCode, 0);  // the scanner itself raises nothing
  }
}

TEST_P(ScannerTest, VariablesAndSubscripts) {
  m.eval.Variables[3].type = 1;
  CopyText(m.eval.Variables[3].text, kSlotTextUnits, u"DEE");
  EXPECT_EQ(Tokens(u"A$(3)"), (std::vector<int>{5, -1}));
  EXPECT_EQ(m.eval.CurrentItem.slot, &m.eval.Variables[3]);
  Tokens(u"Z(196)");
  EXPECT_EQ(m.eval.CurrentItem.slot, &m.eval.Variables[221]);
  Tokens(u"A(1.9999999)");  // six-decimal rounding comes first
  EXPECT_EQ(m.eval.CurrentItem.slot, &m.eval.Variables[2]);
  // Rounding leaves 1.5 as it is and the fraction is then dropped, giving slot 1, while 1.9999999
  // above had become 2 first.
  Tokens(u"A(1.5)");
  EXPECT_EQ(m.eval.CurrentItem.slot, &m.eval.Variables[1]);
  Tokens(u"b(-1)");
  EXPECT_EQ(m.eval.CurrentItem.slot, &m.eval.Variables[0]);
  // A lone $ names a slot of its own, and scanning it is enough to give that slot type 1.
  Tokens(u"$");
  EXPECT_EQ(m.eval.Variables[kDollarSlot].type, 1);
}

TEST_P(ScannerTest, StringConstantsAndEscapes) {
  Tokens(u"\"AB\\PID\"");
  EXPECT_EQ(std::u16string(View(m.eval.CurrentItem.text)), u"AB\u0087D");
  Tokens(u"\"\\\\\\\"\\ua\"");
  EXPECT_EQ(std::u16string(View(m.eval.CurrentItem.text)), u"\\\"^");
  // An unclosed constant ends at the line feed; a CR before it is part of the text.
  EXPECT_EQ(Tokens(u"\"AB\r\nC"), (std::vector<int>{6, 3, -1}));
  // The line feed that ended the constant was passed over too, since C on the next line came out
  // as an item.
  EXPECT_EQ(std::u16string(View(m.eval.CurrentItem.text)), u"AB\r");
  // At the very end of the text the scan stays on the terminating 0.
  Tokens(u"\"AB\\");
  EXPECT_EQ(*m.eval.ScanCursor, 0);
  // Longer constants are cut at 127 characters.
  Tokens(u"\"" + std::u16string(200, u'X') + u"\"");
  EXPECT_EQ(TextLength(m.eval.CurrentItem.text), 127u);
}

TEST_P(ScannerTest, EndOfLineRepeats) {
  // The length is given because the literal begins with a 0, which would otherwise end it at once.
  scratch = std::u16string(u"\0A\r\nB", 5);
  scratch.push_back(0);
  m.eval.ScanCursor = scratch.data() + 1;
  EXPECT_EQ(eval::NextItem(m), 3);
  EXPECT_EQ(eval::NextItem(m), -1);
  // The cursor stays on the CR, so asking again gives the same answer and B is never reached.
  TextPos at = m.eval.ScanCursor;
  EXPECT_EQ(*at, u'\r');
  EXPECT_EQ(eval::NextItem(m), -1);
  EXPECT_EQ(m.eval.ScanCursor, at);
}

INSTANTIATE_TEST_SUITE_P(Paths, ScannerTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
