// What ks700-cli prints: the 12 LCD cells of a frame, escaped texts, variables and the
// error detail, all as UTF-8.
#pragma once

#include <string>

#include "ks700/session.hpp"

namespace ks700::cli {

// One cell code as a frame writes it ("A", "\\", "\pi", "\7f").
std::string CellText(char16_t code);
// The 12 cells between bars: escapes (\pi, \ex, \9a) by default; with `glyphs` one
// Unicode look-alike per cell, so that the line is 14 columns wide.
std::string FrameLine(const char16_t cells[kLcdCells], bool glyphs = false);
// What the LCD shows for one code, as a Unicode look-alike of one column.
std::string CellGlyph(char16_t code);
// A string value as --vars writes it: cells' escapes, other units as UTF-8.
std::string EscapedText(std::u16string_view text);
// The shortest decimal text that reads back to the same double.
std::string ShortestNumber(double v);
std::string VariablesReport(const Session& session);
// The error detail on one line, each line end written as \n.
std::string DetailText(std::u16string_view detail);
std::string DetailLine(const Session& session);

}  // namespace ks700::cli
