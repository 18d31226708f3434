// String and conversion functions: CSR, LEN, MID$, VAL, DEG, DMS$, HEX$.
#pragma once

#include "machine/machine.hpp"

namespace ks700::builtins {

double CsrFunction(Machine& m);
double LenFunction(Machine& m);
double MidFunction(Machine& m);
double ValFunction(Machine& m);
double DegFunction(Machine& m);
double DmsFunction(Machine& m);
double HexFunction(Machine& m);

// What MID(start, count) takes of $ into out (kSlotTextUnits units), count -1 for the
// rest, with the warning it calls for; length is $'s.
enum class MidFault { kNone, kStart, kEnd };
MidFault MidPart(const Machine& m, long long start, long long count, char16_t* out,
                 long long& length);
// What LEN gives for a string argument's text.
double LenOf(const char16_t* text);

}  // namespace ks700::builtins
