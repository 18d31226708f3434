// The LCD as a terminal shows it: the composed 392 x 88 picture sampled into the 12
// cells' 5 x 7 dots, each dot classed as glass, shadow (unlit) or text (lit) by the
// nearest of the three LCD colours, and the indicators by name. Reads the picture and
// the settings only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/machine.hpp"
#include "screen/screen-state.hpp"
#include "screen/sheet-layout.hpp"

namespace ks700::cli::play {

enum class Shade : std::uint8_t { kGlass, kShadow, kText };
inline constexpr int kShades = 3;

// The dots of one frame, cell by cell, row by row.
struct DotFrame {
  Shade dot[screen::kLcdCells][screen::kDotRows][screen::kDotColumns];
};

// The pixel at (x, y) of the picture as 0xRRGGBB.
std::uint32_t PixelAt(const screen::BackBuffer& lcd, int x, int y);

// The shade among the three whose colour lies nearest.
Shade NearestShade(std::uint32_t rgb, const Settings& colours);

// Each dot sampled at its centre.
DotFrame SampleDots(const screen::BackBuffer& lcd, const Settings& colours);

// One terminal row shows two dot rows: the glyph for a pair of lit flags (upper,
// lower), a half or full block, or ASCII look-alikes when the terminal has no UTF-8.
const char* HalfBlockGlyph(bool upper_lit, bool lower_lit, bool utf8);

// Where an indicator's name stands in the 71 columns of the dot view, and its names.
struct IndicatorLabel {
  screen::Indicator which;
  int state;  // the state in which this name is lit
  const char* name;
  int column;
};
inline constexpr IndicatorLabel kIndicatorLabels[] = {
    {screen::Indicator::kExt, 1, "EXT", 0},     {screen::Indicator::kShift, 1, "S", 4},
    {screen::Indicator::kAlt, 1, "F", 6},       {screen::Indicator::kRunWrt, 0, "RUN", 9},
    {screen::Indicator::kRunWrt, 1, "WRT", 13}, {screen::Indicator::kAngle, 0, "DEG", 18},
    {screen::Indicator::kAngle, 1, "RAD", 22},  {screen::Indicator::kAngle, 2, "GRA", 26},
    {screen::Indicator::kTrace, 1, "TR", 34},   {screen::Indicator::kPrint, 1, "PRT", 55},
    {screen::Indicator::kStop, 1, "STOP", 62},
};
inline constexpr int kDotViewColumns =
    screen::kLcdCells * (screen::kDotColumns + 1) - 1;  // 71: a blank column between cells

// The indicators as one line of text: a lit name as it is, an unlit one in lower case.
std::string IndicatorLine(const Machine& m);

}  // namespace ks700::cli::play
