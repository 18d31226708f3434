// The tick clock's catch-up rule and the speed meter.
#include "ks700/pacing.hpp"

#include <cmath>
#include <cstdio>

#include "ks700/text.hpp"

namespace ks700 {

// Decides when a tick is due and measures how fast ticks really run, both from times the caller
// passes in.
void TickClock::Start(Clock::time_point now, int period_ms) {
  SetPeriod(period_ms);
  next_ = now + period_;
}

bool TickClock::Due(Clock::time_point now) {
  // Too far behind, the backlog is dropped: the next tick becomes due now.
  if (now - next_ > kMostBehindPeriods * period_) next_ = now;
  return next_ <= now;
}

void SpeedMeter::Start(Clock::time_point now, std::uint64_t ticks_run) {
  start_ = now;
  ticks_ = ticks_run;
  speed_ = 0;
}

bool SpeedMeter::Measure(Clock::time_point now, std::uint64_t ticks_run, int interval_ms) {
  const auto spent = now - start_;
  if (spent < kPeriod) return false;
  const double seconds = std::chrono::duration<double>(spent).count();
  // 1 means the set pace: 500 ticks in 2 s at 10 ms give 250 * 10 / 1000 = 2.5.
  speed_ = static_cast<double>(ticks_run - ticks_) / seconds * interval_ms / 1000.0;
  start_ = now;
  ticks_ = ticks_run;
  return true;
}

std::u16string SpeedMeter::Text() const {
  char text[32];
  // 9.96 still takes the decimal branch and shows as 10.0.
  if (speed_ >= 10)
    std::snprintf(text, sizeof text, "%lld", std::llround(speed_));
  else
    std::snprintf(text, sizeof text, "%.1f", speed_);
  return FromUtf8(text);
}

}  // namespace ks700
