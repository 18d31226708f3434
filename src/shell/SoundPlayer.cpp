// Looped note playback through Qt Multimedia's audio sink, fed from memory.
#include "SoundPlayer.hpp"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "LoopDevice.hpp"

namespace ks700::shell {

namespace {

// Assembles the bytes low first, so neither the host's byte order nor the alignment of the chunk
// matters: 44 AC 00 00 (hex) reads as 44100. The caller has to make sure that four bytes are
// there.
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  for (int i = 0; i < 4; ++i)
    if (b[at + static_cast<std::size_t>(i)] != static_cast<std::uint8_t>(tag[i])) return false;
  return true;
}

struct PcmImage {
  QAudioFormat format;
  QByteArray samples;
};

// Walks the RIFF chunks: "fmt " gives the format, "data" the samples. Every read is
// checked against the image's size.
bool ParseWav(std::span<const std::uint8_t> wav, PcmImage& out) {
  if (wav.size() < 12 || !Tag(wav, 0, "RIFF") || !Tag(wav, 8, "WAVE")) return false;
  bool have_format = false;
  std::size_t at = 12;
  while (at + 8 <= wav.size()) {
    std::uint32_t size = Read32(wav, at + 4);
    std::size_t body = at + 8;
    // The loop condition keeps body within the image, so this subtraction cannot wrap, whereas
    // body + size might overflow where std::size_t is 32 bits wide.
    if (size > wav.size() - body) return false;
    // Sixteen bytes cover the furthest read below, body + 14 and 15. A shorter chunk is skipped
    // like an unknown one, and the data chunk then fails for want of a format.
    if (Tag(wav, at, "fmt ") && size >= 16) {
      std::uint16_t pcm = Read16(wav, body), channels = Read16(wav, body + 2);
      std::uint32_t rate = Read32(wav, body + 4);
      std::uint16_t bits = Read16(wav, body + 14);
      if (pcm != 1 || channels == 0 || rate == 0 || (bits != 8 && bits != 16)) return false;
      out.format.setSampleRate(static_cast<int>(rate));
      out.format.setChannelCount(channels);
      out.format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
      have_format = true;
    } else if (Tag(wav, at, "data")) {
      if (!have_format || size == 0) return false;
      // A deep copy, so the samples do not depend on the caller's image once Play returns.
      out.samples = QByteArray(reinterpret_cast<const char*>(wav.data() + body),
                               static_cast<qsizetype>(size));
      return true;
    }
    // Chunks start at even offsets: a body of 5 bytes is followed by one pad byte that its size
    // does not count.
    at = body + size + (size & 1);
  }
  return false;
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() {
  Stop();
}

void SoundPlayer::Play(std::span<const std::uint8_t> wav_image) {
  Stop();
  PcmImage image;
  m_lastUsable = ParseWav(wav_image, image);
  if (!m_lastUsable) return;
  // Set before the device is tried, so Playing() is true for a usable image even when nothing can
  // be heard.
  m_playing = true;
  QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || !device.isFormatSupported(image.format)) return;  // silence
  m_loop = std::make_unique<LoopDevice>(std::move(image.samples));
  m_loop->open(QIODevice::ReadOnly);
  m_sink = std::make_unique<QAudioSink>(device, image.format);
  m_sink->start(m_loop.get());
}

void SoundPlayer::Stop() {
  m_playing = false;
  // The sink reads through a plain pointer to the loop device, so it is stopped and destroyed
  // first. The destructor calls Stop for the same reason: left to themselves, the members would go
  // in reverse order, the device before the sink.
  if (m_sink) m_sink->stop();
  m_sink.reset();
  m_loop.reset();
}

}  // namespace ks700::shell
