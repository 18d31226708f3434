// Sheet art: compile-time readers for glyphs.txt and indicators.txt. Each reader
// returns the first line that does not parse, and a static_assert names the file.
#include "screen/sheet-art.hpp"

namespace ks700::screen {

namespace {

// Parses the character and indicator drawings while compiling, so that a malformed drawing stops
// the build and no parsing is left for run time. LineReader feeds both parsers: ReadGlyphs fills
// one dot matrix per character code, and ReadArt collects blocks of art with the pieces they draw.
// The results are the constants kGlyphs and kArt, which GlyphDots and SheetArt hand out. ArtRole
// then turns an art cell into a colour role for the group that is lit.
constexpr std::string_view kGlyphText =
#include "screen/glyphs.inc"
    ;

// The rows in kArt are views into this text, not copies, so it must live as long as they do.
constexpr std::string_view kIndicatorText =
#include "screen/indicators.inc"
    ;

// The lines of a text one at a time, with their numbers from 1.
class LineReader {
 public:
  constexpr explicit LineReader(std::string_view text) : text_(text) {}

  // A newline at the very end of the text gives no extra empty line.
  constexpr bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    // Drops the CR of a CRLF ending, which would otherwise count as a stray character in a row.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    return true;
  }

  // The number of the line Next returned last; 0 before the first call, which leaves 0 free to
  // mean "no fault".
  constexpr int Number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int number_ = 0;
};

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a decimal or 0x number at pos; false when there is none.
constexpr bool ReadNumber(std::string_view s, std::size_t& pos, int& value) {
  int base = 10;
  if (s.substr(pos, 2) == "0x") {
    base = 16;
    pos += 2;
  }
  std::size_t start = pos;
  value = 0;
  while (pos < s.size()) {
    int d = HexValue(s[pos]);
    // The limit keeps value far from overflow: at most 100000 * 16 + 15 = 1600015. The base test
    // ends a decimal number at a letter, so "12a" gives 12 and leaves pos on the 'a'.
    if (d < 0 || d >= base || value > 100000) break;
    value = value * base + d;
    ++pos;
  }
  return pos > start;
}

// Applies between blocks only. Inside a glyph block a line may start with '#', which is a lit dot
// there.
constexpr bool IsSkipped(std::string_view line) {
  return line.empty() || line[0] == '#';
}

// ---- glyphs.txt ----------------------------------------------------------------------

struct GlyphSet {
  // One byte per row of dots, the leftmost dot in bit kDotColumns - 1, as DrawDots reads it.
  std::array<std::array<std::uint8_t, kDotRows>, kCharImages> dots{};
  std::array<bool, kCharImages> defined{};
  int fault_line = 0;    // first line that does not parse
  int missing_code = 0;  // first code without an image
};

// Images are separated by one space, so n of them take n * kStep - 1 characters. With 5 dot
// columns, 17 characters give 18 / 6 = 3. An empty row gives 0, which the caller rejects.
constexpr int CountImages(std::string_view row) {
  constexpr int kStep = kDotColumns + 1;
  if ((row.size() + 1) % kStep != 0) return 0;
  return static_cast<int>(row.size() + 1) / kStep;
}

// One row of dots of up to eight images; false on a stray character.
constexpr bool ReadDotRow(std::string_view row, int first, int r, GlyphSet& set) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    // k is the image within the row and c the column in it; column kDotColumns is the separating
    // space.
    int k = static_cast<int>(i) / (kDotColumns + 1), c = static_cast<int>(i) % (kDotColumns + 1);
    char ch = row[i];
    if (c == kDotColumns) {
      if (ch != ' ') return false;
    } else if (ch == '#') {
      set.dots[first - kFirstImageCode + k][r] |= 1 << (kDotColumns - 1 - c);
    } else if (ch != '.') {
      return false;
    }
  }
  return true;
}

constexpr bool ReadGlyphBlock(LineReader& lines, std::string_view header, GlyphSet& set) {
  std::size_t pos = 1;
  while (pos < header.size() && header[pos] == ' ') ++pos;
  int first = 0;
  if (header[0] != '=' || !ReadNumber(header, pos, first)) return false;
  // -1 until the first row sets the count, which the other rows must then repeat.
  int count = -1;
  for (int r = 0; r < kDotRows; ++r) {
    std::string_view row;
    if (!lines.Next(row)) return false;
    int n = CountImages(row);
    if (n == 0 || (count >= 0 && n != count)) return false;
    count = n;
    // Must come before ReadDotRow, which indexes the dots by code without a check of its own.
    if (first < kFirstImageCode || first + n - 1 > kLastImageCode) return false;
    if (!ReadDotRow(row, first, r, set)) return false;
  }
  for (int k = 0; k < count; ++k) {
    bool& defined = set.defined[first - kFirstImageCode + k];
    if (defined) return false;  // drawn twice
    defined = true;
  }
  return true;
}

constexpr GlyphSet ReadGlyphs(std::string_view text) {
  GlyphSet set;
  LineReader lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (IsSkipped(line)) continue;
    if (!ReadGlyphBlock(lines, line, set)) {
      // The last line read, so a bad row is reported by its own number, not by its header's.
      set.fault_line = lines.Number();
      return set;
    }
  }
  for (int i = 0; i < kCharImages; ++i) {
    if (!set.defined[i]) {
      set.missing_code = kFirstImageCode + i;
      break;
    }
  }
  return set;
}

constexpr GlyphSet kGlyphs = ReadGlyphs(kGlyphText);
static_assert(kGlyphs.fault_line == 0, "resources/sheet/glyphs.txt: this line does not parse");
static_assert(kGlyphs.missing_code == 0, "resources/sheet/glyphs.txt: a code has no image");

// ---- indicators.txt ------------------------------------------------------------------

struct ArtSet {
  std::array<ArtBlock, kMaxArtBlocks> blocks{};
  int count = 0;
  int fault_line = 0;
  // 0 can mean "none" because piece 0 is a character image.
  int missing_piece = 0;  // first indicator piece that no drawing gives
};

constexpr bool IsArtCell(char c) {
  return c == '.' || (c >= '1' && c <= '3') || (c >= 'a' && c <= 'c');
}

constexpr void SkipBlanks(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
}

// "= lcd X,Y ..." or "= PIECE:GROUP PIECE:GROUP ... name".
constexpr bool ReadArtHeader(std::string_view header, ArtBlock& block) {
  if (header[0] != '=') return false;
  std::size_t pos = 1;
  SkipBlanks(header, pos);
  if (header.substr(pos, 4) == "lcd ") {
    pos += 4;
    SkipBlanks(header, pos);
    block.on_lcd = true;
    // The comma must follow X directly and Y the comma: "3,4" parses, "3, 4" does not. Text after
    // Y is not looked at.
    return ReadNumber(header, pos, block.x) && pos < header.size() && header[pos++] == ',' &&
           ReadNumber(header, pos, block.y);
  }
  // The first word that does not start with a digit ends the pairs; it is the name, which is not
  // read.
  while (pos < header.size() && IsDigit(header[pos])) {
    if (block.piece_count == kMaxArtPieces) return false;
    ArtPiece& p = block.pieces[block.piece_count++];
    if (!ReadNumber(header, pos, p.piece) || pos >= header.size() || header[pos++] != ':' ||
        !ReadNumber(header, pos, p.lit_group) || p.lit_group > 3)
      return false;
    // FitsItsPlace indexes the piece table with this number, so it has to be in range by now.
    if (p.piece < kFirstIndicatorPiece || p.piece >= kPieceCount) return false;
    SkipBlanks(header, pos);
  }
  return block.piece_count > 0;
}

constexpr bool ReadArtRows(LineReader& lines, ArtBlock& block) {
  std::string_view row;
  // An empty line or the end of the text closes the block. A '#' line is no comment here and fails
  // as a bad cell.
  while (lines.Next(row) && !row.empty()) {
    if (block.height == kMaxArtRows) return false;
    if (block.height == 0) block.width = static_cast<int>(row.size());
    // Equal widths let DrawArt index each row up to block.width.
    if (static_cast<int>(row.size()) != block.width) return false;
    for (char c : row)
      if (!IsArtCell(c)) return false;
    block.rows[block.height++] = row;
  }
  return block.height > 0;
}

// LCD art has to end inside the LCD, while piece art must match the size of its pieces exactly, so
// that drawing it leaves no pixel of the piece uncovered.
constexpr bool FitsItsPlace(const ArtBlock& block) {
  if (block.on_lcd)
    return block.x + block.width <= kLcdWidth && block.y + block.height <= kLcdHeight;
  for (int i = 0; i < block.piece_count; ++i) {
    const Piece& p = kPieceTable[block.pieces[i].piece];
    if (p.width != block.width || p.height != block.height) return false;
  }
  return true;
}

constexpr int FirstMissingPiece(const ArtSet& set) {
  for (int piece = kFirstIndicatorPiece; piece < kPieceCount; ++piece) {
    int given = 0;
    for (int b = 0; b < set.count; ++b)
      for (int i = 0; i < set.blocks[b].piece_count; ++i)
        given += set.blocks[b].pieces[i].piece == piece;
    // Catches both a piece without a drawing (0) and one drawn more than once (2 or more).
    if (given != 1) return piece;
  }
  return 0;
}

constexpr ArtSet ReadArt(std::string_view text) {
  ArtSet set;
  LineReader lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (IsSkipped(line)) continue;
    // Kept because ReadArtRows moves the reader on; a fault anywhere in the block is reported at
    // its header.
    int header_line = lines.Number();
    ArtBlock block;
    // The order matters: the count guards the store below, and FitsItsPlace needs the pieces from
    // the header and the size from the rows.
    if (set.count == kMaxArtBlocks || !ReadArtHeader(line, block) || !ReadArtRows(lines, block) ||
        !FitsItsPlace(block)) {
      set.fault_line = header_line;
      return set;
    }
    set.blocks[set.count++] = block;
  }
  set.missing_piece = FirstMissingPiece(set);
  return set;
}

constexpr ArtSet kArt = ReadArt(kIndicatorText);
static_assert(kArt.fault_line == 0, "resources/sheet/indicators.txt: this block does not parse");
static_assert(kArt.missing_piece == 0,
              "resources/sheet/indicators.txt: a piece is drawn twice or not at all");

}  // namespace

// The code is not checked: it must lie between kFirstImageCode and kLastImageCode.
const std::array<std::uint8_t, kDotRows>& GlyphDots(int code) {
  return kGlyphs.dots[code - kFirstImageCode];
}

std::span<const ArtBlock> SheetArt() {
  return {kArt.blocks.data(), static_cast<std::size_t>(kArt.count)};
}

// Digits are text when their group is lit and shadow otherwise; letters are tone when lit and
// plain glass otherwise. So 'b' with group 2 gives kTone, with group 1 kGlass. Group 0 matches no
// cell, which draws the art unlit.
std::uint8_t ArtRole(char cell, int lit_group) {
  if (cell >= '1' && cell <= '3') return cell - '0' == lit_group ? role::kText : role::kShadow;
  if (cell >= 'a' && cell <= 'c') return cell - 'a' + 1 == lit_group ? role::kTone : role::kGlass;
  return role::kGlass;
}

}  // namespace ks700::screen
