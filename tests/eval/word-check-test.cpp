// The word check: foreign words found by page and line with their cause, the parts of a
// line the interpreter never reads passed over, and nothing changed in the machine.
#include <gtest/gtest.h>

#include <string>

#include "machine/text.hpp"
#include "session/word-check.hpp"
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
