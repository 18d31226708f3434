// Number formatting: the device's display text of a number (sign column, plain or
// exponent form chosen by a digit analysis, SET E and SET F), FormatItem and STR$.
// Digits come from the C library's printf with the formats assembled here.
#pragma once

#include <cstdint>

#include "machine/machine.hpp"

namespace ks700::eval {

inline constexpr char16_t kExponentSign = 0x8D;          // before a non-negative exponent
inline constexpr char16_t kNegativeExponentSign = 0x9C;  // before a negative one

struct DigitCounts {
  int integer_digits;   // Ni
  int integer_zeros;    // Zi
  int fraction_digits;  // Nf
  int fraction_zeros;   // Zf
};

DigitCounts AnalyseDigits(double x);
// Formats x into out (kFormattedTextUnits units) with the given SET E / SET F values.
void FormatNumber(double x, bool sign_column, int exponent_digits, int fixed_decimals,
                  char16_t* out);
void FinishNumberText(char16_t* text, int fixed_decimals);

// Formats the CurrentItem into the FormattedText; 1 when there is text to show.
int FormatItem(Machine& m);
// FormatNumber with the machine's settings.
void FormatNumberFor(const Machine& m, double x, bool sign_column, char16_t* out);

void StrFunction(Machine& m);  // STR$ (token 287)

}  // namespace ks700::eval
