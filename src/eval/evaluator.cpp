// Expression evaluator: the five levels, comparison and assignment.
#include "eval/evaluator.hpp"

#include <cmath>

#include "eval/input-prompt.hpp"
#include "eval/print.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "keywords/keywords.hpp"
#include "machine/errors.hpp"
#include "machine/state-change.hpp"
#include "machine/text.hpp"

namespace ks700::eval {

namespace {

// Works only if the caller set the type to kNone before reading the right operand; a type that is
// still kNone then means nothing was read for it.
bool MissingRightSide(Machine& m) {
  if (m.eval.CurrentItem.type != item::kNone) return false;
  ReportError(m, error::kSyntax, msg::kNoRightSide);
  return true;
}

// The result of a two-operand level: the left operand's item with the new number.
void ProduceNumber(Machine& m, const Item& left_item, double result) {
  // The item keeps the left operand's type and only its number changes. The slot's stored number
  // is not written, so A+1 leaves A as it was.
  CopyItem(m.eval.CurrentItem, left_item);
  m.eval.CurrentItem.number = result;
  m.eval.CurrentItem.computed = 1;
  m.eval.ValueProduced = 1;
}

// Takes the left side as already evaluated and reads the right one with EvaluateSum, so 1<2+3
// compares 1 with 5. An error also returns 0, the same as a relation that does not hold; only
// ErrorPending tells them apart.
double Compare(Machine& m, int op, double left, const Item& left_item) {
  auto& ev = m.eval;
  ev.CurrentItem.type = item::kNone;
  double right = EvaluateSum(m);
  if (ErrorPending(m)) return 0;
  if (MissingRightSide(m)) return 0;
  const char16_t* lt;
  const char16_t* rt;
  int lk = KindOf(m, left_item, &lt);
  int rk = KindOf(m, ev.CurrentItem, &rt);
  // Items of neither kind (two CSR items, say) have nothing to compare either.
  if (lk != rk || lk == kKindNone) {
    ReportError(m, error::kSyntax, msg::kSidesDifferInType);
    return 0;
  }
  bool strings = lk == kKindString;
  // Strings are compared through the texts KindOf handed out, numbers through the evaluated
  // doubles, because a sum's value is not the number of its last operand.
  int c = strings ? CompareStrings(lt, rt) : CompareNumbers(left, right);
  bool holds = false;
  // c is negative, zero or positive as the left side is below, equal to or above the right: for 2
  // and 5 it is negative, so <, <= and the not-equal test hold.
  switch (op) {
    case u'<': holds = c < 0; break;
    case u'>': holds = c > 0; break;
    case token::kLessEqual: holds = c <= 0; break;
    case token::kGreaterEqual: holds = c >= 0; break;
    case token::kNotEqual: holds = c != 0; break;
    default: holds = c == 0; break;  // == and the '=' of IF
  }
  // The '=' of IF leaves computed and ValueProduced as the right side set them; the other
  // relations mark their result as computed but not as a produced value.
  if (!(op == u'=' && m.engine.StatementContext == context::kIf)) {
    ev.CurrentItem.computed = 1;
    ev.ValueProduced = 0;
  }
  return holds ? 1.0 : 0.0;
}

// Picks the action by the left type, then by the right type found in CurrentItem. Each mismatch
// reports its error and returns before anything is stored; a left item without a slot drops the
// value silently.
void StoreAssignment(Machine& m, const Item& left_item, double right) {
  const Item& r = m.eval.CurrentItem;
  VariableSlot* slot = left_item.slot;
  switch (left_item.type) {
    case item::kNumber: ReportError(m, error::kSyntax, msg::kAssignToNumber); return;
    case item::kStringConstant: ReportError(m, error::kSyntax, msg::kAssignToString); return;
    case item::kNumericVariable:
      switch (r.type) {
        case item::kNumber:
          if (slot) StoreNumber(*slot, right);
          return;
        case item::kNumericVariable:
          // The item's type alone does not settle this: a slot carries its own type, which INPUT's
          // prompt can set too, so a numeric variable item may refer to a slot that holds a
          // string.
          if (r.slot && r.slot->type == slot_type::kString) {
            ReportError(m, error::kVariable, msg::kStringVariableToNumericVariable);
          } else if (slot) {
            StoreNumber(*slot, right);
          }
          return;
        case item::kStringVariable:
          ReportError(m, error::kSyntax, msg::kStringVariableToNumericVariable);
          return;
        case item::kStringConstant:
          ReportError(m, error::kSyntax, msg::kStringToNumericVariable);
          return;
        default: return;
      }
    case item::kStringVariable:
      switch (r.type) {
        case item::kNumber: ReportError(m, error::kSyntax, msg::kNumberToStringVariable); return;
        case item::kNumericVariable:
          ReportError(m, error::kSyntax, msg::kNumericVariableToStringVariable);
          return;
        case item::kStringVariable:
          if (slot) {
            // A string variable whose slot currently holds a number reads as empty text. Otherwise
            // the item's own text is used, since a string variable joined with + keeps its type
            // and slot while the joined text is in the item.
            bool holds_number = r.slot != nullptr && r.slot->type != slot_type::kString;
            StoreText(*slot, holds_number ? u"" : r.text, kSlotTextUnits - 1);
          }
          return;
        case item::kStringConstant:
          if (slot) {
            // The length limit for a constant depends on the target slot: kDollarSlot has its own,
            // the other slots share the short one. The variable-to-variable case above cuts at the
            // slot size instead.
            bool dollar = slot == &m.eval.Variables[kDollarSlot];
            StoreText(*slot, r.text, dollar ? kDollarStringChars : kShortStringChars);
          }
          return;
        default: return;
      }
    default: return;
  }
}

// Stores the right side in the left item's variable and returns it. A failed store also returns
// the right value, so callers must look at ErrorPending.
double Assign(Machine& m, const Item& left_item) {
  auto& ev = m.eval;
  if (left_item.type == item::kNone) {
    ReportError(m, error::kSyntax, msg::kNoLeftSide);
    return 0;
  }
  ev.CurrentItem.type = item::kNone;
  double right = EvaluateSum(m);
  if (ErrorPending(m)) return 0;
  if (MissingRightSide(m)) return 0;
  // The store must come before the copy below: StoreAssignment reads the right item from
  // CurrentItem, which the copy replaces with the left one.
  StoreAssignment(m, left_item, right);
  CopyItem(ev.CurrentItem, left_item);
  ev.CurrentItem.computed = 1;
  ev.ValueProduced = 0;
  return right;
}

// The CurrentItem as the last reading left it: the same item, its number aside.
bool SameShape(const Item& a, const Item& b) {
  if (a.type != b.type || a.slot != b.slot) return false;
  // For strings, equal type and slot are not enough, so the text decides as well; for other types,
  // type and slot settle it.
  bool text = a.type == item::kStringConstant || a.type == item::kStringVariable;
  return !text || TextEquals(a.text, b.text);
}

// A typed line drops the item after a complete value without an error: 5 6 is 5. That
// item was read into the CurrentItem, over the value's own; the value must stay what the
// line shows and what End recalls. An item made after the reading (by an operator, or a
// function's result) is the value's; one that only took a new number (a sign, a
// function of a number) stands for that number.
double DropTrailingItem(Machine& m, double left) {
  auto& ev = m.eval;
  Item& item = ev.CurrentItem;
  if (SameShape(item, ev.item_after_read)) {
    // Comparing the computed mark matters when the numbers agree by chance: in 2+4 6 the sum and
    // the dropped item are both 6, but ProduceNumber has marked the sum.
    if (item.number == ev.item_after_read.number && item.computed == ev.item_after_read.computed) {
      item = ev.item_before_read;
      // A string keeps its restored item as it is, because left carries no string value.
      if (KindOf(m, item) == kKindNumber) item.number = left;
    } else {
      // The number belongs to the value but the rest of the item may come from the dropped one, as
      // in -5 6, where Signed wrote -5 over the item read for 6. A fresh constant replaces it.
      ClearItem(item);
      item.type = item::kNumber;
      item.number = left;
      item.computed = 1;
    }
  }
  // Nothing but blanks after the dropped item: the typed line has ended.
  const char16_t rest = *SkipBlanks(ev.ScanCursor);
  // After 5 6 the token becomes the end of the line; after 5 6 7 the 7 remains and the token is 0,
  // so the caller does not take the line as finished.
  ev.CurrentToken = (rest == 0 || rest == u'\n' || rest == u'\r') ? token::kEndOfLine : 0;
  return left;
}

}  // namespace

void ReportUnexpected(Machine& m, int code) {
  ReportError(m, error::kSyntax, msg::kUnexpectedToken, {code});
}

// Hands v back unchanged so that CheckMagnitude can stand in a return statement; the failure is
// visible only through ErrorPending.
double ReportMagnitude(Machine& m, double v) {
  ReportError(m, error::kMath, msg::kDigitsOverflow);
  return v;
}

// Evaluates a sum, then decides by the token that stopped it: an ending returns the value, a
// relation sign reads a right side, and some tokens are accepted only in certain statement
// contexts.
double EvaluateRelation(Machine& m) {
  auto& ev = m.eval;
  double left = EvaluateSum(m);
  if (ErrorPending(m)) return 0;
  const int t = ev.CurrentToken;
  const int ctx = m.engine.StatementContext;
  switch (t) {
    case token::kEndOfLine:
    case token::kEndOfStatement:
    case u')':
    case u',':
    case token::kStop:
    case token::kEnd: return left;
    case u'#':
      if (ctx != context::kJump) ReportError(m, error::kSyntax, msg::kUnexpectedHash);
      return left;
    case u';':
      if (ctx != context::kPrint && ctx != context::kIf)
        ReportError(m, error::kSyntax, msg::kUnexpectedSemicolon);
      return left;
    case token::kThen:
      if (ctx != context::kIf) ReportError(m, error::kSyntax, msg::kUnexpectedThen);
      return left;
    case u'=':
    case u'<':
    case u'>':
    case token::kNotEqual:
    case token::kGreaterEqual:
    case token::kLessEqual:
    case token::kEqualEqual: {
      Item left_item;
      // The copy is needed because reading the right side runs EvaluatePrimary, which resets
      // SavedItem.
      CopyItem(left_item, ev.SavedItem);
      // A single '=' assigns everywhere but in IF: A=5 stores 5, IF A=5 compares. The double sign
      // compares in both.
      if (t == u'=' && ctx != context::kIf) return Assign(m, left_item);
      return Compare(m, t, left, left_item);
    }
    case token::kInput:
      ClearItem(ev.CurrentItem);
      // InputStep starts from CurrentToken, so the item after the INPUT keyword has to be read
      // first.
      NextItem(m);
      InputStep(m);
      ev.ValueProduced = 0;
      return left;
    case token::kPrint:
      ClearItem(ev.CurrentItem);
      m.engine.WaitCounter = 0;
      PrintStatement(m);
      ev.ValueProduced = 0;
      return left;
    default:
      if (DropsTrailingItems(m)) return DropTrailingItem(m, left);
      ReportUnexpected(m, t);
      return left;
  }
}

// Works from left to right, so 10-4-3 is 3, and reads each operand with EvaluateProduct, so 2+3*4
// is 14. The first token that is not + or - stays in CurrentToken for the caller.
double EvaluateSum(Machine& m) {
  auto& ev = m.eval;
  double left = EvaluateProduct(m);
  if (ErrorPending(m)) return 0;
  if (!IsSumOperator(ev.CurrentToken)) return left;
  Item l;
  // Each further operand overwrites SavedItem, so the left item is kept in a local for the whole
  // loop.
  CopyItem(l, ev.SavedItem);
  while (IsSumOperator(ev.CurrentToken)) {
    const int op = ev.CurrentToken;
    ev.CurrentItem.type = item::kNone;
    double right = EvaluateProduct(m);
    if (ErrorPending(m)) return 0;
    if (MissingRightSide(m)) return 0;
    const char16_t* lt;
    const char16_t* rt;
    int lk = KindOf(m, l, &lt);
    int rk = KindOf(m, ev.CurrentItem, &rt);
    // Subtraction only refuses strings, while addition below requires both sides to be of the same
    // kind, because + also joins texts.
    if (op == u'-') {
      if (lk == kKindString || rk == kKindString) {
        ReportError(m, error::kSyntax, msg::kStringSubtraction);
        return 0;
      }
      left -= right;
      ProduceNumber(m, l, left);
      continue;
    }
    if (lk != rk) {
      ReportError(m, error::kVariable, msg::kSidesDifferInType);
      return 0;
    }
    if (lk == kKindString) {
      // The joined text lives in the left item's 127 units; a longer one is cut.
      char16_t joined[kItemTextUnits];
      CopyText(joined, kItemTextUnits, lt);
      AppendText(joined, kItemTextUnits, rt);
      CopyText(l.text, kItemTextUnits, joined);
      // The text result travels in CurrentItem, and l keeps it for the next round; the double
      // returned for a string sum carries no text.
      CopyItem(ev.CurrentItem, l);
      ev.CurrentItem.computed = 1;
      ev.ValueProduced = 1;
      continue;
    }
    left += right;
    ProduceNumber(m, l, left);
  }
  return left;
}

// Same scheme one level down, also from left to right: 8/2*3 is 12. A string on either side is an
// error for both operators.
double EvaluateProduct(Machine& m) {
  auto& ev = m.eval;
  double left = EvaluatePower(m);
  if (ErrorPending(m)) return 0;
  if (!IsProductOperator(ev.CurrentToken)) return left;
  Item l;
  CopyItem(l, ev.SavedItem);
  while (IsProductOperator(ev.CurrentToken)) {
    const int op = ev.CurrentToken;
    ev.CurrentItem.type = item::kNone;
    double right = EvaluatePower(m);
    if (ErrorPending(m)) return 0;
    if (MissingRightSide(m)) return 0;
    if (KindOf(m, l) == kKindString || KindOf(m, ev.CurrentItem) == kKindString) {
      ReportError(m, error::kSyntax, msg::kStringMultiplication);
      return 0;
    }
    if (op == u'*') {
      left *= right;
    } else {
      // Tested before dividing, so a zero divisor reports an error instead of yielding an infinity
      // or NaN.
      if (right == 0) {
        ReportError(m, error::kMath, msg::kDivisionByZero);
        return 0;
      }
      left /= right;
    }
    ProduceNumber(m, l, left);
  }
  return left;
}

// Groups from the left, so 2^3^2 is 8^2, or 64. Operands come from EvaluatePrimary, which takes a
// sign with its number: -2^2 raises -2, and 2^-1 needs no parentheses.
double EvaluatePower(Machine& m) {
  auto& ev = m.eval;
  double left = EvaluatePrimary(m);
  if (ErrorPending(m)) return 0;
  if (!IsPowerOperator(ev.CurrentToken)) return left;
  Item l;
  CopyItem(l, ev.SavedItem);
  while (IsPowerOperator(ev.CurrentToken)) {
    const int op = ev.CurrentToken;
    ev.CurrentItem.type = item::kNone;
    double right = EvaluatePrimary(m);
    if (ErrorPending(m)) return 0;
    if (MissingRightSide(m)) return 0;
    if (KindOf(m, l) == kKindString || KindOf(m, ev.CurrentItem) == kKindString) {
      ReportError(m, error::kSyntax, msg::kStringMultiplication);
      return 0;
    }
    if (op == u'^') {
      left = Power(left, right);
    } else {
      // EX scales up and EM scales down by a power of ten: 1.5 EX 3 is 1500, 1500 EM 3 is 1.5.
      left = op == token::kEx ? left * std::pow(10.0, right) : left / std::pow(10.0, right);
      // A number written with an exponent sign is a constant like any other and must
      // lie within the display's range, whatever operator follows it.
      CheckMagnitude(m, left);
      if (ErrorPending(m)) return 0;
    }
    ProduceNumber(m, l, left);
  }
  return left;
}

namespace {

double Parenthesised(Machine& m) {
  auto& ev = m.eval;
  // Cleared so that, when no ')' follows, the mark can tell a calculated content such as (2+3 from
  // a bare (2.
  ev.CurrentItem.computed = 0;
  double v = EvaluateSum(m);
  if (ErrorPending(m)) return 0;
  if (ev.CurrentToken == u')') {
    // Reads past the ')' so that CurrentToken is the operator or ending after it, as the levels
    // above expect of a primary.
    NextItem(m);
    ev.ValueProduced = 1;
  } else if (ev.CurrentItem.computed != 1) {
    // A bare constant or variable without its ')': read the ending item again.
    CopyItem(ev.CurrentItem, ev.SavedItem);
    ev.SavedItem.slot = nullptr;
    ev.SavedItem.type = item::kNone;
    // The mark also stops an enclosing unclosed parenthesis from repeating this step: in ((2 the
    // cursor is set back once.
    ev.CurrentItem.computed = 1;
    ev.ScanCursor = ev.TokenStart;
  }
  return CheckMagnitude(m, v);
}

// Calls EvaluatePrimary for the operand, so signs can be stacked: - -5 is 5.
double Signed(Machine& m, bool negate) {
  auto& ev = m.eval;
  ev.CurrentItem.type = item::kNumber;
  ev.CurrentItem.number = 0;
  double v = EvaluatePrimary(m);
  if (ErrorPending(m)) return 0;
  if (negate) v = Negated(v);
  // The operand's primary has usually read one item ahead by now, so this number may land on the
  // item after the operand; DropTrailingItem relies on noticing that.
  ev.CurrentItem.number = v;
  ev.ValueProduced = 1;
  return CheckMagnitude(m, v);
}

}  // namespace

// Reads one operand and normally one item beyond it, leaving the following operator or ending in
// CurrentToken. That look-ahead replaces CurrentItem, so the operand's own item is kept in
// SavedItem.
double EvaluatePrimary(Machine& m) {
  auto& ev = m.eval;
  ev.SavedItem.slot = nullptr;
  ev.SavedItem.type = item::kNone;
  while (true) {
    const int t = NextItem(m);
    // Tokens below kEndOfStatement are passed on as error codes, unless an error is already
    // pending, which is then kept.
    if (t < token::kEndOfStatement) {
      if (!ErrorPending(m)) RaiseError(m, t);
      return 0;
    }
    switch (t) {
      case token::kEndOfLine:
      case token::kEndOfStatement:
        // A PRINT whose last token is ';' or PRINT itself does not enter the output wait. The
        // context must be tested before it is cleared below.
        if (m.engine.StatementContext == context::kPrint && ev.PreviousToken != u';' &&
            ev.PreviousToken != token::kPrint) {
          SetRunState(m.engine, run::kOutputWait);
        }
        m.engine.StatementContext = context::kNone;
        return 0;
      case token::kNumber: {
        // The item and its number must be taken before NextItem, which overwrites CurrentItem.
        CopyItem(ev.SavedItem, ev.CurrentItem);
        double v = ev.CurrentItem.number;
        NextItem(m);
        ev.ValueProduced = 1;
        return CheckMagnitude(m, v);
      }
      case token::kNumericVariable: {
        CopyItem(ev.SavedItem, ev.CurrentItem);
        // The slot holds the variable's current value; the item's number serves only when there is
        // no slot.
        double v = ev.CurrentItem.slot ? ev.CurrentItem.slot->number : ev.CurrentItem.number;
        NextItem(m);
        ev.ValueProduced = 1;
        return CheckMagnitude(m, v);
      }
      case token::kStringVariable:
      case token::kStringConstant:
        CopyItem(ev.SavedItem, ev.CurrentItem);
        NextItem(m);
        ev.ValueProduced = 1;
        // A string's value is its text in SavedItem; the 0 is only a placeholder for the numeric
        // result.
        return 0;
      case token::kPi:
        ev.CurrentItem.number = kPiValue;
        ev.CurrentItem.type = item::kNumber;
        ev.CurrentItem.computed = 1;
        CopyItem(ev.SavedItem, ev.CurrentItem);
        NextItem(m);
        ev.ValueProduced = 1;
        return kPiValue;
      case u'#':
        if (m.engine.StatementContext != context::kJump)
          ReportError(m, error::kSyntax, msg::kUnexpectedHash);
        return 0;
      case u'(': return Parenthesised(m);
      case u'+': return Signed(m, false);
      case u'-': return Signed(m, true);
      case u';':
        if (m.engine.StatementContext == context::kPrint)
          ReportError(m, error::kSyntax, msg::kUnexpectedSemicolon);
        ev.ValueProduced = 0;
        return 0;
      // Both break tokens yield no operand: continue goes back to the loop and reads the next
      // item, after switching the trace for kBreak.
      case token::kBreakA: continue;
      case token::kBreak: m.host->ToggleTrace(); continue;
      // Functions and statement keywords both go through here, so what the dispatch returns
      // becomes the operand's value for the levels above.
      default: return keywords::DispatchKeyword(m, t);
    }
  }
}

}  // namespace ks700::eval
