// Line editor and command line: the one-line editor of the command line and of INPUT
// answers (overtype, insert, delete, history, last answer, copy and paste), and the
// command-line step that runs an entered line.
#pragma once

#include "machine/machine.hpp"

namespace ks700::input {

void LineEditorStep(Machine& m);
// The line editor, or at Enter the typed line's first statement; while a typed line is
// under way, its next statement.
void CommandLineStep(Machine& m);

// Whether a typed line is under way: it goes on at the next command-line step.
inline bool TypedLineRunning(const Machine& m) {
  return m.engine.typed_line_pos != nullptr;
}
// Drops a typed line that is under way (READY, a halt or error left for the command
// line, a new run): it never goes on.
void AbandonTypedLine(Machine& m);

// The typed line as the scanner reads it. The buffer keeps a 0 unit before the text so
// that the scanner may look one unit back from any position.
inline char16_t* CommandText(Machine& m) {
  return m.input.CommandBuffer + 1;
}
inline constexpr int kCommandTextUnits = kCommandBufferUnits - 1;
bool InCommandBuffer(const Machine& m, TextPos p);

}  // namespace ks700::input
