// Terminal texts.
#include "play/terminal-text.hpp"

#include <cwchar>

#include "frames.hpp"
#include "ks700/text.hpp"

namespace ks700::cli::play {

// Converts text to wide characters and measures or cuts it by terminal columns. The UTF-8 overload
// goes through the UTF-16 one, so both treat line ends, escapes and surrogates alike. WrapLines
// and DisplayWidth count a character with a negative wcwidth as one column, so their totals agree;
// wcwidth itself depends on the locale in force.
std::wstring TerminalText(std::u16string_view text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += L'\n';
    } else if (c == u'\n') {
      out += L'\n';
    } else if (c == u'\t') {
      out += L' ';
    } else if (c < 32 || (c >= 0x7F && c <= 0x9F)) {
      for (char e : CellText(c)) out += static_cast<wchar_t>(e);
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      out += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out += L'\uFFFD';
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return out;
}

std::wstring TerminalText(std::string_view utf8) {
  return TerminalText(std::u16string_view(FromUtf8(utf8)));
}

int DisplayWidth(std::wstring_view text) {
  int width = 0;
  for (wchar_t c : text) {
    int w = ::wcwidth(c);
    width += w < 0 ? 1 : w;
  }
  return width;
}

std::vector<std::wstring> WrapLines(std::wstring_view text, int width) {
  std::vector<std::wstring> lines;
  if (width < 1) width = 1;
  std::wstring line;
  int used = 0;
  std::size_t last_blank = std::wstring::npos;
  for (wchar_t c : text) {
    if (c == L'\n') {
      lines.push_back(line);
      line.clear();
      used = 0;
      last_blank = std::wstring::npos;
      continue;
    }
    int w = ::wcwidth(c);
    if (w < 0) w = 1;
    if (used + w > width) {
      // Break at the last blank when it leaves at least half a line.
      if (last_blank != std::wstring::npos && last_blank * 2 >= line.size()) {
        // At width 8, "abcd efgh" overflows at 'h' with the blank at 4 of 8, so "abcd" goes out,
        // the blank is dropped and "efg" starts the next line.
        std::wstring rest = line.substr(last_blank + 1);
        line.resize(last_blank);
        lines.push_back(line);
        line = rest;
      } else {
        lines.push_back(line);
        line.clear();
      }
      used = DisplayWidth(line);
      // The old index belongs to the line just cut, and the carried rest holds no blank.
      last_blank = std::wstring::npos;
    }
    if (c == L' ') last_blank = line.size();
    line += c;
    used += w;
  }
  // Empty text still gives one empty line; a final '\n' adds none.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace ks700::cli::play
