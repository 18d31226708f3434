// Variables file: the variables a run left, 225 records of 88 bytes, read back into a
// session at start. The program never writes it.
#pragma once

#include <string_view>

#include "ks700/platform.hpp"

namespace ks700 {

class Session;

inline constexpr char16_t kVariablesFileName[] = u"KS700.val";

// Reads the variables file through platform.ReadFile (by default "KS700.val" in the
// working folder, no folder added). False when there is none: the variables stay as
// they are (at start, all empty).
bool ReadVariablesFile(Session& session, Platform& platform,
                       std::u16string_view path = kVariablesFileName);

}  // namespace ks700
