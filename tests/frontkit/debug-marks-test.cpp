// Quick slots' files, breakpoints taken from trace lines, and the marks a trace view
// lists, kept in step with the session's own breakpoints.
#include "debug-marks.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ks700/session.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"
#include "support/fake-host.hpp"

namespace ks700::test {
namespace {

TEST(LineSpec, IsThePageAndTheLabelBeforeTheFirstBlank) {
  struct Case {
    int page;
    const char16_t* line;
    const char16_t* breakpoint;
  };
  const Case cases[] = {
      {0, u"30 A=1", u"P0-30"},
      {3, u"120 \u25C6PRINT A:GOTO 10", u"P3-120"},
      {9, u"*LOOP A=A+1", u"P9-*LOOP"},
      {0, u"", u""},
      {0, u" A=1", u""},
      {0, u"30", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(LineSpec(c.page, c.line), c.breakpoint) << ToUtf8(c.line);
}

TEST(QuickSlotPath, IsNamedByTheListingInTheStateFolder) {
  EXPECT_EQ(QuickSlotPath(u"/s/ks700", u"game.bas", 3), u"/s/ks700/game.bas.slot3.ks7s");
  EXPECT_EQ(QuickSlotPath(u"/s/ks700/", u"", 1), u"/s/ks700/ks700.slot1.ks7s");
  EXPECT_EQ(QuickSlotPath(u"/s", u"a.bas", 42), u"/s/a.bas.slot9.ks7s");
  const char* old = std::getenv("XDG_STATE_HOME");
  const std::string kept = old ? old : "";
  setenv("XDG_STATE_HOME", "/tmp/st", 1);
  EXPECT_EQ(StateFolder(), u"/tmp/st/ks700");
  // A relative XDG path is to be ignored, as the base-directory rules say.
  setenv("XDG_STATE_HOME", "st", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(StateFolder(), u"/home/u/.local/state/ks700");
  if (old)
    setenv("XDG_STATE_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
}

class Marks : public ::testing::Test {
 protected:
  Marks() : session(host) {
    const std::string listing = "[P0]\n10 A=A+1\n20 IF A<5 THEN 10\n30 PRINT A";
    host.files[u"L.BAS"] = {listing.begin(), listing.end()};
    EXPECT_TRUE(session.Open(u"L.BAS"));
  }
  FakeHost host;
  Session session;
  DebugMarks marks;
  std::u16string message;
};

// Toggling a line sets and clears it in the session too; a condition replaces the
// line's breakpoint rather than clearing it; a line that does not exist is refused.
TEST_F(Marks, ToggleSetsClearsAndReplacesInStepWithTheSession) {
  ASSERT_TRUE(marks.Toggle(session, u"P0-20", message)) << ToUtf8(message);
  EXPECT_EQ(session.BreakpointCount(), 1u);
  ASSERT_TRUE(marks.Toggle(session, u"p0-20 if A>3", message)) << ToUtf8(message);
  EXPECT_EQ(marks.Breakpoints(), std::vector<std::u16string>{u"p0-20 if A>3"});
  EXPECT_EQ(session.BreakpointCount(), 1u);
  ASSERT_TRUE(marks.Toggle(session, u"P0-20", message));
  EXPECT_TRUE(marks.Breakpoints().empty());
  EXPECT_EQ(session.BreakpointCount(), 0u);

  EXPECT_FALSE(marks.Toggle(session, u"P0-40", message));
  EXPECT_NE(message.find(u"P0-40"), std::u16string::npos) << ToUtf8(message);
  EXPECT_FALSE(marks.Clear(session, u"P0-10", message));
  EXPECT_TRUE(marks.Breakpoints().empty());
  EXPECT_EQ(session.BreakpointCount(), 0u);
}

TEST_F(Marks, WatchesShowTheirValuesOrWhyNot) {
  marks.AddWatch(u"A*2");
  marks.AddWatch(u" A*2");  // the same one
  marks.AddWatch(u"1/0");
  session.Run();
  for (int i = 0; i < 3; ++i) session.Tick();
  const std::vector<std::u16string> lines = marks.WatchLines(session);
  ASSERT_EQ(lines.size(), 2u);
  std::u16string value;
  ASSERT_TRUE(session.Watch(u"A*2", value));
  EXPECT_EQ(lines[0], u"A*2 = " + value);
  EXPECT_EQ(lines[1].rfind(u"1/0: ", 0), 0u) << ToUtf8(lines[1]);
  EXPECT_TRUE(marks.RemoveWatch(0));
  EXPECT_FALSE(marks.RemoveWatch(1));
  EXPECT_EQ(marks.Watches(), std::vector<std::u16string>{u"1/0"});
}

}  // namespace
}  // namespace ks700::test
