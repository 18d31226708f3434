// What ks700-cli prints: the 12 LCD cells of a frame, escaped texts, variables and the
// error detail, all as UTF-8.
#pragma once

#include <string>

#include "machine/machine.hpp"

namespace ks700::cli {

// The 12 visible cell codes, as the LCD shows them.
void VisibleCells(const Machine& m, char16_t cells[kLcdColumns]);
// One cell code as a frame writes it ("A", "\\", "\pi", "\7f").
std::string CellText(char16_t code);
// The 12 cells between bars: escapes (\pi, \ex, \9a) by default; with `glyphs` one
// Unicode look-alike per cell, so that the line is 14 columns wide.
std::string FrameLine(const char16_t cells[kLcdColumns], bool glyphs = false);
// What the LCD shows for one code, as a Unicode look-alike of one column.
std::string CellGlyph(char16_t code);
// A string value as --vars writes it: cells' escapes, other units as UTF-8.
std::string EscapedText(const char16_t* text);
// The shortest decimal text that reads back to the same double.
std::string ShortestNumber(double v);
std::string VariablesReport(const Machine& m);
// The error detail on one line, each line end written as \n.
std::string DetailText(std::u16string_view detail);
std::string DetailLine(const Machine& m);

}  // namespace ks700::cli
