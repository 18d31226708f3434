// Screen records: the loaded character sheet with its colour table, the loader's
// names and the composed LCD. The front end owns one ScreenState; no platform types,
// the painting of the BackBuffer into a window is the front end's own business.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screen/sheet-layout.hpp"

namespace ks700::screen {

inline constexpr int kSkinNameUnits = 260;

// Colour-table entries as 0xRRGGBB, the form of the colour settings.
using ColourTable = std::array<std::uint32_t, kPaletteEntries>;

// The composed LCD, as the front ends receive it.
using BackBuffer = LcdPicture;

struct ScreenState {
  char16_t SkinName[kSkinNameUnits] = {};             // empty selects the built-in sheet
  char16_t LoadedSkinName[kSkinNameUnits] = u"****";  // never a GLOAD name at start
  std::int32_t SheetReady = 0;                        // drawing does nothing while 0
  ColourTable SheetPalette = {};
  // The sheet's colour indices, top row first, kSheetWidth per row.
  std::vector<std::uint8_t> sheet = std::vector<std::uint8_t>(kSheetPixelBytes);
  BackBuffer back_buffer;
};

}  // namespace ks700::screen
