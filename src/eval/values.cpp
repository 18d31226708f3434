// Values and variables: item kinds, rounding, comparison, collation, KEY$ and RAN#.
#include "eval/values.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eval/scanner.hpp"
#include "machine/text.hpp"

namespace ks700::eval {

void ClearVariables(Machine& m) {
  for (auto& s : m.eval.Variables) {
    s.number = 0;
    s.type = slot_type::kUnassigned;
    for (auto& c : s.text) c = 0;
  }
}

// The text and the computed mark stay as they were. KindOf hands out no text for type none, so the
// old text cannot be read through it.
void ClearItem(Item& item) {
  item.type = item::kNone;
  item.number = 0;
  item.slot = nullptr;
}

namespace {

// With sign, point and terminator the longest text is 318 characters, so snprintf never cuts it.
// Both calls use the same locale, so the decimal point written is the one read back.
double RoundBySnprintf(double x) {
  // "%f" of the largest double has 309 integer digits and 6 decimals.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%f", x);
  return std::strtod(buf, nullptr);
}

}  // namespace

double RoundFractionTieOrLarge(double x) {
  if (std::fabs(x) < 1e9) {
    // A tie: the exact product's residual decides.
    const double p = x * 1e6;
    // NearestWhole settles a tie to even before the exact product is known. For 0.0078125, p is
    // 7812.5 and r is 7812; the product is exact, err is 0 and the result stays 0.007812.
    double r = NearestWhole(p);
    const double d = p - r;
    // fma rounds only once, so this is what the multiplication lost. A positive err with d at 0.5
    // means the true product lies above the tie and must go up; the negative case mirrors it.
    const double err = std::fma(x, 1e6, -p);
    if (d == 0.5 && err > 0)
      r += 1;
    else if (d == -0.5 && err < 0)
      r -= 1;
    return r / 1e6;
  }
  return RoundBySnprintf(x);
}

double PowerByLibrary(double a, double b) {
  return std::pow(a, b);
}

// Converting a NaN or a double outside the long long range is undefined, so both are caught before
// the cast. The limit 9.2e18 lies just below 2^63.
long long TruncateToward0(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9.2e18) return 9200000000000000000LL;
  if (x <= -9.2e18) return -9200000000000000000LL;
  return static_cast<long long>(x);
}

// MagnitudeOk comes here when the exponent alone does not decide. Zero needs its own test because
// it is below 1e-99, v != v lets NaN through, and infinity fails.
bool MagnitudeOkAny(double v) {
  double a = v < 0 ? -v : v;
  return (a >= 1e-99 && a < 1e100) || v == 0 || v != v;
}

long long TruncateRoundedAny(double x) {
  return TruncateToward0(RoundToSixDecimals(x));
}

// 0.1 + 0.2 and 0.3 both round to 0.3 and give 0. With a NaN on either side both tests fail, so
// the answer is -1 whichever way round the arguments stand.
int CompareRounded(double a, double b) {
  double ra = RoundToSixDecimals(a), rb = RoundToSixDecimals(b);
  if (ra > rb) return 1;
  if (ra == rb) return 0;
  return -1;
}

namespace {

struct CollationPair {
  char16_t from, to;
};

// The mapping is not one to one: 0x27 and 0x60 both give 0xA6, so CompareStrings treats them as
// equal.
constexpr CollationPair kCollation[] = {
    {0x21, 0x26}, {0x22, 0x27}, {0x23, 0x28}, {0x24, 0x29}, {0x25, 0xA0}, {0x26, 0xA4},
    {0x27, 0xA6}, {0x28, 0xAD}, {0x29, 0xAC}, {0x2A, 0x23}, {0x2B, 0x21}, {0x2C, 0x81},
    {0x2D, 0x22}, {0x2E, 0x3A}, {0x2F, 0x24}, {0x3A, 0x83}, {0x3B, 0x82}, {0x3C, 0x2E},
    {0x3D, 0x2C}, {0x3E, 0x2A}, {0x3F, 0x80}, {0x40, 0x94}, {0x5B, 0xA3}, {0x5C, 0xA1},
    {0x5D, 0xA8}, {0x5E, 0x25}, {0x5F, 0xA5}, {0x60, 0xA6}, {0x80, 0xA5}, {0x81, 0x2D},
    {0x82, 0x2F}, {0x83, 0x2B}, {0x84, 0x98}, {0x85, 0x9E}, {0x86, 0x9F}, {0x87, 0x3B},
    {0x88, 0x90}, {0x89, 0xA2}, {0x8A, 0x93}, {0x8B, 0x95}, {0x8C, 0x96}, {0x8D, 0x3F},
    {0x8E, 0xA7}, {0x8F, 0x92}, {0x90, 0x97}, {0x91, 0x99}, {0x92, 0x9A}, {0x93, 0x9B},
    {0x94, 0xA9}, {0x95, 0x91}, {0x96, 0x9D}, {0x97, 0x9C}, {0x98, 0xAA}, {0x9B, 0x99},
    {0x9C, 0x3E}, {0x9D, 0x9B}, {0x9E, 0x97},
};
static_assert(sizeof kCollation / sizeof kCollation[0] == 57);

}  // namespace

// Apply this once per character: 0x21 gives 0x26, which would itself map on to 0xA4. The
// characters returned early have no entry in the table, so the first test only saves the search.
char16_t Collate(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || (c >= 0x61 && c <= 0x7F)) return c;
  for (const auto& p : kCollation)
    if (p.from == c) return p.to;
  return c;
}

int CompareStrings(const char16_t* s, const char16_t* t) {
  // Both texts hold at most 127 characters; the comparison reads no further.
  for (int i = 0; i < kItemTextUnits; ++i) {
    // The terminator bypasses Collate and stays 0, below every collated character, so a prefix
    // sorts first: "AB" against "ABC" gives -1.
    char16_t a = s[i] ? Collate(s[i]) : 0;
    char16_t b = t[i] ? Collate(t[i]) : 0;
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
  return 0;
}

// Only digits, one leading sign and one point are accepted, so an exponent fails. Empty text, a
// lone sign and a lone point return true.
bool IsNumericText(const char16_t* s) {
  if (*s == u'-' || *s == u'+') ++s;
  int dots = 0;
  for (; *s != 0; ++s) {
    if (*s == u'.') {
      if (++dots > 1) return false;
    } else if (*s < u'0' || *s > u'9') {
      return false;
    }
  }
  return true;
}

void KeyItem(Machine& m) {
  Item& item = m.eval.CurrentItem;
  const char16_t* key = m.input.KeyText;
  // No key, or a control code other than 10, gives an empty string. The type is set either way, so
  // the item is a string in both cases.
  if (key[0] >= 32 || key[0] == 10) {
    CopyText(item.text, kItemTextUnits, key);
  } else {
    item.text[0] = 0;
  }
  item.type = item::kStringConstant;
}

int NextRandom(Machine& m) {
  // A small linear congruential generator with the classic 15-bit output.
  m.builtins.random_state = m.builtins.random_state * 1103515245u + 12345u;
  return static_cast<int>((m.builtins.random_state >> 16) & 0x7FFF);
}

double RanItem(Machine& m) {
  m.engine.StatementContext = context::kNone;
  Item& item = m.eval.CurrentItem;
  // The largest draw, 32767, times this factor comes to about 1, so the upper end can be reached
  // as well as 0.
  item.number = NextRandom(m) * 3.051850947599719E-5;
  item.type = item::kNumber;
  NextItem(m);
  return item.number;
}

void StoreNumber(VariableSlot& slot, double value) {
  slot.number = value;
  slot.text[0] = 0;
  slot.type = slot_type::kNumber;
  slot.type_copy = slot_type::kNumber;
}

void StoreText(VariableSlot& slot, const char16_t* text, int max_chars) {
  // A slot holds 31 characters; a longer text (from a concatenation) is cut there.
  if (max_chars > kSlotTextUnits - 1) max_chars = kSlotTextUnits - 1;
  // Built apart and stored at once: the whole record is written in one go.
  char16_t units[kSlotTextUnits] = {};
  // A max_chars of 0 or less stores an empty string. Reading finishes before the slot is written,
  // which is what lets text point into that slot.
  for (int i = 0; i < max_chars && text[i] != 0; ++i) units[i] = text[i];
  StoreSlotText(slot, units);
}

void StoreSlotText(VariableSlot& slot, const char16_t (&units)[kSlotTextUnits]) {
  std::memcpy(slot.text, units, sizeof units);
  slot.number = 0;
  slot.type = slot_type::kString;
  slot.type_copy = slot_type::kString;
}

}  // namespace ks700::eval
