// Not built yet: each keyword reports itself as an unexpected item for now.
#include "builtins/other-functions.hpp"

#include "eval/evaluator.hpp"

namespace ks700::builtins {

double RndFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double RecFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double PolFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double FactFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double NprFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double NcrFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double EoxFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double EoyFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

double CurFunction(Machine& m) {
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return 0;
}

void GloadStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

}  // namespace ks700::builtins
