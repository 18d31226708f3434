// Sheet loading: a repainted sheet replaces the look, every unusable file is refused
// with its message and leaves the built-in sheet, and no header can make the loader
// read outside the file.
#include "screen/sheet-loader.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "screen/builtin-sheet.hpp"
#include "screen/sheet-file.hpp"
#include "support/fake-host.hpp"

namespace ks700::screen {
namespace {

// Builds BMP files in memory, serves them through FakeHost to LoadNamedSkin and checks the sheet,
// palette, names and messages that result. MakeBmp turns a BmpShape into bytes, and Put, which
// stores a number low byte first, also lets a test bend a single field afterwards. The fixture
// loads the built-in sheet first and keeps copies of its pixels and colours, against which
// BuiltinLoaded compares after a refusal. Files are planted under /lists/ because a skin is looked
// up in the folder of the listing.
void Put(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v, int width) {
  for (int i = 0; i < width; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP file written byte by byte as the format lays it out, so that each test can
// bend one field.
struct BmpShape {
  // The defaults describe a sheet that the loader accepts, so a test states just what it changes.
  int width = 512, height = 480, bits = 8;
  std::uint32_t header_size = 40, colours_used = 0, compression = 0;
  // The number of entries really written, apart from colours_used, which is what the header
  // claims. A claim of 0 stands for the full 256 at 8 bits.
  std::uint32_t table_entries = 256;
  std::uint8_t fill = 7;            // every pixel's index
  std::uint32_t colour = 0x123456;  // every table entry
};

std::vector<std::uint8_t> MakeBmp(const BmpShape& s) {
  // Rows are padded to a multiple of 4 bytes; 512 pixels take 512 bytes at 8 bits and 1536 at 24.
  // The absolute values let a negative height, which marks top-down rows, still give a usable
  // size.
  std::size_t stride = (std::size_t(std::abs(s.width)) * s.bits / 8 + 3) / 4 * 4;
  std::size_t image = stride * std::abs(s.height);
  // For the default shape the pixels start at 14 + 40 + 4 * 256 = 1078. A 24-bit file has no
  // colour table here.
  std::size_t offset = 14 + s.header_size + (s.bits == 8 ? 4 * s.table_entries : 0);
  std::vector<std::uint8_t> f(offset + image, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put(f, 2, f.size(), 4);
  Put(f, 10, offset, 4);
  Put(f, 14, s.header_size, 4);
  Put(f, 18, s.width, 4);
  Put(f, 22, s.height, 4);
  Put(f, 26, 1, 2);
  Put(f, 28, s.bits, 2);
  Put(f, 30, s.compression, 4);
  Put(f, 34, image, 4);
  Put(f, 46, s.colours_used, 4);
  if (s.bits == 8)
    for (std::uint32_t i = 0; i < s.table_entries; ++i)
      Put(f, 14 + s.header_size + 4 * i, s.colour, 4);
  std::memset(f.data() + offset, s.fill, image);
  return f;
}

class SheetLoader : public ::testing::Test {
 protected:
  SheetLoader() {
    LoadBuiltinSkin(s, Place());
    builtin_sheet = s.sheet;
    builtin_colours = s.SheetPalette;
  }

  // Built again at each call, so a setting changed by a test reaches the next load.
  SheetPlace Place() { return {settings, host, listing}; }

  int Gload(std::u16string_view name) { return LoadNamedSkin(s, Place(), name); }

  bool BuiltinLoaded() const {
    return s.sheet == builtin_sheet && s.SheetPalette == builtin_colours && s.SkinName[0] == 0 &&
           s.LoadedSkinName[0] == 0 && s.SheetReady == 1;
  }

  Settings settings;
  test::FakeHost host;
  std::u16string listing = u"/lists/game.bas";
  ScreenState s;
  std::vector<std::uint8_t> builtin_sheet;
  ColourTable builtin_colours;
};

TEST_F(SheetLoader, ARepaintedSheetReplacesTheLook) {
  BmpShape shape;
  shape.fill = 9;
  shape.colour = 0xABCDEF;
  host.files[u"/lists/skin.bmp"] = MakeBmp(shape);
  EXPECT_EQ(Gload(u"skin.bmp"), 1);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(s.sheet, std::vector<std::uint8_t>(kSheetPixelBytes, 9));
  EXPECT_EQ(s.SheetPalette[9], 0xABCDEFu) << "an external sheet keeps its own colours";
  EXPECT_EQ(s.SheetPalette[1], 0xABCDEFu);
  EXPECT_EQ(std::u16string(s.LoadedSkinName), u"skin.bmp");
  // The lowest byte of 0xABCDEF is its blue part, which the back buffer stores first.
  EXPECT_EQ(s.back_buffer.pixels[0], 0xEF) << "the empty LCD is drawn from the new sheet";
}

TEST_F(SheetLoader, RowsAreStoredBottomUp) {
  BmpShape shape;
  std::vector<std::uint8_t> file = MakeBmp(shape);
  std::size_t pixels = 14 + 40 + 1024;
  file[pixels] = 1;                  // stored first: the bottom-left pixel
  file[pixels + 479 * 512 + 5] = 2;  // stored last row: the top row
  host.files[u"/lists/skin.bmp"] = file;
  Gload(u"skin.bmp");
  // In memory the top row comes first, so the first stored pixel ends up at the start of row 479,
  // and the sixth pixel of the last stored row at index 5.
  EXPECT_EQ(s.sheet[479 * 512], 1);
  EXPECT_EQ(s.sheet[5], 2);
}

TEST_F(SheetLoader, ASecondGloadOfTheLoadedNameDoesNothing) {
  host.files[u"/lists/skin.bmp"] = MakeBmp({});
  Gload(u"skin.bmp");
  host.files.clear();  // a new read would now fail with a message
  // Refused loads return 1 as well, so the result alone proves nothing; the absent message and the
  // kept name show that no read was tried.
  EXPECT_EQ(Gload(u"skin.bmp"), 1);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(std::u16string(s.LoadedSkinName), u"skin.bmp");
}

TEST_F(SheetLoader, BackToTheBuiltinSheet) {
  host.files[u"/lists/skin.bmp"] = MakeBmp({});
  Gload(u"skin.bmp");
  EXPECT_EQ(LoadBuiltinSkin(s, Place()), 1);
  EXPECT_TRUE(BuiltinLoaded());
}

TEST_F(SheetLoader, TheSettingsColourOnlyTheBuiltinSheet) {
  settings.TextColour = 0xFF0000;
  host.files[u"/lists/skin.bmp"] = MakeBmp({});
  Gload(u"skin.bmp");
  LoadBuiltinSkin(s, Place());
  // The new text colour arrives in palette entry 4 when the built-in skin is loaded again; the
  // pixel indices stay as they were.
  EXPECT_EQ(s.SheetPalette[4], 0xFF0000u);
  EXPECT_EQ(s.sheet, builtin_sheet);
}

struct RefusalCase {
  const char* what;
  std::vector<std::uint8_t> file;
  const char16_t* message;
};

// Takes the file by value, so the caller's good file stays intact for the next case. It writes
// four bytes, so `at` must be the start of a four-byte field.
std::vector<std::uint8_t> WithField(std::vector<std::uint8_t> f, std::size_t at, std::uint32_t v) {
  Put(f, at, v, 4);
  return f;
}

std::vector<RefusalCase> RefusalCases() {
  const auto good = MakeBmp({});
  BmpShape rgb;
  rgb.bits = 24;
  // 480 x 512 has as many pixel bytes as 512 x 480, so a check of the file's size could not tell
  // them apart.
  BmpShape turned;
  turned.width = 480;
  turned.height = 512;
  BmpShape top_down;
  top_down.height = -480;
  BmpShape rle;
  rle.compression = 1;
  const char16_t* not_bmp = u"Invalid File :not BMP \"skin.bmp\"";
  // The large values also probe the loader's arithmetic. In 32 bits the offset 0xFFFFFF00 plus
  // 245760 pixel bytes would wrap to 245504, which is less than the file's 246838 bytes and would
  // look as if it fitted. Offset 100 lies inside the colour table, which runs from 54 to 1078.
  return {
      {"not a BMP", std::vector<std::uint8_t>(2000, 'x'), not_bmp},
      {"shorter than the file header", {'B', 'M', 0, 0}, not_bmp},
      {"file header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 14), not_bmp},
      {"24 bits", MakeBmp(rgb), u"Invalid File :not 256Color \"skin.bmp\""},
      {"480 x 512", MakeBmp(turned), u"Invalid File :nor 512x480 \"skin.bmp\""},
      {"top-down rows", MakeBmp(top_down), u"Invalid File :nor 512x480 \"skin.bmp\""},
      {"compressed", MakeBmp(rle), not_bmp},
      {"truncated pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 1), not_bmp},
      {"pixel offset past the end", WithField(good, 10, 0xFFFFFF00u), not_bmp},
      {"pixel offset inside the colour table", WithField(good, 10, 100), not_bmp},
      {"header size past the end", WithField(good, 14, 0x7FFFFFFFu), not_bmp},
      {"header size below 40", WithField(good, 14, 12), not_bmp},
      {"more colours than 256", WithField(good, 46, 257), not_bmp},
  };
}

TEST_F(SheetLoader, RefusesEveryUnusableFile) {
  for (const auto& c : RefusalCases()) {
    SCOPED_TRACE(c.what);
    host.messages.clear();
    // Each case reuses one name, which works because a refused name is not recorded as loaded;
    // otherwise the second case would be skipped as already present.
    host.files[u"/lists/skin.bmp"] = c.file;
    EXPECT_EQ(Gload(u"skin.bmp"), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], c.message);
    EXPECT_TRUE(BuiltinLoaded());
  }
}

TEST_F(SheetLoader, AMissingFileNamesTheGloadName) {
  EXPECT_EQ(Gload(u"nothere.bmp"), 1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], u"File not found. \"nothere.bmp\"");
  EXPECT_TRUE(BuiltinLoaded());
  // The failed name is not remembered: the next GLOAD of it looks again.
  host.files[u"/lists/nothere.bmp"] = MakeBmp({});
  Gload(u"nothere.bmp");
  EXPECT_EQ(std::u16string(s.LoadedSkinName), u"nothere.bmp");
}

TEST_F(SheetLoader, LongerHeadersAndShortColourTables) {
  // Painting programs write 124-byte headers and only the colours they use.
  BmpShape shape;
  shape.header_size = 124;
  shape.colours_used = 6;
  // The table takes 24 bytes. Reading 256 entries regardless would take the next 1000 bytes, which
  // are pixels, as colours.
  shape.table_entries = 6;
  shape.colour = 0x00FF00;
  host.files[u"/lists/skin.bmp"] = MakeBmp(shape);
  Gload(u"skin.bmp");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(s.SheetPalette[5], 0x00FF00u);
  EXPECT_EQ(s.SheetPalette[6], 0u) << "entries past the table are black, not pixel bytes";
  // Index 7 has no entry in a table of six, yet the pixel keeps its value.
  EXPECT_EQ(s.sheet[0], 7);
}

TEST_F(SheetLoader, TheBuiltinSheetFileLoadsBackUnchanged) {
  // The span has a fixed length, so builtin_sheet must hold exactly kSheetPixelBytes bytes when it
  // is made.
  auto sheet =
      std::span<const std::uint8_t, kSheetPixelBytes>(builtin_sheet.data(), kSheetPixelBytes);
  host.files[u"/lists/skin.bmp"] = EncodeSheetFile(sheet, builtin_colours);
  Gload(u"skin.bmp");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(s.sheet, builtin_sheet);
  EXPECT_EQ(s.SheetPalette, builtin_colours);
}

TEST(SheetPath, TheListingsFolderAndTheName) {
  // The folder is everything up to the last separator, either slash or backslash. A listing
  // without one, or an empty path, leaves the bare name.
  const struct {
    std::u16string_view listing, expected;
  } cases[] = {
      {u"/home/u/lists/game.bas", u"/home/u/lists/skin.bmp"},
      {u"\\Storage\\game.bas", u"\\Storage\\skin.bmp"},
      {u"game.bas", u"skin.bmp"},
      {u"", u"skin.bmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(SheetPath(c.listing, u"skin.bmp"), c.expected);
}

}  // namespace
}  // namespace ks700::screen
