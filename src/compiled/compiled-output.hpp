// What a compiled PRINT step writes on the display line, through the normal path's own
// formatter and writer.
#pragma once

#include <cstring>

#include "machine/machine.hpp"

namespace ks700::compiled {

// How a PRINT step ends: it goes on with the next argument on the next tick, enters the
// display wait after a ',' or at the statement's end, ends after a ';' without a wait,
// or is a PRINT without arguments.
namespace print_end {
inline constexpr std::uint8_t kGoesOn = 0, kWaits = 1, kWaitsAtEnd = 2, kQuiet = 3, kBare = 4;
}

// The settings that choose a number's text: SET E and SET F (0 to 99, or -1) and the sign
// column, which the command line goes without.
inline std::int32_t ShownSettings(const Machine& m) {
  return (m.settings.ExponentDigits + 1) << 8 | (m.settings.FixedDecimals + 1) << 1 |
         (m.engine.RunState != run::kCommandLine ? 1 : 0);
}

// FormatShown when `shown` does not hold x's text under these settings yet.
bool FormatShownAfresh(const Machine& m, double x, std::int32_t settings, FastShownNumber& shown);

// x as ShowItem formats a number, into `shown`, when it fits on the line from `column`
// without a scroll; false otherwise. Changes nothing else.
// The same bits: -0 is not 0 here, as their texts differ.
inline bool SameBits(double a, double b) {
  std::uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

inline bool FormatShown(const Machine& m, double x, int column, FastShownNumber& shown) {
  const std::int32_t settings = ShownSettings(m);
  if ((settings != shown.settings || !SameBits(x, shown.number)) &&
      !FormatShownAfresh(m, x, settings, shown))
    return false;
  return column >= 0 && column + shown.length <= kLcdColumns;
}

// Whether the line already holds `shown`'s text from `column` on.
inline bool LineHolds(const Machine& m, int column, const FastShownNumber& shown) {
  const char16_t* line = m.eval.DisplayBuffer + column;
  for (int i = 0; i < shown.length; ++i)
    if (line[i] != shown.text[i]) return false;
  return true;
}

// Shows the text FormatShown made, as ShowItem shows the CurrentItem in PRINT's context:
// the FormattedText and the item's text take it, then the line from the DisplayColumn,
// which `line_holds` says holds it there already (LineHolds), without a scroll.
void ShowFormatted(Machine& m, const FastShownNumber& shown, bool line_holds);

// Shows a text of `length` units as ShowItem shows a string item in PRINT's context: the
// FormattedText takes it, then the line from the DisplayColumn, which `line_holds` says
// holds it there already, without a scroll.
void ShowText(Machine& m, const char16_t* text, int length, bool line_holds);

// The display's side of a PRINT step once its argument is shown: the clear a bare PRINT
// asks for, the display wait, the run state it records, and the position a resume after
// the wait goes on from.
void EndPrintStep(Machine& m, std::uint8_t end, std::int32_t resume_token,
                  std::int32_t resume_context);

}  // namespace ks700::compiled
