// Pacing: the device's time against the wall clock, for a front end's timer, and the
// fast-forward speed meter. One catch-up rule for every front end: ticks fall due one
// timer period apart, and a clock behind by more than kMostBehindPeriods (the process
// or the terminal was stopped, the page hidden) starts afresh instead of racing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace ks700 {

class TickClock {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMostBehindPeriods = 64;

  // The first tick falls due one period after `now`.
  void Start(Clock::time_point now, int period_ms);
  // Later ticks fall due `period_ms` apart (the interval changed).
  void SetPeriod(int period_ms) { period_ = std::chrono::milliseconds(period_ms); }
  // Whether a tick is due at `now`; further behind than the rule allows, the clock
  // starts afresh first, with one tick due now.
  bool Due(Clock::time_point now);
  // The tick that was due has run: the next falls due a period later.
  void Ran() { next_ += period_; }
  Clock::time_point Next() const { return next_; }

 private:
  Clock::time_point next_{};
  Clock::duration period_ = std::chrono::milliseconds(30);
};

// The fast-forward speed as a multiple of the device's: the ticks run over each half
// second, times the interval they stand for.
class SpeedMeter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kPeriod = std::chrono::milliseconds(500);

  // From `now` on, with `ticks_run` ticks (Session::TicksRun) so far; no speed yet.
  void Start(Clock::time_point now, std::uint64_t ticks_run);
  // True when a period has passed and Speed() was measured again.
  bool Measure(Clock::time_point now, std::uint64_t ticks_run, int interval_ms);
  double Speed() const { return speed_; }  // 0 until measured
  // "12" from 10 on, "3.4" below: the title's multiple, without its sign.
  std::u16string Text() const;

 private:
  Clock::time_point start_{};
  std::uint64_t ticks_ = 0;
  double speed_ = 0;
};

// The product's name, as the window's title and the page's heading show it.
inline constexpr char16_t kProductTitle[] = u"Kestrel RoreruvovOD.";

}  // namespace ks700
