// INPUT: the prompt step, the wait for the first key (in the tick), the answer typed in
// the line editor, and storing it.
#include "engine/input-statement.hpp"

#include "engine/errors.hpp"
#include "eval/display-output.hpp"
#include "eval/evaluator.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "input/line-editor.hpp"
#include "machine/text.hpp"

namespace ks700::engine {

namespace {

bool EndsOrNext(int t) {
  return t == u',' || t == token::kEndOfLine || t == token::kEndOfStatement;
}

void SaveResume(Machine& m) {
  m.input.EnterPressed = 1;
  m.engine.ResumeToken = m.eval.CurrentToken;
  m.engine.ResumeContext = m.engine.StatementContext;
}

// Shows "?" and hands the variable to the input record. The variable's item was taken
// before the item after it was scanned, which clears the CurrentItem's slot.
void Prompt(Machine& m, const Item& variable) {
  auto& e = m.engine;
  eval::PutText(m, m.eval.DisplayColumn, u"?");
  if (VariableSlot* slot = variable.slot) {
    int type = variable.type == item::kStringVariable ? 1 : 0;
    slot->type = type;
    slot->type_copy = type;
  }
  EditRecord& record = m.input.Edit;
  record.slot = variable.slot;
  record.type = variable.type;
  record.computed = variable.computed;
  for (auto& c : record.text) c = 0;
  record.number = 0;
  e.PreviousState = e.RunState;
  e.RunState = run::kRunning;
  e.StatementContext = context::kInputPrompt;
}

void StoreAnswer(Machine& m) {
  auto& e = m.engine;
  auto& in = m.input;
  EditRecord& record = in.Edit;
  VariableSlot* slot = record.slot;
  if (record.type == item::kStringVariable) {
    // The whole answer, as far as a slot holds: 31 characters.
    if (slot) {
      CopyText(slot->text, kSlotTextUnits, record.text);
      for (std::size_t i = TextLength(slot->text) + 1; i < kSlotTextUnits; ++i) slot->text[i] = 0;
    }
  } else {
    TextPos saved = m.eval.ScanCursor;
    char16_t answer[kEditLineUnits + 1];
    CopyText(answer, kEditLineUnits + 1, record.text);
    in.AnswerBuffer[0] = 0;
    CopyText(in.AnswerBuffer + 1, kCommandBufferUnits - 1, record.text);
    m.eval.ScanCursor = in.AnswerBuffer + 1;
    for (auto& c : record.text) c = 0;
    double value = eval::EvaluateSum(m);
    m.eval.ScanCursor = saved;
    if (ErrorPending(m) || m.eval.CurrentToken != token::kEndOfLine) {
      FormatMessage(e.ErrorDetail, kErrorDetailUnits, u"入力値は数値でなければなりません。\"%s\"",
                    {answer});
      AppendDetailReport(m);
      RaiseError(m, error::kInputValue);
      return;
    }
    if (slot) slot->number = value;
  }
  eval::ClearDisplay(m);
  in.KeyText[0] = 0;
  e.PreviousState = run::kInputEntry;
  e.RunState = e.BaseState;
  m.eval.DisplayColumn = 0;
  m.eval.CurrentToken = e.ResumeToken;
  if (e.ResumeToken == token::kEndOfLine) e.StatementContext = context::kNone;
  SaveResume(m);
}

}  // namespace

void InputStep(Machine& m) {
  auto& e = m.engine;
  auto& ev = m.eval;
  const int t = ev.CurrentToken;
  if (t > 512) {
    eval::ReportUnexpected(m, t);
    return;
  }
  if (eval::IsVariable(m, t)) {
    Item variable;
    eval::CopyItem(variable, ev.CurrentItem);
    int next = eval::NextItem(m);
    if (!EndsOrNext(next)) {
      eval::ReportUnexpected(m, next);
      return;
    }
    Prompt(m, variable);
  } else if (t == token::kStringConstant) {
    eval::ShowItem(m);
    if (ErrorPending(m)) return;
    if (eval::NextItem(m) != u',' || !eval::IsVariable(m, eval::NextItem(m))) {
      ReportError(m, error::kSyntax, u"INPUT には変数指定が必要です。");
      return;
    }
    Item variable;
    eval::CopyItem(variable, ev.CurrentItem);
    TextPos remembered = ev.ScanCursor;
    int next = eval::NextItem(m);
    if (!EndsOrNext(next)) {
      eval::ReportUnexpected(m, next);
      return;
    }
    ev.ScanCursor = remembered;
    Prompt(m, variable);
  } else if (t == u',') {
    e.StatementContext = context::kInput;
    ev.DisplayColumn = 0;
    eval::NextItem(m);
  } else if (t == token::kEndOfLine || t == token::kEndOfStatement) {
    e.PreviousState = e.RunState;
    e.RunState = e.BaseState;
    e.StatementContext = context::kNone;
  } else {
    eval::ReportUnexpected(m, t);
    return;
  }
  SaveResume(m);
}

void InputEntryStep(Machine& m) {
  auto& e = m.engine;
  auto& in = m.input;
  if (in.EnterPressed == 0) {
    input::LineEditorStep(m);
    return;
  }
  if (in.Edit.text[0] == 0) {
    eval::ClearDisplay(m);
    eval::PutText(m, m.eval.DisplayColumn, u"?");
    e.PreviousState = run::kInputEntry;
    in.Edit.number = 0;
    e.RunState = run::kRunning;
    e.StatementContext = context::kInputPrompt;
    return;
  }
  StoreAnswer(m);
}

}  // namespace ks700::engine
