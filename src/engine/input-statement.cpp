// Not built yet: each keyword reports itself as an unexpected item for now.
#include "engine/input-statement.hpp"

#include "eval/evaluator.hpp"

namespace ks700::engine {

void InputStep(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

void InputEntryStep(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

}  // namespace ks700::engine
