// ShellHost: what the desktop does for the session: sound through the SoundPlayer, the
// system clipboard, message boxes and files. Trace requests reach the window through
// the session's Changes.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "ks700/platform.hpp"

class QMessageBox;
class QWidget;

namespace ks700::shell {

class SoundPlayer;

class ShellHost : public QuietPlatform {
 public:
  explicit ShellHost(SoundPlayer& sound) : m_sound(sound) {}

  // The window message boxes belong to.
  void SetMessageParent(QWidget* parent) { m_parent = parent; }
  // Messages go here instead of a message box when set (the tests read them): the
  // Japanese text.
  void SetMessageSink(std::function<void(const QString&)> sink) { m_sink = std::move(sink); }
  // A message box with the caption "Error." and a warning icon, or the sink.
  void Warn(const Message& message);
  // The English a message box shows under the text, its sentences whole; empty when the
  // message has none other than its text.
  static QString EnglishOf(const Message& message);
  // The box Warn shows.
  static std::unique_ptr<QMessageBox> MessageBox(const Message& message, QWidget* parent);

  void PlaySound(std::span<const std::uint8_t> wav_image) override;
  void StopSound() override;
  int CopyToClipboard(std::u16string_view text) override;
  bool PasteFromClipboard(std::u16string& text) override;
  void ShowMessage(const Message& message) override;

 private:
  SoundPlayer& m_sound;
  QWidget* m_parent = nullptr;
  std::function<void(const QString&)> m_sink;
};

}  // namespace ks700::shell
