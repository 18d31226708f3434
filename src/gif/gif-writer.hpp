// An animated GIF file written with giflib from the frames of a FrameTimeline: each
// frame after the first holds only the rectangle that changed, at the scale asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame-timeline.hpp"
#include "ks700/lcd.hpp"

struct GifFileType;

namespace ks700::gif {

class GifWriter : public FrameSink {
 public:
  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter() override;

  // Starts the file; every LCD pixel becomes scale x scale pixels (1 to kGifMaxScale).
  // False when it cannot be written.
  bool Open(const std::string& path, int scale);
  bool IsOpen() const { return gif_ != nullptr; }

  // One picture for `delay` hundredths of a second; nothing once a write failed.
  void Frame(const std::vector<std::uint8_t>& picture, long long delay) override;

  // The file is closed. False when a write failed or nothing was open.
  bool Close();

 private:
  void WriteImage(const std::vector<std::uint8_t>& picture, int left, int top, int width,
                  int height, int delay);
  void Put(bool ok);

  GifFileType* gif_ = nullptr;
  int scale_ = 1;
  std::vector<std::uint8_t> written_;  // what the frames so far show; empty before the first
  std::vector<std::uint32_t> global_;  // the colours of the file's own colour table
  bool failed_ = false;
};

}  // namespace ks700::gif
