// Argument reading shared by the function handlers: the parenthesis, the item kinds,
// rounding without a negative zero and the angle factors.
#include "builtins/function-arguments.hpp"

#include "eval/evaluator.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"
#include "machine/text.hpp"

namespace ks700::builtins {

namespace {

// Angle factors per AngleMode (DEG 0, RAD 1, GRA 2); the nearest doubles of pi/180,
// pi/200, 180/pi and 200/pi.
constexpr double kToRadians[] = {0.017453292519943295, 1.0, 0.015707963267948967};
constexpr double kFromRadians[] = {57.29577951308232, 1.0, 63.66197723675814};
static_assert(sizeof kToRadians / sizeof kToRadians[0] == 3);
static_assert(sizeof kFromRadians / sizeof kFromRadians[0] == 3);

}  // namespace

int AngleUnit(const Machine& m) {
  // A setting outside 0 to 2 falls back to 0, so the result can index the three-entry tables here
  // and in the numeric functions without a further check.
  int mode = m.settings.AngleMode;
  return mode >= 0 && mode <= 2 ? mode : 0;
}

bool OpenParenthesis(Machine& m, msg::Id message) {
  int t = eval::NextItem(m);
  // Values below kEndOfStatement are scan errors, so they are raised before the '(' test could
  // replace them with the caller's message.
  if (t < token::kEndOfStatement) {
    RaiseError(m, t);
    return false;
  }
  if (t != u'(') {
    ReportError(m, error::kSyntax, message);
    return false;
  }
  return true;
}

double EvaluateArgument(Machine& m) {
  m.eval.CurrentItem.type = item::kNone;
  return eval::EvaluateSum(m);
}

bool PrimaryArgument(Machine& m, msg::Id missing, msg::Id string, double& value) {
  Item& item = m.eval.CurrentItem;
  item.type = item::kNone;
  value = eval::EvaluatePrimary(m);
  // The error test comes first: a failed evaluation may also leave the type at none, which would
  // then be reported as a missing argument.
  if (ErrorPending(m)) return false;
  if (item.type == item::kNone) {
    ReportError(m, error::kSyntax, missing);
    return false;
  }
  if (IsStringType(item.type)) {
    ReportError(m, error::kSyntax, string);
    return false;
  }
  return true;
}

bool HoldsString(const Machine& m) {
  return eval::KindOf(m, m.eval.CurrentItem) == eval::kKindString;
}

bool CheckNumericArgument(Machine& m, msg::Id missing, msg::Id string_variable, msg::Id string) {
  const int type = m.eval.CurrentItem.type;
  msg::Id message = msg::kNone;
  if (missing != msg::kNone && type == item::kNone)
    message = missing;
  else if (type == item::kStringVariable)
    message = string_variable;
  else if (HoldsString(m))
    message = string;
  if (message == msg::kNone) return true;
  ReportError(m, error::kSyntax, message);
  return false;
}

double Rounded(double x) {
  // PlainZero comes last because the rounding itself can make a -0, as from -0.0000001.
  return PlainZero(eval::RoundToSixDecimals(x));
}

double ToRadians(const Machine& m) {
  return kToRadians[AngleUnit(m)];
}
double FromRadians(const Machine& m) {
  // ASN of 1 is 1.5708 radians, which this factor turns into 90 in DEG and 100 in GRA.
  return kFromRadians[AngleUnit(m)];
}

double NumberResult(Machine& m, double v) {
  v = PlainZero(v);
  Item& item = m.eval.CurrentItem;
  item.type = item::kNumber;
  item.number = v;
  // The argument may have been a variable, and the result must not keep pointing at its slot.
  item.slot = nullptr;
  return v;
}

void StringResult(Machine& m, const char16_t* text) {
  Item& item = m.eval.CurrentItem;
  CopyText(item.text, kItemTextUnits, text);
  item.type = item::kStringConstant;
  item.number = 0;
  item.slot = nullptr;
}

}  // namespace ks700::builtins
