// The --wav recording of a run: what the host was asked to play, laid out on the tick
// timeline as one 8-bit mono WAV file. A note's image repeats from the tick it starts
// until the tick it is stopped; everything else is silence.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace ks700::cli {

class WavRecorder {
 public:
  WavRecorder() = default;
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;
  ~WavRecorder();

  // Starts the file; every tick lasts tick_interval_ms. The file begins with tick
  // `first_tick` (a run that goes on from a saved state starts later than tick 1), so
  // that the recordings of a run cut in two join into the one of the whole run. False
  // when it cannot be written.
  bool Open(const std::string& path, int tick_interval_ms, long long first_tick = 1);
  bool IsOpen() const { return file_ != nullptr; }

  // The host's PlaySound and StopSound, during tick `tick` (the first tick is 1).
  void Play(long long tick, std::span<const std::uint8_t> wav_image);
  void Stop(long long tick);

  // Sounds out the end of `last_tick`, fills in the sizes and closes the file. False
  // when a write failed or the recording had to be cut at the WAV size limit.
  bool Finish(long long last_tick);

 private:
  long long TickStart(long long tick) const;
  void RenderUntil(long long sample);

  std::FILE* file_ = nullptr;
  long long interval_ms_ = 30;
  std::vector<std::uint8_t> note_;  // the looping samples; empty while silent
  long long note_start_ = 0;        // sample at which the loop began
  long long origin_ = 0;            // the timeline's sample at which the file begins
  long long written_ = 0;           // the timeline's samples rendered so far
  bool cut_ = false;
  bool failed_ = false;
};

}  // namespace ks700::cli
