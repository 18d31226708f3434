// The built-in sheet: the dot geometry of its character images, the indicator images
// and the empty LCD in their palette roles, and the colour table from the settings.
#include "screen/builtin-sheet.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ks700::screen {
namespace {

class BuiltinSheet : public ::testing::Test {
 protected:
  BuiltinSheet() : sheet(kSheetPixelBytes) {
    DrawBuiltinSheet(std::span<std::uint8_t, kSheetPixelBytes>(sheet.data(), sheet.size()));
  }

  std::uint8_t At(const Piece& p, int x, int y) const {
    return sheet[(p.y + y) * kSheetWidth + p.x + x];
  }

  // The image of a code read back from the pixels: one text row per dot row, '#' for a
  // dot all in the text index, '.' for one all in the shadow index, '?' otherwise.
  std::vector<std::string> DotsOf(int code) const {
    const Piece& p = kPieceTable[code - kFirstImageCode];
    std::vector<std::string> rows;
    for (int r = 0; r < kDotRows; ++r) {
      std::string row;
      for (int c = 0; c < kDotColumns; ++c) row += DotAt(p, c * 5, r * 6);
      rows.push_back(row);
    }
    return rows;
  }

  char DotAt(const Piece& p, int x0, int y0) const {
    int lit = 0, unlit = 0;
    for (int y = y0; y < y0 + 5; ++y)
      for (int x = x0; x < x0 + 4; ++x) {
        lit += At(p, x, y) == role::kText;
        unlit += At(p, x, y) == role::kShadow;
      }
    return lit == 20 ? '#' : unlit == 20 ? '.' : '?';
  }

  // Every pixel of the image outside its dots is glass.
  bool GapsAreGlass(const Piece& p) const {
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        bool in_dot = x < 24 && x % 5 < 4 && y < 41 && y % 6 < 5;
        if (!in_dot && At(p, x, y) != role::kGlass) return false;
      }
    return true;
  }

  int Count(const Piece& p, std::uint8_t index) const {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) n += At(p, x, y) == index;
    return n;
  }

  std::vector<std::uint8_t> sheet;
};

TEST_F(BuiltinSheet, CharacterImagesFollowTheDotGeometry) {
  using Rows = std::vector<std::string>;
  EXPECT_EQ(DotsOf(65), (Rows{".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}));
  EXPECT_EQ(DotsOf(92), (Rows{"#...#", ".#.#.", "#####", "..#..", "#####", "..#..", "..#.."}))
      << "92 is the yen sign";
  EXPECT_EQ(DotsOf(94), (Rows{"..#..", ".###.", "#.#.#", "..#..", "..#..", "..#..", "..#.."}))
      << "94 is the up arrow";
  EXPECT_EQ(DotsOf(128), (Rows{".....", ".....", ".....", ".....", ".....", ".....", "#####"}));
  EXPECT_EQ(DotsOf(148), Rows(7, "#####")) << "the full block";
  EXPECT_EQ(DotsOf(32), Rows(7, ".....")) << "the blank";
  for (int code = kFirstImageCode; code <= kLastImageCode; ++code)
    EXPECT_TRUE(GapsAreGlass(kPieceTable[code - kFirstImageCode])) << "code " << code;
}

TEST_F(BuiltinSheet, IndicatorImagesAreLitOnlyInTheirLitState) {
  const int unlit[] = {129, 131, 135, 137, 139, 144};
  const int lit[] = {130, 132, 136, 138, 140, 145};
  for (int piece : unlit) {
    EXPECT_EQ(Count(kPieceTable[piece], role::kText), 0) << "piece " << piece;
    EXPECT_GT(Count(kPieceTable[piece], role::kShadow), 0) << "piece " << piece;
  }
  for (int piece : lit) {
    EXPECT_GT(Count(kPieceTable[piece], role::kText), 0) << "piece " << piece;
    EXPECT_EQ(Count(kPieceTable[piece], role::kShadow), 0) << "piece " << piece;
  }
  // RUN/WRT and DEG/RAD/GRA light one part each and leave the others as shadow.
  for (int piece : {133, 134, 141, 142, 143}) {
    EXPECT_GT(Count(kPieceTable[piece], role::kText), 0) << "piece " << piece;
    EXPECT_GT(Count(kPieceTable[piece], role::kShadow), 0) << "piece " << piece;
  }
}

TEST_F(BuiltinSheet, EmptyLcdShowsEveryCellUnlit) {
  const Piece& lcd = kPieceTable[kEmptyLcdPiece];
  EXPECT_EQ(Count(lcd, role::kText), 0);
  for (int i = 0; i < kLcdCells; ++i) {
    Piece cell{lcd.x + kCellX + kCellPitch * i, lcd.y + kCellY, kImageWidth, kImageHeight};
    for (int r = 0; r < kDotRows; ++r)
      for (int c = 0; c < kDotColumns; ++c)
        ASSERT_EQ(DotAt(cell, c * 5, r * 6), '.') << "cell " << i << " dot " << r << "," << c;
    EXPECT_TRUE(GapsAreGlass(cell)) << "cell " << i;
  }
}

TEST_F(BuiltinSheet, UsesOnlyTheSixRoles) {
  for (std::uint8_t index : sheet) ASSERT_LE(index, role::kGap);
}

TEST(BuiltinColours, DefaultsAndTheMiddleTone) {
  Settings settings;
  ColourTable colours;
  BuildBuiltinColours(settings, colours);
  EXPECT_EQ(colours[1], 0xB0C86Eu);
  EXPECT_EQ(colours[2], 0x90B068u);
  EXPECT_EQ(colours[3], (72u << 16) | (100u << 8) | 52u);
  EXPECT_EQ(colours[4], 0x001900u);
}

TEST(BuiltinColours, SettingsReplaceEntriesOneToFour) {
  Settings settings;
  settings.TextColour = 0x0A0B0C;
  settings.TextShadowColour = 0xFFFFFF;
  settings.BackgroundColour = 0xFF123456;  // a stray top byte is not a colour
  ColourTable colours;
  BuildBuiltinColours(settings, colours);
  EXPECT_EQ(colours[1], 0x123456u);
  EXPECT_EQ(colours[2], 0xFFFFFFu);
  EXPECT_EQ(colours[3], 0x848585u) << "(10+255)/2, (11+255)/2, (12+255)/2 rounded down";
  EXPECT_EQ(colours[4], 0x0A0B0Cu);
}

}  // namespace
}  // namespace ks700::screen
