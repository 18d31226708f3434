// The LCD as the frames of an animation at the device's timing: each tick lasts the
// interval in force as it starts, a picture lasts until a different one comes, and one
// shown for too short a time for a GIF gives way to the next. Written once for every
// front end that records; the encoding is the sink's (giflib, or the page's encoder).
#pragma once

#include <cstdint>
#include <vector>

#include "ks700/session.hpp"

namespace ks700::gif {

inline constexpr int kGifMaxScale = 12;
// Browsers show a frame of 0 or 1 hundredths of a second for a tenth: a picture shown
// for less than this gives way to the next one, which takes over its start.
inline constexpr int kGifShortestDelay = 2;

// Where the frames go, each when its time is known: the picture (an LcdPicture's pixels)
// and how long it shows, in hundredths of a second (at least 1).
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void Frame(const std::vector<std::uint8_t>& picture, long long delay) = 0;
};

class FrameTimeline {
 public:
  explicit FrameTimeline(FrameSink& sink) : sink_(sink) {}

  // ---- over a session: the front end brackets the calls that run ticks --------------
  // Before Tick, TickCompiled or RunFor: the interval those ticks last.
  void BeforeTicks(const Session& session);
  // After them: the picture they left shows from the start of the last of them; the
  // first call shows the LCD whatever changed, and a change that came between ticks
  // (Changed) is shown now.
  void AfterTicks(Session& session, const Changes& changes);
  // What another call (a key, a click, a command) changed: a changed LCD is taken at
  // the next ticks, as the device shows it from then.
  void Changed(const Changes& changes) { pending_ |= changes.lcd; }
  // The end of the last tick, in milliseconds from the first.
  long long Clock() const { return clock_ms_; }

  // ---- the pictures themselves ---------------------------------------------------------
  // `picture` shows from `at_ms` on. The picture shown before lasts until then; an equal
  // picture only lengthens it.
  void Show(long long at_ms, const std::vector<std::uint8_t>& picture);
  // The recording ends at `end_ms` (Clock() when none is given): the last picture goes out.
  void Finish(long long end_ms);
  void Finish() { Finish(clock_ms_); }

 private:
  FrameSink& sink_;
  std::vector<std::uint8_t> shown_;  // the picture waiting for its time
  long long shown_ms_ = -1;          // when it appeared; -1 before the first
  long long clock_ms_ = 0;
  std::uint64_t ticks_before_ = 0;
  int interval_ = 0;
  bool pending_ = false;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace ks700::gif
