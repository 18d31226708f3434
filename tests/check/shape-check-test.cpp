// The shape check: where its findings stand (line, column, after the line's words), and
// the shapes that look alike but run as written, which it must leave alone.
#include <gtest/gtest.h>

#include <string>

#include "check/word-check.hpp"
#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

class ShapeCheckTest : public MachineTest {
 protected:
  // The findings as "P<page> <label> @<column> <word>" lines.
  std::string Found(std::u16string_view listing) {
    EXPECT_EQ(Load(listing), 1);
    std::string out;
    for (const auto& f : CheckWords(m)) {
      EXPECT_FALSE(f.problem.empty());
      EXPECT_FALSE(f.advice.empty());
      out += "P" + std::to_string(f.page) + " " + ToUtf8(f.label) + " @" +
             std::to_string(f.column) + " " + ToUtf8(f.word) + "\n";
    }
    return out;
  }
};

// A line's shape findings come after its words; columns count from the file line's start,
// blanks before the label included.
TEST_P(ShapeCheckTest, FindingsByLineAndColumn) {
  EXPECT_EQ(Found(u"[P0]\n10 A$=\"HELLO WORLD\":X=RND(1):WEND\n  20\tIF A THEN B=1\n"),
            "P0 10 @29 WEND\nP0 10 @6 \"HELLO WORLD\"\nP0 10 @22 RND(1)\n"
            "P0 20 @10 THEN B=1\n");
}

// Shapes that run as they read: no finding.
TEST_P(ShapeCheckTest, QuietOnWhatRunsAsWritten) {
  const char16_t* listings[] = {
      u"[P0]\n10 A$=\"SEVEN77\":$=\"123456789012345678901234567890\":B$=A$+\"LONGER TEXT\"\n",
      u"[P0]\n10 IF A=\"LONG STRING\" THEN 10\n20 IF A THEN A$=\"X\":IF A;B=1\n",
      u"[P0]\n10 A=SIN 30*2+MID(1,2)+KEY$+RAN#+(A(2)-1)^2 EX 3:B=RND(A,-2)\n",
      u"[P0]\n10 GOTO 20\n20 GOSUB 40:GOTO A*10\n30 PRINT \"COMPUTED\"\n40 RETURN\n",
      u"[P0]\n10 FOR I=1 TO 2:GOSUB 30:END\n30 NEXT I\n",
      u"[P0]\n10 ON A GOSUB 30:END\n20 PRINT \"BACK\"\n30 RETURN\n40 DATA 1\n",
      u"[P0]\n10 GOTO #1:REM\n[P1]\n10 GOTO 10.9999999\n11 END\n",
  };
  for (const char16_t* listing : listings) EXPECT_EQ(Found(listing), "") << ToUtf8(listing);
}

INSTANTIATE_TEST_SUITE_P(Paths, ShapeCheckTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
