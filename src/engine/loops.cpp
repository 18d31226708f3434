// Loops and conditions: FOR records where its statement ended and NEXT jumps back
// there; IF skips the rest of the line or runs what follows THEN or ';'.
#include "engine/loops.hpp"

#include "engine/jumps.hpp"
#include "eval/evaluator.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"

namespace ks700::engine {

namespace {

// Runs FOR, NEXT and IF on the interpreter's scan position. FOR evaluates start, limit and step
// once and keeps the last two in a ForStack entry; it does not compare start with limit, so the
// test first happens at NEXT, through StepLoop. The statements steer what runs next through
// CurrentToken: kEndOfLine moves on to the next line, kEndOfStatement continues at the ScanCursor.
bool EndsStatement(int t) {
  return t == token::kEndOfLine || t == token::kEndOfStatement;
}

// Evaluates a FOR value and applies the kind tests with the given messages.
bool ForValue(Machine& m, double& value, msg::Id variable_message, int variable_code,
              msg::Id string_message) {
  value = eval::EvaluateSum(m);
  if (ErrorPending(m)) return false;
  const Item& item = m.eval.CurrentItem;
  if (item.type == item::kStringVariable) {
    ReportError(m, variable_code, variable_message);
    return false;
  }
  // A numeric variable can also hold a string. That counts as a variable error, any other string
  // value as a syntax error.
  if (eval::KindOf(m, item) == eval::kKindString) {
    int code = item.type == item::kNumericVariable ? error::kVariable : error::kSyntax;
    ReportError(m, code, string_message);
    return false;
  }
  return true;
}

}  // namespace

void ForStatement(Machine& m) {
  auto& e = m.engine;
  auto& ev = m.eval;
  if (!eval::IsNumericVariable(m, eval::NextItem(m))) {
    ReportError(m, error::kSyntax, msg::kForCounterNumericVariable);
    return;
  }
  // The slot is kept now because the next NextItem overwrites CurrentItem.
  VariableSlot* counter = ev.CurrentItem.slot;
  if (eval::NextItem(m) != u'=') {
    ReportError(m, error::kSyntax, msg::kForCounterNeedsStart);
    return;
  }
  double start, limit, step = 1;
  if (!ForValue(m, start, msg::kForCounterStringVariable, error::kVariable, msg::kForCounterString))
    return;
  // The counter is set before the limit is read: FOR I=1 TO I+4 gets the limit 5. It also keeps
  // this value if a later part of the statement fails.
  counter->number = start;
  counter->type = slot_type::kNumber;
  if (ev.CurrentToken != token::kTo) {
    eval::ReportUnexpected(m, ev.CurrentToken);
    return;
  }
  if (!ForValue(m, limit, msg::kToStringVariable, error::kSyntax, msg::kToString)) return;
  if (ev.CurrentToken == token::kStep &&
      !ForValue(m, step, msg::kStepStringVariable, error::kSyntax, msg::kStepString))
    return;
  if (!EndsStatement(ev.CurrentToken)) {
    eval::ReportUnexpected(m, ev.CurrentToken);
    return;
  }
  // The loop is opened only after the whole statement has been read, so a syntax error leaves the
  // stack as it was.
  ForEntry* f = OpenLoop(m, counter, step, limit);
  if (f == nullptr) {
    ReportError(m, error::kNesting, msg::kForNestingLimit, {kForDepthLimit});
    return;
  }
  f->continue_pos = ev.ScanCursor;
  e.StatementContext = context::kNone;
}

void NextStatement(Machine& m) {
  auto& e = m.engine;
  auto& ev = m.eval;
  if (e.ForDepth == 0) {
    ReportError(m, error::kNesting, msg::kNoForNesting);
    return;
  }
  int t = eval::NextItem(m);
  int entry = e.ForDepth - 1;
  if (t == token::kNumericVariable) {
    if (!eval::IsNumericVariable(m, t) || eval::KindOf(m, ev.CurrentItem) == eval::kKindString) {
      ReportError(m, error::kSyntax, msg::kNextArgumentNumericVariable);
      return;
    }
    entry = FindLoop(m, ev.CurrentItem.slot);
    if (entry < 0) {
      ReportError(m, error::kNesting, msg::kNextOutsideNesting);
      return;
    }
    e.ForDepth = entry + 1;
    t = eval::NextItem(m);
    if (!EndsStatement(t)) {
      eval::ReportUnexpected(m, t);
      return;
    }
  } else if (!EndsStatement(t)) {
    eval::ReportUnexpected(m, t);
    return;
  }
  if (e.ForStack[entry].page != e.CurrentPage) {
    ReportError(m, error::kNesting, msg::kNextAcrossPages);
    return;
  }
  // At the loop's end the token already scanned stays, and the program goes on behind NEXT. For
  // I=1 TO 3 the counter moves to 2 and 3, then ends the loop at 4.
  if (!StepLoop(m)) return;
  e.StatementContext = context::kNone;
  // NEXT often ends its line; a kEndOfLine left here would make AfterStatement advance past the
  // line of the FOR.
  ev.CurrentToken = token::kEndOfStatement;
}

void IfStatement(Machine& m) {
  auto& e = m.engine;
  auto& ev = m.eval;
  e.StatementContext = context::kIf;
  double condition = eval::EvaluateRelation(m);
  if (ErrorPending(m)) return;
  const bool holds = condition != 0;
  // The scanner has already read THEN, so this is the position just behind it.
  TextPos kept = ev.ScanCursor;
  if (ev.CurrentToken == token::kThen) {
    if (!holds) {
      ev.CurrentToken = token::kEndOfLine;
      ev.CurrentItem.type = item::kEndOfLine;
      return;
    }
    e.StatementContext = context::kJump;
    GotoFromThen(m);
    // A jump leaves kEndOfStatement, and so does a page that cannot run; in both cases the outcome
    // must stand.
    if (ErrorPending(m) || ev.CurrentToken == token::kEndOfStatement) return;
    ev.ScanCursor = kept;
    ev.CurrentToken = token::kEndOfStatement;
    ev.CurrentItem.type = item::kEndOfStatement;
    e.StatementContext = context::kNone;
    return;
  }
  if (ev.CurrentToken == u';') {
    // When the condition fails, reporting the end of the line skips all statements left on it, not
    // just the next one.
    ev.CurrentToken = holds ? token::kEndOfStatement : token::kEndOfLine;
    ev.CurrentItem.type = holds ? item::kEndOfStatement : item::kEndOfLine;
    e.StatementContext = context::kNone;
    return;
  }
  eval::ReportUnexpected(m, ev.CurrentToken);
}

}  // namespace ks700::engine
