// Numeric functions: the twenty one-argument functions share one pattern (one primary as
// the argument, the type checks, six-decimal rounding, a range test, the computation):
// each handler picks its row, of messages, and its case of one computation, which the
// compiled statements call too.
#include "builtins/numeric-functions.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "builtins/function-arguments.hpp"
#include "eval/evaluator.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"

namespace ks700::builtins {

namespace {

// The bound of EXP, HYPSIN and HYPCOS is this decimal, not 100 ln 10.
constexpr double kExponentBound = 230.2585092;
constexpr double kHugeBound = 5E99;
// SIN, COS and TAN: |x| below the bound of the angle unit (DEG, RAD, GRA).
constexpr double kAngleBounds[] = {1440, 25.132741228718345, 1600};
static_assert(sizeof kAngleBounds / sizeof kAngleBounds[0] == 3);

// ORDER ROW: the rows of kMembers and the cases of Value.
enum Row : int {
  kSinRow,
  kCosRow,
  kTanRow,
  kAsnRow,
  kAcsRow,
  kAtnRow,
  kSqrRow,
  kExpRow,
  kLnRow,
  kLogRow,
  kIntRow,
  kFracRow,
  kAbsRow,
  kSgnRow,
  kHypSinRow,
  kHypCosRow,
  kHypTanRow,
  kHypAsnRow,
  kHypAcsRow,
  kHypAtnRow,
  kRowCount
};

// What the handlers report. An angle function has one range message per angle unit;
// the others quote x in their first one, if they test a range at all.
struct Member {
  int token;
  msg::Id missing;
  msg::Id string;
  msg::Id range_messages[3];
};

// ORDER ROW
constexpr Member kMembers[] = {
    {token::kSin,
     msg::kSinNeedsArgument,
     msg::kSinStringArgument,
     {msg::kSinRangeDeg, msg::kSinRangeRad, msg::kSinRangeGra}},
    {token::kCos,
     msg::kCosNeedsArgument,
     msg::kCosStringArgument,
     {msg::kCosRangeDeg, msg::kCosRangeRad, msg::kCosRangeGra}},
    {token::kTan,
     msg::kTanNeedsArgument,
     msg::kTanStringArgument,
     {msg::kTanRangeDeg, msg::kTanRangeRad, msg::kTanRangeGra}},
    {token::kAsn, msg::kAsnNeedsArgument, msg::kAsnStringArgument, {msg::kAsnRange}},
    {token::kAcs, msg::kAcsNeedsArgument, msg::kAcsStringArgument, {msg::kAcsRange}},
    {token::kAtn, msg::kAtnNeedsArgument, msg::kAtnStringArgument, {}},
    {token::kSqr, msg::kSqrtNeedsArgument, msg::kSqrtStringArgument, {msg::kSqrtRange}},
    {token::kExp, msg::kExpNeedsArgument, msg::kExpStringArgument, {msg::kExpRange}},
    {token::kLn, msg::kLnNeedsArgument, msg::kLnStringArgument, {msg::kLnRange}},
    {token::kLog, msg::kLogNeedsArgument, msg::kLogStringArgument, {msg::kLogRange}},
    {token::kInt, msg::kIntNeedsArgument, msg::kIntStringArgument, {}},
    {token::kFrac, msg::kFracNeedsArgument, msg::kFracStringArgument, {}},
    {token::kAbs, msg::kAbsNeedsArgument, msg::kAbsStringArgument, {}},
    {token::kSgn, msg::kSgnNeedsArgument, msg::kSgnStringArgument, {}},
    {token::kHypSin, msg::kHypSinNeedsArgument, msg::kHypSinStringArgument, {msg::kHypSinRange}},
    {token::kHypCos, msg::kHypCosNeedsArgument, msg::kHypCosStringArgument, {msg::kHypCosRange}},
    {token::kHypTan, msg::kHypTanNeedsArgument, msg::kHypTanStringArgument, {}},
    {token::kHypAsn, msg::kHypAsnNeedsArgument, msg::kHypAsnStringArgument, {msg::kHypAsnRange}},
    {token::kHypAcs, msg::kHypAcsNeedsArgument, msg::kHypAcsStringArgument, {msg::kHypAcsRange}},
    {token::kHypAtn, msg::kHypAtnNeedsArgument, msg::kHypAtnStringArgument, {msg::kHypAtnRange}},
};
static_assert(sizeof kMembers / sizeof kMembers[0] == kRowCount);
static_assert(kIntRow == kIntFunctionRow && kFracRow == kFracFunctionRow);

// The formula ln(x + sqrt(x*x + 1)) cancels to ln 0 for x below about -1E8, so the
// negative half is taken from the positive one: the function is odd.
double AreaSine(double x) {
  if (x < 0) return -std::log(-x + std::sqrt(x * x + 1));
  return std::log(x + std::sqrt(x * x + 1));
}

// The result for the argument as read, or false where it is out of range: the argument
// is rounded to six decimals (SGN reads it as it is), tested, and the result computed
// in the angle unit's terms. SIN, COS and TAN exclude their bounds.
[[gnu::always_inline]] inline bool Value(const Machine& m, int row, double raw, double& out) {
  if (row == kSgnRow) {
    out = raw < 0 ? -1 : raw > 0 ? 1 : 0;
    return true;
  }
  if (row == kIntRow) {
    out = IntValue(raw);
    return true;
  }
  if (row == kFracRow) {
    out = FracValue(raw);
    return true;
  }
  // A -0 argument is left as it is: every formula gives it the result of 0 or its
  // negation, which the last step makes +0, and every range test treats it as 0.
  const double x = eval::RoundToSixDecimals(raw);
  double y;
  switch (row) {
    case kSinRow:
    case kCosRow:
    case kTanRow: {
      const int unit = AngleUnit(m);
      if (!(std::fabs(x) < kAngleBounds[unit])) return false;
      const double a = x * ToRadians(m);
      y = row == kSinRow ? std::sin(a) : row == kCosRow ? std::cos(a) : std::tan(a);
      break;
    }
    case kAsnRow:
      if (!(x >= -1 && x <= 1)) return false;
      y = std::asin(x) * FromRadians(m);
      break;
    case kAcsRow:
      if (!(x >= -1 && x <= 1)) return false;
      y = std::acos(x) * FromRadians(m);
      break;
    case kAtnRow: y = std::atan(x) * FromRadians(m); break;
    case kSqrRow:
      if (!(x >= 0)) return false;
      y = std::sqrt(x);
      break;
    case kExpRow:
      if (!(x >= -kExponentBound && x <= kExponentBound)) return false;
      y = std::exp(x);
      break;
    case kLnRow:
      if (!(x > 0)) return false;
      y = std::log(x);
      break;
    case kLogRow:
      if (!(x > 0)) return false;
      y = std::log10(x);
      break;
    case kAbsRow: y = std::fabs(x); break;
    case kHypSinRow:
      if (!(x >= -kExponentBound && x <= kExponentBound)) return false;
      y = std::sinh(x * ToRadians(m));
      break;
    case kHypCosRow:
      if (!(x >= -kExponentBound && x <= kExponentBound)) return false;
      y = std::cosh(x * ToRadians(m));
      break;
    case kHypTanRow: y = std::tanh(x * ToRadians(m)); break;
    case kHypAsnRow:
      if (!(x >= -kHugeBound && x <= kHugeBound)) return false;
      y = AreaSine(x) * FromRadians(m);
      break;
    case kHypAcsRow:
      if (!(x >= 1 && x <= kHugeBound)) return false;
      y = std::log(x + std::sqrt(x * x - 1)) * FromRadians(m);
      break;
    case kHypAtnRow:
      if (!(x >= -1 && x <= 1)) return false;
      y = 0.5 * std::log((x + 1) / (1 - x)) * FromRadians(m);
      break;
    default: return false;
  }
  out = PlainZero(y);
  return true;
}

// Value for one row, the switch folded away: what the compiled statements call.
template <int kRow>
bool RowValue(const Machine& m, double raw, double& out) {
  return Value(m, kRow, raw, out);
}

template <int... kRows>
constexpr auto RowValues(std::integer_sequence<int, kRows...>) {
  return std::array<NumericFunction, sizeof...(kRows)>{&RowValue<kRows>...};
}
constexpr auto kRowValues = RowValues(std::make_integer_sequence<int, kRowCount>{});

double Apply(Machine& m, int row) {
  const Member& f = kMembers[row];
  double raw;
  if (!PrimaryArgument(m, f.missing, f.string, raw)) return 0;
  double y;
  if (!kRowValues[row](m, raw, y)) {
    // Only functions that round their argument test a range; the message quotes it rounded.
    const int unit = f.range_messages[1] != msg::kNone ? AngleUnit(m) : 0;
    ReportError(m, error::kMath, f.range_messages[unit], {Rounded(raw)});
    return 0;
  }
  return NumberResult(m, y);
}

}  // namespace

double IntOfRounded(double raw) {
  return FloorOf(eval::RoundToSixDecimals(raw));
}

int NumericFunctionRow(int function) {
  for (int i = 0; i < kRowCount; ++i)
    if (kMembers[i].token == function) return i;
  return -1;
}

NumericFunction NumericFunctionOf(int row) {
  return kRowValues[row];
}

double SinFunction(Machine& m) {
  return Apply(m, kSinRow);
}
double CosFunction(Machine& m) {
  return Apply(m, kCosRow);
}
double TanFunction(Machine& m) {
  return Apply(m, kTanRow);
}
double AsnFunction(Machine& m) {
  return Apply(m, kAsnRow);
}
double AcsFunction(Machine& m) {
  return Apply(m, kAcsRow);
}
double AtnFunction(Machine& m) {
  return Apply(m, kAtnRow);
}
double SqrFunction(Machine& m) {
  return Apply(m, kSqrRow);
}
double ExpFunction(Machine& m) {
  return Apply(m, kExpRow);
}
double LnFunction(Machine& m) {
  return Apply(m, kLnRow);
}
double LogFunction(Machine& m) {
  return Apply(m, kLogRow);
}
double IntFunction(Machine& m) {
  return Apply(m, kIntRow);
}
double FracFunction(Machine& m) {
  return Apply(m, kFracRow);
}
double AbsFunction(Machine& m) {
  return Apply(m, kAbsRow);
}
double SgnFunction(Machine& m) {
  return Apply(m, kSgnRow);
}
double HypSinFunction(Machine& m) {
  return Apply(m, kHypSinRow);
}
double HypCosFunction(Machine& m) {
  return Apply(m, kHypCosRow);
}
double HypTanFunction(Machine& m) {
  return Apply(m, kHypTanRow);
}
double HypAsnFunction(Machine& m) {
  return Apply(m, kHypAsnRow);
}
double HypAcsFunction(Machine& m) {
  return Apply(m, kHypAcsRow);
}
double HypAtnFunction(Machine& m) {
  return Apply(m, kHypAtnRow);
}

}  // namespace ks700::builtins
