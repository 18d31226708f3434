// Recorded keys: the presses of a session written as a key script that the runner
// replays, with {wait N} keeping each key on its tick.
#include <optional>
#include <string>

#include "input/key-handler.hpp"
#include "ks700/keys.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"

namespace ks700 {

namespace {

// A runner's key stays down for three ticks; the wait before the next counts from its
// release.
constexpr std::uint64_t kHoldTicks = 3;

// One press as a script writes it: the character it types, its name, or its letter with
// the modifiers; nothing when no script word presses it.
std::optional<std::u16string> KeyWord(std::uint32_t vk, Modifiers held) {
  if (!held.ctrl && !held.alt) {
    for (char16_t c = 32; c < 127; ++c) {
      auto key = input::FindKeyForCharacter(c);
      if (key && key->virtual_key == vk && key->shift == held.shift)
        return c == u'{' ? std::u16string(u"{{") : std::u16string(1, c);
    }
  }
  std::string mods;
  if (held.ctrl) mods += "ctrl+";
  if (held.shift) mods += "shift+";
  if (held.alt) mods += "alt+";
  for (const auto& k : kNamedKeys) {
    if (k.virtual_key != vk) continue;
    if (k.ctrl && !held.ctrl) continue;
    std::string m = k.ctrl ? mods.substr(5) : mods;  // {copy} carries its own Ctrl
    return FromUtf8("{" + m + k.name + "}");
  }
  if (vk >= 'A' && vk <= 'Z' && !mods.empty())
    return FromUtf8("{" + mods + static_cast<char>(vk - 'A' + 'a') + "}");
  return std::nullopt;
}

}  // namespace

void Session::StartRecording() {
  recorded_.clear();
  recording_ = true;
}

// Keys pressed after the tick the machine now stands at led elsewhere: a script of the
// recording replays the way to where the machine is.
void Session::ForgetRecordedAfterNow() {
  std::erase_if(recorded_, [&](const RecordedKey& k) { return k.tick > ticks_run_; });
}

std::u16string Session::RecordedScript() const {
  std::u16string script;
  std::uint64_t base = 1;  // where the runner counts the first wait from
  for (const RecordedKey& k : recorded_) {
    auto word = KeyWord(k.key, k.held);
    if (!word) continue;
    if (k.tick > base) script += FromUtf8("{wait " + std::to_string(k.tick - base) + "}");
    script += *word;
    base = k.tick + kHoldTicks;
  }
  return script;
}

}  // namespace ks700
