// Keyword dispatch: the token-to-handler table that is both the function table and the
// interpreter's statement table. EvaluatePrimary hands every keyword here.
#pragma once

#include "machine/machine.hpp"

namespace ks700::keywords {

// Runs the handler of token t and applies what the primary level does after it.
// Codes with no handler end in the unexpected-item error.
double DispatchKeyword(Machine& m, int t);

// Skips the rest of the statement: up to the line's end, or past the next ':'.
void SkipStatement(Machine& m);

}  // namespace ks700::keywords
