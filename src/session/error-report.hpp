// The error report's parts that read the machine: the error's place and a failed
// load's place.
#pragma once

#include <string>

#include "ks700/error-report.hpp"
#include "machine/machine.hpp"

namespace ks700 {

// "ERR2 at P0-10 (INPUT)", "ERR3 on the command line"; empty with no error pending.
std::u16string ErrorPlace(const Machine& m);
// The pending error's place in the file, from 1: its line and the column of the spot
// the scanner read last (0 when that spot is not on the line); false when the error
// stands nowhere in the listing (none, the command line, a load).
bool ErrorSpot(const Machine& m, int& file_line, int& column);
// "line 3 of the file, page P0" for the last failed load; empty when it has no place.
std::u16string LoadPlace(const Machine& m);

}  // namespace ks700
