// INPUT's prompt step, read at the relation level after the INPUT keyword: the prompt
// text, the variable handed to the input record, the "?" on the display.
#include "eval/input-prompt.hpp"

#include "eval/display-output.hpp"
#include "eval/evaluator.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"
#include "machine/state-change.hpp"

namespace ks700::eval {

namespace {

bool EndsOrNext(int t) {
  return t == u',' || t == token::kEndOfLine || t == token::kEndOfStatement;
}

// Shows "?" and hands the variable to the input record. The variable's item was taken
// before the item after it was scanned, which clears the CurrentItem's slot.
void Prompt(Machine& m, const Item& variable) {
  auto& e = m.engine;
  PutText(m, m.eval.DisplayColumn, u"?");
  if (VariableSlot* slot = variable.slot) {
    int type = variable.type == item::kStringVariable ? slot_type::kString : slot_type::kNumber;
    slot->type = type;
    slot->type_copy = type;
  }
  EditRecord& record = m.input.Edit;
  record.slot = variable.slot;
  record.type = variable.type;
  record.computed = variable.computed;
  for (auto& c : record.text) c = 0;
  record.number = 0;
  SetRunState(e, run::kRunning);
  e.StatementContext = context::kInputPrompt;
}

}  // namespace

void SaveInputResume(Machine& m) {
  m.input.EnterPressed = 1;
  m.engine.ResumeToken = m.eval.CurrentToken;
  m.engine.ResumeContext = m.engine.StatementContext;
}

void InputStep(Machine& m) {
  auto& e = m.engine;
  auto& ev = m.eval;
  const int t = ev.CurrentToken;
  if (t > 512) {
    ReportUnexpected(m, t);
    return;
  }
  if (IsVariable(m, t)) {
    Item variable;
    CopyItem(variable, ev.CurrentItem);
    int next = NextItem(m);
    if (!EndsOrNext(next)) {
      ReportUnexpected(m, next);
      return;
    }
    Prompt(m, variable);
  } else if (t == token::kStringConstant) {
    ShowItem(m);
    if (ErrorPending(m)) return;
    if (NextItem(m) != u',' || !IsVariable(m, NextItem(m))) {
      ReportError(m, error::kSyntax, msg::kInputNeedsVariable);
      return;
    }
    Item variable;
    CopyItem(variable, ev.CurrentItem);
    TextPos remembered = ev.ScanCursor;
    int next = NextItem(m);
    if (!EndsOrNext(next)) {
      ReportUnexpected(m, next);
      return;
    }
    ev.ScanCursor = remembered;
    Prompt(m, variable);
  } else if (t == u',') {
    e.StatementContext = context::kInput;
    ev.DisplayColumn = 0;
    NextItem(m);
  } else if (t == token::kEndOfLine || t == token::kEndOfStatement) {
    SetRunState(e, e.BaseState);
    e.StatementContext = context::kNone;
  } else {
    ReportUnexpected(m, t);
    return;
  }
  SaveInputResume(m);
}

}  // namespace ks700::eval
