// Line editor and command line: the one-line editor of the command line and of INPUT
// answers (overtype, insert, delete, history, last answer, copy and paste), and the
// command-line step that runs an entered line.
#pragma once

#include "machine/machine.hpp"

namespace ks700::input {

void LineEditorStep(Machine& m);
void CommandLineStep(Machine& m);

// The typed line as the scanner reads it. The buffer keeps a 0 unit before the text so
// that the scanner may look one unit back from any position.
inline char16_t* CommandText(Machine& m) {
  return m.input.CommandBuffer + 1;
}
inline constexpr int kCommandTextUnits = kCommandBufferUnits - 1;
bool InCommandBuffer(const Machine& m, TextPos p);

}  // namespace ks700::input
