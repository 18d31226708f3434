// Not built yet: each keyword reports itself as an unexpected item for now.
#include "builtins/string-functions.hpp"

#include "eval/evaluator.hpp"

namespace ks700::builtins {

double CsrFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double LenFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double MidFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double ValFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double DegFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double DmsFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double HexFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

}  // namespace ks700::builtins
