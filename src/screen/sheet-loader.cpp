// Sheet loading: name comparison, the external file with its messages, the built-in
// fallback, and the empty LCD drawn into the BackBuffer once the sheet is in place.
#include "screen/sheet-loader.hpp"

#include <vector>

#include "machine/messages.hpp"
#include "machine/text.hpp"
#include "screen/builtin-sheet.hpp"
#include "screen/lcd-compose.hpp"
#include "screen/sheet-file.hpp"

namespace ks700::screen {

namespace {

// Switches the sheet in the ScreenState by name. The two entry points set SkinName and call
// LoadSkin, which does nothing when it equals LoadedSkinName; otherwise it tries the external
// file, falls back to the built-in sheet, draws the empty LCD and records the name. SheetReady is
// 0 while the sheet is being replaced.
msg::Id FaultMessage(SheetFault fault) {
  switch (fault) {
    case SheetFault::kNone: return msg::kNone;
    case SheetFault::kNotBmp: return msg::kSheetNotBmp;
    case SheetFault::kNot256Colours: return msg::kSheetNot256Colours;
    case SheetFault::kNot512x480: return msg::kSheetNot512x480;
  }
  return msg::kSheetNotBmp;
}

std::span<std::uint8_t, kSheetPixelBytes> SheetPixels(ScreenState& s) {
  return std::span<std::uint8_t, kSheetPixelBytes>(s.sheet.data(), kSheetPixelBytes);
}

// Reads the file SkinName names; on a fault shows its message and answers false.
bool LoadExternal(ScreenState& s, const SheetPlace& place) {
  std::vector<std::uint8_t> file;
  // Stays the answer when ReadFile fails; a file that was read replaces it with the decoder's
  // result, msg::kNone on success.
  msg::Id fault = msg::kSheetFileNotFound;
  if (place.host.ReadFile(SheetPath(place.listing_path, View(s.SkinName)), file))
    fault = FaultMessage(DecodeSheetFile(file, SheetPixels(s), s.SheetPalette));
  if (fault == msg::kNone) return true;
  ShowMessage(place.host, fault, {s.SkinName});
  return false;
}

void LoadBuiltin(ScreenState& s, const Settings& settings) {
  s.SkinName[0] = 0;
  DrawBuiltinSheet(SheetPixels(s));
  BuildBuiltinColours(settings, s.SheetPalette);
}

}  // namespace

std::u16string SheetPath(std::u16string_view listing_path, std::u16string_view name) {
  // With "games/a.txt" and "s.bmp" the result is "games/s.bmp"; without a separator it is the name
  // alone.
  std::size_t cut = listing_path.find_last_of(u"/\\");
  std::u16string path;
  if (cut != std::u16string_view::npos) path.assign(listing_path.substr(0, cut + 1));
  path.append(name);
  return path;
}

int LoadSkin(ScreenState& s, const SheetPlace& place) {
  if (TextEquals(s.SkinName, s.LoadedSkinName)) return 1;
  s.SheetReady = 0;
  if (s.SkinName[0] == 0 || !LoadExternal(s, place)) LoadBuiltin(s, place.settings);
  s.SheetReady = 1;
  DrawPiece(s, 0, 0, kEmptyLcdPiece);
  // Copied last because LoadBuiltin clears SkinName: after a failed file the recorded name is
  // empty, so asking for that file again makes a new attempt.
  CopyText(s.LoadedSkinName, kSkinNameUnits, s.SkinName);
  return 1;
}

int LoadNamedSkin(ScreenState& s, const SheetPlace& place, std::u16string_view name) {
  CopyText(s.SkinName, kSkinNameUnits, name);
  return LoadSkin(s, place);
}

int LoadBuiltinSkin(ScreenState& s, const SheetPlace& place) {
  s.SkinName[0] = 0;
  return LoadSkin(s, place);
}

}  // namespace ks700::screen
