// Stepping back: a ring of save states taken every so many ticks, the keys and commands
// given since the oldest, and the replay from a snapshot up to the tick wanted.
#include <algorithm>

#include "session/session-access.hpp"

namespace ks700 {

void Session::SetRewind(std::size_t max_bytes, int every_ticks) {
  rewind_budget_ = max_bytes;
  rewind_every_ = std::max(1, every_ticks);
  rewind_ = true;
  DropHistory();
  TakeSnapshot();
}

void Session::StopRewind() {
  DropHistory();
  rewind_ = false;
}

std::size_t Session::RewindBytes() const {
  std::size_t n = given_.capacity() * sizeof(Given) + answers_.capacity() * sizeof(Answer);
  for (const Snapshot& s : snapshots_) n += s.bytes.capacity() + sizeof(Snapshot);
  return n;
}

std::uint64_t Session::RewindOldestTick() const {
  return snapshots_.empty() ? ticks_run_ : snapshots_.front().tick;
}

// Anything that changes the machine other than through the logged calls: the history
// no longer leads to the machine as it is, and starts again at the next tick.
void Session::DropHistory() {
  if (replaying_) return;
  snapshots_.clear();
  given_.clear();
  answers_.clear();
  next_snapshot_ = 0;
  history_dropped_ = true;
}

void Session::Give(const Given& g) {
  if (rewind_ && !replaying_) given_.push_back(g);
}

void Session::AfterTicks() {
  if (replaying_ || ticks_run_ < next_snapshot_) return;
  TakeSnapshot();
}

void Session::TakeSnapshot() {
  Snapshot s{ticks_run_, {}, given_.size(), answers_.size()};
  std::u16string message;
  if (!SaveState(s.bytes, message)) return;
  s.bytes.shrink_to_fit();
  snapshots_.push_back(std::move(s));
  history_dropped_ = false;
  next_snapshot_ = ticks_run_ + static_cast<std::uint64_t>(rewind_every_);
  // The oldest go first, but one is always kept.
  while (snapshots_.size() > 1 && RewindBytes() > rewind_budget_) {
    snapshots_.erase(snapshots_.begin());
    const std::size_t given = snapshots_.front().given, answers = snapshots_.front().answers;
    given_.erase(given_.begin(), given_.begin() + static_cast<std::ptrdiff_t>(given));
    answers_.erase(answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(answers));
    for (Snapshot& kept : snapshots_) {
      kept.given -= given;
      kept.answers -= answers;
    }
  }
}

void Session::Replay(const Given& g) {
  switch (g.kind) {
    case Given::Kind::kPress: PressKey(g.key, g.held, g.flag); break;
    case Given::Kind::kRelease: ReleaseKey(g.key, g.held); break;
    case Given::Kind::kModifiers: SetModifiers(g.held); break;
    case Given::Kind::kRun: Run(); break;
    case Given::Kind::kStop: Stop(); break;
    case Given::Kind::kCommandLine: CommandLine(); break;
    case Given::Kind::kPage: SelectPage(g.a); break;
    case Given::Kind::kAngle: SetAngleMode(g.a); break;
    case Given::Kind::kAscii: SetAsciiMode(g.flag); break;
    case Given::Kind::kTraceOpen: SetTraceOpen(g.flag); break;
    case Given::Kind::kClick: Click(g.a, g.b, g.flag); break;
    case Given::Kind::kStep: RequestStep(); break;
  }
}

std::uint64_t Session::StepBack(std::uint64_t ticks) {
  if (!rewind_ || snapshots_.empty()) return 0;
  const std::uint64_t now = ticks_run_;
  const std::uint64_t target = now - std::min(ticks, now - snapshots_.front().tick);
  std::size_t at = snapshots_.size() - 1;
  while (at > 0 && snapshots_[at].tick > target) --at;
  const Snapshot& from = snapshots_[at];
  const bool note_was_on = note_on_ && !muted_;
  const bool trace_was_on = machine_->engine.TraceOn;
  std::u16string message;
  std::vector<std::uint8_t> bytes = from.bytes;
  replaying_ = true;
  replay_refreshes_ = 0;
  // The window's texts are built again by the replay's refreshes: a variable assigned
  // only after the tick gone back to shows as never assigned.
  const TraceWindowTexts texts_now = trace_texts_;
  trace_texts_.Clear();
  if (!TakeState(bytes, message, true, true)) {
    trace_texts_ = texts_now;
    replaying_ = false;
    return 0;
  }
  std::size_t next = from.given;
  answer_cursor_ = from.answers;
  // The ticks run again with what was given between them, in the order it came.
  while (true) {
    while (next < given_.size() && given_[next].tick == ticks_run_ && ticks_run_ < target)
      Replay(given_[next++]);
    if (ticks_run_ >= target) break;
    std::uint64_t until = target;
    if (next < given_.size()) until = std::min(until, given_[next].tick);
    long long ran = 0;
    if (until > ticks_run_) TickCompiled(static_cast<long long>(until - ticks_run_), ran);
    if (ticks_run_ < until) Tick();
  }
  replaying_ = false;
  // The future after the target is forgotten: what comes now replaces it.
  given_.resize(next);
  answers_.resize(answer_cursor_);
  ForgetRecordedAfterNow();
  while (snapshots_.size() > 1 && snapshots_.back().tick > target) snapshots_.pop_back();
  next_snapshot_ = snapshots_.back().tick + static_cast<std::uint64_t>(rewind_every_);

  // The host hears the outcome only: the note sounding now and the trace window's state.
  if (note_was_on) {
    platform_.StopSound();
    pending_.sound_stopped = true;
  }
  if (note_on_ && !muted_ && Sounding()) {
    platform_.PlaySound(note_);
    pending_.sound_started = true;
  }
  auto& e = machine_->engine;
  // The texts the window kept are those of now: two refreshes in the replay make them
  // those of the tick gone back to; with fewer, LAST (or both) cannot be told.
  if (e.TraceOn) {
    if (replay_refreshes_ == 0) RefreshTraceTexts();
    if (replay_refreshes_ < 2) trace_texts_.last.clear();
    pending_.trace_refresh = true;
  }
  // The front end opens or closes its trace window after the call.
  if (e.TraceOn != trace_was_on) pending_.trace_toggle = true;
  first_check_ = true;
  lcd_stale_ = true;
  pending_.lcd = true;
  pending_any_ = true;
  return now - ticks_run_;
}

void Session::NoteStatementTick() {
  // A window held open all day steps a few thousand statements: the oldest go first.
  constexpr std::size_t kKept = 1u << 16;
  if (statement_ticks_.size() >= kKept)
    statement_ticks_.erase(statement_ticks_.begin(), statement_ticks_.begin() + kKept / 2);
  statement_ticks_.push_back(ticks_run_ - 1);
}

std::uint64_t Session::RewindPress(int presses_held) {
  constexpr int kPressMs = 500;
  const int factor = std::min(8, 1 + std::max(0, presses_held) / 10);
  const int ticks = std::max(1, kPressMs / std::max(1, TickInterval())) * factor;
  return StepBack(static_cast<std::uint64_t>(ticks));
}

std::uint64_t Session::StepBackStatement() {
  if (!rewind_ || snapshots_.empty()) return 0;
  // Those ahead of now were gone back over already (or belong to another run).
  while (!statement_ticks_.empty() && statement_ticks_.back() >= ticks_run_)
    statement_ticks_.pop_back();
  if (!machine_->engine.TraceOn || statement_ticks_.empty() ||
      statement_ticks_.back() < RewindOldestTick())
    return StepBack(1);
  const std::uint64_t at = statement_ticks_.back();
  statement_ticks_.pop_back();
  return StepBack(ticks_run_ - at);
}

}  // namespace ks700
