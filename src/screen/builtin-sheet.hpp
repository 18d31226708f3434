// The built-in character sheet: its pixels drawn from the sheet art, and its colour
// table with entries 1 to 4 taken from the three LCD colour settings.
#pragma once

#include <cstdint>
#include <span>

#include "machine/machine.hpp"
#include "screen/screen-state.hpp"

namespace ks700::screen {

// Draws the whole sheet, top row first, kSheetWidth indices a row.
void DrawBuiltinSheet(std::span<std::uint8_t, kSheetPixelBytes> sheet);

void BuildBuiltinColours(const Settings& settings, ColourTable& colours);

// Per channel, the mean of two 0xRRGGBB colours, rounded down.
std::uint32_t MeanColour(std::uint32_t a, std::uint32_t b);

}  // namespace ks700::screen
