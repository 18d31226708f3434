// The recording's timing: which pictures become frames and for how long, from device
// milliseconds and from the ticks a session ran.
#include "frame-timeline.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/fake-host.hpp"

namespace ks700::test {
namespace {

using gif::FrameTimeline;

// Frames as (first byte of the picture, delay): the tests' pictures differ in it.
struct Collected : gif::FrameSink {
  void Frame(const std::vector<std::uint8_t>& picture, long long delay) override {
    frames.emplace_back(picture.at(0), delay);
  }
  std::vector<std::pair<int, long long>> frames;
};

std::vector<std::uint8_t> Picture(int n) {
  return std::vector<std::uint8_t>(8, static_cast<std::uint8_t>(n));
}

struct ShowCase {
  const char* name;
  std::vector<std::pair<long long, int>> shown;  // (at ms, picture)
  long long end_ms;
  std::vector<std::pair<int, long long>> frames;
};

TEST(FrameTimelineTest, PicturesBecomeFramesOfTheirHundredths) {
  const ShowCase cases[] = {
      {"one picture lasts to the end", {{0, 1}}, 300, {{1, 30}}},
      {"an equal picture only lengthens it", {{0, 1}, {30, 1}, {60, 2}}, 90, {{1, 6}, {2, 3}}},
      // 10 ms is under 2/100 s: picture 2 takes over picture 1's start.
      {"a short picture gives way", {{0, 1}, {10, 2}, {200, 3}}, 230, {{2, 20}, {3, 3}}},
      // 33 ms ticks: 3.3 hundredths each, rounded from the start, not frame by frame.
      {"rounding does not add up",
       {{0, 1}, {33, 2}, {66, 3}, {99, 4}},
       132,
       {{1, 3}, {2, 4}, {3, 3}, {4, 3}}},
      {"the last picture lasts at least one hundredth", {{0, 1}, {50, 2}}, 50, {{1, 5}, {2, 1}}},
      {"nothing shown, no frame", {}, 100, {}},
  };
  for (const ShowCase& c : cases) {
    Collected sink;
    FrameTimeline timeline(sink);
    for (auto [at, n] : c.shown) timeline.Show(at, Picture(n));
    timeline.Finish(c.end_ms);
    timeline.Show(c.end_ms + 100, Picture(9));  // after the end: dropped
    timeline.Finish(c.end_ms + 200);
    EXPECT_EQ(sink.frames, c.frames) << c.name;
  }
}

// Over a session: ticks at the interval in force as they start, the first picture
// whatever changed, a key's change taken at the next ticks, a batch of ticks showing
// its picture from the start of its last tick.
TEST(FrameTimelineTest, TicksOfASessionAtItsInterval) {
  FakeHost host;
  Session session(host);
  session.SetTickInterval(50);
  session.CommandLine();
  struct Sink : gif::FrameSink {
    void Frame(const std::vector<std::uint8_t>& picture, long long delay) override {
      pictures.push_back(picture);
      delays.push_back(delay);
    }
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<long long> delays;
  } sink;
  FrameTimeline timeline(sink);

  timeline.BeforeTicks(session);
  timeline.AfterTicks(session, session.Tick());
  const std::vector<std::uint8_t> ready = session.Lcd().pixels;
  EXPECT_EQ(timeline.Clock(), 50);

  // A typed letter shows between ticks; the recording takes it when the next tick runs.
  timeline.Changed(session.PressKey('A', {}));
  session.ReleaseKey('A', {});
  timeline.BeforeTicks(session);
  timeline.AfterTicks(session, session.Tick());
  const std::vector<std::uint8_t> typed = session.Lcd().pixels;
  ASSERT_NE(typed, ready);

  // Ten ticks in one call (a fast-forward) at the interval noted before them.
  timeline.BeforeTicks(session);
  Changes batch;
  for (int i = 0; i < 10; ++i) batch |= session.Tick();
  timeline.AfterTicks(session, batch);
  EXPECT_EQ(timeline.Clock(), 600);

  // A call that ran no tick moves no time.
  timeline.BeforeTicks(session);
  timeline.AfterTicks(session, Changes{});
  timeline.Finish();

  ASSERT_GE(sink.pictures.size(), 2u);
  EXPECT_EQ(sink.pictures[0], ready);
  EXPECT_EQ(sink.delays[0], 5);  // the first tick's 50 ms
  long long total = 0;
  for (long long d : sink.delays) total += d;
  EXPECT_EQ(total, 60);  // twelve ticks of 50 ms
  EXPECT_EQ(sink.pictures.back(), session.Lcd().pixels);
}

// A recording whose first call runs two ticks (a page catching up on a busy machine)
// still lasts as long as its ticks: the first picture shows from the start.
TEST(FrameTimelineTest, TheFirstPictureShowsFromTheStart) {
  FakeHost host;
  Session session(host);
  session.SetTickInterval(50);
  session.CommandLine();
  struct Sink : gif::FrameSink {
    void Frame(const std::vector<std::uint8_t>&, long long delay) override { total += delay; }
    long long total = 0;
  } sink;
  FrameTimeline timeline(sink);
  timeline.BeforeTicks(session);
  Changes first = session.Tick();
  first |= session.Tick();
  timeline.AfterTicks(session, first);
  timeline.BeforeTicks(session);
  timeline.AfterTicks(session, session.Tick());
  timeline.Finish();
  EXPECT_EQ(sink.total, 15);  // three ticks of 50 ms
}

}  // namespace
}  // namespace ks700::test
