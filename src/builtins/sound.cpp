// Not built yet: each keyword reports itself as an unexpected item for now.
#include "builtins/sound.hpp"

#include "eval/evaluator.hpp"

namespace ks700::builtins {

void BeepStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

void BeepsStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

}  // namespace ks700::builtins

namespace ks700::builtins {

void StopSound(Machine& m) {
  if (!m.builtins.SoundImage.empty()) m.host->StopSound();
}

}  // namespace ks700::builtins
