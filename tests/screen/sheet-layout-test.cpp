// The piece table: character images in rows of 16 from the bottom up, the empty LCD
// and the 17 indicator images where the sheet's users expect them.
#include "screen/sheet-layout.hpp"

#include <gtest/gtest.h>

namespace ks700::screen {
namespace {

struct PieceCase {
  int piece;
  Piece expected;
};

TEST(PieceTable, CharacterImagesRunBottomUp) {
  const PieceCase cases[] = {
      {0, {0, 432, 32, 42}},     // code 32
      {15, {480, 432, 32, 42}},  // code 47
      {16, {0, 384, 32, 42}},    // code 48
      {33, {32, 336, 32, 42}},   // code 65
      {112, {0, 96, 32, 42}},    // code 144
      {127, {480, 96, 32, 42}},  // code 159
      {128, {120, 8, 392, 88}},  // the empty LCD
  };
  for (const auto& c : cases) {
    const Piece& p = kPieceTable[c.piece];
    EXPECT_EQ(p.x, c.expected.x) << "piece " << c.piece;
    EXPECT_EQ(p.y, c.expected.y) << "piece " << c.piece;
    EXPECT_EQ(p.width, c.expected.width) << "piece " << c.piece;
    EXPECT_EQ(p.height, c.expected.height) << "piece " << c.piece;
  }
}

TEST(PieceTable, IndicatorImages) {
  const PieceCase cases[] = {
      {129, {0, 84, 32, 12}},   {130, {32, 84, 32, 12}},  {131, {64, 84, 28, 12}},
      {132, {92, 84, 28, 12}},  {133, {0, 52, 36, 28}},   {134, {36, 52, 36, 28}},
      {135, {72, 68, 20, 12}},  {136, {92, 68, 20, 12}},  {137, {72, 52, 16, 16}},
      {138, {88, 52, 16, 16}},  {139, {0, 40, 40, 12}},   {140, {40, 40, 40, 12}},
      {141, {0, 28, 96, 12}},   {142, {0, 16, 96, 12}},   {143, {0, 4, 96, 12}},
      {144, {104, 52, 16, 16}}, {145, {104, 36, 16, 16}},
  };
  ASSERT_EQ(std::size(cases), std::size_t{kPieceCount - kFirstIndicatorPiece});
  for (const auto& c : cases) {
    const Piece& p = kPieceTable[c.piece];
    EXPECT_EQ(p.x, c.expected.x) << "piece " << c.piece;
    EXPECT_EQ(p.y, c.expected.y) << "piece " << c.piece;
    EXPECT_EQ(p.width, c.expected.width) << "piece " << c.piece;
    EXPECT_EQ(p.height, c.expected.height) << "piece " << c.piece;
  }
}

}  // namespace
}  // namespace ks700::screen
