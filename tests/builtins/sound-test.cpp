// Sound: the WAV image of a note byte for byte, the pitch table, the volume, and the
// tick counts of BEEP, BEEPS and BEEPWAIT as the engine's tick runs them down.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "builtins/sound.hpp"
#include "function-fixture.hpp"

namespace ks700::test {
namespace {

class SoundTest : public FunctionTest {
 protected:
  const std::vector<std::uint8_t>& LastImage() const { return host.sounds_played.back(); }
  std::size_t Played() const { return host.sounds_played.size(); }
  // The length of the first run of high samples: the half period.
  static std::uint32_t HalfPeriod(const std::vector<std::uint8_t>& image) {
    std::uint32_t n = 0;
    while (44 + n < image.size() && image[44 + n] != 128) ++n;
    return n;
  }
  void LoadProgram(std::u16string_view lines) { LoadAndRun(u"[P0]\n" + std::u16string(lines)); }
};

TEST_P(SoundTest, ImageHeaderByteForByte) {
  builtins::PlayNote(m, 4, 9, 100);
  ASSERT_EQ(Played(), 1u);
  const std::vector<std::uint8_t>& image = LastImage();
  const std::uint32_t d = 2 * 49 * 23;  // 2254 = 0x8CE
  ASSERT_EQ(image.size(), 44 + d);
  const std::uint8_t header[44] = {
      'R',  'I',  'F', 'F', 0xF2, 0x08, 0,   0,                       // data size + 36
      'W',  'A',  'V', 'E', 'f',  'm',  't', ' ', 16, 0, 0, 0, 1, 0,  // PCM
      1,    0,                                                        // mono
      0x44, 0xAC, 0,   0,                                             // 44100 samples per second
      0x44, 0xAC, 0,   0,                                             // 44100 bytes per second
      1,    0,    8,   0,                        // block align, bits per sample
      'd',  'a',  't', 'a', 0xCE, 0x08, 0,   0,  // data size
  };
  for (int i = 0; i < 44; ++i) EXPECT_EQ(image[i], header[i]) << "offset " << i;
  // The machine keeps the whole allocation: data size plus 172 bytes.
  EXPECT_EQ(m.builtins.SoundImage.size(), d + 172);
}

TEST_P(SoundTest, PitchTable) {
  struct Case {
    int octave, scale;
    std::uint32_t half_period, periods;
  };
  const Case cases[] = {
      {1, 0, 666, 2},  {4, 0, 83, 14}, {4, 9, 49, 23},
      {5, 10, 23, 48}, {8, 2, 4, 276}, {8, 11, 2, 552},
  };
  for (const Case& c : cases) {
    builtins::PlayNote(m, c.octave, c.scale, 100);
    const std::vector<std::uint8_t>& image = LastImage();
    const std::uint32_t h = c.half_period, d = 2 * h * c.periods;
    ASSERT_EQ(image.size(), 44 + d) << c.octave << "," << c.scale;
    EXPECT_EQ(HalfPeriod(image), h) << c.octave << "," << c.scale;
    bool square = true;
    for (std::uint32_t i = 0; i < d; ++i)
      square = square && image[44 + i] == ((i / h) % 2 == 0 ? 192 : 128);
    EXPECT_TRUE(square) << c.octave << "," << c.scale;
  }
}

TEST_P(SoundTest, VolumeSetsTheHeightOnly) {
  for (auto [volume, high] : {std::pair{5, 160}, {0, 128}, {10, 192}}) {
    m.settings.BeepVolume = volume;
    Step(u"BEEPS 4,0,100");
    EXPECT_EQ(LastImage()[44], high);
    EXPECT_EQ(LastImage()[44 + 83], 128);
    EXPECT_EQ(LastImage().size(), 44u + 2 * 83 * 14);
    EXPECT_EQ(m.builtins.SoundTicks, 3);
  }
}

TEST_P(SoundTest, BeepHoldsTheProgramForItsTicks) {
  LoadProgram(u"10 BEEP\n20 A=1\n");
  Tick();
  ASSERT_EQ(Played(), 1u);
  EXPECT_EQ(HalfPeriod(LastImage()), 23u);  // the lower beep: octave 5, scale 10
  EXPECT_EQ(m.builtins.SoundTicks, 3);      // 100 ms of 30 ms ticks
  Tick(2);
  EXPECT_EQ(Var('A'), 0);  // two ticks run no statement
  EXPECT_EQ(host.sound_stops, 0);
  Tick();
  EXPECT_EQ(host.sound_stops, 1);  // the third stops the sound and runs line 20
  EXPECT_EQ(Var('A'), 1);
  EXPECT_EQ(m.builtins.BeepWait, 0);
}

TEST_P(SoundTest, BeepChoosesTheNoteByItsArgument) {
  for (auto [statement, half_period] :
       {std::pair{u"BEEP 1", 4u}, {u"BEEP 0", 23u}, {u"BEEP 0.7", 23u}, {u"BEEP 1-0.5", 23u}}) {
    Step(statement);
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(statement);
    EXPECT_EQ(HalfPeriod(LastImage()), half_period) << ToUtf8(statement);
    EXPECT_EQ(m.builtins.BeepWait, 1);
  }
}

TEST_P(SoundTest, BeepsPlaysWithoutHoldingTheProgram) {
  struct Case {
    std::u16string statement;
    int ticks;
    std::uint32_t half_period;
  };
  const Case cases[] = {
      {u"BEEPS 4,9,10", 1, 49},         {u"BEEPS 4,9,0", 1, 49},  // taken as 5 ms
      {u"BEEPS 4,9,-50", 1, 49},        {u"BEEPS 4,9,31", 1, 49},
      {u"BEEPS 4,9,60", 2, 49},         {u"BEEPS 4.9,0.5,100", 3, 83},  // octave 4, scale 0
      {u"BEEPS 1+1,2*5,1000", 33, 187},
  };
  for (const Case& c : cases) {
    Step(c.statement);
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(c.statement) << ToUtf8(Message());
    EXPECT_EQ(m.builtins.SoundTicks, c.ticks) << ToUtf8(c.statement);
    EXPECT_EQ(HalfPeriod(LastImage()), c.half_period) << ToUtf8(c.statement);
    EXPECT_EQ(m.builtins.BeepWait, 0);
  }
}

TEST_P(SoundTest, ProgramRunsOnWhileBeepsSounds) {
  LoadProgram(u"10 BEEPS 4,0,300\n20 A=1\n");
  Tick(2);
  EXPECT_EQ(Var('A'), 1);
  EXPECT_EQ(m.builtins.SoundTicks, 9);
}

TEST_P(SoundTest, BeepWaitHoldsForARestWithoutSound) {
  LoadProgram(u"10 BEEPS 4,-1,500:BEEPWAIT\n20 A=1\n");
  Tick();
  EXPECT_EQ(m.builtins.SoundTicks, 16);  // 500 / 30
  Tick(15);
  EXPECT_EQ(Var('A'), 0);
  EXPECT_EQ(m.builtins.BeepWait, 1);
  Tick();  // the counter runs out and line 20 runs in the same tick
  EXPECT_EQ(Var('A'), 1);
  EXPECT_EQ(Played(), 0u);
  EXPECT_EQ(host.sound_stops, 0);  // nothing was ever played
}

TEST_P(SoundTest, NewNoteReplacesTheOldOneAndARestOnlyTheCounter) {
  Step(u"BEEPS 4,0,1000");
  EXPECT_EQ(host.sound_stops, 0);
  Step(u"BEEPS 5,0,300");
  EXPECT_EQ(host.sound_stops, 1);  // the old note stops before the new one plays
  EXPECT_EQ(Played(), 2u);
  EXPECT_EQ(m.builtins.SoundTicks, 10);
  Step(u"BEEPS 5,-1,60");
  EXPECT_EQ(Played(), 2u);
  EXPECT_EQ(host.sound_stops, 1);  // the note sounds on through the rest
  EXPECT_EQ(m.builtins.SoundTicks, 2);
  Tick(2);
  EXPECT_EQ(host.sound_stops, 2);  // and stops when the rest's count runs out
}

TEST_P(SoundTest, LaterNotesReuseTheImageMemory) {
  Step(u"BEEPS 1,0,100");  // the longest image of all
  const std::uint8_t* first = m.builtins.SoundImage.data();
  for (const char16_t* s : {u"BEEPS 8,11,100", u"BEEPS 3,5,100", u"BEEP 1", u"BEEPS 1,1,100"}) {
    Step(s);
    EXPECT_EQ(m.builtins.SoundImage.data(), first) << ToUtf8(s);
  }
}

TEST_P(SoundTest, ArgumentFailures) {
  const std::u16string octave = u"オクターブは(1～8)の範囲でなければなりません。";
  const std::u16string scale = u"音階は(-1,0～11)の範囲でなければなりません。";
  const std::u16string form = u"BEEPS にはオクターブ(1-8),音階(-1,0-11),長さ[ms]の指定が必要です。";
  const ErrorCase cases[] = {
      {u"BEEP 2", error::kRange, u"BEEP の引数は(0～1)の範囲でなければなりません。"},
      {u"BEEP -1", error::kRange, u"BEEP の引数は(0～1)の範囲でなければなりません。"},
      {u"BEEP \"A\",", error::kSyntax, u"例外アイテム出現:002c (TOKEN_ID)"},
      {u"BEEPS 9,0,100", error::kRange, octave},
      {u"BEEPS 0,0,100", error::kRange, octave},
      {u"BEEPS 8.0000001,0,100", error::kRange, octave},  // tested before the rounding
      {u"BEEPS 4,12,100", error::kRange, scale},
      {u"BEEPS 4,-2,100", error::kRange, scale},
      {u"BEEPS 4", error::kRange, form},
      {u"BEEPS 4,5", error::kRange, form},
      {u"BEEPS \"4\",5,5", error::kSyntax, u"例外アイテム出現:002c (TOKEN_ID)"},
      {u"BEEPS 4,5,", error::kSyntax, u"例外アイテム出現:ffffffff (TOKEN_ID)"},
  };
  for (const ErrorCase& c : cases) ExpectError(c);
  EXPECT_EQ(Played(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, SoundTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
