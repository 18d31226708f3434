// The editors' calls: keyword spellings, a line's highlighting, the check of a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ks700/session.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"
#include "support/fake-host.hpp"
#include "support/machine-fixture.hpp"

namespace ks700 {
namespace {

using Kind = Session::Highlight;

// Checks just that a few words are present, so the table can grow without touching this test. KEY$
// and RAN# are listed with their closing sign as part of the word.
TEST(EditorSupport, KeywordSpellingsAreTheTablesWords) {
  std::vector<std::u16string> words = Session::KeywordSpellings();
  for (const char16_t* w : {u"PRINT", u"GOTO", u"KEY$", u"RAN#", u"REM", u"THEN"})
    EXPECT_NE(std::find(words.begin(), words.end(), w), words.end()) << ToUtf8(w);
  // operators and comparisons are read from their characters, never highlighted as words
  EXPECT_EQ(std::find(words.begin(), words.end(), u"+"), words.end());
}

// Each case: a line, then the highlighted pieces as "kind:text" in order.
struct HighlightCase {
  const char16_t* line;
  std::vector<std::string> spans;
};

// The switch has no default, so a compiler can warn here when a new kind is added; a value outside
// the list falls through to the question mark.
std::string Letter(Kind k) {
  switch (k) {
    case Kind::kPageMarker: return "P";
    case Kind::kLabel: return "L";
    case Kind::kKeyword: return "K";
    case Kind::kString: return "S";
    case Kind::kNumber: return "N";
    case Kind::kComment: return "C";
  }
  return "?";
}

// Variables, operators and spaces get no span. Keywords are found in lower case and without spaces
// around them, so "fori=1to9" yields for, 1, to and 9. A string left open runs to the end of the
// line, and after REM the rest, with its leading space and quote, is one comment.
TEST(EditorSupport, HighlightLineMarksEachKind) {
  const HighlightCase cases[] = {
      {u"[P3]", {"P:[P3]"}},
      {u"10\tPRINT \"A:B\";A*3", {"L:10", "K:PRINT", "S:\"A:B\"", "N:3"}},
      {u"20 fori=1to9:next i", {"L:20", "K:for", "N:1", "K:to", "N:9", "K:next"}},
      {u"30 A$=KEY$:B=&H1F+.5", {"L:30", "K:KEY$", "N:&H1F", "N:.5"}},
      {u"40 REM PRINT \"x", {"L:40", "K:REM", "C: PRINT \"x"}},
      {u"50 PRINT \"open", {"L:50", "K:PRINT", "S:\"open"}},
      {u"60 X=RAN#*2:GOTO #1", {"L:60", "K:RAN#", "N:2", "K:GOTO", "N:1"}},
      {u"", {}},
  };
  for (const HighlightCase& c : cases) {
    std::u16string_view line = c.line;
    std::vector<std::string> got;
    // start and length count UTF-16 units from the start of the line, so substr gives back the
    // text as typed.
    for (const Session::HighlightSpan& s : Session::HighlightLine(line))
      got.push_back(Letter(s.kind) + ":" + ToUtf8(line.substr(s.start, s.length)));
    EXPECT_EQ(got, c.spans) << ToUtf8(line);
  }
}

TEST(EditorSupport, CheckTextPlacesFindingsInTheText) {
  // The line ends are mixed on purpose: a finding's start counts both characters of CR LF, so it
  // indexes the text as given.
  std::u16string text = u"[P0]\r\n10 A=1\r\n20 C=A MOD B:PRINT \"MOD\"\r\n[P1]\n5 WEND\n";
  std::vector<Session::TextFinding> found = Session::CheckText(text);
  // Returns the first finding whose span is exactly the word. The pointer leads into `found`,
  // which must stay unchanged while it is used.
  auto at = [&](std::u16string_view word) {
    for (const auto& f : found)
      if (text.substr(f.start, f.length) == word) return &f;
    // The cast gives both returns the same pointer type, which the lambda's deduced return type
    // requires.
    return static_cast<const Session::TextFinding*>(nullptr);
  };
  const auto* mod = at(u"MOD");
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(mod->start, text.find(u"MOD"));  // the statement's, not the string's
  EXPECT_EQ(mod->page, 0);
  EXPECT_EQ(mod->label, u"20");
  EXPECT_FALSE(mod->problem.empty());
  const auto* wend = at(u"WEND");
  ASSERT_NE(wend, nullptr);
  EXPECT_EQ(wend->page, 1);
  EXPECT_EQ(wend->start, text.find(u"WEND"));
}

TEST(EditorSupport, CheckTextOfATextThatDoesNotLoadNamesItsLine) {
  std::u16string text = u"[P0]\n10 PRINT 1\nX PRINT 2\n";
  std::vector<Session::TextFinding> found = Session::CheckText(text);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].page, -1);
  EXPECT_NE(found[0].problem.find(u"line 3"), std::u16string::npos) << ToUtf8(found[0].problem);
  EXPECT_EQ(text.substr(found[0].start, found[0].length), u"X PRINT 2");
}

TEST(EditorSupport, CheckTextLeavesTheSessionAlone) {
  test::FakeHost host;
  Session session(host);
  ASSERT_TRUE(session.OpenText(u"[P0]\n10 PRINT 1\n", u"one.bas"));
  Session::CheckText(u"[P0]\n10 WEND\n");
  EXPECT_TRUE(session.HasListing());
  EXPECT_EQ(session.ListingName(), u"one.bas");
  EXPECT_TRUE(session.CheckWords().empty());
}

// The run's error as an editor places it: the file's line (CR LF ends and a blank line
// before counted as a file counts them) and the column of the spot.
class EditorErrorTest : public ::testing::TestWithParam<bool> {};

TEST_P(EditorErrorTest, NamesTheFilesLineAndColumn) {
  test::FakeHost host;
  Session session(host);
  session.SetCompiledStatements(GetParam());
  // Before a run there is no error to place, so the summary is empty.
  EXPECT_TRUE(session.ErrorForEditor().summary.empty());
  ASSERT_TRUE(session.OpenText(u"[P0]\r\n\r\n10 A=5\r\n20 PRINT A/0\r\n", u"div.bas"));
  session.Run();
  // The limit of 200 ticks ends the test with failed checks instead of a hang if the division
  // raises no error.
  for (int i = 0; i < 200 && session.ErrorCode() == 0; ++i) session.Tick();
  Session::EditorError e = session.ErrorForEditor();
  EXPECT_EQ(e.file_line, 4);
  // The label and its space fill columns 1 to 3, so the spot must lie within the statement.
  EXPECT_GT(e.column, 3);
  EXPECT_NE(e.summary.find(u"P0-20"), std::u16string::npos) << ToUtf8(e.summary);
  EXPECT_NE(e.summary.find(u"division"), std::u16string::npos) << ToUtf8(e.summary);
}

INSTANTIATE_TEST_SUITE_P(Paths, EditorErrorTest, test::BothPaths(), test::PathName);

}  // namespace
}  // namespace ks700
