// Rounding, coordinates, combinatorics and the rest: RND, REC, POL, FACT, NPR, NCR,
// EOX, EOY, CUR and GLOAD. Factorials and their quotients are exact integers while they
// fit in 64 bits; beyond that they are products of doubles that stop once past the
// magnitude range, which the primary level rejects anyway.
#include "builtins/other-functions.hpp"

#include <cmath>
#include <cstdint>

#include "builtins/function-arguments.hpp"
#include "eval/evaluator.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"
#include "machine/text.hpp"

namespace ks700::builtins {

namespace {

constexpr int kSlotX = 23, kSlotY = 24;
// A product at or above this fails the magnitude test; multiplying on is pointless.
constexpr double kProductLimit = 1E100;
constexpr double kTwoTo64 = 18446744073709551616.0;

struct PairMessages {
  msg::Id open;
  msg::Id string_variable;
  msg::Id string;
  msg::Id too_few;
  msg::Id range;  // NPR and NCR only
};

constexpr PairMessages kRndMessages = {msg::kRndNeedsParenthesis, msg::kRndNumericVariableArgument,
                                       msg::kRndNumberArgument, msg::kRndTooFewArguments,
                                       msg::kNone};
constexpr PairMessages kRecMessages = {msg::kRecNeedsParenthesis, msg::kRecNumericVariableArgument,
                                       msg::kRecNumberArgument, msg::kRecTooFewArguments,
                                       msg::kNone};
constexpr PairMessages kPolMessages = {msg::kPolNeedsParenthesis, msg::kPolNumericVariableArgument,
                                       msg::kPolNumberArgument, msg::kPolTooFewArguments,
                                       msg::kNone};
constexpr PairMessages kNprMessages = {msg::kNprNeedsParenthesis, msg::kNprNumericVariableArgument,
                                       msg::kNprNumberArgument, msg::kNprTooFewArguments,
                                       msg::kNprArgumentRange};
constexpr PairMessages kNcrMessages = {msg::kNcrNeedsParenthesis, msg::kNcrNumericVariableArgument,
                                       msg::kNcrNumberArgument, msg::kNcrTooFewArguments,
                                       msg::kNcrArgumentRange};

bool NumericArgument(Machine& m, const PairMessages& text) {
  return CheckNumericArgument(m, msg::kNone, text.string_variable, text.string);
}

// '(' a ',' b: two additive expressions. The token that ended b stays current.
bool ReadPair(Machine& m, const PairMessages& text, double& a, double& b) {
  if (!OpenParenthesis(m, text.open)) return false;
  a = EvaluateArgument(m);
  if (ErrorPending(m) || !NumericArgument(m, text)) return false;
  if (m.eval.CurrentToken != u',') {
    ReportError(m, error::kSyntax, text.too_few);
    return false;
  }
  b = EvaluateArgument(m);
  return !ErrorPending(m) && NumericArgument(m, text);
}

// NPR, NCR, REC and POL take their ')' when it is there, so that the call works inside
// any expression; a missing one is let pass, as HEX$ does.
void SkipClose(Machine& m) {
  if (m.eval.CurrentToken == u')') eval::NextItem(m);
}

// ---- combinatorics -------------------------------------------------------------------

// n! as the loop n (n-1) (n-2) ... 1 multiplies it.
double Factorial(double n) {
  if (n <= 0) return 1;  // 0! and the empty product of a negative argument
  if (n <= 20) {         // 20! is the largest factorial below 2^64
    std::uint64_t p = 1;
    for (std::uint64_t k = static_cast<std::uint64_t>(n); k > 1; --k) p *= k;
    return static_cast<double>(p);
  }
  double p = 1;
  for (double k = n; k >= 1 && p < kProductLimit; k -= 1) p *= k;
  return p;
}

// a (a-1) ... (a-b+1) in integers; false when it does not fit in 64 bits.
bool ExactPermutations(double a, double b, std::uint64_t& out) {
  if (a >= kTwoTo64) return false;
  const std::uint64_t n = static_cast<std::uint64_t>(a), k = static_cast<std::uint64_t>(b);
  std::uint64_t p = 1;
  // Every factor but the last is 2 or more, so an overflow comes within 64 rounds.
  for (std::uint64_t i = 0; i < k; ++i)
    if (__builtin_mul_overflow(p, n - i, &p)) return false;
  out = p;
  return true;
}

double Permutations(double a, double b) {
  std::uint64_t exact;
  if (ExactPermutations(a, b, exact)) return static_cast<double>(exact);
  double p = 1;
  for (double i = 0; i < b && p < kProductLimit; i += 1) p *= a - i;
  return p;
}

// C(a, b) step by step: c(i) = c(i-1) (a-k+i) / i is C(a-k+i, i), a whole number that
// grows with i, so the first overflow is final.
bool ExactCombinations(double a, double b, std::uint64_t& out) {
  if (a >= kTwoTo64) return false;
  const std::uint64_t n = static_cast<std::uint64_t>(a);
  std::uint64_t k = static_cast<std::uint64_t>(b);
  if (n - k < k) k = n - k;
  std::uint64_t c = 1;
  for (std::uint64_t i = 1; i <= k; ++i) {
    unsigned __int128 t = static_cast<unsigned __int128>(c) * (n - k + i) / i;
    if (t > UINT64_MAX) return false;
    c = static_cast<std::uint64_t>(t);
  }
  out = c;
  return true;
}

double Combinations(double a, double b) {
  std::uint64_t exact;
  if (ExactCombinations(a, b, exact)) return static_cast<double>(exact);
  const double k = std::fmin(b, a - b);
  double c = 1;
  for (double i = 1; i <= k && c < kProductLimit; i += 1) c = c * (a - k + i) / i;
  return c;
}

double Combinatorial(Machine& m, const PairMessages& text, double (*count)(double, double)) {
  double a, b;
  if (!ReadPair(m, text, a, b)) return 0;
  a = std::floor(Rounded(a));
  b = std::floor(Rounded(b));
  if (!(a > 0 && b > 0 && a >= b)) {
    ReportError(m, error::kVariable, text.range);
    return 0;
  }
  const double v = count(a, b);
  SkipClose(m);
  return NumberResult(m, v);
}

// ---- cube root -----------------------------------------------------------------------

constexpr double kP1 = 0.13466110473359522, kP2 = 0.5466460136639553;
constexpr double kP3 = 0.9543822477150945, kP4 = 1.1399983354717294;
constexpr double kP5 = 0.4023897956454475;
constexpr double kCubeRootOf2 = 1.2599210498948732, kCubeRootOf4 = 1.5874010519681996;
constexpr double kNewtonFactor = 0.333333333333;  // twelve threes, not 1/3

// A polynomial guess on the mantissa, the exponent's third by powers of two and one
// Newton step; the root is cut (not rounded) to nine decimals.
double CubeRoot(double x) {
  if (x == 0) return 0;
  const double z = std::fabs(x);
  int e = 0;
  const double f = std::frexp(z, &e);
  double y = (((kP2 - kP1 * f) * f - kP3) * f + kP4) * f + kP5;
  const int magnitude = e >= 0 ? e : -e;
  const int q = magnitude / 3, r = magnitude - 3 * q;
  const double step = r == 1 ? kCubeRootOf2 : r == 2 ? kCubeRootOf4 : 1;
  y = e >= 0 ? y * step : y / step;
  y = std::ldexp(y, e >= 0 ? q : -q);
  y = y - (y - z / (y * y)) * kNewtonFactor;
  if (x < 0) y = -y;
  return std::trunc(y * 1E9) * 1E-9;
}

// ---- rounding ------------------------------------------------------------------------

// x rounded at the 10^n place; halves, as six-decimal comparison sees them, go up. A
// place beyond the range of doubles would make 0 times infinity: a place too fine to
// scale x to leaves x as it is, and one above every digit of x gives 0.
double RoundAtPlace(double x, double n) {
  const double p = n + 1;
  double s = std::pow(10.0, -p) * x;
  if (!std::isfinite(s)) return x;
  if (eval::CompareNumbers(s - std::floor(s), 0.5) >= 0) s += 1;
  const double whole = std::floor(s);
  return whole == 0 ? 0 : std::pow(10.0, p) * whole;
}

// ---- coordinates ---------------------------------------------------------------------

// REC and POL leave the slot's type copy and text as they were.
void SetCoordinate(Machine& m, int slot, double v) {
  VariableSlot& s = m.eval.Variables[slot];
  s.type = slot_type::kNumber;
  s.number = PlainZero(v);
}

void NoItem(Machine& m) {
  Item& item = m.eval.CurrentItem;
  item.type = item::kNone;
  item.number = 0;
}

}  // namespace

double RndFunction(Machine& m) {
  double x, n;
  if (!ReadPair(m, kRndMessages, x, n)) return 0;
  const double v = RoundAtPlace(x, n);
  m.engine.StatementContext = context::kNone;
  if (m.eval.CurrentToken != u')') {
    ReportError(m, error::kSyntax, msg::kRndNotClosed);
    return 0;
  }
  eval::NextItem(m);
  return NumberResult(m, v);
}

double RecFunction(Machine& m) {
  double r, theta;
  if (!ReadPair(m, kRecMessages, r, theta)) return 0;
  const double t = theta * ToRadians(m);
  const double x = PlainZero(r * std::cos(t));
  SetCoordinate(m, kSlotX, x);
  SetCoordinate(m, kSlotY, r * std::sin(t));
  SkipClose(m);
  NoItem(m);
  return x;
}

double PolFunction(Machine& m) {
  double x, y;
  if (!ReadPair(m, kPolMessages, x, y)) return 0;
  // The plain arc tangent of y/x: the quadrant of a negative x is lost. The origin has
  // no angle; it is given 0 rather than the NaN of 0/0.
  const double theta = (x == 0 && y == 0) ? 0 : std::atan(y / x) * FromRadians(m);
  SetCoordinate(m, kSlotX, std::sqrt(y * y + x * x));
  SetCoordinate(m, kSlotY, theta);
  SkipClose(m);
  NoItem(m);
  return 0;
}

double FactFunction(Machine& m) {
  double x;
  if (!PrimaryArgument(m, msg::kFactNeedsArgument, msg::kFactStringArgument, x)) return 0;
  return NumberResult(m, Factorial(std::floor(Rounded(x))));
}

double NprFunction(Machine& m) {
  return Combinatorial(m, kNprMessages, Permutations);
}
double NcrFunction(Machine& m) {
  return Combinatorial(m, kNcrMessages, Combinations);
}

double EoxFunction(Machine& m) {
  double x;
  if (!PrimaryArgument(m, msg::kEoxNeedsArgument, msg::kEoxStringArgument, x)) return 0;
  return NumberResult(m, x);
}

double EoyFunction(Machine& m) {
  double x;
  if (!PrimaryArgument(m, msg::kEoyNeedsArgument, msg::kEoyStringArgument, x)) return 0;
  return NumberResult(m, x);
}

double CurFunction(Machine& m) {
  double x;
  if (!PrimaryArgument(m, msg::kCurNeedsArgument, msg::kCurStringArgument, x)) return 0;
  return NumberResult(m, CubeRoot(x));
}

void GloadStatement(Machine& m) {
  // The type is cleared first so that GLOAD with nothing after it is refused rather
  // than given a string left in the CurrentItem by an earlier statement.
  m.eval.CurrentItem.type = item::kNone;
  eval::EvaluateSum(m);
  if (ErrorPending(m)) return;
  if (m.eval.CurrentItem.type == item::kNumericVariable) {
    ReportError(m, error::kSyntax, msg::kGloadStringVariableArgument);
    return;
  }
  const char16_t* name = nullptr;
  if (eval::KindOf(m, m.eval.CurrentItem, &name) != eval::kKindString || name == nullptr) {
    ReportError(m, error::kSyntax, msg::kGloadStringArgument);
    return;
  }
  m.host->LoadSheet(View(name));
}

}  // namespace ks700::builtins
