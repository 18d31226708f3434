// The check: reads every statement of the loaded listing with the scanner, without
// running it, and lists the words this BASIC does not know or that no statement takes,
// with the usual cause when the word comes from another BASIC; string constants left
// open at their line's end and escapes the scanner rejects; and statement shapes that
// run otherwise than they read (see shape-check.hpp). Only reads: no variable, message
// or error changes; the scan position is left for the next run to set.
#pragma once

#include <string>
#include <vector>

#include "machine/machine.hpp"

namespace ks700 {

struct WordFinding {
  int page = 0;
  int line = 0;            // the line slot
  std::u16string label;    // the line number as written
  int column = 0;          // units from the start of the file's line to the word
  std::u16string word;     // as written in the listing
  std::u16string problem;  // English: what is wrong with it
  std::u16string advice;   // English: what to write here instead; empty when no usual cause
};

std::vector<WordFinding> CheckWords(Machine& m);

// Units from the start of the listing's line that holds `at` to `at`.
int ColumnOf(const Machine& m, TextPos at);

}  // namespace ks700
