// The runner's random seed: the same seed repeats a run, another seed changes it, and
// without one every run starts from the same sequence.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/runner.hpp"
#include "machine/text.hpp"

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

}  // namespace
}  // namespace ks700::test
