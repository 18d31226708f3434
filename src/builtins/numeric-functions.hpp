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

// The row of the one-argument function whose token this is, -1 for none; and the value
// its handler gives for an argument read as `raw`, without reading or reporting
// anything: false where the handler reports the argument out of range.
int NumericFunctionRow(int function);
using NumericFunction = bool (*)(const Machine& m, double raw, double& out);
NumericFunction NumericFunctionOf(int row);
inline bool NumericFunctionValue(const Machine& m, int row, double raw, double& out) {
  return NumericFunctionOf(row)(m, raw, out);
}

}  // namespace ks700::builtins
