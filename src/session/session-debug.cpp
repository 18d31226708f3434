// Breakpoints and watches: a stop before a line's first statement, as the STOP command
// makes it, and expressions evaluated over a machine whose records are put back after.
#include <algorithm>

#include "engine/run-state.hpp"
#include "eval/evaluator.hpp"
#include "eval/number-format.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"
#include "store/listing-loader.hpp"

namespace ks700 {

namespace {

// The line slot of a label on a page, -1 when none.
int FindSlot(const Machine& m, int page, std::u16string_view label) {
  if (page < 0 || page >= kPageCount) return -1;
  for (int i = 0; i < kLineSlotsPerPage; ++i) {
    const LineSlot& s = m.store.Program.pages[page].slots[i];
    if (s.used && View(s.label) == label) return i;
  }
  return -1;
}

}  // namespace

bool Session::SetBreakpoint(int page, std::u16string_view label, std::u16string_view condition,
                            std::u16string& message) {
  const int slot = HasListing() ? FindSlot(*machine_, page, label) : -1;
  if (slot < 0) {
    message = u"No line P" + FromUtf8(std::to_string(page)) + u"-" + std::u16string(label) +
              u" in the listing.";
    return false;
  }
  if (!condition.empty()) {
    double ignored;
    std::u16string error;
    if (!Evaluate(condition, ignored, &error)) {
      message = u"The condition " + std::u16string(condition) + u" does not evaluate: " + error;
      return false;
    }
  }
  ClearBreakpoint(page, label);
  breakpoints_.push_back({page, slot, machine_->store.Program.pages[page].slots[slot].text,
                          std::u16string(condition)});
  return true;
}

bool Session::SetBreakpoint(std::u16string_view breakpoint, std::u16string& message) {
  std::u16string text(breakpoint);
  std::u16string condition;
  for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
    std::u16string word = text.substr(i, 4);
    for (char16_t& c : word) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    if (word == u" IF ") {
      condition = text.substr(i + 4);
      text.resize(i);
      break;
    }
  }
  if (text.size() < 4 || (text[0] != u'P' && text[0] != u'p') || text[1] < u'0' || text[1] > u'9' ||
      text[2] != u'-') {
    message = u"A breakpoint is written P<page>-<line>, with \" if <condition>\" after it: " +
              std::u16string(breakpoint);
    return false;
  }
  return SetBreakpoint(text[1] - u'0', std::u16string_view(text).substr(3), condition, message);
}

bool Session::ClearBreakpoint(int page, std::u16string_view label) {
  const int slot = HasListing() ? FindSlot(*machine_, page, label) : -1;
  auto gone = std::remove_if(breakpoints_.begin(), breakpoints_.end(),
                             [&](const Breakpoint& b) { return b.page == page && b.line == slot; });
  const bool found = gone != breakpoints_.end();
  breakpoints_.erase(gone, breakpoints_.end());
  return found;
}

void Session::ClearBreakpoints() {
  breakpoints_.clear();
}

bool Session::AtBreakpoint() const {
  return stopped_at_break_ && machine_->engine.RunState == run::kStopped;
}

Changes Session::Continue() {
  if (!AtBreakpoint()) return FinishCall();
  stopped_at_break_ = false;
  return Run();
}

Changes Session::Step() {
  if (!AtBreakpoint()) return FinishCall();
  step_break_ = true;
  return Continue();
}

// Before a tick: whether it starts a program line's first statement at a breakpoint
// whose condition holds (or any statement after a step). The run then stops there; the
// tick after a continue runs the statement.
bool Session::BreakBeforeTick() {
  const Machine& m = *machine_;
  const auto& e = m.engine;
  // The contexts that go on with a statement under way are not a statement's start.
  const int ctx = e.StatementContext;
  const bool under_way = ctx == context::kPrint || ctx == context::kInput ||
                         ctx == context::kPrintScroll || ctx == context::kInputPrompt ||
                         ctx == context::kInputError || ctx == context::kInputAgain ||
                         ctx == context::kResultShown;
  const bool due = e.RunState == run::kRunning && e.BaseState == run::kRunning && !under_way &&
                   e.WaitCounter == 0 && e.ErrorCode == 0 && e.StateAfterScroll != run::kHalted &&
                   e.ResumePoint != nullptr && !engine::WaitsForStep(m);
  if (!due) return false;
  if (passed_break_ == e.ResumePoint) {
    passed_break_ = nullptr;  // this tick runs it
    return false;
  }
  passed_break_ = nullptr;
  bool stop = step_break_;
  for (const Breakpoint& b : breakpoints_) {
    if (stop) break;
    if (b.at != e.ResumePoint) continue;
    double value = 1;
    stop = b.condition.empty() || (Evaluate(b.condition, value, nullptr) && value != 0);
  }
  if (!stop) return false;
  step_break_ = false;
  passed_break_ = e.ResumePoint;
  stopped_at_break_ = true;
  engine::StopCommand(*machine_);
  // The trace window shows where the run stands.
  if (e.TraceOn) EngineHost().NotifyTrace(TraceNotice::kRefresh);
  return true;
}

bool Session::Watch(std::u16string_view expression, std::u16string& value) {
  double number;
  return Evaluate(expression, number, &value);
}

// The expression runs over the machine as it is, and every record the evaluator may
// write is put back after it: the run cannot tell it happened.
bool Session::Evaluate(std::u16string_view expression, double& value, std::u16string* text) {
  Machine& m = *machine_;
  const EngineState engine = m.engine;
  const EvalState eval = m.eval;
  const InputState input = m.input;
  const Settings settings = m.settings;
  const std::int32_t data_pointer = m.builtins.DataPointer, sound_ticks = m.builtins.SoundTicks;
  const std::int32_t beep_wait = m.builtins.BeepWait;
  const std::uint32_t random_state = m.builtins.random_state;
  const bool replaying = replaying_;
  replaying_ = true;  // the host hears nothing of it
  evaluating_ = true;
  std::u16string scratch(1, u'\0');
  scratch.append(expression);
  scratch.push_back(0);
  m.eval.ScanCursor = scratch.data() + 1;
  m.eval.CurrentItem.computed = 0;
  m.engine.ErrorCode = 0;
  m.engine.RunState = run::kCommandLine;  // numbers shown as on the command line
  value = eval::EvaluateRelation(m);
  bool ok = m.engine.ErrorCode == 0 && m.eval.CurrentToken == token::kEndOfLine;
  if (ok && text != nullptr && eval::FormatItem(m) == 1 && m.engine.ErrorCode == 0)
    text->assign(View(m.eval.CurrentItem.text));
  if (m.engine.ErrorCode != 0 && text != nullptr) {
    const std::u16string_view detail = View(m.engine.ErrorDetail);
    text->assign(detail.substr(0, detail.find(u'\n')));
  } else if (!ok && text != nullptr) {
    text->assign(u"not an expression");
  }
  ok = ok && m.engine.ErrorCode == 0;
  m.engine = engine;
  m.eval = eval;
  m.input = input;
  m.settings = settings;
  m.builtins.DataPointer = data_pointer;
  m.builtins.SoundTicks = sound_ticks;
  m.builtins.BeepWait = beep_wait;
  m.builtins.random_state = random_state;
  replaying_ = replaying;
  evaluating_ = false;
  return ok;
}

}  // namespace ks700
