// Numeric functions: trigonometric, hyperbolic, logarithmic and the one-argument
// functions. Each reads its own argument and leaves its result in the CurrentItem.
#pragma once

#include <cmath>

#include "eval/values.hpp"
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

// The rows of INT and FRAC, whose values the compiled statements compute inline.
inline constexpr int kIntFunctionRow = 10, kFracFunctionRow = 11;

// The floor of x (never -0), without the library's sign handling: below 2^52 the
// truncation toward zero is exact, and a negative fraction goes one down.
[[gnu::always_inline]] inline double FloorOf(double x) {
  if (!(std::fabs(x) < 4503599627370496.0)) return x;  // whole, infinite or NaN
  const double t = static_cast<double>(static_cast<long long>(x));
  return t > x ? t - 1 : t;
}

double IntOfRounded(double raw);

// INT of an argument as read: the floor of its six-decimal rounding. The rounding moves
// an argument below 1E9 by less than 1E-6, so one whose fraction lies further than that
// from a whole number has the floor of its rounding: only the others are rounded. The
// result is +0 for a zero, and passes the magnitude test whenever the argument does.
[[gnu::always_inline]] inline double IntValue(double raw) {
  constexpr double kClear = 1e-5;
  if (std::fabs(raw) < 1e9) {
    const double t = static_cast<double>(static_cast<long long>(raw));
    const double f = raw - t;  // exact, with the sign of raw
    if (f == 0 || (f > kClear && f < 1 - kClear)) return t;
    if (f < -kClear && f > kClear - 1) return t - 1;
  }
  return IntOfRounded(raw);
}

// FRAC of an argument as read: its six-decimal rounding less the floor of that, +0 for
// none. Like INT's, the result passes the magnitude test whenever the argument does.
[[gnu::always_inline]] inline double FracValue(double raw) {
  const double x = eval::RoundToSixDecimals(raw);
  const double y = x - FloorOf(x);
  return y == 0 ? 0.0 : y;
}

}  // namespace ks700::builtins
