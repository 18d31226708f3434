// PRINT: one argument per engine step, the separators ',' and ';', the display wait
// and the scrolling of output longer than the 12 columns.
#pragma once

#include "machine/machine.hpp"

namespace ks700::eval {

// Started by level 1 after the PRINT keyword, and called again by the engine while the
// StatementContext is PRINT.
void PrintStatement(Machine& m);
// Shows the next pending character; 1 while characters remain, 0 when the scroll ended.
int ScrollStep(Machine& m);

}  // namespace ks700::eval
