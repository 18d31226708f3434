// Host: everything the platform does for the interpreter core.
// The desktop shell, the headless runner and the tests each provide one; the core never
// calls the operating system itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ks700 {

// What the engine asks the trace window to do (the window itself lives in the shell).
enum class TraceNotice { kRefresh, kReload };

class Host {
 public:
  virtual ~Host() = default;

  // The key release question of the tick: is the key down now, or was it pressed since
  // the last question? Answering false lets the tick drop the pending key text.
  virtual bool KeyStillDown(std::uint32_t virtual_key) = 0;

  // A finished WAV image, to be played in a loop until StopSound.
  virtual void PlaySound(std::span<const std::uint8_t> wav_image) = 0;
  virtual void StopSound() = 0;

  // The TRACE command that BREAK sends: opens the trace window when closed, closes it
  // when open. The host keeps Machine::engine.TraceOn in step.
  virtual void ToggleTrace() = 0;
  virtual void NotifyTrace(TraceNotice notice) = 0;

  // Clipboard text as UTF-16 units. Copy answers 1 done, -1 no memory, -2 unavailable.
  virtual int CopyToClipboard(std::u16string_view text) = 0;
  // Answers false when the clipboard holds no text.
  virtual bool PasteFromClipboard(std::u16string& text) = 0;

  // A message box with the caption "Error." and a warning icon.
  virtual void ShowMessage(std::u16string_view text) = 0;
  // The same box for a message of the catalogue, with its English beside the Japanese
  // text it shows; a host that shows the Japanese alone need not override it.
  virtual void ShowMessageWithEnglish(std::u16string_view japanese, std::u16string_view english) {
    (void)english;
    ShowMessage(japanese);
  }

  // Whole-file read for the listing loader; false when the file cannot be opened.
  virtual bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) = 0;
  // The path a listing is known by from then on (the title, the editor, the settings
  // file): the one ReadFile reads, made independent of the current folder where the
  // host has one. As given by default.
  virtual std::u16string FullPath(std::u16string_view path) { return std::u16string(path); }

  // GLOAD: the character sheet named by the program (the screen code loads it).
  virtual void LoadSheet(std::u16string_view name) = 0;
};

// The local file system's whole-file read, and a path made absolute without "." or ".."
// parts (symbolic links are left as they are).
bool ReadLocalFile(std::u16string_view path, std::vector<std::uint8_t>& bytes);
std::u16string LocalFullPath(std::u16string_view path);

// A host that does nothing and reads files from the local file system; front ends and
// tests derive from it and override what they need.
class QuietHost : public Host {
 public:
  bool KeyStillDown(std::uint32_t) override { return false; }
  void PlaySound(std::span<const std::uint8_t>) override {}
  void StopSound() override {}
  void ToggleTrace() override {}
  void NotifyTrace(TraceNotice) override {}
  int CopyToClipboard(std::u16string_view) override { return -2; }
  bool PasteFromClipboard(std::u16string&) override { return false; }
  void ShowMessage(std::u16string_view) override {}
  bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) override;
  // Absolute and without "." or ".." parts; symbolic links are left as they are.
  std::u16string FullPath(std::u16string_view path) override;
  void LoadSheet(std::u16string_view) override {}
};

}  // namespace ks700
