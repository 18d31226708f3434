// Compiled statements: the commonest statement shapes of a listing (assignments of numbers
// and joined strings, FOR, NEXT, IF with a comparison, GOTO, GOSUB, RETURN, an empty
// statement) over constants, PI, plain or subscripted variables, brackets, signs, '^' and
// the one-argument numeric functions are compiled at their first run and then run without
// the scanner, leaving what the normal path leaves.
#pragma once

#include "machine/machine.hpp"

namespace ks700::compiled {

// Runs the statement at the ScanCursor as eval::EvaluateRelation would, when it has a compiled
// form and nothing about it is irregular this time; false leaves the machine untouched
// for the normal path (which then raises any error there is).
bool RunCompiledStatement(Machine& m);

// The same inside a run of compiled ticks: the statement's stores, its jump and the
// ScanCursor happen at once, but the items, tokens, word, StatementContext and
// ValueProduced it leaves are only kept, for SettleEvaluatorState to write. Returns the
// CurrentToken the statement ends with, or 0 when it takes the normal path (nothing
// changed but the kept ends, which are then written).
int RunDeferredStatement(Machine& m);

// Writes what the kept ends leave, exactly as the normal path leaves it: before anything
// else reads the evaluator (a run of compiled ticks ends with it).
void SettleEvaluatorState(Machine& m);

}  // namespace ks700::compiled
