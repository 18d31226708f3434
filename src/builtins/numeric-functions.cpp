// Numeric functions: the twenty one-argument functions share one pattern (one primary as
// the argument, the type checks, six-decimal rounding, a range test, the computation),
// so each is a row of constant data and the handlers only pick their row.
#include "builtins/numeric-functions.hpp"

#include <cmath>
#include <iterator>

#include "builtins/function-arguments.hpp"
#include "eval/evaluator.hpp"
#include "machine/errors.hpp"

namespace ks700::builtins {

namespace {

// The bound of EXP, HYPSIN and HYPCOS is this decimal, not 100 ln 10.
constexpr double kExponentBound = 230.2585092;
constexpr double kHugeBound = 5E99;
// SIN, COS and TAN: |x| below the bound of the angle unit (DEG, RAD, GRA).
constexpr double kAngleBounds[] = {1440, 25.132741228718345, 1600};
static_assert(sizeof kAngleBounds / sizeof kAngleBounds[0] == 3);

enum class Range : std::uint8_t {
  kAny,
  kAngle,        // by the angle unit, bounds excluded
  kUnit,         // |x| <= 1
  kExponent,     // |x| <= 230.2585092
  kHuge,         // |x| <= 5E99
  kAreaCosine,   // 1 <= x <= 5E99
  kNonNegative,  // x >= 0
  kPositive,     // x > 0
};

struct Angles {
  double to;    // argument into radians
  double from;  // result out of radians
};

struct Member {
  msg::Id missing;
  msg::Id string;
  Range range;
  // kAngle: one message per angle unit; otherwise the first one only (quoting x).
  msg::Id range_messages[3];
  double (*compute)(double x, Angles a);
  bool rounds = true;  // SGN reads its argument as it is
};

bool InRange(Range r, double x, int mode) {
  switch (r) {
    case Range::kAny: return true;
    case Range::kAngle: return std::fabs(x) < kAngleBounds[mode];
    case Range::kUnit: return x >= -1 && x <= 1;
    case Range::kExponent: return x >= -kExponentBound && x <= kExponentBound;
    case Range::kHuge: return x >= -kHugeBound && x <= kHugeBound;
    case Range::kAreaCosine: return x >= 1 && x <= kHugeBound;
    case Range::kNonNegative: return x >= 0;
    case Range::kPositive: return x > 0;
  }
  return true;
}

// The formula ln(x + sqrt(x*x + 1)) cancels to ln 0 for x below about -1E8, so the
// negative half is taken from the positive one: the function is odd.
double AreaSine(double x) {
  if (x < 0) return -std::log(-x + std::sqrt(x * x + 1));
  return std::log(x + std::sqrt(x * x + 1));
}

double Sign(double x) {
  if (x < 0) return -1;
  return x > 0 ? 1 : 0;
}

constexpr Member kSin = {msg::kSinNeedsArgument,
                         msg::kSinStringArgument,
                         Range::kAngle,
                         {msg::kSinRangeDeg, msg::kSinRangeRad, msg::kSinRangeGra},
                         [](double x, Angles a) { return std::sin(x * a.to); }};
constexpr Member kCos = {msg::kCosNeedsArgument,
                         msg::kCosStringArgument,
                         Range::kAngle,
                         {msg::kCosRangeDeg, msg::kCosRangeRad, msg::kCosRangeGra},
                         [](double x, Angles a) { return std::cos(x * a.to); }};
constexpr Member kTan = {msg::kTanNeedsArgument,
                         msg::kTanStringArgument,
                         Range::kAngle,
                         {msg::kTanRangeDeg, msg::kTanRangeRad, msg::kTanRangeGra},
                         [](double x, Angles a) { return std::tan(x * a.to); }};
constexpr Member kAsn = {msg::kAsnNeedsArgument,
                         msg::kAsnStringArgument,
                         Range::kUnit,
                         {msg::kAsnRange},
                         [](double x, Angles a) { return std::asin(x) * a.from; }};
constexpr Member kAcs = {msg::kAcsNeedsArgument,
                         msg::kAcsStringArgument,
                         Range::kUnit,
                         {msg::kAcsRange},
                         [](double x, Angles a) { return std::acos(x) * a.from; }};
constexpr Member kAtn = {
    msg::kAtnNeedsArgument, msg::kAtnStringArgument, Range::kAny, {}, [](double x, Angles a) {
      return std::atan(x) * a.from;
    }};
constexpr Member kHypSin = {msg::kHypSinNeedsArgument,
                            msg::kHypSinStringArgument,
                            Range::kExponent,
                            {msg::kHypSinRange},
                            [](double x, Angles a) { return std::sinh(x * a.to); }};
constexpr Member kHypCos = {msg::kHypCosNeedsArgument,
                            msg::kHypCosStringArgument,
                            Range::kExponent,
                            {msg::kHypCosRange},
                            [](double x, Angles a) { return std::cosh(x * a.to); }};
constexpr Member kHypTan = {
    msg::kHypTanNeedsArgument, msg::kHypTanStringArgument, Range::kAny, {}, [](double x, Angles a) {
      return std::tanh(x * a.to);
    }};
constexpr Member kHypAsn = {msg::kHypAsnNeedsArgument,
                            msg::kHypAsnStringArgument,
                            Range::kHuge,
                            {msg::kHypAsnRange},
                            [](double x, Angles a) { return AreaSine(x) * a.from; }};
constexpr Member kHypAcs = {
    msg::kHypAcsNeedsArgument,
    msg::kHypAcsStringArgument,
    Range::kAreaCosine,
    {msg::kHypAcsRange},
    [](double x, Angles a) { return std::log(x + std::sqrt(x * x - 1)) * a.from; }};
constexpr Member kHypAtn = {
    msg::kHypAtnNeedsArgument,
    msg::kHypAtnStringArgument,
    Range::kUnit,
    {msg::kHypAtnRange},
    [](double x, Angles a) { return 0.5 * std::log((x + 1) / (1 - x)) * a.from; }};
constexpr Member kSqr = {msg::kSqrtNeedsArgument,
                         msg::kSqrtStringArgument,
                         Range::kNonNegative,
                         {msg::kSqrtRange},
                         [](double x, Angles) { return std::sqrt(x); }};
constexpr Member kExp = {msg::kExpNeedsArgument,
                         msg::kExpStringArgument,
                         Range::kExponent,
                         {msg::kExpRange},
                         [](double x, Angles) { return std::exp(x); }};
constexpr Member kLn = {msg::kLnNeedsArgument,
                        msg::kLnStringArgument,
                        Range::kPositive,
                        {msg::kLnRange},
                        [](double x, Angles) { return std::log(x); }};
constexpr Member kLog = {msg::kLogNeedsArgument,
                         msg::kLogStringArgument,
                         Range::kPositive,
                         {msg::kLogRange},
                         [](double x, Angles) { return std::log10(x); }};
constexpr Member kInt = {
    msg::kIntNeedsArgument, msg::kIntStringArgument, Range::kAny, {}, [](double x, Angles) {
      return std::floor(x);
    }};
constexpr Member kFrac = {
    msg::kFracNeedsArgument, msg::kFracStringArgument, Range::kAny, {}, [](double x, Angles) {
      return x - std::floor(x);
    }};
constexpr Member kAbs = {
    msg::kAbsNeedsArgument, msg::kAbsStringArgument, Range::kAny, {}, [](double x, Angles) {
      return std::fabs(x);
    }};
constexpr Member kSgn = {msg::kSgnNeedsArgument,
                         msg::kSgnStringArgument,
                         Range::kAny,
                         {},
                         [](double x, Angles) { return Sign(x); },
                         false};

double Apply(Machine& m, const Member& f) {
  double raw;
  if (!PrimaryArgument(m, f.missing, f.string, raw)) return 0;
  const double x = f.rounds ? Rounded(raw) : raw;
  const int mode = AngleUnit(m);
  if (!InRange(f.range, x, mode)) {
    ReportError(m, error::kMath, f.range_messages[f.range == Range::kAngle ? mode : 0], {x});
    return 0;
  }
  return NumberResult(m, f.compute(x, Angles{ToRadians(m), FromRadians(m)}));
}

struct Row {
  int token;
  const Member* member;
};
constexpr Row kRows[] = {
    {token::kSin, &kSin},       {token::kCos, &kCos},       {token::kTan, &kTan},
    {token::kAsn, &kAsn},       {token::kAcs, &kAcs},       {token::kAtn, &kAtn},
    {token::kSqr, &kSqr},       {token::kExp, &kExp},       {token::kLn, &kLn},
    {token::kLog, &kLog},       {token::kInt, &kInt},       {token::kFrac, &kFrac},
    {token::kAbs, &kAbs},       {token::kSgn, &kSgn},       {token::kHypSin, &kHypSin},
    {token::kHypCos, &kHypCos}, {token::kHypTan, &kHypTan}, {token::kHypAsn, &kHypAsn},
    {token::kHypAcs, &kHypAcs}, {token::kHypAtn, &kHypAtn},
};

}  // namespace

int NumericFunctionRow(int function) {
  for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i)
    if (kRows[i].token == function) return i;
  return -1;
}

bool NumericFunctionValue(const Machine& m, int row, double raw, double& out) {
  const Member& f = *kRows[row].member;
  const double x = f.rounds ? Rounded(raw) : raw;
  if (!InRange(f.range, x, AngleUnit(m))) return false;
  out = PlainZero(f.compute(x, Angles{ToRadians(m), FromRadians(m)}));
  return true;
}

double SinFunction(Machine& m) {
  return Apply(m, kSin);
}
double CosFunction(Machine& m) {
  return Apply(m, kCos);
}
double TanFunction(Machine& m) {
  return Apply(m, kTan);
}
double AsnFunction(Machine& m) {
  return Apply(m, kAsn);
}
double AcsFunction(Machine& m) {
  return Apply(m, kAcs);
}
double AtnFunction(Machine& m) {
  return Apply(m, kAtn);
}
double SqrFunction(Machine& m) {
  return Apply(m, kSqr);
}
double ExpFunction(Machine& m) {
  return Apply(m, kExp);
}
double LnFunction(Machine& m) {
  return Apply(m, kLn);
}
double LogFunction(Machine& m) {
  return Apply(m, kLog);
}
double IntFunction(Machine& m) {
  return Apply(m, kInt);
}
double FracFunction(Machine& m) {
  return Apply(m, kFrac);
}
double AbsFunction(Machine& m) {
  return Apply(m, kAbs);
}
double SgnFunction(Machine& m) {
  return Apply(m, kSgn);
}
double HypSinFunction(Machine& m) {
  return Apply(m, kHypSin);
}
double HypCosFunction(Machine& m) {
  return Apply(m, kHypCos);
}
double HypTanFunction(Machine& m) {
  return Apply(m, kHypTan);
}
double HypAsnFunction(Machine& m) {
  return Apply(m, kHypAsn);
}
double HypAcsFunction(Machine& m) {
  return Apply(m, kHypAcs);
}
double HypAtnFunction(Machine& m) {
  return Apply(m, kHypAtn);
}

}  // namespace ks700::builtins
