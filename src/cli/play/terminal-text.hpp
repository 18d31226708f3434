// Texts for the terminal: UTF-16 and UTF-8 to wide characters with the device's codes
// and control units made visible, and wrapping by display width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ks700::cli::play {

// Line ends (LF, CR LF, CR) become '\n'; other control units and the device's special
// codes 0x7F to 0x9F become their string escapes (\pi, \ex, \7f); surrogate pairs join.
std::wstring TerminalText(std::u16string_view text);
std::wstring TerminalText(std::string_view utf8);

// Columns a text takes on the terminal (wide characters count two).
int DisplayWidth(std::wstring_view text);

// Cuts at '\n' and wherever a line would pass `width` columns, at a blank when one is
// near, inside a word otherwise.
std::vector<std::wstring> WrapLines(std::wstring_view text, int width);

}  // namespace ks700::cli::play
