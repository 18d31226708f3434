// The built-in character sheet: character images from glyphs.txt, indicator images
// and the empty LCD from indicators.txt, laid out by the piece table.
#include "screen/builtin-sheet.hpp"

#include <algorithm>

#include "screen/sheet-art.hpp"

namespace ks700::screen {

namespace {

// Colours of the indices no piece uses, so that a repainted sheet shows its frame.
constexpr std::uint32_t kUncoveredColour = 0x000000;
constexpr std::uint32_t kGapColour = 0x808080;
constexpr std::uint32_t kColourMask = 0xFFFFFF;

// Writes into the sheet at (x, y) of a piece, or of the empty LCD piece.
class Canvas {
 public:
  Canvas(std::span<std::uint8_t, kSheetPixelBytes> sheet, const Piece& area)
      : sheet_(sheet), area_(area) {}

  void Fill(int x, int y, int width, int height, std::uint8_t index) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, area_.width), y1 = std::min(y + height, area_.height);
    for (int row = y0; row < y1; ++row) {
      std::uint8_t* line = &sheet_[(area_.y + row) * kSheetWidth + area_.x];
      std::fill(line + x0, line + std::max(x0, x1), index);
    }
  }

  void Set(int x, int y, std::uint8_t index) { Fill(x, y, 1, 1, index); }

 private:
  std::span<std::uint8_t, kSheetPixelBytes> sheet_;
  Piece area_;
};

// The 35 dots of one cell at (x, y); dots is null for a cell of unlit dots.
void DrawDots(Canvas& canvas, int x, int y, const std::array<std::uint8_t, kDotRows>* dots) {
  for (int r = 0; r < kDotRows; ++r) {
    for (int c = 0; c < kDotColumns; ++c) {
      bool lit = dots != nullptr && ((*dots)[r] >> (kDotColumns - 1 - c) & 1) != 0;
      canvas.Fill(x + c * kDotPitchX, y + r * kDotPitchY, kDotWidth, kDotHeight,
                  lit ? role::kText : role::kShadow);
    }
  }
}

void DrawCharacterImages(std::span<std::uint8_t, kSheetPixelBytes> sheet) {
  for (int i = 0; i < kCharImages; ++i) {
    Canvas canvas(sheet, kPieceTable[i]);
    canvas.Fill(0, 0, kImageWidth, kImageHeight, role::kGlass);
    DrawDots(canvas, 0, 0, &GlyphDots(kFirstImageCode + i));
  }
}

void DrawArt(Canvas& canvas, int x, int y, const ArtBlock& art, int lit_group) {
  for (int row = 0; row < art.height; ++row)
    for (int col = 0; col < art.width; ++col)
      canvas.Set(x + col, y + row, ArtRole(art.rows[row][col], lit_group));
}

void DrawIndicatorImages(std::span<std::uint8_t, kSheetPixelBytes> sheet) {
  for (const ArtBlock& art : SheetArt()) {
    for (int i = 0; i < art.piece_count; ++i) {
      Canvas canvas(sheet, kPieceTable[art.pieces[i].piece]);
      DrawArt(canvas, 0, 0, art, art.pieces[i].lit_group);
    }
  }
}

const ArtBlock* ArtOfPiece(int piece) {
  for (const ArtBlock& art : SheetArt())
    for (int i = 0; i < art.piece_count; ++i)
      if (art.pieces[i].piece == piece) return &art;
  return nullptr;
}

// The glass with every dot cell and every indicator unlit, drawn in the order the
// composer draws over it, and the marks that are never lit.
void DrawEmptyLcd(std::span<std::uint8_t, kSheetPixelBytes> sheet) {
  Canvas canvas(sheet, kPieceTable[kEmptyLcdPiece]);
  canvas.Fill(0, 0, kLcdWidth, kLcdHeight, role::kGlass);
  for (int i = 0; i < kLcdCells; ++i) DrawDots(canvas, kCellX + kCellPitch * i, kCellY, nullptr);
  for (const IndicatorPlace& place : kIndicatorPlaces)
    if (const ArtBlock* art = ArtOfPiece(place.base_piece))
      DrawArt(canvas, place.x, place.y, *art, 0);
  for (const ArtBlock& art : SheetArt())
    if (art.on_lcd) DrawArt(canvas, art.x, art.y, art, 0);
}

}  // namespace

void DrawBuiltinSheet(std::span<std::uint8_t, kSheetPixelBytes> sheet) {
  std::fill(sheet.begin(), sheet.end(), role::kUncovered);
  // The strips between the rows of character images.
  int images_top = kPieceTable[kCharImages - 1].y;
  Canvas whole(sheet, {0, 0, kSheetWidth, kSheetHeight});
  whole.Fill(0, images_top, kSheetWidth, kSheetHeight - images_top, role::kGap);
  DrawCharacterImages(sheet);
  DrawIndicatorImages(sheet);
  DrawEmptyLcd(sheet);
}

std::uint32_t MeanColour(std::uint32_t a, std::uint32_t b) {
  std::uint32_t mean = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    mean |= (((a >> shift & 0xFF) + (b >> shift & 0xFF)) / 2) << shift;
  return mean;
}

void BuildBuiltinColours(const Settings& settings, ColourTable& colours) {
  colours.fill(kUncoveredColour);
  colours[role::kGlass] = settings.BackgroundColour & kColourMask;
  colours[role::kShadow] = settings.TextShadowColour & kColourMask;
  colours[role::kTone] = MeanColour(settings.TextColour, settings.TextShadowColour);
  colours[role::kText] = settings.TextColour & kColourMask;
  colours[role::kGap] = kGapColour;
}

}  // namespace ks700::screen
