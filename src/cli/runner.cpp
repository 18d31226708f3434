// The headless run loop of ks700-cli.
#include "cli/runner.hpp"

#include <cstring>
#include <memory>

#include "cli/frames.hpp"
#include "engine/run-state.hpp"
#include "eval/display-output.hpp"
#include "input/key-handler.hpp"
#include "machine/text.hpp"
#include "store/keyword-table.hpp"
#include "store/listing-loader.hpp"

namespace ks700::cli {

bool RunnerHost::KeyStillDown(std::uint32_t virtual_key) {
  return down_key != 0 && virtual_key == down_key;
}

void RunnerHost::PlaySound(std::span<const std::uint8_t> wav_image) {
  if (recorder != nullptr) recorder->Play(tick, wav_image);
}

void RunnerHost::StopSound() {
  if (recorder != nullptr) recorder->Stop(tick);
}

void RunnerHost::ShowMessage(std::u16string_view text) {
  std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
}

int RunnerHost::CopyToClipboard(std::u16string_view text) {
  clipboard.assign(text);
  return 1;
}

bool RunnerHost::PasteFromClipboard(std::u16string& text) {
  if (clipboard.empty()) return false;
  text = clipboard;
  return true;
}

void RunnerHost::LoadSheet(std::u16string_view name) {
  if (screen != nullptr) screen->LoadSheet(name);
}

namespace {

constexpr int kHoldTicks = 3;  // a key is down for three ticks, then up for one

class Run {
 public:
  Run(const RunOptions& o, std::ostream& out)
      : o_(o), out_(out), m_(host_), screen_(m_, host_, o.listing) {}

  int Start(std::ostream& err) {
    store::BuildKeywordTable(m_);
    if (o_.has_listing && !store::LoadListing(m_, o_.listing)) {
      err << ToUtf8(View(m_.store.LoadMessage)) << "\n";
      return 1;
    }
    if (!o_.wav_path.empty()) {
      if (!recorder_.Open(o_.wav_path, m_.settings.TickInterval)) {
        err << "cannot write " << o_.wav_path << "\n";
        return 6;
      }
      host_.recorder = &recorder_;
    }
    m_.engine.SelectedPage = o_.page;
    m_.input.AsciiMode = o_.ascii_mode ? 1 : 0;
    host_.clipboard = o_.clipboard;
    host_.screen = &screen_;
    screen_.Start();
    if (o_.command_line)
      engine::EnterReady(m_);
    else
      engine::StartRun(m_);
    int status = Loop();
    if (!o_.snap_path.empty() && !screen_.WriteSnap(o_.snap_path, err)) return 5;
    return status;
  }

 private:
  bool NextIsWait() const {
    return next_ < o_.keys.size() && o_.keys[next_].kind == KeyToken::Kind::kWait;
  }

  // A {wait N} lets N ticks pass from `base` on; the token after it goes down right
  // after them, whatever the machine does.
  void TakeWait(long long base) {
    forced_tick_ = base + o_.keys[next_].wait_ticks;
    ++next_;
  }

  // Decides, before tick k (k > 1), whether a key goes down; false ends the run.
  bool BeforeTick(long long k) {
    if (k < release_tick_) return true;  // the key is still held
    Release();
    if (forced_tick_ == 0 && NextIsWait()) TakeWait(release_tick_ > 0 ? release_tick_ : 1);
    if (forced_tick_ != 0) {
      if (k < forced_tick_) return true;
      forced_tick_ = 0;
      if (NextIsWait()) {
        TakeWait(k);
        return true;
      }
      if (next_ < o_.keys.size()) {
        Press(o_.keys[next_++], k);
        return true;
      }
    }
    long long earliest = release_tick_ > 0 ? release_tick_ + 1 : 2;
    if (k < earliest || !engine::WaitsForKey(m_)) return true;
    if (next_ < o_.keys.size()) {
      Press(o_.keys[next_++], k);
      return true;
    }
    if (AutoEnterWanted()) {
      KeyToken enter;
      enter.virtual_key = input::vk::kReturn;
      Press(enter, k);
      return true;
    }
    // A recorded run lets a note that still sounds play out before it ends.
    if (host_.recorder != nullptr && m_.builtins.SoundTicks > 0) return true;
    return false;  // nothing left to press and the machine waits
  }

  // The key goes down with its modifiers, through the real key handler; the modifiers
  // stay down with it, as the shell would sample them before each tick.
  void Press(const KeyToken& k, long long t) {
    auto& in = m_.input;
    in.ShiftDown = k.shift;
    in.CtrlDown = k.ctrl;
    in.AltDown = k.alt;
    CarryOut(input::PressKey(m_, k.virtual_key, false));
    host_.down_key = k.virtual_key;
    release_tick_ = t + kHoldTicks;
  }

  void Release() {
    host_.down_key = 0;
    m_.input.ShiftDown = m_.input.CtrlDown = m_.input.AltDown = 0;
  }

  // The window commands a key hands back. Overdrive, capture and the window size mean
  // nothing to virtual ticks without a window.
  void CarryOut(input::KeyCommand command) {
    switch (command) {
      case input::KeyCommand::kRun: engine::StartRun(m_); break;
      case input::KeyCommand::kStop: engine::StopCommand(m_); break;
      case input::KeyCommand::kCommandLine:
        screen_.Reset();
        engine::EnterReady(m_);
        break;
      case input::KeyCommand::kReload:
        if (!store::LoadListing(m_, o_.listing)) host_.ShowMessage(View(m_.store.LoadMessage));
        screen_.Reset();
        break;
      default: break;
    }
  }

  bool AutoEnterWanted() const {
    if (!o_.auto_enter || next_ < o_.keys.size()) return false;
    int rs = m_.engine.RunState;
    return rs == run::kOutputWait || rs == run::kStopped || rs == run::kBreakDisplay ||
           (rs == run::kRunning && m_.engine.StatementContext == context::kResultShown);
  }

  void PrintFrame() {
    // Equal buffer units show equal cells: most ticks end here.
    const char16_t* shown = m_.eval.DisplayBuffer + eval::FirstVisibleColumn(m_);
    std::uint64_t units[3];
    std::memcpy(units, shown, sizeof units);
    if (tick_ != 1 && ((units[0] ^ last_units_[0]) | (units[1] ^ last_units_[1]) |
                       (units[2] ^ last_units_[2])) == 0)
      return;
    std::memcpy(last_units_, units, sizeof units);
    char16_t cells[kLcdColumns];
    VisibleCells(m_, cells);
    bool changed = tick_ == 1;
    for (int i = 0; i < kLcdColumns && !changed; ++i) changed = cells[i] != last_[i];
    if (!changed) return;
    for (int i = 0; i < kLcdColumns; ++i) last_[i] = cells[i];
    if (o_.show_ticks) out_ << "T" << tick_ << " S" << m_.engine.RunState << " ";
    out_ << FrameLine(cells) << "\n";
  }

  int Loop() {
    bool limit_hit = false;
    for (tick_ = 1;; ++tick_) {
      if (tick_ > o_.max_ticks) {
        limit_hit = true;
        break;
      }
      host_.tick = tick_;
      if (tick_ > 1 && !BeforeTick(tick_)) break;
      engine::EngineTick(m_);
      PrintFrame();
    }
    if (o_.detail) out_ << DetailLine(m_) << "\n";
    if (o_.vars) out_ << VariablesReport(m_);
    out_.flush();
    if (host_.recorder != nullptr && !recorder_.Finish(tick_ - 1)) {
      std::fprintf(stderr, "ks700-cli: the recording in %s is incomplete\n", o_.wav_path.c_str());
      return 6;
    }
    if (limit_hit) return 4;
    return m_.engine.ErrorCode != 0 ? 3 : 0;
  }

  const RunOptions& o_;
  std::ostream& out_;
  WavRecorder recorder_;  // before the host, which points at it
  RunnerHost host_;
  Machine m_;
  RunnerScreen screen_;
  long long tick_ = 0;
  long long release_tick_ = 0;  // the first tick at which the key is up again
  long long forced_tick_ = 0;   // after {wait N}: the tick before which the next goes
  std::size_t next_ = 0;
  char16_t last_[kLcdColumns] = {};
  std::uint64_t last_units_[3] = {};  // the 12 buffer units behind the last check
  static_assert(sizeof last_units_ == kLcdColumns * sizeof(char16_t));
};

}  // namespace

int RunListing(const RunOptions& options, std::ostream& out, std::ostream& err) {
  auto run = std::make_unique<Run>(options, out);
  return run->Start(err);
}

}  // namespace ks700::cli
