// Sheet layout: where every piece lies in the 512 x 480 character sheet, the dot
// geometry of a character image, the colour-index roles and where the pieces go on
// the 392 x 88 LCD. Pure data; the builder, the loader and the composer share it.
#pragma once

#include <array>
#include <cstdint>

#include "ks700/lcd.hpp"

namespace ks700::screen {

inline constexpr int kSheetWidth = 512;
inline constexpr int kSheetHeight = 480;
inline constexpr int kSheetPixelBytes = kSheetWidth * kSheetHeight;  // 8 bits a pixel
inline constexpr int kPaletteEntries = 256;

inline constexpr int kLcdWidth = kLcdPixelWidth;
inline constexpr int kLcdHeight = kLcdPixelHeight;

// Character images: codes 32 to 159, one piece each; any other code shows the block.
inline constexpr int kFirstImageCode = 32;
inline constexpr int kLastImageCode = 159;
inline constexpr int kCharImages = kLastImageCode - kFirstImageCode + 1;
inline constexpr int kSubstituteCode = 148;  // the full block

inline constexpr int kImageWidth = 32;
inline constexpr int kImageHeight = 42;
inline constexpr int kImagesPerRow = 16;
inline constexpr int kImageRowPitch = 48;
inline constexpr int kTopImageRowY = 432;  // codes 32 to 47; later codes lie above

// A 5 x 7 dot matrix: dot column c covers x 5c to 5c+3, dot row r covers y 6r to 6r+4.
using ks700::kDotColumns;
using ks700::kDotRows;
inline constexpr int kDotWidth = 4;
inline constexpr int kDotHeight = 5;
inline constexpr int kDotPitchX = 5;
inline constexpr int kDotPitchY = 6;

// Colour-table indices of the built-in sheet.
namespace role {
inline constexpr std::uint8_t kUncovered = 0;  // sheet area outside every piece
inline constexpr std::uint8_t kGlass = 1;      // LCD background
inline constexpr std::uint8_t kShadow = 2;     // unlit dots and segments
inline constexpr std::uint8_t kTone = 3;       // soft edges of lit indicator art
inline constexpr std::uint8_t kText = 4;       // lit dots and segments
inline constexpr std::uint8_t kGap = 5;        // between the rows of character images
}  // namespace role

struct Piece {
  std::int32_t x, y, width, height;
};

inline constexpr int kEmptyLcdPiece = 128;
inline constexpr int kFirstIndicatorPiece = 129;
inline constexpr int kPieceCount = 146;

namespace detail {

// Pieces 129 to 145 in order: the unlit and lit images of each indicator.
inline constexpr Piece kIndicatorPieces[] = {
    {0, 84, 32, 12},   {32, 84, 32, 12},   // EXT
    {64, 84, 28, 12},  {92, 84, 28, 12},   // PRT
    {0, 52, 36, 28},   {36, 52, 36, 28},   // RUN lit / WRT lit
    {72, 68, 20, 12},  {92, 68, 20, 12},   // TR
    {72, 52, 16, 16},  {88, 52, 16, 16},   // S in a box
    {0, 40, 40, 12},   {40, 40, 40, 12},   // STOP
    {0, 28, 96, 12},   {0, 16, 96, 12},    // DEG lit, RAD lit
    {0, 4, 96, 12},                        // GRA lit
    {104, 52, 16, 16}, {104, 36, 16, 16},  // F in a box
};
static_assert(std::size(kIndicatorPieces) == kPieceCount - kFirstIndicatorPiece);

constexpr std::array<Piece, kPieceCount> MakePieceTable() {
  std::array<Piece, kPieceCount> table{};
  for (int i = 0; i < kCharImages; ++i) {
    table[i] = {(i % kImagesPerRow) * kImageWidth,
                kTopImageRowY - (i / kImagesPerRow) * kImageRowPitch, kImageWidth, kImageHeight};
  }
  table[kEmptyLcdPiece] = {120, 8, kLcdWidth, kLcdHeight};
  for (int i = kFirstIndicatorPiece; i < kPieceCount; ++i)
    table[i] = kIndicatorPieces[i - kFirstIndicatorPiece];
  return table;
}

constexpr bool AllPiecesInSheet(const std::array<Piece, kPieceCount>& table) {
  for (const Piece& p : table) {
    if (p.x < 0 || p.y < 0 || p.width <= 0 || p.height <= 0) return false;
    if (p.x + p.width > kSheetWidth || p.y + p.height > kSheetHeight) return false;
  }
  return true;
}

}  // namespace detail

inline constexpr std::array<Piece, kPieceCount> kPieceTable = detail::MakePieceTable();
static_assert(detail::AllPiecesInSheet(kPieceTable));

// ---- places on the LCD ---------------------------------------------------------------
inline constexpr int kCellX = 8;  // cell i is drawn at (kCellX + kCellPitch * i, kCellY)
inline constexpr int kCellPitch = 32;
inline constexpr int kCellY = 40;
using ks700::kLcdCells;

// The eight indicators, in the order they are drawn (ORDER INDICATOR).
using ks700::Indicator;
using ks700::kIndicatorCount;

struct IndicatorPlace {
  int base_piece;  // the piece for state 0; state n shows base_piece + n
  int states;
  int x, y;
};

// ORDER INDICATOR
inline constexpr std::array<IndicatorPlace, kIndicatorCount> kIndicatorPlaces = {{
    {129, 2, 4, 16},    // EXT: CTRL down
    {137, 2, 32, 4},    // S: SHIFT down
    {144, 2, 32, 20},   // F: ALT down
    {133, 2, 48, 8},    // RUN, or WRT in page selection
    {141, 3, 84, 16},   // DEG, RAD, GRA
    {135, 2, 184, 16},  // TR: the trace window is open
    {131, 2, 296, 16},  // PRT: MODE 7
    {139, 2, 332, 16},  // STOP
}};

constexpr bool AllPlacesInLcd() {
  for (const IndicatorPlace& p : kIndicatorPlaces) {
    for (int s = 0; s < p.states; ++s) {
      const Piece& piece = kPieceTable[p.base_piece + s];
      if (p.x < 0 || p.y < 0 || p.x + piece.width > kLcdWidth || p.y + piece.height > kLcdHeight)
        return false;
    }
  }
  return kCellX + kCellPitch * (kLcdCells - 1) + kImageWidth <= kLcdWidth &&
         kCellY + kImageHeight <= kLcdHeight;
}
static_assert(AllPlacesInLcd());

}  // namespace ks700::screen
