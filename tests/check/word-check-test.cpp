// The word check: foreign words found by page and line with their cause, the parts of a
// line the interpreter never reads passed over, and nothing changed in the machine.
#include <gtest/gtest.h>

#include <string>

#include "check/word-check.hpp"
#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

class WordCheckTest : public MachineTest {
 protected:
  // The findings as "P<page> <label> <word>" lines.
  std::string Found(std::u16string_view listing) {
    EXPECT_EQ(Load(listing), 1);
    std::string out;
    for (const auto& f : CheckWords(m)) {
      EXPECT_FALSE(f.problem.empty());
      out += "P" + std::to_string(f.page) + " " + ToUtf8(f.label) + " " + ToUtf8(f.word) + "\n";
    }
    return out;
  }
};

TEST_P(WordCheckTest, ForeignWordsByPageAndLine) {
  EXPECT_EQ(Found(u"[P0]\n10 A=7 MOD 2\n20 IF A>1 THEN 40 ELSE 30\n30 DIM B(3)\n"
                  u"[P3]\n5 WHILE A<3:A=A+1:WEND\n6 $=LEFT$(\"AB\",1)+CHR$(65)\n"),
            "P0 10 MOD\nP0 20 ELSE\nP0 30 DIM\nP3 5 WHILE\nP3 5 WEND\nP3 6 LEFT$\nP3 6 CHR$\n");
}

TEST_P(WordCheckTest, CausesSayWhatToWriteInstead) {
  ASSERT_EQ(Load(u"[P0]\n10 PRINT 1E5;2E-3:B=A MOD 3\n20 ? 5\n30 PRINT AB\n40 B=AAZ 4\n"), 1);
  auto found = CheckWords(m);
  ASSERT_EQ(found.size(), 6u);
  EXPECT_EQ(ToUtf8(found[0].word), "1E5");
  EXPECT_NE(ToUtf8(found[0].advice).find("1 EX 5"), std::string::npos);
  EXPECT_NE(ToUtf8(found[1].advice).find("2 EM 3"), std::string::npos);
  EXPECT_NE(ToUtf8(found[2].advice).find("INT(A/B)"), std::string::npos);
  EXPECT_EQ(ToUtf8(found[3].advice), "write PRINT");
  EXPECT_EQ(ToUtf8(found[4].word), "AB");
  EXPECT_NE(ToUtf8(found[4].advice).find("one letter"), std::string::npos);
  // an unknown name whose hash falls into ABS's bucket
  EXPECT_EQ(ToUtf8(found[5].word), "AAZ");
  EXPECT_NE(ToUtf8(found[5].problem).find("keyword ABS"), std::string::npos);
}

TEST_P(WordCheckTest, UnreadPartsAndSubscripts) {
  // DATA items, REM text and string constants are never read as words; a subscript is.
  EXPECT_EQ(Found(u"[P0]\n10 DATA ELSE,MOD:PRINT \"MOD ELSE\"\n20 REM WHILE: WEND\n"
                  u"30 A(MOD)=1:B$=\"X\":PRINT A$(2);KEY$;MID(1);\"\\PI\";PI*&H1F\n"),
            "P0 30 MOD\n");
}

// A string constant left open runs on past the line feed when the scanner reads it; the
// check stops at the line's own end and files the open string there, whatever follows.
TEST_P(WordCheckTest, OpenStringStaysOnItsLine) {
  struct Case {
    const char16_t* listing;
    const char* found;
  } cases[] = {
      {u"[P0]\n10 PRINT \"A\n20 GODO\n", "P0 10 \"A\nP0 20 GODO\n"},
      {u"[P0]\n10 PRINT \"A\n[P1]\n20 GODO\n", "P0 10 \"A\nP1 20 GODO\n"},
      // an escaped quotation mark does not close it; the last line ends at the text's end
      {u"[P0]\n10 PRINT \"A\\\"\n20 $=\"B", "P0 10 \"A\\\"\nP0 20 \"B\n"},
      // skipped statements are read too, so their strings must stay on the line as well
      {u"[P0]\n10 DATA 1:LIST \"A\n20 ELSE\n", "P0 10 \"A\nP0 20 ELSE\n"},
      {u"[P0]\n10 PRINT \"A\\\\\";\"\\\"\":WEND\r\n20 B=1\r\n", "P0 10 WEND\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(c.listing), c.found) << ToUtf8(c.listing);
  ASSERT_EQ(Load(u"[P0]\n10 PRINT \"A\n20 B=1\n"), 1);
  auto found = CheckWords(m);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(ToUtf8(found[0].problem).find("unclosed string"), std::string::npos);
  EXPECT_NE(ToUtf8(found[0].advice).find("\""), std::string::npos);
}

// An escape the scanner rejects is reported once, as the escape; the rest of the
// constant is not read as program text.
TEST_P(WordCheckTest, BadEscapeIsReportedItself) {
  EXPECT_EQ(Found(u"[P0]\n10 $=\"A\\QQBC\":PRINT $\n20 GODO\n"), "P0 10 \\QQ\nP0 20 GODO\n");
  // every bad escape of a constant; good ones and the doubled backslash pass
  EXPECT_EQ(Found(u"[P0]\n10 PRINT \"\\PI\\zz\\\\QQ\\ex\\Q1\";ELSE\n"),
            "P0 10 \\zz\nP0 10 \\Q1\nP0 10 ELSE\n");
  // a bad escape in a constant that is also open: both, and the next line stays apart
  EXPECT_EQ(Found(u"[P0]\n10 PRINT \"\\QQ\n20 WEND\n"), "P0 10 \\QQ\nP0 10 \"\\QQ\nP0 20 WEND\n");
  ASSERT_EQ(Load(u"[P0]\n10 $=\"A\\QQBC\"\n"), 1);
  auto found = CheckWords(m);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(ToUtf8(found[0].problem).find("escape"), std::string::npos);
  EXPECT_NE(ToUtf8(found[0].advice).find("\\PI"), std::string::npos);
}

TEST_P(WordCheckTest, CleanListingAndNothingChanged) {
  ASSERT_EQ(Load(u"[P0]\n10 A=1:FOR I=1 TO 3:A=A*2:NEXT I\n20 IF A>=8 THEN PRINT \"OK\"\n"
                 u"30 $=\"ABC\":PRINT MID(2,1);1 EX 3;SIN 30\n"),
            1);
  m.eval.Variables[0].number = 42;
  EXPECT_TRUE(CheckWords(m).empty());
  EXPECT_EQ(Var('A'), 42);
  EXPECT_EQ(m.engine.ErrorCode, 0);
  EXPECT_EQ(Detail(), u"");
  EXPECT_FALSE(m.eval.scan_only);
}

TEST_P(WordCheckTest, NoListingNoFindings) {
  EXPECT_TRUE(CheckWords(m).empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, WordCheckTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
