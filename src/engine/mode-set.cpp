// Not built yet: each keyword reports itself as an unexpected item for now.
#include "engine/mode-set.hpp"

#include "eval/evaluator.hpp"

namespace ks700::engine {

void ModeStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

void SetStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

}  // namespace ks700::engine
