// The toolbar images as text art: one character a pixel. '.' is transparent, and
// k black, w white, d dark grey, l light grey, y yellow, o orange, r red, g green,
// b blue, c cyan.
#include "ToolbarArt.hpp"

#include <QImage>
#include <QPixmap>

namespace ks700::shell {

namespace {

using Art = const char* const[ToolbarArt::kHeight];

// clang-format off
constexpr Art kOpenList = {
    "................",
    "................",
    ".kkkk...........",
    "kyyyyk..........",
    "kyyyyykkkkkkk...",
    "kyyyyyyyyyyyyk..",
    "kyykkkkkkkkkkkkk",
    "kyykoooooooooook",
    "kykoooooooooook.",
    "kykoooooooooook.",
    "kkoooooooooook..",
    "kkoooooooooook..",
    "kkkkkkkkkkkkk...",
    "................",
    "................",
};
// The dots in the middle are a real hole: they are transparent, so the toolbar's own background
// shows through them.
constexpr Art kConfig = {
    "................",
    ".......kk.......",
    "...kk.kllk.kk...",
    "..kllkkllkkllk..",
    "...kllllllllk...",
    "..kllldkkdlllk..",
    "kkklldk..kdllkkk",
    "kllllk....kllllk",
    "kkklldk..kdllkkk",
    "..kllldkkdlllk..",
    "...kllllllllk...",
    "..kllkkllkkllk..",
    "...kk.kllk.kk...",
    ".......kk.......",
    "................",
};
// The panel behind the letter is w, which is opaque white. A dot there would let the toolbar show
// through and lose the sheet's look on a dark background.
constexpr Art kAsciiMode = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwkkwwwwwk.",
    ".kwwwwkbbkwwwwk.",
    ".kwwwwkbbkwwwwk.",
    ".kwwwkbkkbkwwwk.",
    ".kwwwkbkkbkwwwk.",
    ".kwwkbbbbbbkwwk.",
    ".kwwkbkkkkbkwwk.",
    ".kwkbkwwwwkbkwk.",
    ".kwkkkwwwwkkkwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
};
// The second arrow fills the width to the last column, so its widest row ends in red with no black
// outline pixel. One more pixel would make that row 17 long and stop the build.
constexpr Art kOverdrive = {
    "................",
    "................",
    "..kk......kk....",
    "..krk.....krk...",
    "..krrk....krrk..",
    "..krrrk...krrrk.",
    "..krrrrk..krrrrk",
    "..krrrrrk.krrrrr",
    "..krrrrk..krrrrk",
    "..krrrk...krrrk.",
    "..krrk....krrk..",
    "..krk.....krk...",
    "..kk......kk....",
    "................",
    "................",
};
constexpr Art kEditList = {
    "...........kk...",
    "..........krrk..",
    ".........krrrrk.",
    "........kykrrk..",
    ".......kyyykk...",
    "......kyyyyk....",
    ".....kyyyyk.....",
    "....kyyyyk......",
    "...kyyyyk.......",
    "..klyyyk........",
    "..kllyk.........",
    ".kdllk..........",
    ".kddk...........",
    ".kkk............",
    "................",
};
constexpr Art kReloadList = {
    "................",
    ".....kkkkk......",
    "...kkgggggkk.k..",
    "..kggkkkkkggkgk.",
    ".kggk.....kgggk.",
    ".kgk.....kggggk.",
    "kggk.....kkkkkk.",
    "kgk.............",
    "kgk.........kgk.",
    "kggk.......kggk.",
    ".kgkkkkk...kgk..",
    ".kggggk....kggk.",
    ".kgggk....kggk..",
    ".kgkggkkkkggk...",
    "..k..kkkkkk.....",
};
// The arrow is mirrored about row 7. The odd height of 15 gives it one middle row, so the tip is a
// single row.
constexpr Art kRun = {
    "................",
    "...kk...........",
    "...kgkk.........",
    "...kgggkk.......",
    "...kgggggkk.....",
    "...kgggggggkk...",
    "...kgggggggggkk.",
    "...kggggggggggk.",
    "...kgggggggggkk.",
    "...kgggggggkk...",
    "...kgggggkk.....",
    "...kgggkk.......",
    "...kgkk.........",
    "...kk...........",
    "................",
};
constexpr Art kCommandLine = {
    "kkkkkkkkkkkkkkkk",
    "kddddddddddddddk",
    "kdgdddddddddddk.",
    "kddgddddddddddk.",
    "kdddgdddddddddk.",
    "kddddgddddddddk.",
    "kdddgdddddddddk.",
    "kddgddddddddddk.",
    "kdgddddgggggddk.",
    "kddddddddddddddk",
    "kkkkkkkkkkkkkkkk",
    "................",
    "......kkkk......",
    "....kkkkkkkk....",
    "................",
};
constexpr Art kStop = {
    "................",
    "................",
    "..kkkkkkkkkkkk..",
    "..krrrrrrrrrrk..",
    "..krrrrrrrrrrk..",
    "..krrrrrrrrrrk..",
    "..krrrrrrrrrrk..",
    "..krrrrrrrrrrk..",
    "..krrrrrrrrrrk..",
    "..krrrrrrrrrrk..",
    "..krrrrrrrrrrk..",
    "..krrrrrrrrrrk..",
    "..kkkkkkkkkkkk..",
    "................",
    "................",
};
// Two rows end their outline with a capital K. Colour gives it the same black as k, so the ring
// looks unbroken.
constexpr Art kTrace = {
    "................",
    "....kkkk........",
    "..kkccccKk......",
    ".kccwwcccck.....",
    ".kcwwccccck.....",
    "kccwcccccccK....",
    "kcccccccccck....",
    "kcccccccccck....",
    ".kcccccccck.....",
    ".kcccccccck.....",
    "..kkccccddk.....",
    "....kkkk.dddk...",
    "..........dddk..",
    "...........dddk.",
    "............ddk.",
};
// The mark inside stands in rows 4 to 8 and its dot in rows 10 and 11. The plain yellow row 9
// between them keeps the two apart.
constexpr Art kErrInfo = {
    ".......kk.......",
    "......kyyk......",
    "......kyyk......",
    ".....kyyyyk.....",
    ".....kykkyk.....",
    "....kyykkyyk....",
    "....kyykkyyk....",
    "...kyyykkyyyk...",
    "...kyyykkyyyk...",
    "..kyyyyyyyyyyk..",
    "..kyyyykkyyyyk..",
    ".kyyyyykkyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    "kkkkkkkkkkkkkkkk",
    "................",
};
constexpr Art kAbout = {
    ".....kkkkkk.....",
    "...kkbbbbbbkk...",
    "..kbbbwwwwbbbk..",
    ".kbbbwwkkwwbbbk.",
    ".kbbbkkbbwwbbbk.",
    "kbbbbbbbbwwbbbbk",
    "kbbbbbbbwwbbbbbk",
    "kbbbbbbwwbbbbbbk",
    "kbbbbbbwwbbbbbbk",
    "kbbbbbbkkbbbbbbk",
    ".kbbbbbbbbbbbbk.",
    ".kbbbbbwwbbbbbk.",
    "..kbbbbwwbbbbk..",
    "...kkbbbbbbkk...",
    ".....kkkkkk.....",
};
// clang-format on

const char* const* const kArt[ToolbarArt::kImageCount] = {
    kOpenList, kConfig,      kAsciiMode, kOverdrive, kEditList, kReloadList,
    kRun,      kCommandLine, kStop,      kTrace,     kErrInfo,  kAbout,
};

// Every row holds exactly 16 pixels: checked while compiling.
constexpr bool RowsFit(const Art& art) {
  // The parameter is a reference to the whole array, so the loop sees exactly kHeight rows. A
  // drawing with too few rows has null pointers at its end, and reading through one is no constant
  // expression, so that stops the build as well.
  for (const char* row : art) {
    // Counts up to the terminating zero. A row of 15 characters gives n = 15, which differs from
    // kWidth and fails the check.
    int n = 0;
    while (row[n] != 0) ++n;
    if (n != ToolbarArt::kWidth) return false;
  }
  return true;
}
// Image indexes rows[y][x] without looking at the row's length and relies on this check. A new
// drawing must be added here as well as to kArt, because kArt holds plain pointers that no longer
// carry the array's size.
static_assert(RowsFit(kOpenList) && RowsFit(kConfig) && RowsFit(kAsciiMode) &&
              RowsFit(kOverdrive) && RowsFit(kEditList) && RowsFit(kReloadList) && RowsFit(kRun) &&
              RowsFit(kCommandLine) && RowsFit(kStop) && RowsFit(kTrace) && RowsFit(kErrInfo) &&
              RowsFit(kAbout));

// Maps one art character to a pixel. qRgb sets alpha to 255, so every letter listed is fully
// opaque.
QRgb Colour(char c) {
  switch (c) {
    case 'k':
    case 'K': return qRgb(0, 0, 0);
    case 'w': return qRgb(255, 255, 255);
    case 'd': return qRgb(96, 96, 96);
    case 'l': return qRgb(192, 192, 192);
    case 'y': return qRgb(255, 224, 64);
    case 'o': return qRgb(224, 160, 48);
    case 'r': return qRgb(208, 32, 32);
    case 'g': return qRgb(32, 160, 48);
    case 'b': return qRgb(40, 80, 200);
    case 'c': return qRgb(160, 224, 255);
    // The dot ends here, and so does any character not listed above. The compile-time check counts
    // characters but does not look at them, so a mistyped letter shows as a transparent pixel.
    default: return qRgba(0, 0, 0, 0);
  }
}

}  // namespace

QImage ToolbarArt::Image(int image) {
  // A number outside 0 to 11 gives a null image, which Icon tests for. The check must come before
  // kArt is indexed.
  if (image < 0 || image >= kImageCount) return {};
  // The format needs an alpha channel, or the transparent pixels would turn black. A new QImage
  // starts with undefined contents, and the loops below set each of its pixels.
  QImage out(kWidth, kHeight, QImage::Format_ARGB32);
  const char* const* rows = kArt[image];
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) out.setPixel(x, y, Colour(rows[y][x]));
  }
  return out;
}

QIcon ToolbarArt::Icon(int image) {
  // The copy made below is 32 x 30. scaled() does not smooth unless told to, so each art pixel
  // becomes a block of 2 x 2 equal pixels.
  QImage art = Image(image);
  // Returns an icon without any picture for a number out of range, before there is anything to
  // scale.
  if (art.isNull()) return {};
  // Drawn at twice the size so the pixels stay sharp on the usual toolbar icon size.
  return QIcon(QPixmap::fromImage(art.scaled(kWidth * 2, kHeight * 2)));
}

}  // namespace ks700::shell
