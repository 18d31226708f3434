// The display line: writing text into the DisplayBuffer at a column and clearing it.
// Output never writes past column 126. Low, as the error display writes here too.
#pragma once

#include "machine/machine.hpp"

namespace ks700 {

inline constexpr int kPutDone = 1;
inline constexpr int kPutPending = 10;  // PRINT filled the 12 columns; the rest waits

int PutText(Machine& m, int start, const char16_t* text);
void ClearDisplay(Machine& m);

// First DisplayBuffer column the LCD shows, from the DisplayColumn and the run state.
int FirstVisibleColumn(const Machine& m);

}  // namespace ks700
