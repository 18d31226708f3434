// The LCD as a terminal shows it: the session's dot frame in half blocks, and the
// indicators by name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ks700/lcd.hpp"

namespace ks700::cli::play {

// One terminal row shows two dot rows: the glyph for a pair of lit flags (upper,
// lower), a half or full block, or ASCII look-alikes when the terminal has no UTF-8.
const char* HalfBlockGlyph(bool upper_lit, bool lower_lit, bool utf8);

// Where an indicator's name stands in the 71 columns of the dot view, and its names.
struct IndicatorLabel {
  Indicator which;
  int state;  // the state in which this name is lit
  const char* name;
  int column;
};
inline constexpr IndicatorLabel kIndicatorLabels[] = {
    {Indicator::kExt, 1, "EXT", 0},     {Indicator::kShift, 1, "S", 4},
    {Indicator::kAlt, 1, "F", 6},       {Indicator::kRunWrt, 0, "RUN", 9},
    {Indicator::kRunWrt, 1, "WRT", 13}, {Indicator::kAngle, 0, "DEG", 18},
    {Indicator::kAngle, 1, "RAD", 22},  {Indicator::kAngle, 2, "GRA", 26},
    {Indicator::kTrace, 1, "TR", 34},   {Indicator::kPrint, 1, "PRT", 55},
    {Indicator::kStop, 1, "STOP", 62},
};
inline constexpr int kDotViewColumns =
    kLcdCells * (kDotColumns + 1) - 1;  // 71: a blank column between cells

// The indicators as one line of text: a lit name as it is, an unlit one in lower case.
std::string IndicatorLine(const DotFrame& frame);

}  // namespace ks700::cli::play
