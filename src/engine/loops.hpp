// Loops and conditions: FOR ... TO ... STEP, NEXT, IF ... THEN and IF ... ;
#pragma once

#include "eval/values.hpp"
#include "machine/machine.hpp"

namespace ks700::engine {

void ForStatement(Machine& m);
void NextStatement(Machine& m);
void IfStatement(Machine& m);

// The FOR stack, as FOR and NEXT use it (the compiled statements too); inline, as
// every loop turn takes it.
// FindLoop: the entry of this counter, -1 when none.
// OpenLoop: the entry FOR fills, the counter's own or a new one on top; the stack then
// ends with it. It holds the step, the limit and the current line; nullptr when the
// stack is full.
// StepLoop: NEXT's step of the loop on top, the counter moved by the step. True when the
// loop goes on, at the position after its FOR; false when it ends and leaves the stack.
inline int FindLoop(const Machine& m, const VariableSlot* counter) {
  const auto& e = m.engine;
  for (int i = e.ForDepth - 1; i >= 0; --i)
    if (e.ForStack[i].counter == counter) return i;
  return -1;
}

inline ForEntry* OpenLoop(Machine& m, VariableSlot* counter, double step, double limit) {
  auto& e = m.engine;
  int entry = FindLoop(m, counter);
  if (entry < 0) {
    // The depth stays within the table: a fifth loop is refused before it is counted.
    if (e.ForDepth >= kForDepthLimit) return nullptr;
    entry = e.ForDepth;
  }
  e.ForDepth = entry + 1;
  ForEntry& f = e.ForStack[entry];
  f.counter = counter;
  f.step = step;
  f.limit = limit;
  f.line = e.CurrentLine;
  f.page = e.CurrentPage;
  return &f;
}

inline bool StepLoop(Machine& m) {
  auto& e = m.engine;
  ForEntry& f = e.ForStack[e.ForDepth - 1];
  f.counter->number += f.step;
  const double counter = f.counter->number;
  if (eval::CompareNumbers(f.step, 0) == 1 ? counter > f.limit : counter < f.limit) {
    --e.ForDepth;
    return false;
  }
  e.CurrentLine = f.line;
  e.CurrentPage = f.page;
  m.eval.ScanCursor = f.continue_pos;
  return true;
}

}  // namespace ks700::engine
