// Run-state machine: EngineTick with its steps, the statement step, and the RUN, STOP
// and READY operations.
#include "engine/run-state.hpp"

#include "builtins/data.hpp"
#include "builtins/sound.hpp"
#include "compiled/compiled-statement.hpp"
#include "engine/input-statement.hpp"
#include "eval/evaluator.hpp"
#include "eval/input-prompt.hpp"
#include "eval/print.hpp"
#include "input/key-handler.hpp"
#include "input/line-editor.hpp"
#include "machine/display-line.hpp"
#include "machine/errors.hpp"
#include "machine/state-change.hpp"
#include "machine/text.hpp"
#include "store/listing-loader.hpp"

namespace ks700::engine {

namespace {

int ResumedContext(int saved) {
  bool input =
      saved == context::kInput || saved == context::kInputPrompt || saved == context::kInputError;
  return input ? context::kInputAgain : saved;
}

void RefreshTraceAfterStep(Machine& m) {
  if (m.input.EnterPressed != 1) return;
  m.input.EnterPressed = 0;
  if (m.engine.TraceOn) {
    m.host->NotifyTrace(TraceNotice::kRefresh);
    m.engine.TraceRefreshPending = 0;
  }
}

// The display at a resume: cleared, unless a STOP interrupted a scrolling output, which
// then goes on with its line as it stood.
void ClearDisplayForResume(Machine& m) {
  auto& e = m.engine;
  if (e.stopped_while_scrolling && e.ResumeContext == context::kPrintScroll) {
    ClearDisplay(m);
    for (int i = 0; i < kOutputColumns; ++i) m.eval.DisplayBuffer[i] = e.stopped_display[i];
    m.eval.DisplayColumn = e.stopped_column;
  } else {
    ClearDisplay(m);
    m.eval.DisplayColumn = 0;
  }
  e.stopped_while_scrolling = false;
}

void ReleaseKey(Machine& m) {
  auto& in = m.input;
  if (in.HeldKey != 0 && !m.host->KeyStillDown(in.HeldKey)) {
    in.KeyText[0] = 0;
    in.HeldKey = 0;
  }
  in.EnterPressed = 0;
}

bool HomeOrUp(const Machine& m) {
  return m.input.HeldKey == kVkHome || m.input.HeldKey == kVkUp;
}

// ---- steps by run state ------------------------------------------------------------

void OutputWaitStep(Machine& m) {
  auto& e = m.engine;
  if (!m.input.EnterPressed) return;
  ClearDisplay(m);
  SetRunState(e, e.BaseState);
  m.eval.DisplayColumn = 0;
  e.WaitCounter = 0;
  m.eval.CurrentToken = e.ResumeToken;
  e.StatementContext = ResumedContext(e.ResumeContext);
  if (e.ResumeToken == token::kEndOfLine || e.ResumeToken == token::kEndOfStatement)
    e.StatementContext = m.eval.SavedContext;
}

void StoppedStep(Machine& m) {
  auto& e = m.engine;
  if (m.input.EnterPressed) {
    ClearDisplayForResume(m);
    // A typed line that STOP interrupted goes on where it ran, on the command line.
    SetRunState(e, input::TypedLineRunning(m) ? run::kCommandLine : e.BaseState);
    m.eval.CurrentToken = e.ResumeToken;
    e.StatementContext = ResumedContext(e.ResumeContext);
  } else if (m.input.HeldKey == kVkHome) {
    e.stopped_while_scrolling = false;
    OpenCommandLine(m);
  }
}

void PageSelectStep(Machine& m) {
  auto& in = m.input;
  char16_t key = in.KeyText[0];
  if (key >= u'0' && key <= u'9') {
    in.KeyText[0] = 0;
    m.engine.SelectedPage = key - u'0';
    in.HeldKey = 0;
  }
  char16_t* d = m.eval.DisplayBuffer;
  d[0] = u'P';
  for (int p = 0; p < kPageCount; ++p) {
    char16_t c = m.store.Program.entries[p].used ? u'_' : static_cast<char16_t>(u'0' + p);
    if (p == m.engine.SelectedPage && in.CursorVisible == 0) c = u' ';
    d[2 + p] = c;
  }
}

void FinishedStep(Machine& m) {
  OpenCommandLine(m);
  m.engine.BaseState = run::kCommandLine;
  m.input.EnterPressed = 0;
}

void HaltedStep(Machine& m) {
  if (m.input.HeldKey == kVkHome) FinishedStep(m);
}

void CommandLineStep(Machine& m) {
  input::CommandLineStep(m);
  RefreshTraceAfterStep(m);
}

// Returns false when the tick ends here without the key release.
bool CommandErrorStep(Machine& m) {
  if (!HomeOrUp(m)) return true;
  auto& e = m.engine;
  input::AbandonTypedLine(m);
  SetRunState(e, run::kCommandLine);
  ClearDisplay(m);
  m.eval.DisplayColumn = 0;
  m.input.KeyText[0] = 0;
  m.input.HeldKey = 0;
  m.input.Edit.text[0] = 0;
  e.ErrorCode = 0;
  m.input.EnterPressed = 0;
  return false;
}

// ---- the running step ----------------------------------------------------------------

// No statement may run from no position: the engine returns to the command line.
void LeaveForCommandLine(Machine& m) {
  auto& e = m.engine;
  SetRunState(e, run::kCommandLine);
  e.BaseState = run::kCommandLine;
  e.StatementContext = context::kBackToCommand;
}

// A typed line that went on in the running state (after a PRINT wait or an INPUT
// answer) has reached its end: back to the command line.
void EndTypedLine(Machine& m) {
  auto& e = m.engine;
  SetRunState(e, run::kCommandLine);
  e.BaseState = run::kCommandLine;
  e.StatementContext = context::kNone;
}

// The statement's end: the next line when it ended its own.
void AfterStatement(Machine& m) {
  auto& e = m.engine;
  // After an error the failing statement stays current, so that a resume runs it again.
  if (m.eval.CurrentToken != token::kEndOfLine || ErrorPending(m)) return;
  if (input::InCommandBuffer(m, m.eval.ScanCursor)) {
    // A wait that the last statement started (a PRINT output) comes first; the typed
    // line ends on the step after it.
    if (e.RunState == run::kRunning) EndTypedLine(m);
  } else {
    AdvanceLine(m);
  }
}

void StatementStep(Machine& m) {
  auto& e = m.engine;
  if (e.TraceOn && e.BaseState != run::kCommandLine) {
    if (e.TraceRefreshPending == 1) {
      m.host->NotifyTrace(TraceNotice::kRefresh);
      e.TraceRefreshPending = 0;
    }
    if (m.input.EnterPressed != 1 && m.input.StepRequest != 1) return;
    m.input.EnterPressed = 0;
    e.TraceRefreshPending = 1;
    m.input.StepRequest = 0;
  }
  e.StatementContext = context::kNone;
  e.WaitCounter = 0;
  if (e.StateAfterScroll == run::kHalted) {
    SetRunState(e, e.PreviousState == run::kOutputWait ? run::kFinished : run::kHalted,
                Previous::kClear);
    e.StateAfterScroll = e.BaseState;
    return;
  }
  if (m.eval.ScanCursor == nullptr) {
    LeaveForCommandLine(m);
    return;
  }
  m.eval.CurrentItem.computed = 0;
  if (!m.compiled_statements || !compiled::RunCompiledStatement(m)) eval::EvaluateRelation(m);
  AfterStatement(m);
}

void ResultShownStep(Machine& m) {
  auto& e = m.engine;
  auto& in = m.input;
  if (in.EnterPressed) {
    ClearDisplay(m);
    SetRunState(e, e.BaseState, Previous::kClear);
    in.EnterPressed = 0;
    m.eval.DisplayColumn = 0;
    m.eval.CurrentToken = e.ResumeToken;
    e.StatementContext = ResumedContext(e.ResumeContext);
  } else if (in.HeldKey != 0) {
    if (in.KeyText[0] == input::edit::kCopy) {
      m.host->CopyToClipboard(View(m.eval.CurrentItem.text));
      in.KeyText[0] = 0;
    }
    e.StatementContext = context::kBackToCommand;
    ClearDisplay(m);
    in.EnterPressed = 0;
    SetRunState(e, run::kCommandLine, Previous::kClear);
    m.eval.DisplayColumn = 0;
  }
}

void InputPromptAgain(Machine& m) {
  auto& e = m.engine;
  e.StatementContext = context::kInputPrompt;
  ClearDisplay(m);
  m.eval.DisplayColumn = 0;
  PutText(m, 0, u"?");
  m.input.KeyText[0] = 0;
  m.input.HeldKey = 0;
  m.input.Edit.text[0] = 0;
  e.ErrorCode = 0;
  m.input.EnterPressed = 0;
}

void RunningStep(Machine& m) {
  auto& e = m.engine;
  auto& in = m.input;
  if (e.StatementContext == context::kPrintScroll && in.EnterPressed == 1) {
    e.WaitCounter = 0;
  } else if (e.WaitCounter > 0) {
    --e.WaitCounter;
    return;
  }
  m.eval.ScanCursor = e.ResumePoint;
  switch (e.StatementContext) {
    case context::kPrint:
      e.WaitCounter = 0;
      if (m.eval.ScanCursor == nullptr)
        LeaveForCommandLine(m);
      else if (!m.compiled_statements || !compiled::RunCompiledPrintStep(m))
        eval::PrintStatement(m);
      break;
    case context::kInput:
      if (m.eval.ScanCursor == nullptr)
        LeaveForCommandLine(m);
      else
        eval::InputStep(m);
      // The refresh shows where the next step starts: the ResumePoint, set first.
      if (e.ErrorCode == 0) e.ResumePoint = m.eval.ScanCursor;
      RefreshTraceAfterStep(m);
      break;
    case context::kPrintScroll:
      e.WaitCounter = m.settings.ScrollWait;
      if (in.EnterPressed == 1) {
        while (eval::ScrollStep(m) == 1) {
        }
        in.EnterPressed = 0;
      } else {
        eval::ScrollStep(m);
      }
      break;
    case context::kInputPrompt:
      if (in.HeldKey != 0 && in.HeldKey != kVkHome) {
        e.StatementContext = context::kInput;
        ClearDisplay(m);
        SetRunState(e, run::kInputEntry, Previous::kClear);
        m.eval.DisplayColumn = 0;
        in.EnterPressed = 0;
      }
      break;
    case context::kInputError:
      if (in.HeldKey == kVkHome) InputPromptAgain(m);
      break;
    case context::kInputAgain: InputPromptAgain(m); break;
    case context::kResultShown: ResultShownStep(m); break;
    default: StatementStep(m); break;
  }
  if (e.ErrorCode == 0) e.ResumePoint = m.eval.ScanCursor;
}

}  // namespace

bool WaitsForKey(const Machine& m) {
  int rs = m.engine.RunState;
  if (rs == run::kCommandLine && input::TypedLineRunning(m)) return false;
  if (rs >= 1 && rs <= 8) return true;
  if (rs != run::kRunning) return false;
  int ctx = m.engine.StatementContext;
  return ctx == context::kInputPrompt || ctx == context::kInputError ||
         ctx == context::kResultShown;
}

bool WaitsForStep(const Machine& m) {
  const auto& e = m.engine;
  if (!e.TraceOn || e.RunState != run::kRunning || e.BaseState == run::kCommandLine) return false;
  if (e.ErrorCode != 0 && e.ErrorCode != error::kInputValue) return false;
  if (m.input.EnterPressed == 1 || m.input.StepRequest == 1 || e.WaitCounter > 0) return false;
  switch (e.StatementContext) {
    // These go on with a statement already under way; RunningStep does not pass the gate.
    case context::kPrint:
    case context::kInput:
    case context::kPrintScroll:
    case context::kInputPrompt:
    case context::kInputError:
    case context::kInputAgain:
    case context::kResultShown: return false;
    default: return true;
  }
}

void OpenCommandLine(Machine& m) {
  auto& e = m.engine;
  input::AbandonTypedLine(m);
  e.StatementContext = context::kBackToCommand;
  ClearDisplay(m);
  SetRunState(e, run::kCommandLine);
  m.eval.DisplayColumn = 0;
}

namespace {

// The statement contexts whose tick is not the next statement's step.
constexpr std::uint32_t kContextsWithOwnStep =
    1u << context::kPrint | 1u << context::kInput | 1u << context::kPrintScroll |
    1u << context::kInputPrompt | 1u << context::kInputError | 1u << context::kInputAgain |
    1u << context::kResultShown;

// Whether the tick has anything to do beyond the running program's next statement and
// the blink: a note, a key, an error, another run state, a wait or a context with a step
// of its own. The fields that must all be 0 are joined into one word, so that the common
// tick costs one test besides the statement.
bool StepPending(const Machine& m) {
  const auto& e = m.engine;
  const auto& in = m.input;
  const auto ctx = static_cast<std::uint32_t>(e.StatementContext);
  return (static_cast<std::uint32_t>(m.builtins.SoundTicks | in.KeyBusy | e.ErrorCode |
                                     e.WaitCounter | in.EnterPressed |
                                     (e.RunState ^ run::kRunning)) |
          in.HeldKey | (ctx & ~31u) | ((kContextsWithOwnStep >> (ctx & 31)) & 1)) != 0;
}

bool BlinkDue(const InputState& in) {
  return in.BlinkCounter > in.BlinkPeriod;
}

bool TickPending(const Machine& m) {
  return BlinkDue(m.input) || StepPending(m);
}

// ---- the tick's steps ------------------------------------------------------------------

// The common tick: the running program's next statement, and nothing else to do.
void StatementTick(Machine& m) {
  auto& e = m.engine;
  auto& in = m.input;
  ++in.BlinkCounter;
  m.eval.ScanCursor = e.ResumePoint;
  StatementStep(m);
  if (e.ErrorCode == 0) e.ResumePoint = m.eval.ScanCursor;
  if (in.HeldKey != 0 || in.EnterPressed != 0) ReleaseKey(m);
}

// The sound's countdown: the note stops when it runs out. True while BEEPWAIT holds the
// tick until then.
bool SoundHoldsTick(Machine& m) {
  auto& b = m.builtins;
  if (b.SoundTicks <= 0) return false;
  if (--b.SoundTicks == 0) {
    builtins::StopSound(m);
    b.BeepWait = 0;
    return false;
  }
  return b.BeepWait == 1;
}

// The cursor's blink. The counter is compared before it grows, so a phase lasts
// BlinkPeriod + 2 ticks.
void Blink(InputState& in) {
  if (in.BlinkCounter > in.BlinkPeriod) {
    in.BlinkCounter = 0;
    in.CursorVisible = 1 - in.CursorVisible;
  } else {
    ++in.BlinkCounter;
  }
}

// An error that holds the tick while it is shown. The INPUT value error has the INPUT's
// own steps, and an error on the command line the command-line error state's.
bool ErrorHolds(const Machine& m) {
  const auto& e = m.engine;
  return e.RunState != run::kCommandError && e.ErrorCode != 0 && e.ErrorCode != error::kInputValue;
}

// While the error is shown, Home or Up clears it and opens the command line.
void ErrorShownStep(Machine& m) {
  if (HomeOrUp(m)) {
    m.engine.ErrorCode = 0;
    OpenCommandLine(m);
    m.input.EnterPressed = 0;
  }
  // Keys pressed while the error is shown are released as usual, so none of them acts
  // later as if it had been pressed again.
  ReleaseKey(m);
}

// The step of the run state. False when the tick ends there without the key release.
bool StateStep(Machine& m) {
  switch (m.engine.RunState) {
    case run::kRunning: RunningStep(m); break;
    case run::kOutputWait: OutputWaitStep(m); break;
    case run::kInputEntry: InputEntryStep(m); break;
    case run::kStopped:
    case run::kBreakDisplay: StoppedStep(m); break;
    case run::kHalted: HaltedStep(m); break;
    case run::kPageSelect: PageSelectStep(m); break;
    case run::kCommandLine: CommandLineStep(m); break;
    case run::kCommandError: return CommandErrorStep(m);
    case run::kFinished: FinishedStep(m); break;
    default: break;
  }
  return true;
}

}  // namespace

void EngineTick(Machine& m) {
  if (!TickPending(m)) {
    StatementTick(m);
    return;
  }
  if (SoundHoldsTick(m)) return;
  if (m.input.KeyBusy) return;
  Blink(m.input);
  if (ErrorHolds(m)) {
    ErrorShownStep(m);
    return;
  }
  if (StateStep(m)) ReleaseKey(m);
}

long long RunCompiledTicks(Machine& m, long long max) {
  auto& e = m.engine;
  // The ticks EngineTick would run straight to the statement step, with no trace window
  // to wait for and a statement due. Nothing a compiled statement does changes that but
  // the end of the page, and the blink, which the run flips as the tick would flip it.
  if (!m.compiled_statements || max <= 0 || e.TraceOn || e.ResumePoint == nullptr || StepPending(m))
    return 0;
  const TextPos cursor = m.eval.ScanCursor;
  m.eval.ScanCursor = e.ResumePoint;
  const long long ran = compiled::RunDeferredTicks(m, max);
  compiled::SettleEvaluatorState(m);
  if (ran == 0) m.eval.ScanCursor = cursor;  // the full tick starts from the ResumePoint
  return ran;
}

void ClearNestStacks(Machine& m) {
  auto& e = m.engine;
  for (auto& g : e.GosubStack) g = GosubEntry{};
  for (auto& f : e.ForStack) f = ForEntry{};
  e.GosubDepth = 0;
  e.ForDepth = 0;
}

void AdvanceLine(Machine& m) {
  auto& e = m.engine;
  ++e.CurrentLine;
  if (e.CurrentLine < kLineSlotsPerPage) {
    const LineSlot& s = store::SlotOf(m, e.CurrentPage, e.CurrentLine);
    if (s.used) {
      m.eval.ScanCursor = s.text;
      return;
    }
  } else {
    e.CurrentLine = kLineSlotsPerPage - 1;
  }
  e.StateAfterScroll = run::kHalted;
}

void ResetEngine(Machine& m) {
  auto& e = m.engine;
  e.ErrorCode = 0;
  ClearDisplay(m);
  m.eval.DisplayBuffer[kDisplayColumns] = 0;
  e.ResumePoint = nullptr;
  SetRunState(e, run::kPageSelect, Previous::kClear);
  m.eval.DisplayColumn = 0;
  ClearNestStacks(m);
  e.CurrentPage = 0;
  e.CurrentLine = 0;
  e.Mode7Flag = 0;
  // A run that starts afresh must not inherit the end-of-page mark or a wait of the
  // run before it.
  e.StateAfterScroll = 0;
  e.WaitCounter = 0;
  e.stopped_while_scrolling = false;
  input::AbandonTypedLine(m);
}

bool StartRun(Machine& m) {
  auto& e = m.engine;
  if (e.RunState == run::kStopped) {
    SetRunState(e, e.StopReturnState);
    ClearDisplayForResume(m);
    return true;
  }
  builtins::StopSound(m);
  if (!store::ListingLoaded(m)) {
    ShowMessage(*m.host, msg::kNoListingLoaded);
    return false;
  }
  ClearErrorDetail(m);
  e.ErrorCode = 0;
  ResetEngine(m);
  m.eval.ScanCursor = store::SelectPage(m, e.SelectedPage);
  builtins::PositionDataAtPage(m);
  if (m.eval.ScanCursor != nullptr) {
    e.BaseState = run::kRunning;
    e.StatementContext = context::kNone;
    SetRunState(e, run::kRunning);
    if (e.TraceOn) {
      m.host->NotifyTrace(TraceNotice::kReload);
      // The cleared window shows the first statement before it runs, as every later one.
      e.TraceRefreshPending = 1;
    }
  } else {
    ClearDisplay(m);
    m.eval.DisplayColumn = 0;
    ClearErrorDetail(m);
    e.BaseState = run::kCommandLine;
    SetRunState(e, run::kCommandLine);
    e.ErrorCode = 0;
    e.StatementContext = context::kNone;
  }
  return true;
}

void StopCommand(Machine& m) {
  auto& e = m.engine;
  int rs = e.RunState;
  // A typed line under way stops as a program does, with or without a listing.
  const bool typed_line = rs == run::kCommandLine && input::TypedLineRunning(m);
  if (!store::ListingLoaded(m) && !typed_line) return;
  if (rs == run::kHalted || rs == run::kPageSelect || (rs == run::kCommandLine && !typed_line) ||
      rs == run::kBreakDisplay)
    return;
  e.ResumeToken = m.eval.CurrentToken;
  e.ResumeContext = e.StatementContext;
  if (rs == run::kOutputWait || rs == run::kStopped) {
    ClearDisplay(m);
    m.eval.DisplayColumn = 0;
    char16_t text[24];
    FormatMessage(text, 24, u"P%d-%s",
                  {e.CurrentPage, store::SlotOf(m, e.CurrentPage, e.CurrentLine).label});
    PutText(m, 0, text);
    SetRunState(e, run::kBreakDisplay);
    return;
  }
  if (e.StatementContext == context::kPrintScroll) {
    for (int i = 0; i < kOutputColumns; ++i) e.stopped_display[i] = m.eval.DisplayBuffer[i];
    e.stopped_column = m.eval.DisplayColumn;
    e.stopped_while_scrolling = true;
  }
  e.StopReturnState = rs;
  SetRunState(e, run::kStopped);
}

void EnterReady(Machine& m) {
  auto& e = m.engine;
  ClearDisplay(m);
  ClearErrorDetail(m);
  m.eval.DisplayColumn = 0;
  e.BaseState = run::kCommandLine;
  e.ErrorCode = 0;
  // A scroll's wait would otherwise hold READY, and the first key would go unseen.
  e.WaitCounter = 0;
  e.StateAfterScroll = run::kCommandLine;
  e.stopped_while_scrolling = false;
  input::AbandonTypedLine(m);
  m.input.HistoryPos = -1;
  e.StatementContext = context::kResultShown;
  SetRunState(e, run::kRunning, Previous::kClear);
  m.input.Edit.text[0] = 0;
  m.input.Edit.text[1] = 0;
  char16_t text[16];
  FormatMessage(text, 16, u"READY P%1d", {e.SelectedPage});
  PutText(m, 0, text);
}

}  // namespace ks700::engine
