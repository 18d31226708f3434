// Sampling the composed LCD for the terminal.
#include "cli/play/lcd-view.hpp"

#include <cctype>

#include "screen/lcd-compose.hpp"

namespace ks700::cli::play {

std::uint32_t PixelAt(const screen::BackBuffer& lcd, int x, int y) {
  const std::uint8_t* p = lcd.pixels.data() + y * screen::BackBuffer::kStride + x * 3;
  return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

Shade NearestShade(std::uint32_t rgb, const Settings& colours) {
  auto distance = [rgb](std::uint32_t other) {
    long d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      long a = (rgb >> shift) & 0xFF, b = (other >> shift) & 0xFF;
      d += (a - b) * (a - b);
    }
    return d;
  };
  const std::uint32_t shades[kShades] = {colours.BackgroundColour, colours.TextShadowColour,
                                         colours.TextColour};
  int best = 0;
  for (int i = 1; i < kShades; ++i)
    if (distance(shades[i]) < distance(shades[best])) best = i;
  return static_cast<Shade>(best);
}

DotFrame SampleDots(const screen::BackBuffer& lcd, const Settings& colours) {
  using namespace screen;
  DotFrame f;
  for (int cell = 0; cell < kLcdCells; ++cell) {
    for (int r = 0; r < kDotRows; ++r) {
      for (int c = 0; c < kDotColumns; ++c) {
        int x = kCellX + kCellPitch * cell + kDotPitchX * c + kDotWidth / 2;
        int y = kCellY + kDotPitchY * r + kDotHeight / 2;
        f.dot[cell][r][c] = NearestShade(PixelAt(lcd, x, y), colours);
      }
    }
  }
  return f;
}

const char* HalfBlockGlyph(bool upper_lit, bool lower_lit, bool utf8) {
  if (upper_lit && lower_lit) return utf8 ? "\u2588" : ":";
  if (upper_lit) return utf8 ? "\u2580" : "'";
  if (lower_lit) return utf8 ? "\u2584" : ".";
  return " ";
}

std::string IndicatorLine(const Machine& m) {
  std::string line(kDotViewColumns, ' ');
  for (const IndicatorLabel& l : kIndicatorLabels) {
    bool lit = screen::IndicatorState(m, l.which) == l.state;
    for (int i = 0; l.name[i] != 0; ++i) {
      char c = l.name[i];
      line[l.column + i] = lit ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return line;
}

}  // namespace ks700::cli::play
