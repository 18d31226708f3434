// LCD composition: which display columns the 12 cells show, the full block for codes
// without an image, and each indicator lit by its condition.
#include "screen/lcd-compose.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "screen/sheet-loader.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::screen {
namespace {

// Composes the LCD into the back buffer and compares it, pixel by pixel, with the pieces of the
// loaded sheet put through its palette, so the expectations hold whatever the sheet looks like.
// The constructor loads the built-in skin and fills the display with a repeating alphabet. A test
// then sets the machine's state, calls ComposeLcd and asks CellShows, FirstShownColumn or
// IndicatorShows, which all rest on Shows.
class Compose : public test::MachineTest {
 protected:
  Compose() {
    LoadBuiltinSkin(s, {m.settings, host, u""});
    // Column i holds letter i % 26, so a cell's letter gives its column modulo 26: columns 1 and
    // 27 both hold B.
    for (int i = 0; i < kDisplayColumns; ++i) m.eval.DisplayBuffer[i] = u'A' + i % 26;
  }

  // Whether the BackBuffer at (x, y) holds the piece, pixel for pixel, where no
  // indicator drawn after `drawn` covers it (S and F overlap the edge of EXT).
  bool Shows(int x, int y, int piece, int drawn = kIndicatorCount) const {
    const Piece& p = kPieceTable[piece];
    for (int row = 0; row < p.height; ++row)
      for (int col = 0; col < p.width; ++col) {
        // With the default `drawn` the loop in CoveredAfter has nothing to visit, so every pixel
        // of a character cell is compared.
        if (CoveredAfter(drawn, x + col, y + row)) continue;
        std::uint32_t colour = s.SheetPalette[s.sheet[(p.y + row) * kSheetWidth + p.x + col]];
        const std::uint8_t* px =
            &s.back_buffer.pixels[(y + row) * BackBuffer::kStride + (x + col) * 3];
        // The buffer stores blue first and the palette keeps blue in the low byte: 0x123456 lies
        // in memory as 56 34 12.
        if ((px[0] | px[1] << 8 | px[2] << 16) != static_cast<int>(colour)) return false;
      }
    return true;
  }

  // The area comes from the base piece whatever state is drawn, so this relies on all images of
  // one indicator having the same size. The right and bottom edges are exclusive.
  static bool CoveredAfter(int drawn, int x, int y) {
    for (int i = drawn + 1; i < kIndicatorCount; ++i) {
      const IndicatorPlace& place = kIndicatorPlaces[i];
      const Piece& p = kPieceTable[place.base_piece];
      if (x >= place.x && x < place.x + p.width && y >= place.y && y < place.y + p.height)
        return true;
    }
    return false;
  }

  // The code must have an image of its own, since the difference is used directly as an index into
  // the piece table: A, code 65, gives piece 33.
  bool CellShows(int cell, char16_t code) const {
    return Shows(kCellX + kCellPitch * cell, kCellY, code - kFirstImageCode);
  }

  // The first display column the cells show, or -1 when they show no run of columns.
  int FirstShownColumn() const {
    // The alphabet repeats after 26 columns, so 26 starts cover every case and the result is the
    // column modulo 26.
    for (int first = 0; first < 26; ++first) {
      bool all = true;
      for (int i = 0; i < kLcdCells && all; ++i) all = CellShows(i, u'A' + (first + i) % 26);
      if (all) return first;
    }
    return -1;
  }

  bool IndicatorShows(Indicator which, int state) const {
    const IndicatorPlace& place = kIndicatorPlaces[static_cast<int>(which)];
    return Shows(place.x, place.y, place.base_piece + state, static_cast<int>(which));
  }

  ScreenState s;
};

// While running, the last of the 12 cells shows the column before DisplayColumn: 13 shows columns
// 1 to 12. At the command line and in input entry it shows DisplayColumn itself: 13 shows 2 to 13.
// Running at 509 starts at column 497, whose letter index is 3, while at 510 the run begins with A
// again; simply going on to column 498 would give 4.
TEST_P(Compose, ViewStart) {
  const struct {
    int run_state, column, first;
  } cases[] = {
      {run::kRunning, 12, 0},         {run::kRunning, 13, 1},     {run::kCommandLine, 12, 1},
      {run::kCommandLine, 11, 0},     {run::kCommandLine, 13, 2}, {run::kInputEntry, 12, 1},
      {run::kRunning, 509, 497 % 26}, {run::kRunning, 510, 0},    {run::kCommandLine, 600, 0},
  };
  for (const auto& c : cases) {
    m.engine.RunState = c.run_state;
    m.eval.DisplayColumn = c.column;
    ComposeLcd(s, m);
    EXPECT_EQ(FirstShownColumn(), c.first)
        << "run state " << c.run_state << ", column " << c.column;
  }
}

TEST_P(Compose, CodesWithoutAnImageShowTheFullBlock) {
  m.eval.DisplayColumn = 0;
  m.eval.DisplayBuffer[0] = 10;
  m.eval.DisplayBuffer[1] = 200;
  // 31 and 160 lie just outside the codes with images and 159 is the last one inside, so both
  // edges of the range are pinned.
  m.eval.DisplayBuffer[2] = 31;
  m.eval.DisplayBuffer[3] = 160;
  m.eval.DisplayBuffer[4] = 159;
  m.eval.DisplayBuffer[5] = 0x87;
  ComposeLcd(s, m);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(CellShows(i, kSubstituteCode)) << "cell " << i;
  EXPECT_TRUE(CellShows(4, 159));
  EXPECT_TRUE(CellShows(5, 0x87));
  EXPECT_FALSE(CellShows(5, kSubstituteCode));
}

TEST_P(Compose, EachIndicatorFollowsItsCondition) {
  using Setup = std::function<void(Machine&)>;
  const struct {
    const char* what;
    Setup setup;
    Indicator which;
    int state;
  } cases[] = {
      {"CTRL", [](Machine& m) { m.input.CtrlDown = 1; }, Indicator::kExt, 1},
      {"SHIFT", [](Machine& m) { m.input.ShiftDown = 1; }, Indicator::kShift, 1},
      {"ALT", [](Machine& m) { m.input.AltDown = 1; }, Indicator::kAlt, 1},
      {"page select", [](Machine& m) { m.engine.RunState = run::kPageSelect; }, Indicator::kRunWrt,
       1},
      {"RAD", [](Machine& m) { m.settings.AngleMode = 1; }, Indicator::kAngle, 1},
      {"GRA", [](Machine& m) { m.settings.AngleMode = 2; }, Indicator::kAngle, 2},
      {"stray angle mode", [](Machine& m) { m.settings.AngleMode = 7; }, Indicator::kAngle, 0},
      {"trace", [](Machine& m) { m.engine.TraceOn = true; }, Indicator::kTrace, 1},
      {"MODE 7", [](Machine& m) { m.engine.Mode7Flag = 1; }, Indicator::kPrint, 1},
      {"output wait", [](Machine& m) { m.engine.RunState = run::kOutputWait; }, Indicator::kStop,
       1},
      {"stopped", [](Machine& m) { m.engine.RunState = run::kStopped; }, Indicator::kStop, 1},
      {"break display", [](Machine& m) { m.engine.RunState = run::kBreakDisplay; },
       Indicator::kStop, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new machine for each case keeps one condition from leaking into the next. The screen state
    // is shared on purpose of the loop's second check: an indicator lit by the case before must go
    // dark again.
    auto fresh = std::make_unique<Machine>(host);
    // This comes before the setup so that a case can replace the run state with its own.
    fresh->engine.RunState = run::kRunning;
    c.setup(*fresh);
    ComposeLcd(s, *fresh);
    EXPECT_TRUE(IndicatorShows(c.which, c.state));
    for (int i = 0; i < kIndicatorCount; ++i) {
      auto other = static_cast<Indicator>(i);
      if (other == c.which) continue;
      EXPECT_TRUE(IndicatorShows(other, 0)) << "indicator " << i;
    }
  }
}

TEST_P(Compose, NothingIsDrawnWhileTheSheetIsNotReady) {
  // The copy is taken after the skin has drawn the empty LCD; composing the alphabet over it would
  // change these pixels.
  std::vector<std::uint8_t> before = s.back_buffer.pixels;
  s.SheetReady = 0;
  m.eval.DisplayColumn = 0;
  ComposeLcd(s, m);
  EXPECT_EQ(s.back_buffer.pixels, before);
}

TEST_P(Compose, AfterATickWithShiftHeld) {
  LoadAndRun(u"[P0]\n10 PRINT \"AB\"\n");
  m.input.ShiftDown = 1;
  Tick();
  ComposeLcd(s, m);
  EXPECT_TRUE(IndicatorShows(Indicator::kShift, 1));
  EXPECT_TRUE(CellShows(0, u'A'));
  EXPECT_TRUE(CellShows(1, u'B'));
  // The constructor left a C in column 2, so a blank here shows that the run replaced the old
  // display contents.
  EXPECT_TRUE(CellShows(2, u' '));
}

INSTANTIATE_TEST_SUITE_P(Paths, Compose, test::BothPaths(), test::PathName);

}  // namespace
}  // namespace ks700::screen
