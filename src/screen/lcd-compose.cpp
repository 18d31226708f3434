// LCD composition: piece copies into the BackBuffer, 20 per tick.
#include "screen/lcd-compose.hpp"

#include <algorithm>

#include "machine/display-line.hpp"

namespace ks700::screen {

namespace {

// Redraws the LCD picture from the machine's state by copying sheet pieces over the old picture.
// ComposeLcd turns each visible unit of the display line into a character piece, and each
// indicator's state into an offset from its base piece. DrawPiece then writes every pixel of the
// piece through the colour table, so nothing has to be cleared first.
int Flag(std::int32_t value) {
  return value != 0 ? 1 : 0;
}

int AngleState(const Machine& m) {
  int mode = m.settings.AngleMode;
  return mode >= 0 && mode <= 2 ? mode : 0;  // a stray value shows DEG, never another piece
}

int StopState(const Machine& m) {
  int rs = m.engine.RunState;
  return Flag(rs == run::kOutputWait || rs == run::kStopped || rs == run::kBreakDisplay);
}

}  // namespace

// The result is added to the indicator's base piece, so its states must be consecutive in the
// piece table: two for a flag, three for the angle mode.
int IndicatorState(const Machine& m, Indicator which) {
  switch (which) {
    case Indicator::kExt: return Flag(m.input.CtrlDown);
    case Indicator::kShift: return Flag(m.input.ShiftDown);
    case Indicator::kAlt: return Flag(m.input.AltDown);
    case Indicator::kRunWrt: return Flag(m.engine.RunState == run::kPageSelect);
    case Indicator::kAngle: return AngleState(m);
    case Indicator::kTrace: return Flag(m.engine.TraceOn);
    case Indicator::kPrint: return Flag(m.engine.Mode7Flag);
    case Indicator::kStop: return StopState(m);
  }
  return 0;
}

void DrawPiece(ScreenState& s, int x, int y, int piece) {
  if (s.SheetReady == 0 || piece < 0 || piece >= kPieceCount) return;
  const Piece& p = kPieceTable[piece];
  int width = std::min(p.width, BackBuffer::kWidth - x);
  int height = std::min(p.height, BackBuffer::kHeight - y);
  // Only the right and bottom edges clip; a piece that starts left of or above the buffer is not
  // drawn at all.
  if (x < 0 || y < 0 || width <= 0 || height <= 0) return;
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* from = &s.sheet[(p.y + row) * kSheetWidth + p.x];
    std::uint8_t* to = &s.back_buffer.pixels[(y + row) * BackBuffer::kStride + x * 3];
    for (int col = 0; col < width; ++col) {
      // Stored low byte first: 0x112233 becomes 33 22 11, which is blue, green, red, the order
      // EncodeCapture copies unchanged into the file.
      std::uint32_t colour = s.SheetPalette[from[col]];
      *to++ = static_cast<std::uint8_t>(colour);
      *to++ = static_cast<std::uint8_t>(colour >> 8);
      *to++ = static_cast<std::uint8_t>(colour >> 16);
    }
  }
}

int PieceOfUnit(char16_t unit) {
  int code = unit < kFirstImageCode || unit > kLastImageCode ? kSubstituteCode : unit;
  return code - kFirstImageCode;
}

void ComposeLcd(ScreenState& s, const Machine& m) {
  int first = FirstVisibleColumn(m);
  for (int i = 0; i < kLcdCells; ++i)
    DrawPiece(s, kCellX + kCellPitch * i, kCellY, PieceOfUnit(m.eval.DisplayBuffer[first + i]));
  for (int i = 0; i < kIndicatorCount; ++i) {
    const IndicatorPlace& place = kIndicatorPlaces[i];
    // The loop index serves as the Indicator value too, so kIndicatorPlaces must keep the order of
    // that enum.
    int state = IndicatorState(m, static_cast<Indicator>(i));
    DrawPiece(s, place.x, place.y, place.base_piece + state);
  }
}

}  // namespace ks700::screen
