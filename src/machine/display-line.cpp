// The display line: PutText with its PRINT scroll cut, ClearDisplay, the visible start.
#include "machine/display-line.hpp"

namespace ks700 {

// Text goes into the DisplayBuffer from a given column while DisplayColumn counts the units
// written, and the visible window is worked out from that count. PutText cuts a PRINT at the
// twelfth column and answers kPutPending, with PendingText at the first unit still to show.
int PutText(Machine& m, int start, const char16_t* text) {
  auto& ev = m.eval;
  if (start < 0) start = 0;
  if (text == nullptr || text[0] == 0) return kPutDone;
  const int context = m.engine.StatementContext;
  const bool printing = context == context::kPrint;
  const bool scrolling = printing || context == context::kPrintScroll;
  const int room = kOutputColumns - start;
  for (int i = 0; text[i] != 0; ++i) {
    if (printing && ev.DisplayColumn == kLcdColumns) {
      ev.PendingText = text + i;
      return kPutPending;
    }
    if (i >= room) return kPutDone;  // the rest lies beyond column 126
    ev.DisplayBuffer[start + i] = text[i];
    ++ev.DisplayColumn;
    if (scrolling && ev.DisplayColumn > kLcdColumns - 1) {
      ev.PendingText = text + i + 1;
      if (text[i + 1] != 0) return kPutPending;
    }
  }
  return kPutDone;
}

void ClearDisplay(Machine& m) {
  for (int i = 0; i < kDisplayColumns; ++i) m.eval.DisplayBuffer[i] = u' ';
}

// With DisplayColumn at 15 the window starts at 4 during input entry or on the command line,
// otherwise at 3.
int FirstVisibleColumn(const Machine& m) {
  int rs = m.engine.RunState;
  int c = (rs == run::kInputEntry || rs == run::kCommandLine) ? 11 : 12;
  int col = m.eval.DisplayColumn;
  return (col > c && col < 510) ? col - c : 0;
}

}  // namespace ks700
