// The runner's random seed: the same seed repeats a run, another seed changes it, and
// without one every run starts from the same sequence. The colours of a settings file
// in the picture --snap writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ks700/text.hpp"
#include "runner.hpp"
#include "settings-file.hpp"

namespace ks700::test {
namespace {

class RunnerSeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "ks700-seed-test.bas";
    std::ofstream(path_) << "[P0]\n10 A=RAN#:B=RAN#:C=RAN#\n";
  }
  void TearDown() override { std::remove(path_.c_str()); }

  std::string Vars(bool seeded, std::uint32_t seed) {
    cli::RunOptions o;
    o.listing = FromUtf8(path_);
    o.has_listing = true;
    o.vars = true;
    o.has_seed = seeded;
    o.seed = seed;
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunListing(o, out, err), 0) << err.str();
    return out.str();
  }

  std::string path_;
};

TEST_F(RunnerSeedTest, SeedFixesTheSequence) {
  EXPECT_EQ(Vars(true, 7), Vars(true, 7));
  EXPECT_NE(Vars(true, 7), Vars(true, 8));
  EXPECT_EQ(Vars(false, 0), Vars(false, 0));
}

// The pixels of a 24-bit BMP with the colour 0xRRGGBB.
int BmpPixelsOf(const std::string& bmp, std::uint32_t rgb) {
  auto at = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[i]));
  };
  std::size_t offset = at(10) | at(11) << 8 | at(12) << 16 | at(13) << 24;
  std::size_t width = at(18) | at(19) << 8, height = at(22) | at(23) << 8;
  std::size_t stride = (width * 3 + 3) / 4 * 4;
  int n = 0;
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) {
      std::size_t p = offset + y * stride + 3 * x;
      if (p + 2 < bmp.size() && (at(p + 2) << 16 | at(p + 1) << 8 | at(p)) == rgb) ++n;
    }
  return n;
}

TEST(RunnerSnap, ShowsTheColoursOfTheSettingsFile) {
  const std::string dir = ::testing::TempDir();
  const std::string listing = dir + "ks700-snap-test.bas", settings = dir + "ks700-snap-test.ini",
                    snap = dir + "ks700-snap-test.bmp";
  std::ofstream(listing) << "[P0]\n10 PRINT 8\n";
  SettingsRecord r = DefaultSettingsRecord();
  r.TextColour = 0xFFFF00;
  r.BackgroundColour = 0x203040;
  ASSERT_TRUE(WriteSettingsFile(FromUtf8(settings), r));
  cli::RunOptions o;
  o.listing = FromUtf8(listing);
  o.has_listing = true;
  o.settings_path = FromUtf8(settings);
  o.snap_path = snap;
  std::ostringstream out, err;
  // The keys run out while the PRINT waits for its Enter, with the 8 shown.
  EXPECT_EQ(cli::RunListing(o, out, err), 8) << err.str();
  std::ifstream in(snap, std::ios::binary);
  std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GT(BmpPixelsOf(bmp, 0x203040), 392 * 88 / 2);
  EXPECT_GT(BmpPixelsOf(bmp, 0xFFFF00), 0);  // the 8
  EXPECT_EQ(BmpPixelsOf(bmp, kDefaultBackgroundColour), 0);
  for (const std::string& f : {listing, settings, snap}) std::remove(f.c_str());
}

}  // namespace
}  // namespace ks700::test
