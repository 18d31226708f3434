// Not built yet: each keyword reports itself as an unexpected item for now.
#include "builtins/numeric-functions.hpp"

#include "eval/evaluator.hpp"

namespace ks700::builtins {

double SinFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double CosFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double TanFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double AsnFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double AcsFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double AtnFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double SqrFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double ExpFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double LnFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double LogFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double IntFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double FracFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double AbsFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double SgnFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double HypSinFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double HypCosFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double HypTanFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double HypAsnFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double HypAcsFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double HypAtnFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

}  // namespace ks700::builtins
