// Random listings, made of the language's own pieces and of stray bytes, loaded and run
// with random keys: whatever the text, a load gives its message or succeeds, every tick
// returns, and nothing reads or writes outside a record (the build runs the sanitizers).
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "ks700/session.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"
#include "support/fake-host.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

const char16_t* const kPieces[] = {
    u"PRINT ",   u"INPUT ", u"GOTO ",      u"GOSUB ",   u"RETURN", u"FOR ",    u"TO ",
    u"STEP ",    u"NEXT ",  u"IF ",        u"THEN ",    u"ON ",    u"RUN",     u"STOP",
    u"END",      u"DATA ",  u"READ ",      u"RESTORE ", u"MODE ",  u"SET ",    u"LET ",
    u"REM ",     u"BEEP ",  u"BEEPS ",     u"BEEPWAIT", u"VAC",    u"COMMAND", u"BREAK",
    u"CSR ",     u"MID$(",  u"LEN(",       u"VAL(",     u"STR$(",  u"HEX$(",   u"DMS$(",
    u"DEG(",     u"SIN ",   u"SQR ",       u"LOG ",     u"INT ",   u"RND(",    u"RAN#",
    u"FACT ",    u"NPR(",   u"NCR(",       u"REC(",     u"POL(",   u"CUR ",    u"KEY$",
    u"GLOAD ",   u"A",      u"B",          u"I",        u"A$",     u"B$",      u"$",
    u"A(",       u"Z(",     u"1",          u"0",        u"10",     u"20",      u"-1",
    u"0.5",      u"1E5",    u"9.99 EX 99", u"&HFF",     u"&G",     u"\"AB\"",  u"\"\\PI\"",
    u"\"\\Q1\"", u"\"",     u"(",          u")",        u"+",      u"-",       u"*",
    u"/",        u"^",      u"=",          u"<",        u">",      u"<>",      u"==",
    u";",        u",",      u":",          u"#",        u" ",      u"\u0087",  u"\u008D",
    u"\u00ff",   u"\\",     u"?",          u"!",
};

std::u16string RandomListing(std::mt19937& rng) {
  std::u16string text;
  int pages = 1 + rng() % 3;
  for (int p = 0; p < pages; ++p) {
    text += u"[P";
    text += static_cast<char16_t>(u'0' + (rng() % 4 == 0 ? rng() % 10 : p));
    text += u"]\n";
    int lines = 1 + rng() % 6;
    for (int l = 0; l < lines; ++l) {
      text += FromUtf8(std::to_string(10 * (l + 1)));
      text += u' ';
      int items = 1 + rng() % 10;
      for (int i = 0; i < items; ++i) {
        if (rng() % 40 == 0) {
          text += static_cast<char16_t>(rng() % 0x100);  // a stray unit now and then
        } else {
          text += kPieces[rng() % (sizeof kPieces / sizeof kPieces[0])];
        }
      }
      text += rng() % 8 == 0 ? u"\r\n" : u"\n";
    }
  }
  return text;
}

constexpr std::uint32_t kKeys[] = {13, 13,  13,  36, 38, 27, 65,  49,
                                   50, 188, 190, 8,  46, 35, 119, 120};

// Driven as a front end drives it: through the session, with both statement paths.
class RandomProgramsTest : public ::testing::TestWithParam<bool> {
 protected:
  RandomProgramsTest() : session(host) { session.SetCompiledStatements(GetParam()); }
  FakeHost host;
  Session session;
};

TEST_P(RandomProgramsTest, AnyTextLoadsOrIsRefusedAndRunsWithinBounds) {
  std::mt19937 rng(2026);
  int loaded = 0;
  const Machine& m = SessionAccess::MachineOf(session);
  for (int round = 0; round < 1000; ++round) {
    std::u16string text = RandomListing(rng);
    if (!session.OpenText(text, u"random.bas")) {
      EXPECT_FALSE(session.LoadMessage().empty()) << ToUtf8(text);
      continue;
    }
    ++loaded;
    session.SelectPage(static_cast<int>(rng() % 3));
    session.Run();
    for (int tick = 0; tick < 600; ++tick) {
      if (rng() % 7 == 0) {
        const std::uint32_t key = kKeys[rng() % (sizeof kKeys / sizeof kKeys[0])];
        session.PressKey(key, {});
        session.ReleaseKey(key, {});
      }
      session.Tick();
      ASSERT_GE(m.eval.DisplayColumn, -1) << ToUtf8(text);
      ASSERT_LE(m.engine.ForDepth, kForDepthLimit);
      ASSERT_LE(m.engine.GosubDepth, kGosubDepthLimit);
    }
  }
  EXPECT_GT(loaded, 100);  // the generator makes mostly loadable listings
}

INSTANTIATE_TEST_SUITE_P(Paths, RandomProgramsTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
