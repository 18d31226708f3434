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

}  // namespace ks700::builtins
