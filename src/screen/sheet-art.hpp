// Sheet art: the character and indicator drawings of resources/sheet, compiled in
// from their text and checked while compiling, so a drawing that does not fit its
// piece fails the build. Read only; the builder turns it into sheet pixels.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "screen/sheet-layout.hpp"

namespace ks700::screen {

inline constexpr int kMaxArtRows = 28;   // the tallest indicator image
inline constexpr int kMaxArtPieces = 3;  // DEG, RAD and GRA share one drawing
inline constexpr int kMaxArtBlocks = 12;

struct ArtPiece {
  int piece;
  int lit_group;  // 0 lights no segment
};

// One drawing of indicators.txt: cut into pieces of the sheet, or placed on the
// empty LCD (never lit).
struct ArtBlock {
  std::array<ArtPiece, kMaxArtPieces> pieces{};
  int piece_count = 0;
  bool on_lcd = false;
  int x = 0, y = 0;  // place on the empty LCD
  int width = 0, height = 0;
  std::array<std::string_view, kMaxArtRows> rows{};
};

// Dot rows of the built-in image of a code 32 to 159, top row first; bit 4 is the left
// dot column.
const std::array<std::uint8_t, kDotRows>& GlyphDots(int code);

std::span<const ArtBlock> SheetArt();

// The colour index of one art cell, with the segments of lit_group lit.
std::uint8_t ArtRole(char cell, int lit_group);

}  // namespace ks700::screen
