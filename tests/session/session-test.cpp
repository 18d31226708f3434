// The session as a front end uses it: listings, keys, clicks, commands and what each
// call says changed.
#include "ks700/session.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "input/key-handler.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"
#include "support/fake-host.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

class SessionTest : public ::testing::TestWithParam<bool> {
 protected:
  SessionTest() : session(host) { session.SetCompiledStatements(GetParam()); }

  void Give(std::u16string_view path, std::string_view text) {
    host.files[std::u16string(path)] = Bytes(text);
  }
  std::u16string Cells() {
    char16_t cells[kLcdColumns];
    session.VisibleCells(cells);
    return {cells, cells + kLcdColumns};
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) session.Tick();
  }
  void Type(std::uint32_t vk, Modifiers held = {}) {
    session.PressKey(vk, held);
    session.Tick();
    session.ReleaseKey(vk, {});
    Ticks(2);
  }
  void TypeText(std::u16string_view text) {
    for (char16_t c : text) {
      auto key = input::FindKeyForCharacter(c);
      ASSERT_TRUE(key.has_value());
      Type(key->virtual_key, {.shift = key->shift});
    }
  }
  // READY, then a line typed on the command line and entered.
  void EnterOnCommandLine(std::u16string_view line) {
    session.SetAsciiMode(true);
    session.CommandLine();
    Ticks(1);
    Type(input::vk::kReturn);
    TypeText(line);
    Type(input::vk::kReturn);
  }
  double Var(char letter) {
    return SessionAccess::MachineOf(session).eval.Variables[letter - 'A'].number;
  }

  FakeHost host;
  Session session;
};

TEST_P(SessionTest, OpensRunsAndAnswersAnInput) {
  Give(u"a.bas", "[P0]\n10 INPUT A\n20 PRINT A*2\n");
  ASSERT_TRUE(session.Open(u"dir/a.bas") == false);  // not there
  EXPECT_EQ(session.ListingPath(), u"dir/a.bas");
  EXPECT_TRUE(session.ListingName().empty());
  Give(u"dir/a.bas", "[P0]\n10 INPUT A\n20 PRINT A*2\n");
  ASSERT_TRUE(session.Open(u"dir/a.bas"));
  EXPECT_EQ(session.ListingName(), u"a.bas");
  session.Run();
  Ticks(3);
  Type(u'2');
  Type(input::vk::kReturn);
  Ticks(5);
  EXPECT_EQ(Cells(), u" 4          ");
  EXPECT_EQ(SessionAccess::MachineOf(session).eval.Variables[0].number, 2);
}

// Keys given faster than the ticks (a tool typing, a fast typist's overlap): all before
// the next tick, or each pressed before the last one is let go; none may be lost, and
// they go in in order. The first keys come before the INPUT has its line editor.
TEST_P(SessionTest, KeysTypedFasterThanTheTicksAllGoIn) {
  for (const bool overlapping : {false, true}) {
    SCOPED_TRACE(overlapping ? "overlapping" : "all before a tick");
    Give(u"in.bas", "[P0]\n10 INPUT A$\n20 PRINT A$;\"!\"\n");
    ASSERT_TRUE(session.Open(u"in.bas"));
    session.SetAsciiMode(true);
    session.Run();
    Ticks(3);
    std::uint32_t down = 0;
    for (char16_t c : std::u16string_view(u"ABCDEFG")) {
      const Session::TypedKey key = Session::KeyTypingExactly(c);
      session.PressKey(key.virtual_key, key.held);
      if (down != 0) session.ReleaseKey(down, {});
      down = key.virtual_key;
      if (overlapping) {
        session.Tick();
      } else {
        session.ReleaseKey(down, {});
        down = 0;
      }
    }
    if (down != 0) session.ReleaseKey(down, {});
    session.PressKey(input::vk::kReturn, {});
    Ticks(20);
    session.ReleaseKey(input::vk::kReturn, {});
    Ticks(5);
    EXPECT_EQ(Cells(), u"ABCDEFG!    ");
  }
}

TEST_P(SessionTest, TickReportsCellChangesOnce) {
  Give(u"p.bas", "[P0]\n10 PRINT \"HI\"\n");
  ASSERT_TRUE(session.Open(u"p.bas"));
  session.Run();
  bool seen = false;
  for (int i = 0; i < 5; ++i) {
    Changes c = session.Tick();
    if (c.cells) {
      EXPECT_FALSE(seen) << "one change reported twice";
      seen = true;
      EXPECT_TRUE(c.lcd);
    }
  }
  EXPECT_TRUE(seen);
  EXPECT_EQ(Cells(), u"HI          ");
}

TEST_P(SessionTest, KeyCommandsAreCarriedOutInside) {
  Give(u"p.bas", "[P0]\n10 PRINT 1\n");
  ASSERT_TRUE(session.Open(u"p.bas"));
  session.PressKey(input::vk::kF9, {});  // COMMAND-LINE
  session.Tick();
  EXPECT_EQ(Cells(), u"READY P0    ");
  int interval = session.TickInterval();
  Changes c = session.PressKey(input::vk::kF6, {});  // Overdrive
  EXPECT_TRUE(c.interval);
  EXPECT_EQ(session.TickInterval(), 5);
  EXPECT_EQ(session.ConfiguredInterval(), interval);
  session.PressKey(input::vk::kF6, {});
  EXPECT_EQ(session.TickInterval(), interval);
  c = session.PressKey(input::vk::kF2, {});
  EXPECT_TRUE(c.zoom);
  EXPECT_EQ(session.Zoom(), 2);
}

TEST_P(SessionTest, ReloadOfAListingThatNoLongerLoadsShowsItsMessage) {
  Give(u"p.bas", "[P0]\n10 PRINT 1\n");
  ASSERT_TRUE(session.Open(u"p.bas"));
  host.files.erase(u"p.bas");
  Changes c = session.PressKey(input::vk::kF7, {});
  EXPECT_TRUE(c.message);
  EXPECT_TRUE(c.listing);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], session.LoadMessage());
  EXPECT_EQ(host.messages[0], u"File open error !:[p.bas]");
  // A listing that no longer parses leaves none loaded.
  Give(u"q.bas", "[P0]\n10 PRINT 1\n");
  ASSERT_TRUE(session.Open(u"q.bas"));
  Give(u"q.bas", "[P0]\nPRINT 1\n");
  session.PressKey(input::vk::kF7, {});
  EXPECT_FALSE(session.HasListing());
}

// The edit-and-reload loop: a reload that fails keeps the file, so that the next one,
// after the mend, reads it again.
TEST_P(SessionTest, AFailedReloadKeepsTheFileForTheNext) {
  Give(u"q.bas", "[P0]\n10 PRINT 1\n");
  ASSERT_TRUE(session.Open(u"q.bas"));
  Give(u"q.bas", "[P0]\n10 PRINT 1\n10 PRINT 2\n");  // the same label twice
  Changes c = session.PressKey(input::vk::kF7, {});
  EXPECT_TRUE(c.message);
  EXPECT_FALSE(session.HasListing());
  EXPECT_EQ(session.ListingPath(), u"q.bas");
  EXPECT_TRUE(session.ListingName().empty());
  Give(u"q.bas", "[P0]\n10 PRINT 1\n20 PRINT 2\n");
  host.messages.clear();
  session.PressKey(input::vk::kF7, {});
  EXPECT_TRUE(host.messages.empty()) << ToUtf8(host.messages[0]);
  EXPECT_TRUE(session.HasListing());
  EXPECT_EQ(session.ListingName(), u"q.bas");
  // So does a file that cannot be read for a while.
  host.files.erase(u"q.bas");
  EXPECT_FALSE(session.Reload());
  Give(u"q.bas", "[P0]\n10 PRINT 3\n");
  EXPECT_TRUE(session.Reload());
  EXPECT_EQ(ListingPathOf(session.SettingsRecordForExit()), u"q.bas");
}

TEST_P(SessionTest, AKeyTappedBetweenTicksIsStillSeen) {
  Give(u"k.bas", "[P0]\n10 INPUT A$\n");
  ASSERT_TRUE(session.Open(u"k.bas"));
  session.Run();
  Ticks(3);
  // Down and up before the tick that reads it, as a quick tap arrives.
  session.PressKey(u'X', {});
  session.ReleaseKey(u'X', {});
  Ticks(3);
  EXPECT_EQ(Cells()[0], u'X');
  EXPECT_NE(Cells()[1], u'X');  // typed once
}

// On the desktop a listing opened by a relative name is known by its full path, which
// the settings keep: the next start, from another folder, finds it again.
TEST(SessionPaths, AListingIsKnownByItsFullPath) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("ks700-path-test-" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  const fs::path file = dir / "x.bas";
  std::ofstream(file) << "[P0]\n10 PRINT 1\n";
  QuietPlatform host;
  Session session(host);
  const fs::path relative = fs::relative(dir / "sub" / ".." / "x.bas");
  ASSERT_TRUE(relative.is_relative());
  ASSERT_TRUE(session.Open(FromUtf8(relative.string())));
  const std::u16string full = FromUtf8(fs::weakly_canonical(file).string());
  EXPECT_EQ(session.ListingPath(), full);
  EXPECT_EQ(session.ListingName(), u"x.bas");
  EXPECT_EQ(ListingPathOf(session.SettingsRecordForExit()), full);
  // A name that cannot be opened is reported, and kept, by its full path too.
  EXPECT_FALSE(session.Open(u"ks700-no-such-listing.bas"));
  const std::u16string missing =
      FromUtf8((fs::current_path() / "ks700-no-such-listing.bas").string());
  EXPECT_EQ(session.ListingPath(), missing);
  EXPECT_EQ(session.LoadMessage(), u"File open error !:[" + missing + u"]");
  fs::remove_all(dir);
}

// The interactive front ends: each load, the first and every reload, starts RAN# from a
// new seed; a fixed seed then makes every load repeat its sequence again.
TEST(SessionRandom, TheClockSeedsEveryLoadUntilASeedIsFixed) {
  FakeHost host;
  Session session(host);
  session.SeedFromClockAtEveryLoad();
  host.files[u"r.bas"] = Bytes("[P0]\n10 A=RAN#\n");
  std::vector<std::uint32_t> seeds;
  auto seed = [&] { return SessionAccess::MachineOf(session).builtins.random_seed; };
  seeds.push_back(seed());
  ASSERT_TRUE(session.Open(u"r.bas"));
  seeds.push_back(seed());
  for (int i = 0; i < 3; ++i) {
    session.PressKey(input::vk::kF7, {});  // reload
    seeds.push_back(seed());
  }
  ASSERT_TRUE(session.OpenText(u"[P0]\n10 A=RAN#\n", u"t"));
  seeds.push_back(seed());
  for (std::size_t i = 0; i < seeds.size(); ++i)
    for (std::size_t j = i + 1; j < seeds.size(); ++j)
      EXPECT_NE(seeds[i], seeds[j]) << i << " and " << j;

  auto first_ran = [&] {
    EXPECT_TRUE(session.Reload());
    session.Run();
    for (int i = 0; i < 3; ++i) session.Tick();
    return SessionAccess::MachineOf(session).eval.Variables[0].number;
  };
  session.SetRandomSeed(7);
  double a = first_ran();
  EXPECT_EQ(first_ran(), a);
  EXPECT_EQ(seed(), 7u);
}

struct ClickCase {
  int x, y;
  bool double_click;
  int page, angle, run_state;
};

TEST_P(SessionTest, ClicksOnThePageLine) {
  Give(u"p.bas", "[P0]\n10 PRINT 1\n[P9]\n10 PRINT 9\n");
  const ClickCase cases[] = {
      {70, 50, false, 0, 0, run::kPageSelect},   // the first digit
      {360, 50, false, 9, 0, run::kPageSelect},  // the last
      {120, 20, false, 0, 1, run::kPageSelect},  // RAD in the indicator row
      {150, 20, false, 0, 2, run::kPageSelect},  // GRA
      {70, 50, true, 0, 0, run::kRunning},       // a double click runs
  };
  for (const ClickCase& c : cases) {
    ASSERT_TRUE(session.Open(u"p.bas"));
    session.SelectPage(5);
    session.SetAngleMode(0);
    session.Click(c.x, c.y, c.double_click);
    int page = c.y >= 40 ? c.page : 5;
    EXPECT_EQ(session.SelectedPage(), page) << c.x << "," << c.y;
    EXPECT_EQ(session.CurrentSettings().AngleMode, c.angle) << c.x << "," << c.y;
    EXPECT_EQ(session.RunState(), c.run_state) << c.x << "," << c.y;
  }
}

TEST_P(SessionTest, RunWithoutAListingSaysSo) {
  Changes c = session.Run();
  EXPECT_TRUE(c.message);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], u"リストが読み込まれていません…");
}

TEST_P(SessionTest, PastedListingReloadsFromItsText) {
  ASSERT_TRUE(session.OpenText(u"[P0]\n10 PRINT 7\n", u"pasted"));
  EXPECT_TRUE(session.Reload());
  session.Run();
  Ticks(3);
  EXPECT_EQ(Cells(), u" 7          ");
}

TEST_P(SessionTest, LcdIsComposedFromTheMachine) {
  const LcdPicture& before = session.Lcd();
  std::vector<std::uint8_t> blank = before.pixels;
  ASSERT_TRUE(session.OpenText(u"[P0]\n10 PRINT \"\\PI\"\n", u"pi"));
  session.Run();
  Ticks(3);
  EXPECT_NE(session.Lcd().pixels, blank);
}

TEST_P(SessionTest, RunForTicksUntilTheMachineWaitsForAKey) {
  ASSERT_TRUE(session.OpenText(u"[P0]\n10 FOR I=1 TO 2000\n20 NEXT I\n30 INPUT A\n", u"loop"));
  session.Run();
  std::uint64_t before = session.TicksRun();
  Changes c = session.RunFor(std::chrono::seconds(20), 1000);
  EXPECT_EQ(session.TicksRun() - before, 1000u);  // the cap ends the batch
  EXPECT_FALSE(session.WaitsForKey());
  c |= session.RunFor(std::chrono::seconds(20), 1 << 30);
  EXPECT_TRUE(session.WaitsForKey());
  EXPECT_TRUE(c.lcd);
  EXPECT_EQ(SessionAccess::MachineOf(session).eval.Variables[8].number, 2001);
  // Waiting, a batch is one tick; a key then lets it go on to the end.
  before = session.TicksRun();
  session.RunFor(std::chrono::seconds(20), 1 << 30);
  EXPECT_EQ(session.TicksRun() - before, 1u);
  Type(u'7');
  Type(input::vk::kReturn);
  session.RunFor(std::chrono::seconds(20), 1 << 30);
  EXPECT_EQ(SessionAccess::MachineOf(session).eval.Variables[0].number, 7);
}

TEST_P(SessionTest, RunForEndsAtARequestForTheFrontEnd) {
  ASSERT_TRUE(session.OpenText(u"[P0]\n10 A=A+1\n20 IF A=50 THEN BREAK\n30 GOTO 10\n", u"b"));
  session.Run();
  Changes c = session.RunFor(std::chrono::seconds(20), 1 << 30);
  EXPECT_TRUE(c.trace_toggle);
  EXPECT_EQ(SessionAccess::MachineOf(session).eval.Variables[0].number, 50);
}

TEST_P(SessionTest, MutedTheHostHearsNoNote) {
  // 900 ms: 30 ticks of 30 ms.
  ASSERT_TRUE(session.OpenText(u"[P0]\n10 BEEPS 4,0,900\n20 GOTO 20\n", u"n"));
  session.SetMuted(true);
  session.Run();
  Changes c;
  for (int i = 0; i < 5; ++i) c |= session.Tick();
  EXPECT_TRUE(host.sounds_played.empty());
  EXPECT_FALSE(c.sound_started);
  ASSERT_TRUE(session.Sounding());
  // The mute ends while the note still counts down: it sounds for the rest of it.
  session.SetMuted(false);
  EXPECT_TRUE(session.TakeChanges().sound_started);
  ASSERT_EQ(host.sounds_played.size(), 1u);
  EXPECT_EQ(host.sounds_played[0].at(0), 'R');  // the note's WAV image
  session.SetMuted(true);
  EXPECT_EQ(host.sounds_played.size(), 1u);
  EXPECT_EQ(host.sound_stops, 1);
  // Ended while muted: nothing to play again.
  Ticks(40);
  EXPECT_FALSE(session.Sounding());
  session.SetMuted(false);
  EXPECT_EQ(host.sounds_played.size(), 1u);
  EXPECT_EQ(host.sound_stops, 1);
}

// A loop typed on the command line runs one statement a tick, with no listing loaded as
// with one: every Tick returns, the machine does not wait for a key meanwhile, and STOP,
// Enter and Home act on the loop as on a program.
TEST_P(SessionTest, ATypedLoopReturnsFromEveryTick) {
  EnterOnCommandLine(u"FOR I=1 TO 2:A=A+1:I=1:NEXT I");
  for (int i = 0; i < 40; ++i) {
    session.Tick();
    ASSERT_FALSE(session.WaitsForKey()) << "tick " << i;
  }
  EXPECT_EQ(session.RunState(), run::kCommandLine);
  const double counted = Var('A');
  EXPECT_GT(counted, 10);
  // A batch ends at its cap, not at the loop's end.
  const std::uint64_t before = session.TicksRun();
  session.RunFor(std::chrono::seconds(20), 300);
  EXPECT_EQ(session.TicksRun() - before, 300u);
  EXPECT_GT(Var('A'), counted + 90);

  session.PressKey(input::vk::kEscape, {});  // STOP
  session.ReleaseKey(input::vk::kEscape, {});
  EXPECT_EQ(session.RunState(), run::kStopped);
  EXPECT_TRUE(session.WaitsForKey());
  const double stopped = Var('A');
  Ticks(20);
  EXPECT_EQ(Var('A'), stopped);
  Type(input::vk::kReturn);  // goes on where it stood
  Ticks(20);
  EXPECT_EQ(session.RunState(), run::kCommandLine);
  EXPECT_GT(Var('A'), stopped);

  session.PressKey(input::vk::kEscape, {});
  session.ReleaseKey(input::vk::kEscape, {});
  Type(input::vk::kHome);  // leaves the loop for the command line
  const double left = Var('A');
  Ticks(20);
  EXPECT_EQ(Var('A'), left);
  EXPECT_TRUE(session.WaitsForKey());
  TypeText(u"A");
  EXPECT_EQ(Cells(), u"A_          ");
}

// READY drops a typed line under way: the line does not come back when the command
// line opens again.
TEST_P(SessionTest, ReadyDropsATypedLoop) {
  EnterOnCommandLine(u"FOR I=1 TO 2:A=A+1:I=1:NEXT I");
  Ticks(10);
  session.PressKey(input::vk::kF9, {});  // COMMAND-LINE
  Ticks(1);
  EXPECT_EQ(Cells(), u"READY P0    ");
  Type(input::vk::kReturn);
  const double left = Var('A');
  Ticks(20);
  EXPECT_EQ(Var('A'), left);
  EXPECT_EQ(session.RunState(), run::kCommandLine);
  EXPECT_TRUE(session.WaitsForKey());
}

// The pixels of the composed LCD that have exactly this colour.
int PixelsOf(const LcdPicture& lcd, std::uint32_t rgb) {
  int count = 0;
  for (int y = 0; y < LcdPicture::kHeight; ++y) {
    const std::uint8_t* p = &lcd.pixels[y * LcdPicture::kStride];
    for (int x = 0; x < LcdPicture::kWidth; ++x, p += 3)
      count += (p[0] | p[1] << 8 | p[2] << 16) == static_cast<int>(rgb);
  }
  return count;
}

TEST_P(SessionTest, LcdColoursShowAtOnceAndTheProgramGoesOn) {
  ASSERT_TRUE(session.OpenText(u"[P0]\n10 A=A+1:GOTO 10\n", u"loop"));
  session.Run();
  Ticks(20);
  double counted = SessionAccess::MachineOf(session).eval.Variables[0].number;
  ASSERT_GT(counted, 0);
  ASSERT_EQ(PixelsOf(session.Lcd(), 0x203040), 0);
  session.SetLcdColours(0xFFFF00, 0x808080, 0x203040);
  EXPECT_TRUE(session.TakeChanges().lcd);
  const LcdPicture& lcd = session.Lcd();
  EXPECT_GT(PixelsOf(lcd, 0x203040), LcdPicture::kWidth * LcdPicture::kHeight / 2);
  EXPECT_EQ(session.CurrentSettings().TextColour, 0xFFFF00u);
  EXPECT_EQ(session.RunState(), run::kRunning);
  Ticks(20);
  EXPECT_GT(SessionAccess::MachineOf(session).eval.Variables[0].number,
            counted);  // not loaded again: A goes on
}

TEST_P(SessionTest, TypedCharactersTakeTheKeyOfTheKeyMode) {
  struct Case {
    bool ascii;
    std::u16string typed, shown;
  };
  const Case cases[] = {
      {true, u"=(\":+*", u"=(\":+*"},  // each needs another key and SHIFT than on a US board
      {true, u"aZ", u"Az"},            // capitals unshifted, as the letter keys type them
      {false, u"=(\":", u"=(\":"},
      {false, u"aL", u"APRINT"},  // a capital is the SHIFT of its key: a keyword
  };
  for (const Case& c : cases) {
    Session fresh(host);
    fresh.SetCompiledStatements(GetParam());
    fresh.SetAsciiMode(c.ascii);
    fresh.CommandLine();
    for (char16_t unit : c.typed) {
      std::uint32_t pressed = 0;
      fresh.TypeCharacter(unit, false, pressed);
      ASSERT_NE(pressed, 0u) << static_cast<int>(unit);
      fresh.SetModifiers({});  // the user held nothing: SHIFT came with the character
      fresh.Tick();
      fresh.ReleaseKey(pressed, {});
      for (int i = 0; i < 2; ++i) fresh.Tick();
    }
    EXPECT_EQ(std::u16string(SessionAccess::MachineOf(fresh).input.Edit.text), c.shown);
  }
  // No key types '}' in ASCII mode: nothing is pressed.
  session.SetAsciiMode(true);
  std::uint32_t pressed = 1;
  session.TypeCharacter(u'}', false, pressed);
  EXPECT_EQ(pressed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, SessionTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
