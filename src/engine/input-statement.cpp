// INPUT: the wait for the first key (in the tick), the answer typed in the line editor,
// and storing it. The prompt step is the evaluator's (eval/input-prompt).
#include "engine/input-statement.hpp"

#include "eval/evaluator.hpp"
#include "eval/input-prompt.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "input/line-editor.hpp"
#include "machine/display-line.hpp"
#include "machine/errors.hpp"
#include "machine/state-change.hpp"
#include "machine/text.hpp"

namespace ks700::engine {

namespace {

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
      ReportError(m, error::kInputValue, msg::kInputNotNumber, {answer});
      return;
    }
    if (slot) slot->number = value;
  }
  ClearDisplay(m);
  in.KeyText[0] = 0;
  SetRunState(e, e.BaseState);
  m.eval.DisplayColumn = 0;
  m.eval.CurrentToken = e.ResumeToken;
  if (e.ResumeToken == token::kEndOfLine) e.StatementContext = context::kNone;
  eval::SaveInputResume(m);
}

}  // namespace

void InputEntryStep(Machine& m) {
  auto& e = m.engine;
  auto& in = m.input;
  if (in.EnterPressed == 0) {
    input::LineEditorStep(m);
    return;
  }
  if (in.Edit.text[0] == 0) {
    ClearDisplay(m);
    PutText(m, m.eval.DisplayColumn, u"?");
    in.Edit.number = 0;
    SetRunState(e, run::kRunning);
    e.StatementContext = context::kInputPrompt;
    return;
  }
  StoreAnswer(m);
}

}  // namespace ks700::engine
