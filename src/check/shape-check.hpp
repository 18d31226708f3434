// The shape check: statement shapes that run otherwise than they read, judged from the
// items the word check read line by line: a string constant longer than its variable
// keeps, a jump to a line or page that is not there, THEN before an assignment (a jump
// to the line the variable names), RND( ) with one argument, an item after a whole
// assignment, FOR and NEXT without each other in a page, and lines no statement leads
// to. Reads the program area only; the findings are added to the word check's.
#pragma once

#include <vector>

#include "check/line-items.hpp"
#include "check/word-check.hpp"

namespace ks700 {

void CheckShapes(const Machine& m, const std::vector<CheckedLine>& lines,
                 std::vector<WordFinding>& found);

}  // namespace ks700
