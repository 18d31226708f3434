// Text helpers over 0-terminated UTF-16 units: bounded copies, the message formatter
// that stands in for wsprintfW, and the conversions at the edges (UTF-8 for terminals
// and file names, the byte-to-text conversion of listing files).
#pragma once

#include "ks700/text.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ks700 {

std::size_t TextLength(const char16_t* s);
std::size_t TextLength(const char16_t* s, std::size_t cap);
// TextLength within a buffer of `units` readable units (a multiple of 4): the units
// before its first 0, or `units` when none is 0. Four units a step, for the slots' texts.
inline std::size_t BufferTextLength(const char16_t* s, std::size_t units) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  for (std::size_t i = 0; i < units; i += 4) {
    std::uint64_t w;
    std::memcpy(&w, s + i, sizeof w);
    // The lowest lane flagged is the first 0: a borrow only flags the lanes above one.
    const std::uint64_t zero = (w - 0x0001000100010001ULL) & ~w & 0x8000800080008000ULL;
    if (zero != 0) return i + static_cast<std::size_t>(__builtin_ctzll(zero)) / 16;
  }
  return units;
#else
  return TextLength(s, units);
#endif
}
// Copies at most cap-1 units and always terminates (cap > 0).
void CopyText(char16_t* dst, std::size_t cap, const char16_t* src);
void CopyText(char16_t* dst, std::size_t cap, std::u16string_view src);
// Appends within a buffer of cap units; cuts at the end and keeps the terminator.
void AppendText(char16_t* dst, std::size_t cap, const char16_t* src);
void AppendText(char16_t* dst, std::size_t cap, std::u16string_view src);
bool TextEquals(const char16_t* a, const char16_t* b);
std::u16string_view View(const char16_t* s);

// One argument of FormatMessage: an integer, a number for %g or a text.
struct FormatArg {
  enum Kind : std::uint8_t { kInteger, kReal, kText };
  FormatArg(int v) : kind(kInteger), integer(v) {}
  FormatArg(long long v) : kind(kInteger), integer(v) {}
  FormatArg(double v) : kind(kReal), real(v) {}
  FormatArg(const char16_t* s) : kind(kText), text(s) {}
  Kind kind;
  long long integer = 0;
  double real = 0;
  const char16_t* text = nullptr;
};

// Formats like wsprintfW for the conversions the messages use: %d, %x, %c, %s, %%, with
// an optional '0' flag and width (%04x, %1d), and %g as printf writes a double (the range
// messages quote the argument so). Always terminates within cap units.
void FormatMessage(char16_t* out, std::size_t cap, const char16_t* format,
                   std::initializer_list<FormatArg> args = {});

// The conversions to and from UTF-8 and of listing bytes: in ks700/text.hpp.

}  // namespace ks700
