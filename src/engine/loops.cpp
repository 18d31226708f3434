// Not built yet: each keyword reports itself as an unexpected item for now.
#include "engine/loops.hpp"

#include "eval/evaluator.hpp"

namespace ks700::engine {

void ForStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

void NextStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

void IfStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

}  // namespace ks700::engine
