// SoundPlayer: plays the session's WAV image in a loop until told to stop. Without an
// audio device it stays silent; a sound is never an error the user sees.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <span>

class QAudioSink;

namespace ks700::shell {

class LoopDevice;

class SoundPlayer : public QObject {
  Q_OBJECT
 public:
  explicit SoundPlayer(QObject* parent = nullptr);
  ~SoundPlayer() override;

  void Play(std::span<const std::uint8_t> wav_image);
  void Stop();
  bool Playing() const { return m_playing; }
  // The last image handed to Play parsed as 8- or 16-bit PCM: for the tests.
  bool LastImageUsable() const { return m_lastUsable; }

 private:
  std::unique_ptr<QAudioSink> m_sink;
  std::unique_ptr<LoopDevice> m_loop;
  bool m_playing = false;
  bool m_lastUsable = false;
};

}  // namespace ks700::shell
