// MODE and SET: the angle unit and the print indicator; the number display settings,
// which SET reads character by character rather than through the scanner.
#include "engine/mode-set.hpp"

#include "eval/evaluator.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"

namespace ks700::engine {

// Changes the machine's angle, indicator and number display settings. MODE evaluates an ordinary
// expression, while SET takes a letter and up to two digits straight from the ScanCursor, then
// returns to the scanner to check that the statement ends. MODE values and SET's digits are stored
// only after their checks.
void ModeStatement(Machine& m) {
  m.eval.CurrentItem.type = item::kNone;
  double v = eval::EvaluateRelation(m);
  if (ErrorPending(m)) return;
  const Item& item = m.eval.CurrentItem;
  if (item.type == item::kNone) {
    ReportError(m, error::kSyntax, msg::kModeNeedsArgument);
    return;
  }
  if (item.type == item::kStringConstant) {
    ReportError(m, error::kSyntax, msg::kModeArgumentNumber);
    return;
  }
  // Tested before rounding, so 8.2 is refused, while 4.7 passes and selects 4.
  if (v < 4 || v > 8) {
    ReportError(m, error::kSyntax, msg::kModeArgumentRange);
    return;
  }
  switch (eval::TruncateRounded(v)) {
    case 4: m.settings.AngleMode = 0; break;
    case 5: m.settings.AngleMode = 1; break;
    case 6: m.settings.AngleMode = 2; break;
    case 7: m.engine.Mode7Flag = 1; break;
    case 8: m.engine.Mode7Flag = 0; break;
    default: break;
  }
}

namespace {

// Advances the ScanCursor itself. The line's end is not consumed, so the scanner still finds it.
char16_t TakeCharacter(Machine& m) {
  TextPos& p = m.eval.ScanCursor;
  p = eval::SkipBlanks(p);
  char16_t c = *p;
  if (c == 0 || c == u'\n') return c;  // never past the end of the line
  ++p;
  return (c >= u'a' && c <= u'z') ? c - 32 : c;
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

void SetStatement(Machine& m) {
  char16_t c = TakeCharacter(m);
  if (c == u'E' || c == u'F' || c == u'G') {
    char16_t d = TakeCharacter(m);
    if (!IsDigit(d)) {
      ReportError(m, error::kSyntax, msg::kSetDigitsNumber);
      return;
    }
    int n = d - u'0';
    // The second digit must follow directly: 12 gives 1 * 10 + 2, but in "1 2" the 2 is left for
    // NextItem and reported as unexpected.
    if (IsDigit(*m.eval.ScanCursor)) n = n * 10 + (*m.eval.ScanCursor++ - u'0');
    int t = eval::NextItem(m);
    if (t != token::kEndOfLine && t != token::kEndOfStatement) {
      eval::ReportUnexpected(m, t);
      return;
    }
    // E and F accept all that two digits can give, 0 to 99; only G has the limit of 18.
    if (c == u'E') {
      m.settings.ExponentDigits = n;
    } else if (c == u'F') {
      m.settings.FixedDecimals = n;
    } else if (n > 18) {
      ReportError(m, error::kSyntax, msg::kFixedPointDigitsRange);
    } else {
      m.settings.FixedPointDigits = n;
    }
    return;
  }
  if (c == u'N') {
    // Digits cannot produce -1, so it stays distinct from a setting of 0. FixedPointDigits is not
    // touched.
    m.settings.ExponentDigits = -1;
    m.settings.FixedDecimals = -1;
    // Updates CurrentToken, which AfterStatement needs to see whether the line has ended.
    eval::NextItem(m);
    return;
  }
  eval::ReportUnexpected(m, m.eval.CurrentToken);
}

}  // namespace ks700::engine
