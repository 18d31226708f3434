// A host for unit tests that records what the core asked of it; the same recorder is
// the platform of a session under test.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ks700/platform.hpp"
#include "machine/host.hpp"

namespace ks700::test {

class FakeHost : public Host, public Platform {
 public:
  bool KeyStillDown(std::uint32_t virtual_key) override;
  void PlaySound(std::span<const std::uint8_t> wav_image) override;
  void StopSound() override;
  void ToggleTrace() override;
  void NotifyTrace(TraceNotice notice) override;
  int CopyToClipboard(std::u16string_view text) override;
  bool PasteFromClipboard(std::u16string& text) override;
  void ShowMessage(std::u16string_view text) override;
  void ShowMessageWithEnglish(std::u16string_view japanese, std::u16string_view english) override;
  void ShowMessage(const Message& message) override;
  bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) override;
  void LoadSheet(std::u16string_view name) override;
  std::u16string FullPath(std::u16string_view path) override { return std::u16string(path); }

  std::uint32_t down_key = 0;
  std::vector<std::vector<std::uint8_t>> sounds_played;
  int sound_stops = 0;
  int trace_toggles = 0;
  std::vector<TraceNotice> trace_notices;
  std::u16string clipboard;
  bool clipboard_has_text = false;
  std::vector<std::u16string> messages;
  std::vector<std::u16string> english_messages;  // beside messages: the English (or the text)
  std::map<std::u16string, std::vector<std::uint8_t>> files;
  std::vector<std::u16string> sheets_loaded;
};

}  // namespace ks700::test
