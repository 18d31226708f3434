// Argument reading shared by the function handlers: the opening parenthesis, the kinds
// of an argument item, six-decimal rounding without a negative zero, the angle factors.
// Nothing here allocates.
#pragma once

#include "machine/machine.hpp"
#include "machine/messages.hpp"

namespace ks700::builtins {

// Reads the next item, which must be '('; otherwise reports `message` (ERR2). A scan
// error in its place is raised as the scanner reported it.
bool OpenParenthesis(Machine& m, msg::Id message);

// Sets the CurrentItem's type to none and evaluates one additive expression, so that a
// missing argument is never taken from an item left over from earlier.
double EvaluateArgument(Machine& m);

// The argument of a function written without parentheses: one primary. Reports
// `missing` when there is none and `string` for a string constant or a $ variable
// (both ERR2); true with the unrounded value otherwise.
bool PrimaryArgument(Machine& m, msg::Id missing, msg::Id string, double& value);

// A variable written with $ (A$, $), or a string constant.
inline bool IsStringType(int type) {
  return type == item::kStringVariable || type == item::kStringConstant;
}
// Whether the CurrentItem holds a string (a constant, or a variable whose slot does).
bool HoldsString(const Machine& m);

// The checks of an evaluated numeric argument, with the caller's messages (all ERR2):
// `missing` when there was none (msg::kNone: not tested), `string_variable` for a $
// variable, `string` for anything else that holds a string. False after a report.
bool CheckNumericArgument(Machine& m, msg::Id missing, msg::Id string_variable, msg::Id string);

// A zero is always +0, so that no result is ever shown as "-0".
inline double PlainZero(double v) {
  return v == 0 ? 0.0 : v;
}
// RoundToSixDecimals, where a value that rounds to zero is +0.
double Rounded(double x);

// The angle unit: DEG 0, RAD 1, GRA 2 (DEG for anything else).
int AngleUnit(const Machine& m);
// The angle unit's factor into radians and out of them (1 in RAD mode).
double ToRadians(const Machine& m);
double FromRadians(const Machine& m);

// The CurrentItem becomes a number; the result is returned as the handler's value.
double NumberResult(Machine& m, double v);
// The CurrentItem becomes a string constant with `text` (cut at 127 units), number 0.
void StringResult(Machine& m, const char16_t* text);

}  // namespace ks700::builtins
