// Key scripts of ks700-cli: typed characters, {named} keys and {wait N}.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ks700::cli {

struct KeyToken {
  enum class Kind { kKey, kCharacter, kWait };
  Kind kind = Kind::kKey;
  std::uint32_t virtual_key = 0;  // kKey
  char16_t character = 0;         // kCharacter
  int wait_ticks = 0;             // kWait
  bool shift = false, ctrl = false, alt = false;
};

// Virtual-key codes the runner presses (the numbering of the host platform's list).
namespace vk {
inline constexpr std::uint32_t kBack = 8, kTab = 9, kReturn = 13, kEscape = 27;
inline constexpr std::uint32_t kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39;
inline constexpr std::uint32_t kDown = 40, kInsert = 45, kDelete = 46;
inline constexpr std::uint32_t kF3 = 114, kF4 = 115, kF8 = 119, kF9 = 120;
}  // namespace vk

// Parses a script; false with a message for a malformed one.
bool ParseKeyScript(const std::u16string& script, std::vector<KeyToken>& out,
                    std::string& error);

}  // namespace ks700::cli
