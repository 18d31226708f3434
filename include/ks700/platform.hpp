// Platform: what a front end does for its session on its platform (sound, clipboard,
// the message box, files, the folder captures go to). The session answers the engine's
// other questions itself and reports the rest through Changes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ks700/message.hpp"

namespace ks700 {

class Platform {
 public:
  virtual ~Platform() = default;

  // A finished WAV image, to be played in a loop until StopSound.
  virtual void PlaySound(std::span<const std::uint8_t> wav_image) = 0;
  virtual void StopSound() = 0;

  // Clipboard text as UTF-16 units. Copy answers 1 done, -1 no memory, -2 unavailable.
  virtual int CopyToClipboard(std::u16string_view text) = 0;
  // Answers false when the clipboard holds no text.
  virtual bool PasteFromClipboard(std::u16string& text) = 0;

  // A message box with the caption "Error." and a warning icon.
  virtual void ShowMessage(const Message& message) = 0;

  // Whole-file read for the listing loader; false when the file cannot be opened.
  virtual bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) = 0;
  // The path a listing is known by from then on (the title, the editor, the settings
  // file): the one ReadFile reads, made independent of the current folder where the
  // platform has one. As given by default.
  virtual std::u16string FullPath(std::u16string_view path) { return std::u16string(path); }
};

// A platform that does nothing and reads files from the local file system.
class QuietPlatform : public Platform {
 public:
  void PlaySound(std::span<const std::uint8_t>) override {}
  void StopSound() override {}
  int CopyToClipboard(std::u16string_view) override { return -2; }
  bool PasteFromClipboard(std::u16string&) override { return false; }
  void ShowMessage(const Message&) override {}
  bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) override;
  // Absolute and without "." or ".." parts; symbolic links are left as they are.
  std::u16string FullPath(std::u16string_view path) override;
};

// The folder F5's captures go to; the front end provides it (tests use one in memory).
class CaptureFolder {
 public:
  virtual ~CaptureFolder() = default;
  virtual bool Exists(std::u16string_view name) = 0;
  // Creates a new file; false when it exists already or cannot be made.
  virtual bool WriteNew(std::u16string_view name, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace ks700
