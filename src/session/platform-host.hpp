// The core's Host over a front end's Platform, for the session's own reads and checks
// outside a session (the settings file, the settings dialog, the variables file): the
// messages, files and paths go to the platform, the rest is quiet.
#pragma once

#include "ks700/platform.hpp"
#include "machine/host.hpp"

namespace ks700 {

class PlatformHost : public Host {
 public:
  explicit PlatformHost(Platform& platform) : platform_(platform) {}

  bool KeyStillDown(std::uint32_t) override { return false; }
  void PlaySound(std::span<const std::uint8_t> wav) override { platform_.PlaySound(wav); }
  void StopSound() override { platform_.StopSound(); }
  void ToggleTrace() override {}
  void NotifyTrace(TraceNotice) override {}
  int CopyToClipboard(std::u16string_view text) override { return platform_.CopyToClipboard(text); }
  bool PasteFromClipboard(std::u16string& text) override {
    return platform_.PasteFromClipboard(text);
  }
  void ShowMessage(std::u16string_view text) override {
    platform_.ShowMessage({std::u16string(text), std::u16string(text)});
  }
  void ShowMessageWithEnglish(std::u16string_view japanese, std::u16string_view english) override {
    platform_.ShowMessage({std::u16string(japanese), std::u16string(english)});
  }
  bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) override {
    return platform_.ReadFile(path, bytes);
  }
  std::u16string FullPath(std::u16string_view path) override { return platform_.FullPath(path); }
  void LoadSheet(std::u16string_view) override {}

 private:
  Platform& platform_;
};

}  // namespace ks700
