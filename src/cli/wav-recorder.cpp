// The --wav recording: samples are streamed to the file as the ticks pass, so a long
// run needs no memory for its sound; the header's sizes are filled in at the end.
#include "wav-recorder.hpp"

#include "ks700/wav.hpp"

namespace ks700::cli {

namespace {

// The data size field holds 32 bits, and the RIFF size adds 36 to it.
constexpr long long kMaxDataBytes = 0xFFFFFFFFll - 36;

std::uint32_t ReadLittle32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

WavRecorder::~WavRecorder() {
  if (file_ != nullptr) std::fclose(file_);
}

bool WavRecorder::Open(const std::string& path, int tick_interval_ms, long long first_tick) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return false;
  interval_ms_ = tick_interval_ms < 1 ? 1 : tick_interval_ms > 10000 ? 10000 : tick_interval_ms;
  origin_ = written_ = TickStart(first_tick < 1 ? 1 : first_tick);
  std::uint8_t header[kWavHeaderBytes];
  WriteWavHeader(header, 0);
  failed_ = std::fwrite(header, 1, sizeof header, file_) != sizeof header;
  return !failed_;
}

long long WavRecorder::TickStart(long long tick) const {
  // Computed from the tick number, not added up, so that intervals that are not a
  // whole number of samples do not drift. A tick past the size limit is simply late.
  if (tick - 1 > kMaxDataBytes) return kMaxDataBytes + 1;
  return (tick - 1) * interval_ms_ * kSampleRate / 1000;
}

void WavRecorder::RenderUntil(long long sample) {
  if (file_ == nullptr) return;
  if (sample - origin_ > kMaxDataBytes) {
    sample = origin_ + kMaxDataBytes;
    cut_ = true;
  }
  std::uint8_t block[4096];
  const long long loop = static_cast<long long>(note_.size());
  while (written_ < sample) {
    const long long n = sample - written_ < 4096 ? sample - written_ : 4096;
    for (long long i = 0; i < n; ++i) {
      const long long phase = loop == 0 ? 0 : (written_ + i - note_start_) % loop;
      block[i] = loop == 0 ? kSilentSample : note_[static_cast<std::size_t>(phase)];
    }
    if (std::fwrite(block, 1, static_cast<std::size_t>(n), file_) != static_cast<std::size_t>(n))
      failed_ = true;
    written_ += n;
  }
}

void WavRecorder::Play(long long tick, std::span<const std::uint8_t> wav_image) {
  const long long start = TickStart(tick);
  RenderUntil(start);
  note_.clear();
  if (wav_image.size() <= kWavHeaderBytes) return;
  // The data size says how much of the image loops; it never reaches past the image.
  std::size_t size = ReadLittle32(wav_image.data() + 40);
  if (size > wav_image.size() - kWavHeaderBytes) size = wav_image.size() - kWavHeaderBytes;
  note_.assign(wav_image.begin() + kWavHeaderBytes, wav_image.begin() + kWavHeaderBytes + size);
  note_start_ = start;
}

void WavRecorder::Stop(long long tick) {
  RenderUntil(TickStart(tick));
  note_.clear();
}

bool WavRecorder::Finish(long long last_tick) {
  if (file_ == nullptr) return false;
  RenderUntil(TickStart(last_tick + 1));
  note_.clear();
  std::uint8_t header[kWavHeaderBytes];
  WriteWavHeader(header, static_cast<std::uint32_t>(written_ - origin_));
  if (std::fseek(file_, 0, SEEK_SET) != 0 ||
      std::fwrite(header, 1, sizeof header, file_) != sizeof header)
    failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_ && !cut_;
}

}  // namespace ks700::cli
