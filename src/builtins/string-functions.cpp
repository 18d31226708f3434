// String and conversion functions. Each reads its own arguments; where a closing ')'
// is taken, the result is set after the item behind it has been read, so that this
// item can never overwrite the result.
#include "builtins/string-functions.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "builtins/function-arguments.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"
#include "machine/text.hpp"

namespace ks700::builtins {

namespace {

constexpr char16_t kDegreeSign = 0x8F;

// Reports `message` and answers true when the CurrentToken is not ')'; skips it otherwise.
bool MissingClose(Machine& m, msg::Id message) {
  if (m.eval.CurrentToken != u')') {
    ReportError(m, error::kSyntax, message);
    return true;
  }
  eval::NextItem(m);
  return false;
}

struct NumberMessages {
  msg::Id missing;  // no item; msg::kNone where it is not tested
  msg::Id string_variable;
  msg::Id string;
};

// The checks of a numeric argument; false after a report.
bool NumericArgument(Machine& m, const NumberMessages& text) {
  return CheckNumericArgument(m, text.missing, text.string_variable, text.string);
}

// The text of a string argument; nullptr after a report.
const char16_t* StringArgument(Machine& m, msg::Id numeric_variable, msg::Id not_string) {
  if (m.eval.CurrentItem.type == item::kNumericVariable) {
    ReportError(m, error::kSyntax, numeric_variable);
    return nullptr;
  }
  const char16_t* text = nullptr;
  if (eval::KindOf(m, m.eval.CurrentItem, &text) != eval::kKindString || text == nullptr) {
    ReportError(m, error::kSyntax, not_string);
    return nullptr;
  }
  return text;
}

// HEX$ of a value outside 0 to 2^32-1 shows its whole part modulo 2^32, the pattern
// of a 32-bit register: -1 gives FFFFFFFF and 2^32 gives 0. NaN and infinities give 0.
std::uint32_t HexPattern(double v) {
  if (!std::isfinite(v)) return 0;
  double r = std::fmod(std::trunc(v), 4294967296.0);
  if (r < 0) r += 4294967296.0;
  return static_cast<std::uint32_t>(r);
}

// The part of $ that MID takes, with its two warnings; writes into out.
void MidText(Machine& m, long long start, long long count, char16_t* out) {
  long long length = 0;
  switch (MidPart(m, start, count, out, length)) {
    case MidFault::kStart: NoteError(m, msg::kMidStartOutside, {start, length}); break;
    case MidFault::kEnd: NoteError(m, msg::kMidEndOutside, {start + count, length}); break;
    default: break;
  }
}

constexpr NumberMessages kMidMessages = {msg::kMidNoArgument, msg::kMidNumericVariableArgument,
                                         msg::kMidNumberArgument};
constexpr NumberMessages kDegMessages = {msg::kDegNoArgument, msg::kDegStringVariableArgument,
                                         msg::kDegStringArgument};
constexpr NumberMessages kDmsMessages = {msg::kDmsNoArgument, msg::kDmsStringVariableArgument,
                                         msg::kDmsStringArgument};
constexpr NumberMessages kHexMessages = {msg::kNone, msg::kHexNumericVariableArgument,
                                         msg::kHexNumberArgument};

// Appends ASCII text to a UTF-16 buffer of cap units.
void AppendAscii(char16_t* out, std::size_t cap, const char* text) {
  std::size_t n = TextLength(out, cap);
  for (; *text != 0 && n + 1 < cap; ++text) out[n++] = static_cast<char16_t>(*text);
  out[n] = 0;
}

// "D° M' S.s": whole degrees, minutes and seconds, each with the sign of x.
void DmsText(double x, char16_t* out, std::size_t cap) {
  char part[48];
  double degrees;
  double fraction = std::modf(x, &degrees);
  double minutes;
  double rest = std::modf(fraction * 60, &minutes);
  out[0] = 0;
  std::snprintf(part, sizeof part, "%g", degrees);
  AppendAscii(out, cap, part);
  const char16_t sign[] = {kDegreeSign, u' ', 0};
  AppendText(out, cap, sign);
  std::snprintf(part, sizeof part, "%g' ", minutes);
  AppendAscii(out, cap, part);
  std::snprintf(part, sizeof part, "%3.1f", rest * 60);
  AppendAscii(out, cap, part);
}

}  // namespace

double LenOf(const char16_t* text) {
  return static_cast<double>(TextLength(text, kItemTextUnits - 1));
}

double CsrFunction(Machine& m) {
  Item& item = m.eval.CurrentItem;
  double v = EvaluateArgument(m);
  if (ErrorPending(m)) return 0;
  if (item.type == item::kNone) {
    ReportError(m, error::kSyntax, msg::kCsrNeedsArgument);
    return 0;
  }
  if (IsStringType(item.type)) {
    ReportError(m, error::kSyntax, msg::kCsrStringArgument);
    return 0;
  }
  long long n = eval::TruncateToward0(v);  // no six-decimal rounding here
  if (n < 0) {
    ReportError(m, error::kRange, msg::kCsrNegative, {n});
    return 0;
  }
  if (n > kLcdColumns - 1) {
    ReportError(m, error::kSyntax, msg::kCsrRange, {n});
    return 0;
  }
  m.eval.DisplayColumn = static_cast<int>(n);
  item.type = item::kNone;
  return 0;
}

double LenFunction(Machine& m) {
  if (!OpenParenthesis(m, msg::kLenNeedsParenthesis)) return 0;
  EvaluateArgument(m);
  if (ErrorPending(m)) return 0;
  const char16_t* text =
      StringArgument(m, msg::kLenNumericVariableArgument, msg::kLenNumberArgument);
  if (text == nullptr) return 0;
  const double length = LenOf(text);
  if (MissingClose(m, msg::kLenNotClosed)) return 0;
  return NumberResult(m, length);
}

double ValFunction(Machine& m) {
  if (!OpenParenthesis(m, msg::kValNeedsParenthesis)) return 0;
  EvaluateArgument(m);
  if (ErrorPending(m)) return 0;
  const char16_t* text =
      StringArgument(m, msg::kValStringVariableArgument, msg::kValNumericStringArgument);
  if (text == nullptr) return 0;
  if (!eval::IsNumericText(text)) {
    ReportError(m, error::kSyntax, msg::kValNotNumericString, {text});
    return 0;
  }
  // Only a sign, digits and one '.' are left, all ASCII.
  char digits[kItemTextUnits];
  std::size_t n = 0;
  for (; n + 1 < sizeof digits && text[n] != 0; ++n) digits[n] = static_cast<char>(text[n]);
  digits[n] = 0;
  const double v = std::strtod(digits, nullptr);
  if (MissingClose(m, msg::kValNotClosed)) return 0;
  return NumberResult(m, v);
}

double MidFunction(Machine& m) {
  if (!OpenParenthesis(m, msg::kMidNeedsParenthesis)) return 0;
  double v = EvaluateArgument(m);
  if (ErrorPending(m) || !NumericArgument(m, kMidMessages)) return 0;
  const long long start = eval::TruncateRounded(v);
  if (start < 0) {
    ReportError(m, error::kRange, msg::kMidStartBelowOne, {start});
    return 0;
  }
  long long count = -1;  // to the end of $
  if (m.eval.CurrentToken == u',') {
    v = EvaluateArgument(m);
    NumberMessages second = kMidMessages;
    second.missing = msg::kNone;
    if (ErrorPending(m) || !NumericArgument(m, second)) return 0;
    count = eval::TruncateRounded(v);
  }
  if (MissingClose(m, msg::kMidNotClosed)) return 0;
  char16_t text[kSlotTextUnits];
  MidText(m, start, count, text);
  StringResult(m, text);
  return 0;
}

double DegFunction(Machine& m) {
  if (!OpenParenthesis(m, msg::kDegNeedsParenthesis)) return 0;
  constexpr double kDivisors[] = {1, 60, 3600};  // degrees, minutes, seconds
  double total = 0;
  for (int part = 0; part < 3; ++part) {
    if (part > 0 && m.eval.CurrentToken != u',') break;
    double v = EvaluateArgument(m);
    if (ErrorPending(m) || !NumericArgument(m, kDegMessages)) return 0;
    const double whole = std::trunc(Rounded(v));
    if (whole >= 60) {
      ReportError(m, error::kVariable, msg::kSexagesimalRange);
      return 0;
    }
    total += whole / kDivisors[part];
  }
  eval::NextItem(m);  // normally ')', not looked at
  return NumberResult(m, total);
}

double DmsFunction(Machine& m) {
  if (!OpenParenthesis(m, msg::kDmsNeedsParenthesis)) return 0;
  double v = EvaluateArgument(m);
  if (ErrorPending(m) || !NumericArgument(m, kDmsMessages)) return 0;
  char16_t text[kItemTextUnits];
  DmsText(Rounded(v), text, kItemTextUnits);
  eval::NextItem(m);  // normally ')', not looked at
  StringResult(m, text);
  return 0;
}

double HexFunction(Machine& m) {
  if (!OpenParenthesis(m, msg::kHexNeedsParenthesis)) return 0;
  double v = EvaluateArgument(m);
  if (ErrorPending(m) || !NumericArgument(m, kHexMessages)) return 0;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(HexPattern(v)));
  char16_t text[16] = {};
  AppendAscii(text, 16, digits);
  if (m.eval.CurrentToken == u')') eval::NextItem(m);
  StringResult(m, text);
  return 0;
}

}  // namespace ks700::builtins
