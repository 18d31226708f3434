// Loops and conditions: FOR ... TO ... STEP, NEXT, IF ... THEN and IF ... ;
#pragma once

#include "machine/machine.hpp"

namespace ks700::engine {

void ForStatement(Machine& m);
void NextStatement(Machine& m);
void IfStatement(Machine& m);

// The FOR stack, as FOR and NEXT use it (the compiled statements too).
// The entry of this counter, -1 when none.
int FindLoop(const Machine& m, const VariableSlot* counter);
// The entry FOR fills: the counter's own, or a new one on top; the stack then ends with
// it. It holds the step, the limit and the current line; nullptr when the stack is full.
ForEntry* OpenLoop(Machine& m, VariableSlot* counter, double step, double limit);
// NEXT's step of the loop on top: the counter moves by the step. True when the loop
// goes on, at the position after its FOR; false when it ends and leaves the stack.
bool StepLoop(Machine& m);

}  // namespace ks700::engine
