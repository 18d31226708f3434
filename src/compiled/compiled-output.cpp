// The display side of compiled PRINT steps: the number formatter and PutText of the
// normal path, called with what the step computed.
#include "compiled/compiled-output.hpp"

#include <cstring>

#include "eval/number-format.hpp"
#include "machine/display-line.hpp"
#include "machine/state-change.hpp"
#include "machine/text.hpp"

namespace ks700::compiled {

bool FormatShownAfresh(const Machine& m, double x, std::int32_t settings, FastShownNumber& shown) {
  char16_t text[kFormattedTextUnits];
  eval::FormatNumber(x, (settings & 1) != 0, m.settings.ExponentDigits, m.settings.FixedDecimals,
                     text);
  // Within the 12 columns PutText writes it all and starts no scroll; beyond them the
  // normal path scrolls.
  const std::size_t length = TextLength(text);
  if (length > kLcdColumns) return false;
  std::memcpy(shown.text, text, sizeof(char16_t) * (length + 1));
  shown.length = static_cast<std::uint8_t>(length);
  shown.number = x;
  shown.settings = settings;
  return true;
}

namespace {

// PutText of the FormattedText's `length` units in PRINT's context. A line that holds them
// there already (LineHolds) takes only what PutText leaves besides: the column after
// them, and the pending rest, empty, once they reach the line's end.
void PutFormatted(Machine& m, int length, bool line_holds) {
  auto& ev = m.eval;
  if (line_holds) {
    ev.DisplayColumn += length;
    if (length > 0 && ev.DisplayColumn > kLcdColumns - 1)
      ev.PendingText = ev.FormattedText + length;
    return;
  }
  // PutText takes the context when it starts: PRINT's, whatever the kept ends say.
  const int context = m.engine.StatementContext;
  m.engine.StatementContext = context::kPrint;
  PutText(m, ev.DisplayColumn, ev.FormattedText);
  m.engine.StatementContext = context;
}

}  // namespace

void ShowFormatted(Machine& m, const FastShownNumber& shown, bool line_holds) {
  auto& ev = m.eval;
  // As FormatItem leaves them: the text, and the item's own copy.
  const std::size_t units = sizeof(char16_t) * (shown.length + 1);
  std::memcpy(ev.FormattedText, shown.text, units);
  std::memcpy(ev.CurrentItem.text, shown.text, units);
  PutFormatted(m, shown.length, line_holds);
}

void ShowText(Machine& m, const char16_t* text, int length, bool line_holds) {
  auto& ev = m.eval;
  // As FormatItem leaves it: a string item's text, which the item keeps.
  std::memcpy(ev.FormattedText, text, sizeof(char16_t) * length);
  ev.FormattedText[length] = 0;
  PutFormatted(m, length, line_holds);
}

void EndPrintStep(Machine& m, std::uint8_t end, std::int32_t resume_token,
                  std::int32_t resume_context) {
  auto& e = m.engine;
  auto& ev = m.eval;
  switch (end) {
    case print_end::kBare:
      ev.ClearBeforePrint = 1;
      ev.DisplayColumn = 0;
      break;
    case print_end::kWaits: SetRunState(e, run::kOutputWait); break;
    case print_end::kWaitsAtEnd:
      SetRunState(e, run::kOutputWait, Previous::kKeep);
      ev.SavedContext = context::kNone;
      break;
    case print_end::kQuiet: SetRunState(e, e.RunState); break;
    default: break;
  }
  e.ResumeToken = resume_token;
  e.ResumeContext = resume_context;
}

}  // namespace ks700::compiled
