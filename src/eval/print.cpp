// PRINT statement and the scroll step.
#include "eval/print.hpp"

#include "eval/display-output.hpp"
#include "eval/evaluator.hpp"
#include "machine/errors.hpp"
#include "machine/state-change.hpp"

namespace ks700::eval {

namespace {

// The last PRINT token and context are the ResumeToken and ResumeContext that the
// engine restores after a display wait.
void RecordPrintPosition(Machine& m) {
  m.engine.ResumeContext = m.engine.StatementContext;
  m.engine.ResumeToken = m.eval.CurrentToken;
}

void StartScroll(Machine& m, int old_column, int state_after, int saved_context) {
  auto& e = m.engine;
  bool just_filled = m.eval.DisplayColumn >= kLcdColumns && old_column < kLcdColumns;
  e.WaitCounter = just_filled ? m.settings.InitialScrollWait : m.settings.ScrollWait;
  e.StateAfterScroll = state_after;
  m.eval.SavedContext = saved_context;
  e.StatementContext = context::kPrintScroll;
}

void ReportPrintItem(Machine& m, int code) {
  ReportError(m, error::kSyntax, msg::kPrintUnexpectedToken, {code});
}

bool EndsStatement(int t) {
  return t == token::kEndOfLine || t == token::kEndOfStatement;
}

// One separator after an argument (step 6.1). Returns false when PRINT must return now.
bool ShowArgument(Machine& m, int& shown) {
  auto& e = m.engine;
  auto& ev = m.eval;
  const int t = ev.CurrentToken;
  if (t == u',' || t == u';') {
    int old_column = ev.DisplayColumn;
    shown = ShowItem(m);
    if (shown == kPutPending) {
      StartScroll(m, old_column, t == u',' ? run::kOutputWait : e.BaseState, e.StatementContext);
      return false;
    }
    if (t == u',' && !ErrorPending(m)) {
      SetRunState(e, run::kOutputWait);
    }
    return true;
  }
  if (EndsStatement(t)) {
    if (ev.PreviousToken == u',') {
      ReportError(m, error::kSyntax, msg::kPrintArgumentError);
    } else if (ev.PreviousToken == u';') {
      e.StatementContext = context::kNone;
      SetRunState(e, e.RunState);  // no change, but the PreviousState records the state
    } else {
      int old_column = ev.DisplayColumn;
      shown = ShowItem(m);
      if (shown == kPutPending) {
        StartScroll(m, old_column, run::kOutputWait, context::kNone);
        return false;
      }
      if (!ErrorPending(m)) {
        SetRunState(e, run::kOutputWait, Previous::kKeep);
        e.StatementContext = context::kNone;
        ev.SavedContext = context::kNone;
      }
    }
    return true;
  }
  if (!ErrorPending(m)) ReportPrintItem(m, t);
  return true;
}

}  // namespace

void PrintStatement(Machine& m) {
  auto& ev = m.eval;
  EvaluateSum(m);
  if (ErrorPending(m)) return;
  RecordPrintPosition(m);
  if (ev.ClearBeforePrint) {
    ClearDisplay(m);
    ev.ClearBeforePrint = 0;
  }
  if (EndsStatement(ev.CurrentToken) && ev.CurrentItem.type == item::kNone) {
    m.engine.StatementContext = context::kNone;
    ev.ClearBeforePrint = 1;
    ev.DisplayColumn = 0;
    return;
  }
  if (ev.CurrentToken > 512) {
    ReportPrintItem(m, ev.CurrentToken);
    return;
  }
  int shown = 0;
  while (true) {
    if (!ShowArgument(m, shown)) return;
    if (ErrorPending(m)) return;
    RecordPrintPosition(m);
    if (EndsStatement(ev.CurrentToken) || ev.CurrentToken == u',') return;
    if (shown != 0) return;  // the next argument waits for the next engine step
    // The argument showed nothing (a CSR item): the next one follows at once.
    EvaluateSum(m);
    if (ErrorPending(m)) return;
    if (ev.CurrentToken > 512) {
      ReportPrintItem(m, ev.CurrentToken);
      return;
    }
    shown = 0;
  }
}

int ScrollStep(Machine& m) {
  auto& e = m.engine;
  auto& ev = m.eval;
  int put = PutText(m, ev.DisplayColumn, ev.PendingText);
  // At column 127 nothing more fits: the rest is dropped and the scroll ends.
  if (put == kPutPending && ev.PendingText != nullptr && *ev.PendingText != 0) return 1;
  ev.PendingText = nullptr;
  e.StatementContext = ev.SavedContext;
  ev.SavedContext = 0;
  SetRunState(e, e.StateAfterScroll);
  e.StateAfterScroll = e.BaseState;
  return 0;
}

}  // namespace ks700::eval
