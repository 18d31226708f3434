// The engine's load step: the listing parsed by the store, then its DATA items
// collected and the run reset to the page selection.
#pragma once

#include <string_view>

#include "machine/machine.hpp"

namespace ks700::engine {

// 1 on success, 0 on failure with the reason in the LoadMessage or a pending error.
int LoadProgramFile(Machine& m, std::u16string_view file_name);
// From text already in memory (units after the byte-order mark).
int LoadProgram(Machine& m, std::u16string_view text);

}  // namespace ks700::engine
