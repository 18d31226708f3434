// The tick clock's catch-up rule and the speed meter's text, as every front end uses them.
#include "ks700/pacing.hpp"

#include <gtest/gtest.h>

#include "ks700/text.hpp"

namespace ks700::test {
namespace {

using Clock = TickClock::Clock;
using std::chrono::milliseconds;

// The ticks a front end runs at `at`: every one due, each followed by Ran().
int RunDue(TickClock& clock, Clock::time_point at) {
  int ran = 0;
  while (clock.Due(at)) {
    clock.Ran();
    ++ran;
  }
  return ran;
}

TEST(TickClockTest, TicksFallDueOnePeriodApartAndALateTimerCatchesUp) {
  const Clock::time_point t0{};
  TickClock clock;
  clock.Start(t0, 30);
  EXPECT_EQ(RunDue(clock, t0 + milliseconds(29)), 0);
  EXPECT_EQ(RunDue(clock, t0 + milliseconds(30)), 1);
  EXPECT_EQ(clock.Next(), t0 + milliseconds(60));
  // A timer 100 ms late runs every tick due since: those of 60, 90, 120 and 150 ms.
  EXPECT_EQ(RunDue(clock, t0 + milliseconds(160)), 4);
  EXPECT_EQ(clock.Next(), t0 + milliseconds(180));
}

TEST(TickClockTest, FurtherBehindThanTheRuleAllowsTheClockStartsAfresh) {
  struct Case {
    int behind_periods;  // how far past the due tick the call comes
    int ran;
  };
  for (const Case& c : {Case{TickClock::kMostBehindPeriods, TickClock::kMostBehindPeriods + 1},
                        Case{TickClock::kMostBehindPeriods + 1, 1}, Case{1000, 1}}) {
    const Clock::time_point t0{};
    TickClock clock;
    clock.Start(t0, 10);
    const Clock::time_point at = t0 + milliseconds(10) + c.behind_periods * milliseconds(10);
    EXPECT_EQ(RunDue(clock, at), c.ran) << c.behind_periods << " periods behind";
    EXPECT_GT(clock.Next(), at);
  }
}

TEST(SpeedMeterTest, TheSpeedIsAMultipleOfTheDevicesOverEachHalfSecond) {
  const Clock::time_point t0{};
  SpeedMeter meter;
  meter.Start(t0, 100);
  EXPECT_FALSE(meter.Measure(t0 + milliseconds(499), 5000, 30));
  EXPECT_EQ(meter.Speed(), 0);
  // 1000 ticks of 30 ms in half a second: 60 times the device's pace.
  ASSERT_TRUE(meter.Measure(t0 + milliseconds(500), 1100, 30));
  EXPECT_DOUBLE_EQ(meter.Speed(), 60);
  EXPECT_EQ(ToUtf8(meter.Text()), "60");
  // 86 ticks of 20 ms in the next half second: one decimal below 10.
  ASSERT_TRUE(meter.Measure(t0 + milliseconds(1000), 1186, 20));
  EXPECT_EQ(ToUtf8(meter.Text()), "3.4");
}

}  // namespace
}  // namespace ks700::test
