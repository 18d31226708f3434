// Key scripts of ks700-cli: typed characters, {named} keys, modified keys and {wait N},
// each turned into a host key press for the key handler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ks700::cli {

// One press of a host key (virtual-key code, modifiers held with it), a pause, a step
// back in time or the end of a stop at a breakpoint.
struct KeyToken {
  enum class Kind { kKey, kWait, kBack, kContinue };
  Kind kind = Kind::kKey;
  std::uint32_t virtual_key = 0;  // kKey
  int wait_ticks = 0;             // kWait; kBack: the ticks to go back
  bool shift = false, ctrl = false, alt = false;
};

// Parses a script; false with a message for a malformed one or for a character that no
// key types.
bool ParseKeyScript(const std::u16string& script, std::vector<KeyToken>& out, std::string& error);

}  // namespace ks700::cli
