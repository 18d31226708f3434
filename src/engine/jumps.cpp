// Not built yet: each keyword reports itself as an unexpected item for now.
#include "engine/jumps.hpp"

#include "eval/evaluator.hpp"

namespace ks700::engine {

void RunStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

void GotoStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

void GosubStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

void ReturnStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

void OnStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

}  // namespace ks700::engine
