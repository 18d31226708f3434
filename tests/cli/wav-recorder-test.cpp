// The --wav recording: notes laid on the tick timeline with their phase, silence
// between them, the header's sizes, and a short tune recorded through the runner.
#include "wav-recorder.hpp"

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ks700/text.hpp"
#include "ks700/wav.hpp"
#include "runner.hpp"

namespace ks700::cli {
namespace {

constexpr long long kTick = 1323;  // samples in a 30 ms tick

class WavRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/ks700-wav-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override {
    for (const char* f : {"/out.wav", "/tune.bas"}) std::remove((dir_ + f).c_str());
    rmdir(dir_.c_str());
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }

  static std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static std::uint32_t Little32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
  }
  // A WAV image as PlayNote hands it over, with the given looping data.
  static std::vector<std::uint8_t> Image(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> image(kWavHeaderBytes + data.size());
    WriteWavHeader(image.data(), static_cast<std::uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), image.begin() + kWavHeaderBytes);
    return image;
  }
  // Checks that samples [from, to) of the file are the square wave of half period h
  // starting at `from` with its high half, or silence when h is 0.
  static void ExpectSegment(const std::vector<std::uint8_t>& wav, long long from, long long to,
                            int h) {
    long long wrong = -1;
    for (long long i = from; i < to && wrong < 0; ++i) {
      int expected = h == 0 ? 128 : ((i - from) / h) % 2 == 0 ? 192 : 128;
      if (wav[44 + i] != expected) wrong = i;
    }
    EXPECT_EQ(wrong, -1) << "segment " << from << "-" << to << " with half period " << h;
  }

  std::string dir_;
};

TEST_F(WavRecorderTest, NotesRepeatFromTheirTickUntilStopped) {
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 10; ++i) data.push_back(static_cast<std::uint8_t>(200 + i));
  const std::vector<std::uint8_t> first = Image(data), second = Image({1, 2, 3});
  WavRecorder r;
  ASSERT_TRUE(r.Open(Path("out.wav"), 30));
  r.Play(2, first);
  r.Stop(4);
  r.Play(5, first);
  r.Play(6, second);  // a new note replaces the old one without a stop
  ASSERT_TRUE(r.Finish(6));

  const std::vector<std::uint8_t> wav = ReadBytes(Path("out.wav"));
  ASSERT_EQ(wav.size(), 44u + 6 * kTick);
  EXPECT_EQ(Little32(wav, 4), 6 * kTick + 36);
  EXPECT_EQ(Little32(wav, 40), 6 * kTick);
  EXPECT_EQ(Little32(wav, 24), 44100u);
  auto sample = [&](long long i) { return static_cast<int>(wav[44 + i]); };
  EXPECT_EQ(sample(0), 128);
  EXPECT_EQ(sample(kTick - 1), 128);
  for (long long i = kTick; i < 3 * kTick; ++i) ASSERT_EQ(sample(i), 200 + (i - kTick) % 10) << i;
  EXPECT_EQ(sample(3 * kTick), 128);  // stopped at the start of tick 4
  EXPECT_EQ(sample(4 * kTick), 200);  // each start begins the image afresh
  EXPECT_EQ(sample(5 * kTick - 1), 200 + (kTick - 1) % 10);
  EXPECT_EQ(sample(5 * kTick), 1);
  EXPECT_EQ(sample(6 * kTick - 1), 1 + (kTick - 1) % 3);  // sounds to the end
}

TEST_F(WavRecorderTest, TicksOfAFractionalNumberOfSamplesDoNotDrift) {
  WavRecorder r;
  ASSERT_TRUE(r.Open(Path("out.wav"), 5));  // 220.5 samples a tick
  r.Play(2, Image({150}));
  ASSERT_TRUE(r.Finish(1000));
  const std::vector<std::uint8_t> wav = ReadBytes(Path("out.wav"));
  ASSERT_EQ(wav.size(), 44u + 220500);
  EXPECT_EQ(wav[44 + 219], 128);
  EXPECT_EQ(wav[44 + 220], 150);
}

TEST_F(WavRecorderTest, ATuneRecordedThroughTheRunner) {
  {
    std::ofstream listing(Path("tune.bas"));
    listing << "[P0]\n10 BEEP 1\n20 BEEPS 4,9,200:BEEPWAIT\n30 BEEPS 4,-1,60:BEEPWAIT\n"
               "40 BEEP 0\n50 BEEPS 5,0,100\n";
  }
  RunOptions o;
  o.listing = FromUtf8(Path("tune.bas"));
  o.has_listing = true;
  o.wav_path = Path("out.wav");
  std::ostringstream out, err;
  ASSERT_EQ(RunListing(o, out, err), 0) << err.str();

  // Tick 1 BEEP 1 (3 ticks); tick 4 the 200 ms note (6 ticks); tick 10 the rest
  // (2 ticks); tick 12 BEEP 0 (3 ticks); tick 15 the last note, which the run lets
  // sound out (3 ticks); tick 18 stops it, and the run ends with that tick.
  const std::vector<std::uint8_t> wav = ReadBytes(Path("out.wav"));
  ASSERT_EQ(wav.size(), 44u + 18 * kTick);
  EXPECT_EQ(Little32(wav, 40), 18 * kTick);
  ExpectSegment(wav, 0, 3 * kTick, 4);             // octave 8, scale 2
  ExpectSegment(wav, 3 * kTick, 9 * kTick, 49);    // octave 4, scale 9
  ExpectSegment(wav, 9 * kTick, 11 * kTick, 0);    // the rest
  ExpectSegment(wav, 11 * kTick, 14 * kTick, 23);  // octave 5, scale 10
  ExpectSegment(wav, 14 * kTick, 17 * kTick, 41);  // octave 5, scale 0
  ExpectSegment(wav, 17 * kTick, 18 * kTick, 0);
}

TEST_F(WavRecorderTest, UnwritableFileEndsTheRunAtOnce) {
  {
    std::ofstream listing(Path("tune.bas"));
    listing << "[P0]\n10 BEEP\n";
  }
  RunOptions o;
  o.listing = FromUtf8(Path("tune.bas"));
  o.has_listing = true;
  o.wav_path = Path("missing-folder/out.wav");
  std::ostringstream out, err;
  EXPECT_EQ(RunListing(o, out, err), 6);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace ks700::cli
