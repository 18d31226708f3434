// Line editor and command-line step.
#include "input/line-editor.hpp"

#include "eval/display-output.hpp"
#include "eval/evaluator.hpp"
#include "eval/number-format.hpp"
#include "input/key-handler.hpp"
#include "machine/errors.hpp"
#include "machine/state-change.hpp"
#include "machine/text.hpp"

namespace ks700::input {

namespace {

constexpr int kLineMax = kEditLineUnits;   // 128 characters
constexpr int kLastColumn = kLineMax - 1;  // the cursor stops on the last character

char16_t* EditLine(Machine& m) {
  return m.input.Edit.text;
}

void ClearEditLine(Machine& m) {
  for (auto& c : m.input.Edit.text) c = 0;
}

// Up and Down recall a whole history line. It is typed from here rather than through
// the 16-unit KeyText, which cannot hold it.
void RecallHistory(Machine& m) {
  auto& in = m.input;
  ClearDisplay(m);
  ClearEditLine(m);
  m.eval.DisplayColumn = 0;
  CopyText(in.Edit.text, kLineMax + 1, in.History[in.HistoryPos]);
  m.eval.DisplayColumn = static_cast<int>(TextLength(in.Edit.text));
  if (m.eval.DisplayColumn > kLastColumn) m.eval.DisplayColumn = kLastColumn;
  in.KeyText[0] = 0;
}

bool SpecialCodes(Machine& m) {
  auto& in = m.input;
  switch (in.KeyText[0]) {
    case edit::kLastAnswer: {
      Item& item = m.eval.CurrentItem;
      item.number = in.LastAnswer;
      item.type = item::kNumber;
      eval::FormatNumberFor(m, in.LastAnswer, m.engine.RunState != run::kCommandLine,
                            m.eval.FormattedText);
      CopyText(in.KeyText, kKeyTextUnits, m.eval.FormattedText);
      return false;
    }
    case edit::kOlder:
      if (in.HistoryPos < kHistoryLines - 1 && in.History[in.HistoryPos + 1][0] != 0) {
        ++in.HistoryPos;
        RecallHistory(m);
        return true;
      }
      in.KeyText[0] = 0;
      return false;
    case edit::kNewer:
      if (in.HistoryPos > 0) {
        --in.HistoryPos;
        RecallHistory(m);
        return true;
      }
      in.KeyText[0] = 0;
      return false;
    case edit::kPaste: {
      std::u16string clip;
      if (m.host->PasteFromClipboard(clip)) {
        char16_t buf[kKeyTextUnits] = {};
        int n = 0;
        for (char16_t c : clip) {
          if (n >= kKeyTextUnits - 1) break;
          if (c == 0) break;
          if (c == u'\n' || c > 127) continue;
          buf[n++] = c;
        }
        // the text is cut at its first unit outside 32 to 127
        int k = 0;
        while (k < n && buf[k] >= 32 && buf[k] <= 127) ++k;
        buf[k] = 0;
        CopyText(in.KeyText, kKeyTextUnits, buf);
      } else {
        in.KeyText[0] = 0;
      }
      return false;
    }
    case edit::kCopy:
      m.host->CopyToClipboard(View(EditLine(m)));
      in.KeyText[0] = 0;
      return false;
    default: return false;
  }
}

void Edit(Machine& m, bool recalled) {
  auto& in = m.input;
  char16_t* line = EditLine(m);
  int& pos = m.eval.DisplayColumn;
  int len = static_cast<int>(TextLength(line, kLineMax));
  char16_t code = in.KeyText[0];
  if (recalled) {
    in.CursorVisible = 1;
    in.BlinkCounter = 0;
    return;
  }
  if (code == 0) return;
  in.CursorVisible = 1;
  in.BlinkCounter = 0;
  switch (code) {
    case edit::kLeft:
      if (!in.ShiftDown && pos > 0) --pos;
      break;
    case edit::kRight:
      if (!in.ShiftDown && pos < len && pos < kLastColumn) ++pos;
      break;
    case edit::kDelete:
      if (pos < len)
        for (int i = pos; i < len; ++i) line[i] = line[i + 1];
      break;
    case edit::kBackspace:
      if (pos > 0 && pos <= len) {
        for (int i = pos - 1; i < len; ++i) line[i] = line[i + 1];
        --pos;
      }
      break;
    case edit::kInsert:
      if (len <= kLastColumn && pos <= len) {
        for (int i = len; i > pos; --i) line[i] = line[i - 1];
        line[pos] = u' ';
        line[len + 1] = 0;
      }
      break;
    case edit::kClear:
      pos = 0;
      ClearEditLine(m);
      in.HistoryPos = -1;
      break;
    default: {
      int i = pos < 0 ? 0 : pos;
      for (int k = 0; in.KeyText[k] != 0 && i < kLineMax; ++k) line[i++] = in.KeyText[k];
      pos = i > kLastColumn ? kLastColumn : i;
      break;
    }
  }
}

void Redraw(Machine& m) {
  auto& in = m.input;
  ClearDisplay(m);
  const char16_t* line = EditLine(m);
  for (int i = 0; i < kLineMax && line[i] != 0; ++i) m.eval.DisplayBuffer[i] = line[i];
  int pos = m.eval.DisplayColumn;
  if (in.CursorVisible == 1 && pos >= 0 && pos < kDisplayColumns) m.eval.DisplayBuffer[pos] = u'_';
}

void StoreHistory(Machine& m, const char16_t* command) {
  auto& h = m.input.History;
  int found = -1;
  for (int i = 0; i < kHistoryLines; ++i)
    if (TextEquals(h[i], command)) {
      found = i;
      break;
    }
  if (found == 0) return;
  int last = found < 0 ? kHistoryLines - 1 : found;
  for (int i = last; i > 0; --i) CopyText(h[i], kHistoryUnits, h[i - 1]);
  CopyText(h[0], kHistoryUnits, command);
}

void HandOverToProgram(Machine& m) {
  auto& e = m.engine;
  e.ResumePoint = m.eval.ScanCursor;
  e.BaseState = run::kRunning;
  SetRunState(e, run::kRunning, Previous::kClear);
  e.StatementContext = context::kNone;
  e.command_restore_pos = e.ResumePoint;
}

bool StatementWaits(const Machine& m) {
  int ctx = m.engine.StatementContext;
  return m.engine.RunState != run::kCommandLine || ctx == context::kPrint ||
         ctx == context::kPrintScroll || ctx == context::kInput || ctx == context::kInputPrompt;
}

// The end of a typed line: the scan position as it was before it, and the value of the
// last statement shown when it gave one.
void FinishTypedLine(Machine& m, double value) {
  auto& e = m.engine;
  m.eval.ScanCursor =
      e.command_restore_pos != nullptr ? e.command_restore_pos : e.typed_line_saved_pos;
  e.typed_line_pos = nullptr;
  e.typed_line_saved_pos = nullptr;
  if (ErrorPending(m) || m.eval.ValueProduced != 1) {
    // A scrolling output goes on from the column it reached.
    if (e.StatementContext != context::kPrintScroll) m.eval.DisplayColumn = 0;
    return;
  }
  eval::ShowItem(m);
  m.input.LastAnswer = value;
  SetRunState(e, run::kRunning);
  e.StatementContext = context::kResultShown;
}

// One statement of the typed line. A line that loops must not hold the tick: the next
// statement waits for the next tick, so that STOP, a tick limit and the front end's
// events all come between.
void TypedLineStep(Machine& m) {
  auto& e = m.engine;
  m.eval.ScanCursor = e.typed_line_pos;
  m.eval.CurrentItem.computed = 0;
  const double value = eval::EvaluateRelation(m);
  if (ErrorPending(m)) {
    // the error display stays
  } else if (!InCommandBuffer(m, m.eval.ScanCursor)) {
    // A typed statement moved execution into the program (GOTO 10): the program goes
    // on from there on the following ticks, as after RUN.
    HandOverToProgram(m);
  } else if (StatementWaits(m)) {
    // A PRINT output, an INPUT prompt or a STOP takes over; the rest of the typed
    // line runs after it, tick by tick as in a program.
    e.ResumePoint = m.eval.ScanCursor;
    e.BaseState = run::kRunning;
    if (e.RunState == run::kCommandLine) SetRunState(e, run::kRunning, Previous::kKeep);
  } else if (m.eval.CurrentToken != token::kEndOfLine) {
    e.typed_line_pos = m.eval.ScanCursor;
    m.eval.ScanCursor = e.typed_line_saved_pos;
    return;
  }
  FinishTypedLine(m, value);
}

}  // namespace

bool InCommandBuffer(const Machine& m, TextPos p) {
  const char16_t* begin = m.input.CommandBuffer;
  return p >= begin && p < begin + kCommandBufferUnits;
}

void LineEditorStep(Machine& m) {
  auto& in = m.input;
  if (TextEquals(in.KeyText, in.LastKeyText)) in.KeyText[0] = 0;
  bool recalled = SpecialCodes(m);
  Edit(m, recalled);
  Redraw(m);
  CopyText(in.LastKeyText, kKeyTextUnits, in.KeyText);
}

void CommandLineStep(Machine& m) {
  auto& e = m.engine;
  auto& in = m.input;
  if (TypedLineRunning(m)) {
    TypedLineStep(m);
    return;
  }
  if (in.EnterPressed != 1) {
    LineEditorStep(m);
    return;
  }
  ClearDisplay(m);
  in.KeyText[0] = 0;
  m.eval.DisplayColumn = 0;
  TextPos saved = m.eval.ScanCursor;
  char16_t* command = CommandText(m);
  m.input.CommandBuffer[0] = 0;
  CopyText(command, kCommandTextUnits, EditLine(m));
  m.eval.ScanCursor = command;
  ClearEditLine(m);
  if (command[0] == 0) {
    ClearDisplay(m);
    e.StatementContext = context::kNone;
    SetRunState(e, e.BaseState);
    m.eval.DisplayColumn = 0;
    in.EnterPressed = 0;
    return;
  }
  StoreHistory(m, command);
  in.HistoryPos = -1;

  e.command_restore_pos = nullptr;
  e.typed_line_pos = command;
  e.typed_line_saved_pos = saved;
  TypedLineStep(m);  // the first statement runs at the Enter
}

void AbandonTypedLine(Machine& m) {
  m.engine.typed_line_pos = nullptr;
  m.engine.typed_line_saved_pos = nullptr;
}

}  // namespace ks700::input
