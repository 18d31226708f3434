// Display-line output: ShowItem, the CurrentItem formatted onto the display line.
#include "eval/display-output.hpp"

#include "eval/number-format.hpp"

namespace ks700::eval {

int ShowItem(Machine& m) {
  if (FormatItem(m) == 0) return 0;
  return PutText(m, m.eval.DisplayColumn, m.eval.FormattedText);
}

}  // namespace ks700::eval
