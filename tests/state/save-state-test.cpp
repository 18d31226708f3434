// Save states through the session: a run cut at a moment, saved, loaded into a new
// session and continued must match the run that was never cut, frame by frame and to
// the last byte of the state; a state that does not fit changes nothing.
#include "state/save-state.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "input/key-handler.hpp"
#include "ks700/session.hpp"
#include "machine/text.hpp"
#include "screen/builtin-sheet.hpp"
#include "screen/sheet-file.hpp"
#include "session/session-access.hpp"
#include "support/fake-host.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

namespace vk = input::vk;

std::vector<std::uint8_t> Bytes(std::u16string_view text) {
  std::string utf8 = ToUtf8(text);
  return {utf8.begin(), utf8.end()};
}

std::vector<std::uint8_t> BuiltinSheetFile() {
  std::vector<std::uint8_t> sheet(screen::kSheetPixelBytes);
  std::span<std::uint8_t, screen::kSheetPixelBytes> pixels(sheet.data(), sheet.size());
  screen::DrawBuiltinSheet(pixels);
  // A sheet that differs from the built-in one in its colours, so that it shows.
  screen::ColourTable colours;
  Settings s;
  s.TextColour = 0xFF0000;
  screen::BuildBuiltinColours(s, colours);
  return screen::EncodeSheetFile(pixels, colours);
}

// A session over its own host, driven by a small script: `run`, `cmd` (READY), `stop`,
// `trace` (the trace window opens), `step` (a trace step and a tick), `tN` (N ticks),
// `enter`, `'TEXT'` (typed), `down:X` and `up:X` (a key held across ticks).
struct Rig {
  explicit Rig(bool compiled) : session(host) {
    session.SetCompiledStatements(compiled);
    session.SetAsciiMode(true);
  }

  // Whether the script goes on: nothing more is given once the ticks reach the limit.
  bool Live() {
    stopped = stopped || session.TicksRun() >= limit;
    return !stopped;
  }
  void Tick() {
    if (!Live()) return;
    session.Tick();
    char16_t cells[kLcdColumns];
    session.VisibleCells(cells);
    frames.emplace_back(cells, cells + kLcdColumns);
    if (keep_states) states.push_back(State());
  }
  void Type(std::uint32_t key, bool shift = false) {
    if (!Live()) return;
    session.PressKey(key, {.shift = shift});
    Tick();
    if (!Live()) return;
    session.ReleaseKey(key, {});
    Tick();
    Tick();
  }
  void Do(std::string_view script) {
    std::istringstream in{std::string(script)};
    std::string word;
    while (Live() && in >> word) {
      if (word == "run") {
        session.Run();
      } else if (word == "cmd") {
        session.CommandLine();
      } else if (word == "stop") {
        session.Stop();
      } else if (word == "trace") {
        session.SetTraceOpen(true);
      } else if (word == "step") {
        session.RequestStep();
        Tick();  // the next word's check comes after it
      } else if (word == "enter") {
        Type(vk::kReturn);
      } else if (word[0] == 't') {
        for (int i = std::stoi(word.substr(1)); i > 0; --i) Tick();
      } else if (word[0] == '\'') {
        for (char c : word.substr(1, word.size() - 2)) {
          auto key = input::FindKeyForCharacter(static_cast<char16_t>(c));
          ASSERT_TRUE(key.has_value()) << c;
          Type(key->virtual_key, key->shift);
        }
      } else if (word.rfind("down:", 0) == 0) {
        session.PressKey(static_cast<std::uint32_t>(word[5]), {});
      } else if (word.rfind("up:", 0) == 0) {
        session.ReleaseKey(static_cast<std::uint32_t>(word[3]), {});
      } else {
        FAIL() << "unknown script word " << word;
      }
    }
  }
  std::vector<std::uint8_t> State() {
    std::vector<std::uint8_t> bytes;
    std::u16string message;
    EXPECT_TRUE(session.SaveState(bytes, message)) << ToUtf8(message);
    return bytes;
  }

  FakeHost host;
  Session session;
  std::vector<std::u16string> frames;
  // Ticks stop at `limit`, and nothing of the script after it is given.
  std::uint64_t limit = ~std::uint64_t{0};
  bool stopped = false;
  bool keep_states = false;
  std::vector<std::vector<std::uint8_t>> states;  // after each tick, with keep_states
};

struct Moment {
  const char* name;
  const char16_t* listing;
  const char* before;  // up to the cut
  const char* after;   // from the cut on
};

const Moment kMoments[] = {
    {"running", u"[P0]\n10 A=A+1:B=RAN#:C$=STR$(A)\n20 IF A<400 THEN 10\n30 PRINT A", "run t37",
     "t500"},
    {"nested loops", u"[P0]\n10 FOR I=1 TO 30:GOSUB 100:NEXT I:PRINT S:END\n100 S=S+I:RETURN",
     "run t23", "t200 enter t5"},
    {"output wait", u"[P0]\n10 PRINT \"N\";A:A=A+1:IF A<4 THEN 10", "run t5", "enter t4 enter t9"},
    {"scrolling", u"[P0]\n10 PRINT \"A LONG LINE THAT SCROLLS ON\":PRINT 2", "run t70",
     "t300 enter t20"},
    {"input half typed", u"[P0]\n10 INPUT A$:PRINT A$+\"!\"", "run t3 'AB'", "'C' enter t10"},
    {"command line", u"[P0]\n10 END", "cmd t2 enter '12+3'", "'*2' enter t5"},
    {"key held", u"[P0]\n10 END", "cmd t2 enter '7' down:8 t1", "up:8 t2 enter t5"},
    {"beep", u"[P0]\n10 BEEP 3:BEEPWAIT:A=1:BEEP 1:B=2", "run t4", "t200"},
    {"stopped", u"[P0]\n10 A=A+1:GOTO 10", "run t30 stop t2", "enter t40"},
    {"after gload", u"[P0]\n10 GLOAD \"S.BMP\":PRINT \"X\"", "run t5", "enter t5"},
    {"trace open", u"[P0]\n10 A=1:B=2\n20 C=A+B:PRINT C", "trace run t2 step t1 step",
     "step t1 step t1 step t1 enter t3"},
    {"set modes", u"[P0]\n10 SET F2:MODE 5:PRINT PI:A=SIN 1", "run t3", "enter t10"},
};

void PrintTo(const Moment& m, std::ostream* os) {
  *os << m.name;
}

class SaveStateRoundTrip : public ::testing::TestWithParam<std::tuple<Moment, bool>> {};

TEST_P(SaveStateRoundTrip, GoesOnAsIfNeverCut) {
  const auto& [moment, compiled] = GetParam();
  Rig straight(compiled), cut(compiled), resumed(compiled);
  for (Rig* r : {&straight, &cut, &resumed}) {
    r->host.files[u"S.BMP"] = BuiltinSheetFile();
    r->host.files[u"L.BAS"] = Bytes(moment.listing);
  }
  ASSERT_TRUE(straight.session.Open(u"L.BAS"));
  ASSERT_TRUE(cut.session.Open(u"L.BAS"));
  straight.Do(moment.before);
  cut.Do(moment.before);
  const std::vector<std::uint8_t> saved = cut.State();
  ASSERT_EQ(saved, straight.State());
  const std::size_t sounds_before = straight.host.sounds_played.size();

  // The new session has no listing of its own: the state names it.
  std::u16string message;
  ASSERT_TRUE(resumed.session.LoadState(saved, message)) << ToUtf8(message);
  EXPECT_EQ(resumed.session.ListingPath(), u"L.BAS");
  EXPECT_TRUE(resumed.session.TakeChanges().lcd);
  EXPECT_EQ(resumed.State(), saved);
  // A note that sounds at the cut sounds again in the new session.
  EXPECT_EQ(resumed.host.sounds_played.size(), straight.session.Sounding() ? 1u : 0u);

  straight.frames.clear();
  straight.Do(moment.after);
  resumed.Do(moment.after);
  EXPECT_EQ(resumed.frames, straight.frames);
  EXPECT_EQ(resumed.session.TicksRun(), straight.session.TicksRun());
  EXPECT_EQ(resumed.State(), straight.State());
  EXPECT_EQ(resumed.session.Lcd().pixels, straight.session.Lcd().pixels);
  std::vector<std::vector<std::uint8_t>> later(
      straight.host.sounds_played.begin() + static_cast<std::ptrdiff_t>(sounds_before),
      straight.host.sounds_played.end());
  std::vector<std::vector<std::uint8_t>> heard = resumed.host.sounds_played;
  if (!heard.empty() && straight.host.sounds_played.size() > later.size() &&
      resumed.host.sounds_played.size() > later.size())
    heard.erase(heard.begin());  // the note taken up again at the load
  EXPECT_EQ(heard, later);
}

INSTANTIATE_TEST_SUITE_P(Moments, SaveStateRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kMoments), ::testing::Bool()),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name + (std::get<1>(info.param) ? "_compiled" : "_plain");
                         });

// ---- stepping back --------------------------------------------------------------------

class StepBack : public ::testing::TestWithParam<std::tuple<Moment, bool>> {};

// Back N ticks is the machine as it stood N ticks earlier, to the byte; going on from
// there with other keys is the run that had those keys from that tick on.
TEST_P(StepBack, IsTheEarlierTickAndGoesOnFromIt) {
  const auto& [moment, compiled] = GetParam();
  for (std::uint64_t back : {1u, 6u, 25u}) {
    Rig straight(compiled), rewinder(compiled);
    for (Rig* r : {&straight, &rewinder}) {
      r->host.files[u"S.BMP"] = BuiltinSheetFile();
      r->host.files[u"L.BAS"] = Bytes(moment.listing);
      ASSERT_TRUE(r->session.Open(u"L.BAS"));
    }
    straight.keep_states = true;
    straight.states.push_back(straight.State());
    straight.Do(moment.before);
    straight.Do(moment.after);
    rewinder.session.SetRewind(Session::kDefaultRewindBytes, 7);
    rewinder.Do(moment.before);
    rewinder.Do(moment.after);
    const std::uint64_t now = rewinder.session.TicksRun();
    ASSERT_EQ(rewinder.session.StepBack(back), std::min(back, now));
    const std::uint64_t then = rewinder.session.TicksRun();
    EXPECT_EQ(rewinder.State(), straight.states[then]) << "back " << back << " to " << then;
    if (then > 0) {
      char16_t cells[kLcdColumns];
      rewinder.session.VisibleCells(cells);
      EXPECT_EQ(std::u16string(cells, kLcdColumns), straight.frames[then - 1]);
    }

    // From there on with other keys: as a run that had them from that tick on.
    Rig other(compiled);
    other.host.files[u"S.BMP"] = BuiltinSheetFile();
    other.host.files[u"L.BAS"] = Bytes(moment.listing);
    ASSERT_TRUE(other.session.Open(u"L.BAS"));
    other.limit = then;
    other.Do(moment.before);
    other.Do(moment.after);
    other.limit = ~std::uint64_t{0};
    other.stopped = false;
    const char* more = "enter t3 'X' t9 enter t20";
    other.frames.clear();
    rewinder.frames.clear();
    other.Do(more);
    rewinder.Do(more);
    EXPECT_EQ(rewinder.frames, other.frames);
    EXPECT_EQ(rewinder.State(), other.State());
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, StepBack,
                         ::testing::Combine(::testing::ValuesIn(kMoments), ::testing::Bool()),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name + (std::get<1>(info.param) ? "_compiled" : "_plain");
                         });

// The ring keeps within its budget by dropping its oldest snapshots, and a step further
// back than it reaches stops at the oldest.
TEST(StepBackRing, KeepsWithinItsBudget) {
  Rig rig(true);
  rig.host.files[u"L.BAS"] = Bytes(u"[P0]\n10 A=A+1:GOTO 10");
  ASSERT_TRUE(rig.session.Open(u"L.BAS"));
  const std::size_t budget = 400u << 10;
  rig.session.SetRewind(budget, 10);
  rig.Do("run t3000");
  EXPECT_LE(rig.session.RewindBytes(), budget);
  EXPECT_GT(rig.session.RewindSnapshots(), 1u);
  const std::uint64_t oldest = rig.session.RewindOldestTick();
  EXPECT_GT(oldest, 0u);
  EXPECT_EQ(rig.session.StepBack(1000000), 3000 - oldest);
  EXPECT_EQ(rig.session.TicksRun(), oldest);
  // Without a history nothing moves.
  Rig plain(true);
  EXPECT_EQ(plain.session.StepBack(5), 0u);
}

// A front end that sets the modifiers before every tick, unchanged, costs the ring
// nothing: its memory is that of a run without those calls, and a full ring stays fast.
TEST(StepBackRing, ModifiersSetAgainEveryTickAreNotKept) {
  std::size_t bytes[2] = {};
  for (int sampled = 0; sampled < 2; ++sampled) {
    Rig rig(true);
    rig.host.files[u"L.BAS"] = Bytes(u"[P0]\n10 A=A+1:GOTO 10");
    ASSERT_TRUE(rig.session.Open(u"L.BAS"));
    rig.session.SetRewind(Session::kDefaultRewindBytes, 1000);
    rig.session.Run();
    for (int i = 0; i < 20000; ++i) {
      if (sampled) rig.session.SetModifiers({});
      rig.session.Tick();
    }
    bytes[sampled] = rig.session.RewindBytes();
  }
  EXPECT_EQ(bytes[1], bytes[0]);
}

// With the trace window open, back one statement is back to the tick before the step
// that ran LAST's statement, however long the window held it, with the window's texts
// as they stood then; closed, it is one tick.
class StepBackStatement : public ::testing::TestWithParam<bool> {};

TEST_P(StepBackStatement, GoesToTheStepBeforeAndShowsItsTexts) {
  Rig straight(GetParam()), rewinder(GetParam());
  for (Rig* r : {&straight, &rewinder}) {
    r->host.files[u"L.BAS"] = Bytes(u"[P0]\n10 A=1:B=2\n20 C=A+B:D=C*2:PRINT D");
    ASSERT_TRUE(r->session.Open(u"L.BAS"));
  }
  rewinder.session.SetRewind(Session::kDefaultRewindBytes, 7);
  // The window's texts and the state just before each step.
  std::vector<TraceWindowTexts> texts;
  std::vector<std::vector<std::uint8_t>> states;
  for (Rig* r : {&straight, &rewinder}) r->Do("trace run t2");
  for (const char* idle : {"t30", "t3", "t41", "t12"}) {
    texts.push_back(straight.session.TraceTexts());
    states.push_back(straight.State());
    for (Rig* r : {&straight, &rewinder}) {
      r->Do("step");
      r->Do(idle);
    }
  }
  for (std::size_t i = texts.size(); i-- > 1;) {
    EXPECT_GT(rewinder.session.StepBackStatement(), 1u);
    EXPECT_EQ(rewinder.State(), states[i]) << "step " << i;
    EXPECT_EQ(rewinder.session.TraceTexts().next, texts[i].next) << "step " << i;
    EXPECT_EQ(rewinder.session.TraceTexts().variables, texts[i].variables) << "step " << i;
  }
  // Closed, one statement is one tick.
  rewinder.session.SetTraceOpen(false);
  rewinder.Do("stop t20");
  const std::uint64_t now = rewinder.session.TicksRun();
  EXPECT_EQ(rewinder.session.StepBackStatement(), 1u);
  EXPECT_EQ(rewinder.session.TicksRun(), now - 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, StepBackStatement, ::testing::Bool());

// Going back, by a step or a load, forgets the keys recorded after the tick gone to: the
// script leads to where the machine stands.
TEST(RecordedKeys, GoingBackForgetsTheKeysAfterIt) {
  Rig rig(true);
  rig.session.SetRewind(Session::kDefaultRewindBytes, 7);
  rig.session.StartRecording();
  rig.Do("cmd '12' t10");
  const std::u16string script = rig.session.RecordedScript();
  const std::vector<std::uint8_t> state = rig.State();
  const std::uint64_t mark = rig.session.TicksRun();
  rig.Do("'34' t4");
  ASSERT_NE(rig.session.RecordedScript(), script);
  const std::uint64_t back = rig.session.TicksRun() - mark;
  ASSERT_EQ(rig.session.StepBack(back), back);
  EXPECT_EQ(rig.session.RecordedScript(), script);
  rig.Do("'56' t4");
  std::u16string message;
  ASSERT_TRUE(rig.session.LoadState(state, message)) << ToUtf8(message);
  EXPECT_EQ(rig.session.RecordedScript(), script);
}

// ---- states that do not fit --------------------------------------------------------------

class SaveStateRefused : public ::testing::TestWithParam<bool> {
 protected:
  SaveStateRefused() : rig(GetParam()) {
    rig.host.files[u"L.BAS"] = Bytes(u"[P0]\n10 A=A+1:PRINT A:GOTO 10");
    EXPECT_TRUE(rig.session.Open(u"L.BAS"));
    rig.Do("run t7");
    good = rig.State();
    rig.Do("enter t3 enter t2");
    before = rig.State();
  }
  // The load fails with a message that holds `says`, and the running machine is as it was.
  void ExpectRefused(const std::vector<std::uint8_t>& bytes, std::u16string_view says) {
    std::u16string message;
    EXPECT_FALSE(rig.session.LoadState(bytes, message));
    EXPECT_NE(message.find(says), std::u16string::npos) << ToUtf8(message);
    EXPECT_EQ(rig.State(), before);
    EXPECT_EQ(rig.session.ListingPath(), u"L.BAS");
  }

  Rig rig;
  std::vector<std::uint8_t> good, before;
};

TEST_P(SaveStateRefused, AnotherListingText) {
  Rig other(GetParam());
  other.host.files[u"L.BAS"] = Bytes(u"[P0]\n10 A=A+2:PRINT A:GOTO 10");
  ASSERT_TRUE(other.session.Open(u"L.BAS"));
  other.Do("run t3");
  ExpectRefused(other.State(), u"another listing");
  // The file the state names has changed since: refused the same way.
  Rig fresh(GetParam());
  fresh.host.files[u"L.BAS"] = Bytes(u"[P0]\n10 PRINT 1");
  std::u16string message;
  EXPECT_FALSE(fresh.session.LoadState(good, message));
  EXPECT_NE(message.find(u"another listing"), std::u16string::npos);
  EXPECT_FALSE(fresh.session.HasListing());
}

TEST_P(SaveStateRefused, NewerVersionTruncatedDamagedOrForeign) {
  std::vector<std::uint8_t> newer = good;
  newer[4] = static_cast<std::uint8_t>(state::kFormatVersion + 1);
  state::Seal(newer);
  ExpectRefused(newer, u"newer version");
  for (std::size_t keep :
       {std::size_t{0}, std::size_t{3}, std::size_t{12}, good.size() / 2, good.size() - 1})
    ExpectRefused({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep)},
                  keep < 4 ? u"not a ks700 save state" : u"truncated or damaged");
  std::vector<std::uint8_t> flipped = good;
  flipped[flipped.size() / 3] ^= 0x40;
  ExpectRefused(flipped, u"truncated or damaged");
  ExpectRefused(Bytes(u"[P0]\n10 PRINT 1"), u"not a ks700 save state");
}

// A field out of its range behind a good checksum: refused, never taken.
TEST_P(SaveStateRefused, FieldsOutOfRange) {
  int refused = 0;
  for (std::size_t at = 40; at + 8 < good.size(); at += 61) {
    std::vector<std::uint8_t> bad = good;
    bad[at] = 0xFF;
    bad[at + 1] = 0x7F;
    state::Seal(bad);
    std::u16string message;
    if (!rig.session.LoadState(bad, message)) {
      ++refused;
      EXPECT_EQ(rig.State(), before);
      continue;
    }
    // A value the format allows: the machine runs on from it.
    for (int i = 0; i < 30; ++i) rig.session.Tick();
    std::u16string again;
    ASSERT_TRUE(rig.session.LoadState(before, again)) << ToUtf8(again);
  }
  EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveStateRefused, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
