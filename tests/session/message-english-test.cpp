// The English a front end gets from the session: of the error detail and the load message,
// formatted from the values they were raised with, of host messages, and of a shown text.
#include <gtest/gtest.h>

#include <string>

#include "input/key-handler.hpp"
#include "ks700/session.hpp"
#include "machine/text.hpp"
#include "session/message-gloss.hpp"
#include "support/fake-host.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

// Gives a session listings through FakeHost, runs or reloads them and compares the English wording
// with the exact text expected, values included. Open stores the bytes under one fixed name,
// RunToEnd drives the machine until an error appears or its ticks are used up, and EnglishMessage
// cuts the report down to its first part. The tests of notices and token phrases need no session
// and call their functions directly. Bytes copies a string into the form in which the fake host
// keeps files.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

class MessageEnglishTest : public ::testing::TestWithParam<bool> {
 protected:
  MessageEnglishTest() : session(host) { session.SetCompiledStatements(GetParam()); }

  bool Open(std::string_view listing) {
    host.files[u"t.bas"] = Bytes(listing);
    return session.Open(u"t.bas");
  }
  // Runs page 0 until it halts or waits; Enter answers output waits on the way.
  void RunToEnd() {
    session.Run();
    // A listing that raises no error uses up all 3000 ticks, so the loop ends in either case.
    for (int i = 0; i < 3000 && session.ErrorCode() == 0; ++i) {
      session.Tick();
      if (session.RunState() == run::kOutputWait) {
        session.PressKey(input::vk::kReturn, {});
        // The tick between press and release lets the machine run while Enter is still down.
        session.Tick();
        session.ReleaseKey(input::vk::kReturn, {});
      }
    }
  }
  std::string EnglishMessage() {
    std::u16string english = session.ErrorDetailEnglish();
    // The report's further sections start with a blank line and ▼. If that mark is absent, find
    // returns npos and substr keeps the whole text.
    return ToUtf8(english.substr(0, english.find(u"\r\n\r\n▼")));
  }

  // Declared before the session, which is built on it, so the host is constructed first and
  // destroyed last.
  FakeHost host;
  Session session;
};

// One raise site of each kind of value, and their English with the values carried over.
TEST_P(MessageEnglishTest, RaisedMessagesInEnglish) {
  struct Case {
    const char* listing;
    const char* english;
  };
  // Codes appear in hexadecimal: a comma is 002c. Variable names come back in lower case, as in
  // b(300) and zq, while string and DATA values keep their case. The nesting case opens five loops
  // to pass the limit of four.
  for (const Case& c : {
           Case{"[P0]\n10 A=1/0\n", "A division by 0 was made."},
           Case{"[P0]\n10 FOR A=1,2\n", "Unexpected item: ',' (code 002c)"},
           Case{"[P0]\n10 PRINT 1)\n", "Unexpected item in the PRINT arguments: ')' (code 0029)"},
           Case{"[P0]\n10 A=B(300)\n", "b(300) is over the array's upper limit (222)."},
           Case{"[P0]\n10 A=SQR -4\n", "The input range of SQRT is (x>=0). [-4]"},
           Case{"[P0]\n10 A=SIN 2000\n", "The input range of SIN is (|x|<1440)deg. [2000]"},
           Case{"[P0]\n10 A=VAL(\"X1\")\n",
                "The argument of VAL( ) must be a numeric string.\"X1\""},
           Case{"[P0]\n10 READ A\n20 DATA XY\n",
                "The variable and the DATA differ in type. DATA:\"XY\""},
           Case{"[P0]\n10 GOTO 99\n", "The line given to GOTO cannot be found. [99]"},
           Case{"[P0]\n10 GOSUB #7\n", "The page given to GOSUB # is not in use. [7]"},
           Case{"[P0]\n10 FOR A=1 TO 2\n20 FOR B=1 TO 2\n30 FOR C=1 TO 2\n40 FOR D=1 TO 2\n"
                "50 FOR E=1 TO 2\n",
                "FOR nesting limit (4) exceeded."},
           Case{"[P0]\n10 ZQ=1\n", "Unexpected item: \"zq\""},
       }) {
    SCOPED_TRACE(c.listing);
    ASSERT_TRUE(Open(c.listing));
    // All cases share one session, and RunToEnd ticks just while the error code is 0, so the error
    // of the case before must be gone once Run has started the new listing.
    RunToEnd();
    EXPECT_EQ(EnglishMessage(), c.english);
  }
}

TEST_P(MessageEnglishTest, TheReportInEnglishKeepsTheExcerpt) {
  // After C++ unescaping the listing holds two backslashes before PI, and the report must keep
  // both. The label must keep its zeros as well.
  ASSERT_TRUE(Open("[P0]\n10 PRINT 1\n0020 A=1/0:PRINT \"\\\\PI\"\n"));
  RunToEnd();
  // The line index counts from 0 within the page, so the second line is 1. The excerpt starts at
  // ■, where the analysis stands, behind the failing assignment.
  EXPECT_EQ(ToUtf8(session.ErrorDetailEnglish()),
            "A division by 0 was made.\r\n\r\n▼Analysis pointer information\r\n"
            "• Page index:0\r\n• Line index:1\r\n"
            "• Line number being run (LABEL):\"0020\"\r\n\r\n"
            "▼Current position of the source analysis\r\n------------------------\r\n"
            "■:PRINT \"\\\\PI\"\n≪… rest omitted≫\r\n------------------------\r\n");
  // The Japanese report holds the same excerpt; of this part just the note on the omitted rest is
  // worded differently.
  EXPECT_NE(session.ErrorDetail().find(u"■:PRINT \"\\\\PI\"\n≪…以下略≫"),
            std::u16string_view::npos);
}

TEST_P(MessageEnglishTest, LoadMessagesInEnglish) {
  EXPECT_FALSE(Open("[P3]\n10 PRINT 1\n[P3]\n20 PRINT 2\n"));
  EXPECT_EQ(session.LoadMessage(), u"ページ重複エラー。:3 LINE");
  // the English names the file's own line (and the page, where the failure is in one)
  EXPECT_EQ(session.LoadMessageEnglish(), u"Duplicate page error.:3 LINE (at line 3 of the file)");
  // the front ends that still ask by the text get the same
  EXPECT_EQ(session.LoadMessageEnglish(), u"Duplicate page error.:3 LINE (at line 3 of the file)");
  // The B right after the closing quote is what makes this DATA line invalid.
  EXPECT_FALSE(Open("[P0]\n10 READ A\n20 DATA \"A\"B\n"));
  EXPECT_EQ(session.LoadMessageEnglish(),
            u"An invalid notation was found in DATA. (at line 3 of the file, page P0)");
  EXPECT_FALSE(session.Open(u"missing.bas"));
  EXPECT_EQ(session.LoadMessageEnglish(), u"File open error !:[missing.bas]");
  // A successful load must clear the message left by the failed one before it.
  ASSERT_TRUE(Open("[P0]\n10 PRINT 1\n"));
  EXPECT_EQ(session.LoadMessageEnglish(), u"");
}

TEST_P(MessageEnglishTest, HostMessagesCarryTheirEnglish) {
  session.Run();  // no listing
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], u"リストが読み込まれていません…");
  EXPECT_EQ(host.english_messages[0], u"No listing has been loaded…");
  // F7 with a listing that went bad: the load message, with its English
  ASSERT_TRUE(Open("[P0]\n10 PRINT 1\n"));
  host.files[u"t.bas"] = Bytes("[P0]\n10 PRINT 1\n10 PRINT 2\n");
  session.PressKey(input::vk::kF7, {});
  // Two messages in total also show that opening the good listing raised none.
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1], u"行番号重複エラー:3 LINE");
  EXPECT_EQ(host.english_messages[1],
            u"Duplicate line number error:3 LINE (at line 3 of the file, page P0)");
}

TEST(NoticeTextTest, FrontEndMessagesCarryTheirEnglish) {
  struct Case {
    Session::Notice notice;
    const char16_t* japanese;
    const char16_t* english;
  };
  for (const Case& c : {
           Case{Session::Notice::kEditorNotStarted, u"エディターが起動できません…",
                u"The editor cannot be started…"},
           Case{Session::Notice::kNoListingFileSet, u"リストファイルが設定されていません…",
                u"No listing file has been set…"},
       }) {
    // NoticeText is called without a session, so a front end can word these notices before it has
    // one.
    const Message m = Session::NoticeText(c.notice);
    EXPECT_EQ(ToUtf8(m.japanese), ToUtf8(c.japanese));
    EXPECT_EQ(ToUtf8(m.english), ToUtf8(c.english));
    EXPECT_TRUE(m.EnglishDiffers());
  }
}

TEST(TokenPhraseTest, CodesNamedByKeywordOrCharacter) {
  struct Case {
    std::int32_t code;
    const char16_t* phrase;
  };
  // The code is printed in lower-case hexadecimal with at least four digits. The end of the line
  // prints as ffffffff, the 32 bits of -1, and a code without a name, such as 0x7f0, gives just
  // the bracketed number.
  for (const Case& c : {
           Case{token::kMod, u"MOD (code 000e)"},
           Case{token::kDim, u"DIM (code 022b)"},
           Case{u')', u"')' (code 0029)"},
           Case{token::kEndOfLine, u"the end of the line (code ffffffff)"},
           Case{token::kStringConstant, u"a string constant (code 0006)"},
           Case{token::kNotEqual, u"<> (code 0118)"},
           Case{0x7f0, u"(code 07f0)"},
       }) {
    EXPECT_EQ(ToUtf8(TokenPhrase(c.code)), ToUtf8(c.phrase));
  }
}

// Runs the fixture's tests once for each path, so both ways of executing statements must produce
// the same wording.
INSTANTIATE_TEST_SUITE_P(Paths, MessageEnglishTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
