// LCD composition: the 12 character cells and the 8 indicators copied from the sheet
// into the BackBuffer, from the display line and the machine's state. Reads the
// machine only; writes nothing but the BackBuffer.
#pragma once

#include "machine/machine.hpp"
#include "screen/screen-state.hpp"

namespace ks700::screen {

// Copies a piece of the sheet to (x, y) of the BackBuffer, unscaled, through the
// sheet's colour table. Does nothing while the sheet is not ready.
void DrawPiece(ScreenState& s, int x, int y, int piece);

// Called after every tick: the cells from the view start on, then the indicators.
void ComposeLcd(ScreenState& s, const Machine& m);

// The piece that shows a display unit: its own image, or the full block.
int PieceOfUnit(char16_t unit);

// The state each indicator shows now (0 to its states - 1).
int IndicatorState(const Machine& m, Indicator which);

}  // namespace ks700::screen
