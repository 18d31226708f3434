// Sheet files: a character sheet as a BMP file of 512 x 480 at 8 bits with its file
// header, read from outside (GLOAD) and written for users to repaint.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "screen/screen-state.hpp"

namespace ks700::screen {

enum class SheetFault { kNone, kNotBmp, kNot256Colours, kNot512x480 };

// Reads a sheet file into the sheet (top row first) and its colour table. Every size
// and offset of the headers is checked against the file first; on a fault nothing is
// written.
SheetFault DecodeSheetFile(std::span<const std::uint8_t> file,
                           std::span<std::uint8_t, kSheetPixelBytes> sheet, ColourTable& colours);

std::vector<std::uint8_t> EncodeSheetFile(std::span<const std::uint8_t, kSheetPixelBytes> sheet,
                                          const ColourTable& colours);

}  // namespace ks700::screen
