// The recording host of the unit tests.
#include "support/fake-host.hpp"

namespace ks700::test {

// Stands in for the host and platform: requests to play, show or load something are only counted
// or appended to public lists in call order, while queries answer from fields such as down_key and
// files. The lists are never cleared here, so records add up over a test.
bool FakeHost::KeyStillDown(std::uint32_t virtual_key) {
  return down_key != 0 && down_key == virtual_key;
}
void FakeHost::PlaySound(std::span<const std::uint8_t> wav_image) {
  sounds_played.emplace_back(wav_image.begin(), wav_image.end());
}
void FakeHost::StopSound() {
  ++sound_stops;
}
void FakeHost::ToggleTrace() {
  ++trace_toggles;
}
void FakeHost::NotifyTrace(TraceNotice notice) {
  trace_notices.push_back(notice);
}
int FakeHost::CopyToClipboard(std::u16string_view text) {
  clipboard.assign(text);
  clipboard_has_text = true;
  return 1;
}
bool FakeHost::PasteFromClipboard(std::u16string& text) {
  // The flag marks a clipboard without text, so a copied empty text still pastes.
  if (!clipboard_has_text) return false;
  text = clipboard;
  return true;
}
void FakeHost::ShowMessage(std::u16string_view text) {
  messages.emplace_back(text);
  // Repeats the text so that both lists stay the same length and one index finds a message in
  // either.
  english_messages.emplace_back(text);
}
void FakeHost::ShowMessageWithEnglish(std::u16string_view japanese, std::u16string_view english) {
  messages.emplace_back(japanese);
  english_messages.emplace_back(english);
}
void FakeHost::ShowMessage(const Message& message) {
  ShowMessageWithEnglish(message.japanese, message.english);
}
bool FakeHost::ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) {
  auto it = files.find(std::u16string(path));
  if (it == files.end()) return false;
  bytes = it->second;
  return true;
}
void FakeHost::LoadSheet(std::u16string_view name) {
  sheets_loaded.emplace_back(name);
}

}  // namespace ks700::test
