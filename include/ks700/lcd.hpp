// What the LCD shows, as values: the composed picture, its 12 cells of 5 x 7 dots and
// the indicators.
#pragma once

#include <cstdint>
#include <vector>

namespace ks700 {

inline constexpr int kLcdCells = 12;  // the visible characters
inline constexpr int kDotColumns = 5, kDotRows = 7;
inline constexpr int kLcdPixelWidth = 392, kLcdPixelHeight = 88;

// The composed LCD: 24-bit pixels, top row first, each pixel blue, green, red, rows
// padded to a multiple of four bytes as a 24-bit BMP stores them.
struct LcdPicture {
  static constexpr int kWidth = kLcdPixelWidth;
  static constexpr int kHeight = kLcdPixelHeight;
  static constexpr int kBitsPerPixel = 24;
  static constexpr int kStride = (kWidth * kBitsPerPixel / 8 + 3) / 4 * 4;

  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kStride * kHeight);
};
static_assert(LcdPicture::kStride == 1176);

enum class Indicator { kExt, kShift, kAlt, kRunWrt, kAngle, kTrace, kPrint, kStop };
inline constexpr int kIndicatorCount = 8;

// The LCD as dots: each of the 12 cells' 5 x 7 dots classed as glass, shadow (unlit) or
// text (lit), and each indicator's state (the angle 0 DEG, 1 RAD, 2 GRA; RUN/WRT 1 WRT;
// the others 1 lit).
enum class Shade : std::uint8_t { kGlass, kShadow, kText };
inline constexpr int kShades = 3;

struct DotFrame {
  Shade dot[kLcdCells][kDotRows][kDotColumns] = {};
  int indicators[kIndicatorCount] = {};

  int IndicatorState(Indicator which) const { return indicators[static_cast<int>(which)]; }
};

}  // namespace ks700
