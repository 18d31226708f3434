// Numeric functions: trigonometric, hyperbolic, logarithmic and the one-argument
// functions. Each reads its own argument and leaves its result in the CurrentItem.
#pragma once

#include "machine/machine.hpp"

namespace ks700::builtins {

double SinFunction(Machine& m);
double CosFunction(Machine& m);
double TanFunction(Machine& m);
double AsnFunction(Machine& m);
double AcsFunction(Machine& m);
double AtnFunction(Machine& m);
double SqrFunction(Machine& m);
double ExpFunction(Machine& m);
double LnFunction(Machine& m);
double LogFunction(Machine& m);
double IntFunction(Machine& m);
double FracFunction(Machine& m);
double AbsFunction(Machine& m);
double SgnFunction(Machine& m);
double HypSinFunction(Machine& m);
double HypCosFunction(Machine& m);
double HypTanFunction(Machine& m);
double HypAsnFunction(Machine& m);
double HypAcsFunction(Machine& m);
double HypAtnFunction(Machine& m);

}  // namespace ks700::builtins
