// Sheet loading: the built-in sheet or the picture file that GLOAD names, with the
// checks and messages for a file that cannot serve. Owns the sheet, its colour table
// and the loader's names in the ScreenState; puts back the empty LCD after a load.
#pragma once

#include <string>
#include <string_view>

#include "machine/host.hpp"
#include "machine/machine.hpp"
#include "screen/screen-state.hpp"

namespace ks700::screen {

// Where a sheet is looked for: the folder of the listing, or the current folder
// when no listing is loaded.
struct SheetPlace {
  const Settings& settings;  // the LCD colours of the built-in sheet
  Host& host;                // file reading and messages
  std::u16string_view listing_path;
};

// Loads the sheet SkinName names, the built-in one when it is empty, unless that is
// the sheet loaded now. A file that cannot serve is reported and the built-in sheet
// is loaded instead. 1 on success (the built-in sheet cannot fail).
int LoadSkin(ScreenState& s, const SheetPlace& place);

// GLOAD: SkinName := name (cut to fit), then LoadSkin.
int LoadNamedSkin(ScreenState& s, const SheetPlace& place, std::u16string_view name);

// Opening or reloading a listing and the command line: back to the built-in sheet.
int LoadBuiltinSkin(ScreenState& s, const SheetPlace& place);

// The file looked for: the listing's folder (up to its last '/' or '\') and the name.
std::u16string SheetPath(std::u16string_view listing_path, std::u16string_view name);

}  // namespace ks700::screen
