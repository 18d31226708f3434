// The --gif recording of a run: the LCD each time it changed, as the frames of one
// animated GIF, each shown for as long as the run showed it. A picture is written when
// the next one comes, as only then is its time known; each frame after the first holds
// only the rectangle that changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen-state.hpp"

struct GifFileType;

namespace ks700::cli {

inline constexpr int kGifMaxScale = 12;
// Browsers show a frame of 0 or 1 hundredths of a second for a tenth: a picture shown
// for less than this gives way to the next one, which takes over its start.
inline constexpr int kGifShortestDelay = 2;

class GifRecorder {
 public:
  GifRecorder() = default;
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;
  ~GifRecorder();

  // Starts the file; every LCD pixel becomes scale x scale pixels (1 to kGifMaxScale).
  // False when it cannot be written.
  bool Open(const std::string& path, int scale);
  bool IsOpen() const { return gif_ != nullptr; }

  // The LCD shows `lcd` from `at_ms` on, in milliseconds from the start of the run. The
  // picture shown before lasts until then; an equal picture only lengthens it.
  void Show(long long at_ms, const screen::BackBuffer& lcd);

  // The run ended at `end_ms`: the last picture is written and the file closed. False
  // when a write failed.
  bool Finish(long long end_ms);

 private:
  void WriteFrame(const std::vector<std::uint8_t>& picture, long long delay);
  void WriteImage(const std::vector<std::uint8_t>& picture, int left, int top, int width,
                  int height, int delay);
  void Put(bool ok);

  GifFileType* gif_ = nullptr;
  int scale_ = 1;
  std::vector<std::uint8_t> shown_;    // the picture waiting for its time, as the BackBuffer
  long long shown_ms_ = -1;            // when it appeared; -1 before the first
  std::vector<std::uint8_t> written_;  // what the frames so far show; empty before the first
  std::vector<std::uint32_t> global_;  // the colours of the file's own colour table
  bool failed_ = false;
};

}  // namespace ks700::cli
