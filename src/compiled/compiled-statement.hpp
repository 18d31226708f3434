// Compiled statements: the commonest statement shapes of a listing (assignments of numbers
// and joined strings, with or without LET, FOR, NEXT, IF on a comparison or on a number,
// GOTO, GOSUB, RETURN, ON to lines, PRINT of columns and numbers, END, an empty statement)
// over constants, PI, plain or subscripted variables, brackets, signs, '^' and the
// one-argument numeric functions are compiled at their first run and then run without
// the scanner, leaving what the normal path leaves.
//
// Adding a shape:
//  1. Give it a kind in machine.hpp's namespace fast and recognise it where a statement is
//     first compiled, from the scan memo's items; anything irregular keeps the normal path.
//  2. Run it in RunStatement, calling the normal path's helpers (the evaluator's, the
//     jumps' and loops') rather than writing their effects again.
//  3. Leave exactly what the normal path leaves: the ScanCursor, the items and tokens,
//     StatementContext, ValueProduced, and every error (by returning false before any
//     change, so that the normal path raises it).
//  4. Test it with the compiled statements on and off (BothPaths), a case file if the
//     shape shows on the LCD, and the both-paths fuzz target's dictionary.
//  5. Measure the bench program with callgrind before and after.
#pragma once

#include "machine/machine.hpp"

namespace ks700::compiled {

// Runs the statement at the ScanCursor as eval::EvaluateRelation would, when it has a compiled
// form and nothing about it is irregular this time; false leaves the machine untouched
// for the normal path (which then raises any error there is).
bool RunCompiledStatement(Machine& m);

// The next step of a PRINT under way at the ScanCursor, as eval::PrintStatement would run
// it, when the step before was compiled and this one has a compiled form; false leaves
// the machine untouched for the normal path.
bool RunCompiledPrintStep(Machine& m);

// Up to `max` ticks of compiled statements inside a run of them, fewer when a statement
// takes the normal path or the page runs out: each statement's stores, its jump, the
// ScanCursor, the line and the ResumePoint happen at once, but the items, tokens, word,
// StatementContext and ValueProduced it leaves are only kept, for SettleEvaluatorState to
// write. A statement that takes the normal path changes nothing but the kept ends, which
// are then written. Each tick counts the cursor's blink, and flips it, as EngineTick
// would. The ticks run.
long long RunDeferredTicks(Machine& m, long long max);

// Writes what the kept ends leave, exactly as the normal path leaves it: before anything
// else reads the evaluator (a run of compiled ticks ends with it).
void SettleEvaluatorState(Machine& m);

}  // namespace ks700::compiled
