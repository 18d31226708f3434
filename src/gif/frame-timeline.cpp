// The frames' timing: milliseconds of device time to hundredths of a second.
#include "frame-timeline.hpp"

#include <algorithm>

namespace ks700::gif {

namespace {

// Hundredths of a second, rounded, from the start: frames take the difference of two,
// so that rounding never adds up over a long run.
long long Hundredths(long long ms) {
  return (ms + 5) / 10;
}

}  // namespace

void FrameTimeline::BeforeTicks(const Session& session) {
  ticks_before_ = session.TicksRun();
  interval_ = session.TickInterval();
}

void FrameTimeline::AfterTicks(Session& session, const Changes& changes) {
  const long long ran = static_cast<long long>(session.TicksRun() - ticks_before_);
  ticks_before_ = session.TicksRun();
  if (ran <= 0) {
    Changed(changes);
    return;
  }
  // Only the last of the ticks can be seen: those before it changed nothing or ran
  // faster than a frame can show. The first picture shows from the recording's start, so
  // that the animation lasts as long as the ticks recorded however the first ones came.
  if (changes.lcd || pending_ || !started_)
    Show(started_ ? clock_ms_ + (ran - 1) * interval_ : clock_ms_, session.Lcd().pixels);
  started_ = true;
  pending_ = false;
  clock_ms_ += ran * interval_;
  interval_ = session.TickInterval();
}

void FrameTimeline::Show(long long at_ms, const std::vector<std::uint8_t>& picture) {
  if (finished_) return;
  if (shown_ms_ >= 0) {
    if (picture == shown_) return;
    long long delay = Hundredths(at_ms) - Hundredths(shown_ms_);
    if (delay < kGifShortestDelay) {
      shown_ = picture;  // the newer picture from the shorter one's start
      return;
    }
    sink_.Frame(shown_, delay);
  }
  shown_ = picture;
  shown_ms_ = at_ms;
}

void FrameTimeline::Finish(long long end_ms) {
  if (finished_) return;
  finished_ = true;
  if (shown_ms_ >= 0)
    sink_.Frame(shown_, std::max<long long>(1, Hundredths(end_ms) - Hundredths(shown_ms_)));
}

}  // namespace ks700::gif
