// Rounding, coordinates, combinatorics and other functions: RND, REC, POL, FACT, NPR,
// NCR, EOX, EOY, CUR, and the GLOAD statement.
#pragma once

#include "machine/machine.hpp"

namespace ks700::builtins {

double RndFunction(Machine& m);
double RecFunction(Machine& m);
double PolFunction(Machine& m);
double FactFunction(Machine& m);
double NprFunction(Machine& m);
double NcrFunction(Machine& m);
double EoxFunction(Machine& m);
double EoyFunction(Machine& m);
double CurFunction(Machine& m);
void GloadStatement(Machine& m);

}  // namespace ks700::builtins
