// Frame lines, escaped texts, variables and the error detail for ks700-cli.
#include "frames.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ks700/text.hpp"

namespace ks700::cli {

namespace {

// String-constant escapes of the device's special characters 0x80 to 0x9F; an empty
// entry has none (0x99, 0x9A).
constexpr const char* kSpecialEscapes[32] = {
    "cs", "le", "ne", "ge", "la", "da", "ra", "pi", "ci", "sq", "tr", "cr", "dv", "ex", "dt", "dg",
    "sp", "ht", "di", "cl", "bx", "sg", "om", "mu", "bs", "",   "",   "h2", "em", "c2", "s2", "d2",
};

// Unicode look-alikes of what the LCD shows for the special characters 0x80 to 0x9F,
// one terminal column each.
constexpr const char* kSpecialGlyphs[32] = {
    "▁", "≤", "≠", "≥", "←", "↓", "→", "π", "○",  "□", "△", "×", "÷", "ᴇ", "·", "°",
    "♠", "♥", "♦", "♣", "█", "Σ", "Ω", "µ", "\\", " ", " ", "♡", "Ē", "♧", "♤", "♢",
};

// Writes a backslash and two lower-case hex digits, so 0x7F gives \7f. Only the low byte is kept.
std::string Hex2(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\%02x", v & 0xFF);
  return buf;
}

}  // namespace

std::string CellText(char16_t code) {
  // Tested before the printable range, which holds the backslash (92) too. Doubled, it cannot be
  // read as the start of an escape.
  if (code == u'\\') return "\\\\";
  if (code >= 32 && code <= 126) return std::string(1, static_cast<char>(code));
  // 0x87 takes entry 7 and gives \pi. The empty entries for 0x99 and 0x9A fall through to the hex
  // form, as \9a.
  if (code >= 128 && code <= 159 && kSpecialEscapes[code - 128][0] != 0)
    return std::string("\\") + kSpecialEscapes[code - 128];
  return Hex2(code);
}

std::string CellGlyph(char16_t code) {
  if (code >= 128 && code <= 159) return kSpecialGlyphs[code - 128];
  // This test and the next must stay ahead of the printable range, which would return both
  // characters as themselves.
  if (code == u'\\') return "\u00a5";  // the sheet draws a yen sign here
  if (code == u'^') return "\u2191";
  if (code == 127) return "\u25c2";
  if (code >= 32 && code <= 126) return std::string(1, static_cast<char>(code));
  return "\u2588";  // outside the sheet: the substitute block
}

// Reads exactly kLcdCells codes. A zero cell does not end the line: it is written as \00, or as
// the block with `glyphs`.
std::string FrameLine(const char16_t cells[kLcdCells], bool glyphs) {
  std::string line = "|";
  for (int i = 0; i < kLcdCells; ++i) line += glyphs ? CellGlyph(cells[i]) : CellText(cells[i]);
  return line + "|";
}

std::string EscapedText(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    // Codes from 0xA0 up must not go through CellText, which would turn them into hex escapes.
    if (c < 32 || (c >= 127 && c <= 159))
      out += CellText(c);
    else if (c == u'\\')
      out += "\\\\";
    else
      out += ToUtf8(std::u16string_view(&c, 1));
  }
  return out;
}

std::string ShortestNumber(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char buf[40];
  // Whole numbers skip the %g search below, which would write 100000 as 1e+05. Negative zero comes
  // out as -0.
  if (v == std::trunc(v) && std::fabs(v) < 1e17) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  // Tries one significant digit more each time until the text reads back equal: 0.5 stops at the
  // first, and 17 are enough for any finite double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

std::string VariablesReport(const Session& session) {
  std::string out;
  for (int i = 0; i < kVariableCount; ++i) {
    const VariableValue s = session.Variable(i);
    if (s.kind == VariableValue::Kind::kUnassigned) continue;
    bool text = s.kind == VariableValue::Kind::kString;
    std::string name;
    // Tested first, so that this index gets neither a letter nor a subscript. Otherwise index 2 is
    // C or C$, and 30 is A(30) or A$(30).
    if (i == kDollarVariable) {
      name = "$";
    } else if (i < 26) {
      name = std::string(1, static_cast<char>('A' + i)) + (text ? "$" : "");
    } else {
      name = std::string(text ? "A$(" : "A(") + std::to_string(i) + ")";
    }
    out += name + "=";
    out += text ? "\"" + EscapedText(s.text) + "\"" : ShortestNumber(s.number);
    out += "\n";
  }
  return out;
}

std::string DetailText(std::u16string_view detail) {
  std::u16string text;
  // A zero unit ends the text even when the view goes on behind it.
  for (std::size_t i = 0; i < detail.size() && detail[i] != 0; ++i) {
    if (detail[i] == u'\r' && i + 1 < detail.size() && detail[i + 1] == u'\n')
      continue;  // CR LF is one line end
    if (detail[i] == u'\n' || detail[i] == u'\r')
      text += u"\\n";
    else
      text += detail[i];
  }
  return ToUtf8(text);
}

std::string DetailLine(const Session& session) {
  return "detail:" + DetailText(session.ErrorDetail());
}

}  // namespace ks700::cli
