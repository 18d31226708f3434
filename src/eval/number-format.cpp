// Number formatting: digit analysis, format assembly, finishing, FormatItem and STR$.
#include "eval/number-format.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "eval/evaluator.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"

namespace ks700::eval {

namespace {

// Conversions of doubles outside the 64-bit range saturate, as the device's processor
// does, so that the analysis of any value is defined.
std::int64_t ToInt64Saturated(double v) {
  if (std::isnan(v)) return 0;
  // As a double this literal rounds up to 2^63, the first value that does not fit, so >= has to
  // catch it before the cast, which is undefined out of range.
  if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

// The format must already be terminated; a piece that does not fit is cut, and the last unit stays
// free for the terminator.
void Append(char* format, std::size_t cap, const char* piece) {
  std::size_t n = 0;
  while (format[n] != 0) ++n;
  for (std::size_t i = 0; piece[i] != 0 && n + 1 < cap; ++i) format[n++] = piece[i];
  format[n] = 0;
}

// At most 7 digits follow the point, or 6 for a negative number, whose minus takes a column; a
// negative count becomes 0.
int ExponentPrecision(int n, double x) {
  if (n >= 7) n = x < 0 ? 6 : 7;
  return n < 0 ? 0 : n;
}

}  // namespace

DigitCounts AnalyseDigits(double x) {
  double w;
  double f = std::modf(x, &w);
  // Drops rounding residue, which would otherwise be counted as a fraction with many leading
  // zeros.
  if ((f > 0 && f < 1e-15) || (f < 0 && f > -1e-15)) f = 0;

  DigitCounts c{};
  std::int64_t d = ToInt64Saturated(w);
  std::int64_t w10 = 1;
  int i = 0, e = -1;
  while (true) {
    // While negative, e counts the trailing zeros seen so far; the first non-zero digit flips it
    // positive and freezes it. For 1200 it runs -1, -2, -3, then 3, giving 4 digits and 2 zeros.
    if (e < 0) e = (d % (w10 * 10) == 0) ? e - 1 : -e;
    if (d / w10 <= 0) break;
    w10 *= 10;
    // Stopping at 18 keeps w10 * 10 within 64 bits.
    if (++i == 18) break;
  }
  c.integer_digits = i;
  c.integer_zeros = i > 0 ? e - 1 : 0;

  // The fraction becomes an integer of 17 decimal places, scanned from the left. 0.0009765625
  // gives 10 digits and 3 leading zeros.
  std::int64_t z = ToInt64Saturated(f * 1e17);
  std::int64_t h = 100000000000000000LL;
  int k = 0, mz = -1;
  while (true) {
    // At h = 1 the inner divisor h / 10 would be 0, hence the guard.
    if (mz < 0 && h >= 10) mz = (z / (h / 10) == 0) ? mz - 1 : -mz;
    if (z % h == 0) break;
    h /= 10;
    if (++k == 18 || h == 0) break;
  }
  c.fraction_digits = k;
  c.fraction_zeros = k > 0 ? mz - 1 : 0;
  return c;
}

void FinishNumberText(char16_t* s, int fixed_decimals) {
  int after_dot = -1;
  // Starts at 1 because s[0] may be the sign column's blank, which must not be taken for padding.
  int i = 1;
  if (s[0] == 0) return;
  for (;; ++i) {
    char16_t c = s[i];
    if (c == u'e') {
      s[i] = s[i + 1] == u'+' ? kExponentSign : kNegativeExponentSign;
      // The exponent's last two digits, whatever width printf gave it: the digits end
      // where the padding of a left-justified field begins.
      int end = i + 2;
      while (s[end] >= u'0' && s[end] <= u'9') ++end;
      // The guards put 0 where a digit is missing instead of reading the sign: "2.5e-07" keeps 07,
      // and a lone 7 would become 07 too.
      char16_t d1 = end - 2 > i + 1 ? s[end - 2] : u'0';
      char16_t d2 = end - 1 > i + 1 ? s[end - 1] : u'0';
      s[i + 1] = d1;
      s[i + 2] = d2;
      s[i + 3] = 0;
      return;
    }
    if (c == u' ' || c == 0) {
      s[i] = 0;
      break;
    }
    if (c == u'.') after_dot = i + 1;
  }
  if (fixed_decimals < 0) return;
  const int cap = kFormattedTextUnits - 1;
  if (after_dot < 0) {
    if (fixed_decimals > 0 && i < cap) {
      s[i++] = u'.';
      for (int k = 0; k < fixed_decimals && i < cap; ++k) s[i++] = u'0';
      s[i] = 0;
    }
    return;
  }
  int end = after_dot;
  bool ended = false;
  for (int k = 0; k < fixed_decimals && end < cap; ++k, ++end) {
    // Units past the old terminator are leftovers, so once it is met all further places become 0:
    // "1.5" with 3 decimals ends as "1.500".
    if (s[end] == 0) ended = true;
    if (ended || s[end] < u'0' || s[end] > u'9') s[end] = u'0';
  }
  s[end] = 0;
}

namespace {

// The default form of a whole number below 1E10 (but -0): "%-8.10g" prints its digits
// alone, so they are written without the printf, which most of a PRINT's work is.
bool FormatWholeNumber(double x, bool sign_column, char16_t* out) {
  // Written as a negation so that NaN fails too; the range also makes the cast below defined.
  if (!(x > -1e10 && x < 1e10)) return false;
  long long v = static_cast<long long>(x);
  if (static_cast<double>(v) != x || (x == 0 && std::signbit(x))) return false;
  int n = 0;
  if (x < 0) {
    out[n++] = u'-';
    v = -v;
  } else if (sign_column) {
    out[n++] = u' ';
  }
  char16_t digits[12];
  int k = 0;
  // Runs at least once, so that 0 still gets its digit.
  do {
    digits[k++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (k > 0) out[n++] = digits[--k];
  out[n] = 0;
  return true;
}

}  // namespace

void FormatNumber(double x, bool sign_column, int exponent_digits, int fixed_decimals,
                  char16_t* out) {
  if (exponent_digits < 0 && fixed_decimals < 0 && FormatWholeNumber(x, sign_column, out)) return;
  char format[64] = {};
  char piece[32];
  char conversion = 0;
  // The blank stands outside the conversion; a negative number puts its minus in that column
  // instead.
  Append(format, sizeof format, (!sign_column || x < 0) ? "%" : " %");
  if (exponent_digits >= 0) {
    conversion = 'e';
    if (fixed_decimals == -1) {
      if (exponent_digits == 0) {
        Append(format, sizeof format, "-.7");
      } else {
        // SET E counts significant digits, one of them before the point: 5 gives "%-.4e".
        std::snprintf(piece, sizeof piece, "-.%d", exponent_digits - 1);
        Append(format, sizeof format, piece);
      }
    } else if (exponent_digits == 0) {
      Append(format, sizeof format, "-8");
    } else {
      std::snprintf(piece, sizeof piece, "-%d", exponent_digits);
      Append(format, sizeof format, piece);
    }
  }
  // SET F wins over SET E, which then supplies only the field width: E 9 with F 2 gives "%-9.2f".
  if (fixed_decimals >= 0) {
    std::snprintf(piece, sizeof piece, ".%d", fixed_decimals);
    Append(format, sizeof format, piece);
    conversion = 'f';
  }
  if (conversion == 0) {
    DigitCounts c = AnalyseDigits(x);
    if (c.integer_digits > 10) {
      // 123456789000 has 12 digits and 3 zeros; 12 - 3 - 1 = 8 is capped at 7, printing
      // 1.2345679e+11.
      std::snprintf(piece, sizeof piece, "-.%de",
                    ExponentPrecision(c.integer_digits - c.integer_zeros - 1, x));
      Append(format, sizeof format, piece);
    } else if (c.fraction_zeros > 2) {
      // 0.0009765625 gives 10 - 3 - 1 = 6, so all its significant digits show: 9.765625e-04.
      std::snprintf(piece, sizeof piece, "-.%de",
                    ExponentPrecision(c.fraction_digits - c.fraction_zeros - 1, x));
      Append(format, sizeof format, piece);
    } else {
      Append(format, sizeof format, "-8.10g");
    }
  } else {
    char letter[2] = {conversion, 0};
    Append(format, sizeof format, letter);
  }

  // A fixed-point 1E308 alone needs 309 digits; anything longer than the buffers is cut.
  char raw[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(raw, sizeof raw, format, x);
#pragma GCC diagnostic pop
  int n = 0;
  for (; raw[n] != 0 && n < kFormattedTextUnits - 1; ++n)
    out[n] = static_cast<char16_t>(static_cast<unsigned char>(raw[n]));
  out[n] = 0;
  FinishNumberText(out, fixed_decimals);
}

void FormatNumberFor(const Machine& m, double x, bool sign_column, char16_t* out) {
  FormatNumber(x, sign_column, m.settings.ExponentDigits, m.settings.FixedDecimals, out);
}

int FormatItem(Machine& m) {
  Item& item = m.eval.CurrentItem;
  switch (item.type) {
    case item::kNumber:
    case item::kNumericVariable:
      // The item type comes from the name as scanned, so the kind is checked separately before the
      // number is used.
      if (item.type == item::kNumericVariable && KindOf(m, item) == kKindString) {
        ReportError(m, error::kVariable, msg::kStringVariableAsNumber);
        return 0;
      }
      // Numbers get the sign column except in the command-line state. The item's own text is
      // overwritten with the result as well.
      FormatNumberFor(m, item.number, m.engine.RunState != run::kCommandLine, m.eval.FormattedText);
      CopyText(item.text, kItemTextUnits, m.eval.FormattedText);
      return 1;
    case item::kStringVariable:
      if (KindOf(m, item) == kKindNumber) return 0;
      [[fallthrough]];
    case item::kStringConstant:
      CopyText(m.eval.FormattedText, kFormattedTextUnits, item.text);
      return 1;
    default: return 0;
  }
}

void StrFunction(Machine& m) {
  if (NextItem(m) != u'(') {
    ReportError(m, error::kSyntax, msg::kStrNeedsParenthesis);
    return;
  }
  double value = EvaluateSum(m);
  if (ErrorPending(m)) return;
  Item& item = m.eval.CurrentItem;
  // EvaluateSum can leave a string item behind without an error pending, so both string cases are
  // refused before the value is formatted.
  if (item.type == item::kStringVariable) {
    ReportError(m, error::kSyntax, msg::kStrStringVariableArgument);
    return;
  }
  if (KindOf(m, item) == kKindString) {
    ReportError(m, error::kSyntax, msg::kStrStringArgument);
    return;
  }
  item.number = value;
  // No sign column here: STR$ of 5 is "5", without a leading blank.
  FormatNumberFor(m, value, false, m.eval.FormattedText);
  CopyText(item.text, kItemTextUnits, m.eval.FormattedText);
  item.type = item::kStringConstant;
  item.number = 0;
  // Moves past the token that ended the argument. The result must already be in the item: reading
  // a separator such as ',' leaves its type and text alone.
  NextItem(m);
}

}  // namespace ks700::eval
