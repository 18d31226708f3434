// The check: reads every statement of the loaded listing with the scanner, without
// running it, and lists the words this BASIC does not know or that no statement takes,
// with the usual cause when the word comes from another BASIC; string constants left
// open at their line's end and escapes the scanner rejects; and statement shapes that
// run otherwise than they read (see shape-check.hpp). Only reads: no variable, message
// or error changes; the scan position is left for the next run to set.
#pragma once

#include <string>
#include <vector>

#include "ks700/values.hpp"
#include "machine/machine.hpp"

namespace ks700 {

std::vector<WordFinding> CheckWords(Machine& m);

// Units from the start of the listing's line that holds `at` to `at`.
int ColumnOf(const Machine& m, TextPos at);

}  // namespace ks700
