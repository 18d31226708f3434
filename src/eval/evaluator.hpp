// Expression evaluator: recursive descent over five levels straight from the statement
// text. It is also the statement executor: a statement is an expression whose first
// primary is a statement keyword, handed to the keyword dispatch.
#pragma once

#include "eval/values.hpp"
#include "machine/machine.hpp"

namespace ks700::eval {

inline constexpr double kPiValue = 3.141592653589793;

// The operators of levels 2 to 4.
inline bool IsSumOperator(int t) {
  return t == u'+' || t == u'-';
}
inline bool IsProductOperator(int t) {
  return t == u'*' || t == u'/';
}
inline bool IsPowerOperator(int t) {
  return t == u'^' || t == token::kEx || t == token::kEm;
}

double EvaluateRelation(Machine& m);  // level 1: relations and assignment
double EvaluateSum(Machine& m);       // level 2: + -
double EvaluateProduct(Machine& m);   // level 3: * /
double EvaluatePower(Machine& m);     // level 4: ^ EX EM
double EvaluatePrimary(Machine& m);   // level 5

// The magnitude test of a numeric primary (ERR3 outside 1E-99 <= |v| < 1E100).
double ReportMagnitude(Machine& m, double v);
inline double CheckMagnitude(Machine& m, double v) {
  return MagnitudeOk(v) ? v : ReportMagnitude(m, v);
}
// "例外アイテム出現:%04x (TOKEN_ID)" with the code, ERR2.
void ReportUnexpected(Machine& m, int code);

}  // namespace ks700::eval
