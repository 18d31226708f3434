// Values and variables: the item records, the variable table's rules, six-decimal
// rounding, comparisons with the collation table, and the KEY$ and RAN# items.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "machine/machine.hpp"

namespace ks700::eval {

inline constexpr int kKindNone = -1, kKindNumber = 0, kKindString = 1;

// Kind of an item: 0 number, 1 string, -1 neither. `text` receives the item's text
// when the kind is string (nullptr otherwise). Inline: every operator asks it.
inline int KindOf(const Machine& m, const Item& item, const char16_t** text = nullptr) {
  if (text) *text = nullptr;
  switch (item.type) {
    case item::kNumber: return kKindNumber;
    case item::kStringConstant:
      if (text) *text = item.text;
      return kKindString;
    case item::kNumericVariable:
    case item::kStringVariable: {
      const Item* owner = &item;
      const VariableSlot* slot = item.slot;
      if (slot == nullptr) {
        owner = &m.eval.SavedItem;
        slot = owner->slot;
      }
      if (slot == nullptr) return kKindNone;
      int kind = slot->type == slot_type::kString ? kKindString : kKindNumber;
      if (kind == kKindString && text) *text = owner->text;
      return kind;
    }
    default: return kKindNone;
  }
}

void ClearVariables(Machine& m);

// Copies a record field by field; the text only up to its terminator. Inline: every
// primary copies its item.
inline void CopyItem(Item& dst, const Item& src) {
  // Only a string's text is ever read from a copy; the text a number item carries is
  // left behind, which keeps the per-primary copy short.
  const bool string_text =
      src.type == item::kStringConstant || src.type == item::kStringVariable ||
      (src.type == item::kNumericVariable && src.slot && src.slot->type == slot_type::kString);
  if (string_text) {
    int i = 0;
    for (; i < kItemTextUnits - 1 && src.text[i] != 0; ++i) dst.text[i] = src.text[i];
    dst.text[i] = 0;
  }
  dst.number = src.number;
  dst.slot = src.slot;
  dst.type = src.type;
  dst.computed = src.computed;
}
void ClearItem(Item& item);  // type none, number 0, no slot

// RoundToSixDecimals, then truncation toward zero, kept within the int range.
long long TruncateRoundedAny(double x);
long long TruncateToward0(double x);
// Subscripts and counts are mostly whole numbers, which round to themselves.
[[gnu::always_inline]] inline long long TruncateRounded(double x) {
  if (x > -1e15 && x < 1e15) {
    const auto whole = static_cast<long long>(x);
    if (static_cast<double>(whole) == x) return whole;
  }
  return TruncateRoundedAny(x);
}
// The six-decimal roundings compared: 1, 0 or -1 (a NaN compares below).
int CompareRounded(double a, double b);
// Whole numbers, and everything from 2^52 on (infinities and NaN too), round to
// themselves: adding and taking away 2^52 rounds a smaller magnitude to a whole number.
inline bool RoundsToItself(double x) {
  constexpr double kTwo52 = 4503599627370496.0;
  const double a = std::fabs(x);  // one mask, where a select takes five instructions
  return !(a < kTwo52) || (a + kTwo52) - kTwo52 == a;
}
// nearbyint for |p| below 2^52 in the default rounding mode, without the call: adding
// 2^52 leaves no fraction bits, so the sum is rounded to a whole number, ties to even;
// the sign goes back on afterwards, so that -0.3 gives -0 as nearbyint does.
[[gnu::always_inline]] inline double NearestWhole(double p) {
  constexpr double kTwo52 = 4503599627370496.0;
  return std::copysign((std::fabs(p) + kTwo52) - kTwo52, p);
}
// RoundFractionToSixDecimals where the product is a tie or x is 1E9 or more.
double RoundFractionTieOrLarge(double x);
// RoundToSixDecimals of a finite x below 2^52 with a fraction. Below 1E9, x * 1E6
// rounded to a whole number, ties to even as printf rounds, is the rounding of the exact
// product unless the product rounded to a tie; the correctly rounded division then
// equals strtod of the six-decimal text. Inline: INT, FRAC and the comparisons take it.
[[gnu::always_inline]] inline double RoundFractionToSixDecimals(double x) {
  if (std::fabs(x) < 1e9) {
    const double p = x * 1e6;
    const double r = NearestWhole(p);
    if (std::fabs(p - r) != 0.5) return r / 1e6;
  }
  return RoundFractionTieOrLarge(x);
}
// The double that "%f" prints for x, read back: six-decimal rounding. Values that are not
// finite have no six-decimal text and are kept as they are; whole numbers print and read
// back unchanged. Inline: every function argument and comparison rounds.
inline double RoundToSixDecimals(double x) {
  return RoundsToItself(x) ? x : RoundFractionToSixDecimals(x);
}
// CompareRounded, without the rounding where it changes nothing (loop counters, most
// comparisons).
[[gnu::always_inline]] inline int CompareNumbers(double a, double b) {
  // The rounding moves a value by at most 1E-6 (to its six-decimal text, then to the
  // double nearest that): values further apart than twice that keep their order.
  const double d = a - b;
  if (d > 3e-6) return 1;
  if (d < -3e-6) return -1;
  if (RoundsToItself(a) && RoundsToItself(b)) return a > b ? 1 : a == b ? 0 : -1;
  return CompareRounded(a, b);
}
// A negated number, 0 for a zero: a negated zero is shown as 0, never as "-0".
inline double Negated(double v) {
  return v == 0 ? 0.0 : v * -1.0;
}

// a ^ b as std::pow gives it. A whole base to a whole exponent from 1 to 16 whose powers
// stay below 2^53 is exact by repeated multiplication, and pow, whose error is under one
// ulp, gives that exact value too; anything else is pow's.
double PowerByLibrary(double a, double b);
[[gnu::always_inline]] inline double Power(double a, double b) {
  constexpr double kTwo53 = 9007199254740992.0;
  if (b >= 1 && b <= 16 && std::fabs(a) < kTwo53) {
    const int n = static_cast<int>(b);
    if (n == b && static_cast<double>(static_cast<long long>(a)) == a) {
      double p = a;
      for (int i = 1; i < n && std::fabs(p) < kTwo53; ++i) p *= a;
      if (std::fabs(p) < kTwo53) return p;
    }
  }
  return PowerByLibrary(a, b);
}

int CompareStrings(const char16_t* s, const char16_t* t);
bool IsNumericText(const char16_t* s);
char16_t Collate(char16_t c);

// The magnitude every numeric primary must have: 0, NaN, or 1E-99 <= |v| < 1E100. Most
// values pass on their binary exponent alone: from 2^-328 (above 1E-99) to below 2^332
// (below 1E100).
bool MagnitudeOkAny(double v);
[[gnu::always_inline]] inline bool MagnitudeOk(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);  // not bit_cast: the web build's library lacks it
  const unsigned exponent = static_cast<unsigned>(bits >> 52) & 0x7FF;
  // Zero, the commonest value outside that range, by its bits too.
  if (exponent - 695u <= 1354u - 695u || (bits << 1) == 0) return true;
  return MagnitudeOkAny(v);
}

void KeyItem(Machine& m);    // KEY$ (token 271)
double RanItem(Machine& m);  // RAN# (token 278)
int NextRandom(Machine& m);  // 0 to 32767

// Stores into a slot as the assignments do; the text may be the slot's own.
void StoreNumber(VariableSlot& slot, double value);
void StoreText(VariableSlot& slot, const char16_t* text, int max_chars);
// A string slot's whole text buffer, as StoreText leaves it (0 after the text).
void StoreSlotText(VariableSlot& slot, const char16_t (&units)[kSlotTextUnits]);

}  // namespace ks700::eval
