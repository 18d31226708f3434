// The headless run loop of ks700-cli.
#include "runner.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "frames.hpp"
#include "gif-recording.hpp"
#include "ks700/error-report.hpp"
#include "ks700/keys.hpp"
#include "ks700/lcd.hpp"
#include "ks700/session.hpp"
#include "ks700/text.hpp"
#include "ks700/trace-view.hpp"
#include "ks700/variables-file.hpp"
#include "settings-file.hpp"
#include "trace-fields.hpp"

namespace ks700::cli {

void RunnerHost::PlaySound(std::span<const std::uint8_t> wav_image) {
  if (recorder != nullptr) recorder->Play(tick, wav_image);
}

void RunnerHost::StopSound() {
  if (recorder != nullptr) recorder->Stop(tick);
}

void RunnerHost::ShowMessage(const Message& message) {
  std::fputs(MessageLines(message).c_str(), stderr);
}

std::string MessageLines(const Message& message) {
  std::string shown = ToUtf8(message.japanese) + "\n";
  return message.EnglishDiffers() ? shown + ToUtf8(message.english) + "\n" : shown;
}

std::string LoadMessageLines(const Session& session) {
  return MessageLines(session.LoadMessageWithEnglish());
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

namespace {

constexpr int kHoldTicks = 3;  // a key is down for three ticks, then up for one

// The trace window on the terminal: before each statement it lets run, the NEXT text
// and the variable fields that changed since the last statement. What the run's last
// statement changed comes at the end under a LAST line with that statement.
class TracePrinter {
 public:
  TracePrinter(Session& session, std::ostream& out) : session_(session), out_(out) {
    printed_.Clear();
    printed_.dollar = u"\"\"";
  }

  bool Open() const { return open_; }
  void Toggle() {
    open_ = !open_;
    session_.SetTraceOpen(open_);
  }
  // What the session's trace view took from the engine's requests in one call.
  void Take(const Changes& c) {
    if (c.trace_toggle) Toggle();
    // A line typed on the command line is the window's LAST, and ran without a step.
    if (open_ && c.trace_refresh && session_.OnCommandLine()) last_ = session_.TraceTexts().last;
  }
  // At the end of the run: what the last statements changed.
  void Finish() {
    if (!open_) return;
    std::string changed = ChangedFields();
    if (changed.empty()) return;
    out_ << ToUtf8(kTraceLastLabel) << ToUtf8(last_) << "\n" << changed;
  }
  // The statement the window holds may run: what it shows is printed, then the step.
  void Step() {
    std::u16string next = session_.TraceTextsNow().next;
    if (!next.empty()) {
      out_ << ToUtf8(kTraceNextLabel) << ToUtf8(next) << "\n" << ChangedFields();
      last_ = next;
    }
    session_.RequestStep();
  }

 private:
  // The fields that changed since they were last printed, on one indented line.
  std::string ChangedFields() {
    TraceWindowTexts now = session_.TraceTextsNow();
    std::string line;
    for (int field : TakeChangedFields(printed_, now))
      line += " " + ToUtf8(FieldLabel(field)) + ToUtf8(FieldText(printed_, field));
    return line.empty() ? line : " " + line + "\n";
  }

  Session& session_;
  std::ostream& out_;
  bool open_ = false;
  TraceWindowTexts printed_;  // $ and A to Z as last printed
  std::u16string last_;       // the statement or typed line that ran last
};

class Run {
 public:
  Run(const RunOptions& o, std::ostream& out)
      : o_(o), out_(out), session_(host_), tracer_(session_, out) {}

  int Start(std::ostream& err) {
    if (o_.has_seed) session_.SetRandomSeed(o_.seed);
    session_.SetCompiledStatements(o_.compile);
    std::u16string listing = o_.listing;
    if (!o_.settings_path.empty()) {
      // The desktop starts silently without its file; a file named here is meant to exist.
      std::vector<std::uint8_t> bytes;
      if (!host_.ReadFile(o_.settings_path, bytes))
        err << "ks700-cli: no settings file " << ToUtf8(o_.settings_path)
            << "; the defaults apply\n";
      SettingsRecord r = ReadSettings(session_, host_, o_.settings_path);
      if (!o_.has_listing) listing = ListingPathOf(r);
    }
    if (!o_.var_file.empty() && !ReadVariablesFile(session_, host_, o_.var_file))
      err << "ks700-cli: no variables file " << ToUtf8(o_.var_file)
          << "; the variables start empty\n";
    if (!listing.empty() && !session_.Open(listing)) {
      err << LoadMessageLines(session_);
      return 1;
    }
    const bool resumed = !o_.state_in.empty();
    if (listing.empty() && !o_.command_line && !resumed) {
      err << "ks700-cli: the settings name no listing; give a LISTING or --command\n";
      return 1;
    }
    if (resumed && !Resume(err)) return 1;
    for (const auto& breakpoint : o_.breaks) {
      std::u16string message;
      if (!session_.SetBreakpoint(breakpoint, message)) {
        err << "ks700-cli: " << ToUtf8(message) << "\n";
        return 1;
      }
    }
    for (const KeyToken& t : o_.keys)
      if (t.kind == KeyToken::Kind::kBack) {
        session_.SetRewind();
        break;
      }
    if (!o_.wav_path.empty()) {
      if (!recorder_.Open(o_.wav_path, session_.TickInterval(), first_tick_)) {
        err << "ks700-cli: cannot write " << o_.wav_path << "\n";
        return 6;
      }
      host_.recorder = &recorder_;
      // A note that sounds across the cut goes on in phase with its start.
      if (resumed && session_.Sounding())
        recorder_.Play(static_cast<long long>(session_.NoteStartTick()), session_.SoundImage());
    }
    if (!resumed) {
      bool from_settings = !o_.settings_path.empty();
      if (o_.page_given || !from_settings) session_.SelectPage(o_.page);
      if (o_.key_mode_given || !from_settings) session_.SetAsciiMode(o_.ascii_mode);
    }
    if (!o_.gif_path.empty() && !gif_.Open(o_.gif_path, o_.gif_scale, session_)) {
      err << "ks700-cli: cannot write " << o_.gif_path << "\n";
      return 7;
    }
    host_.clipboard = o_.clipboard;
    if (o_.trace && !tracer_.Open()) tracer_.Toggle();
    tracer_.Take(resumed           ? session_.TakeChanges()
                 : o_.command_line ? session_.CommandLine()
                                   : session_.Run());
    if (!o_.command_line && !resumed) ReportEmptyPage(err);
    if (!o_.record_path.empty()) session_.StartRecording();
    int status = Loop(err);
    if (!o_.record_path.empty()) {
      std::ofstream file(o_.record_path, std::ios::binary | std::ios::trunc);
      file << ToUtf8(session_.RecordedScript());
      file.close();
      if (file.fail()) {
        err << "ks700-cli: cannot write " << o_.record_path << "\n";
        return 9;
      }
    }
    if (!o_.state_out.empty()) {
      std::u16string message;
      if (!session_.SaveStateFile(o_.state_out, message)) {
        err << "ks700-cli: " << ToUtf8(message) << "\n";
        return 9;
      }
    }
    if (!o_.snap_path.empty() && !WriteSnap(err)) return 5;
    return status;
  }

 private:
  // The run goes on from the saved state: its tick count, the LCD it showed and the key
  // it held (released on time, as the run that saved it would have).
  bool Resume(std::ostream& err) {
    std::u16string message;
    if (!session_.LoadStateFile(o_.state_in, message, session_.HasListing())) {
      err << "ks700-cli: " << ToUtf8(message) << "\n";
      return false;
    }
    first_tick_ = static_cast<long long>(session_.TicksRun()) + 1;
    session_.VisibleCells(last_);
    AdoptHeldKey();
    return true;
  }

  void AdoptHeldKey() {
    down_key_ = 0;
    release_tick_ = 0;
    for (std::uint32_t key = 1; key < 256; ++key) {
      if (!session_.KeyDown(key)) continue;
      down_key_ = key;
      release_tick_ = static_cast<long long>(session_.KeyDownSince(key)) + 1 + kHoldTicks;
    }
  }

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
    if (tracer_.Open() && session_.WaitsForStep()) tracer_.Step();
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
        Take(o_.keys[next_++], k);
        return true;
      }
    }
    long long earliest = release_tick_ > 0 ? release_tick_ + 1 : 2;
    if (k < earliest || !session_.WaitsForKey()) return true;
    if (next_ < o_.keys.size()) {
      Take(o_.keys[next_++], k);
      return true;
    }
    if (AutoEnterWanted()) {
      KeyToken enter;
      enter.virtual_key = vk::kReturn;
      Press(enter, k);
      return true;
    }
    // A recorded run lets a note that still sounds play out before it ends.
    if (host_.recorder != nullptr && session_.Sounding()) return true;
    return false;  // nothing left to press and the machine waits
  }

  // A key goes down; {back N} steps the machine back; {continue} leaves a breakpoint.
  void Take(const KeyToken& t, long long k) {
    if (t.kind == KeyToken::Kind::kBack) {
      Back(static_cast<std::uint64_t>(t.wait_ticks), k);
    } else if (t.kind == KeyToken::Kind::kContinue) {
      changes_ |= session_.Continue();
    } else {
      Press(t, k);
    }
  }

  // The machine as it was N ticks before tick k; the ticks go on from there, the
  // recording's clock does not go back. The frame it shows is printed with its tick.
  void Back(std::uint64_t ticks, long long k) {
    Release();
    session_.StepBack(ticks);
    tick_ = static_cast<long long>(session_.TicksRun()) + 1;
    wall_offset_ += k - tick_;
    host_.tick = tick_ + wall_offset_;
    forced_tick_ = 0;
    AdoptHeldKey();
    changes_ = {};
    char16_t cells[kLcdCells];
    session_.VisibleCells(cells);
    std::memcpy(last_, cells, sizeof cells);
    if (o_.show_ticks) out_ << "T" << tick_ - 1 << " S" << session_.RunState() << " ";
    out_ << FrameLine(cells, o_.glyphs) << "\n";
  }

  // The key goes down with its modifiers; the modifiers stay down with it, as the shell
  // would sample them before each tick.
  void Press(const KeyToken& k, long long t) {
    const Changes pressed = session_.PressKey(k.virtual_key, {k.shift, k.ctrl, k.alt});
    tracer_.Take(pressed);
    changes_ |= pressed;
    gif_.Changed(pressed);
    down_key_ = k.virtual_key;
    release_tick_ = t + kHoldTicks;
  }

  void Release() {
    if (down_key_ != 0) session_.ReleaseKey(down_key_, {});
    session_.SetModifiers({});
    down_key_ = 0;
  }

  // Whether the ticks before the next key would find nothing to do before the tick:
  // no trace window, no key held or scheduled, no recording to time.
  bool Idle() const {
    return !tracer_.Open() && down_key_ == 0 && forced_tick_ == 0 && tick_ >= release_tick_ &&
           !NextIsWait() && host_.recorder == nullptr;
  }

  bool AutoEnterWanted() const {
    if (!o_.auto_enter || next_ < o_.keys.size()) return false;
    int rs = session_.RunState();
    return rs == run::kOutputWait || rs == run::kStopped || rs == run::kBreakDisplay ||
           session_.ResultShown();
  }

  // Where a breakpoint stopped the run: its page and line.
  void PrintBreak() { out_ << "BREAK：" << ToUtf8(session_.StatementPlace()) << "\n"; }

  void PrintFrame() {
    bool first = tick_ == 1;
    if (!first && !changes_.cells) return;
    changes_ = {};
    char16_t cells[kLcdCells];
    session_.VisibleCells(cells);
    if (!first && std::memcmp(cells, last_, sizeof cells) == 0) return;
    std::memcpy(last_, cells, sizeof cells);
    if (o_.show_ticks) out_ << "T" << tick_ << " S" << session_.RunState() << " ";
    out_ << FrameLine(cells, o_.glyphs) << "\n";
  }

  bool WriteSnap(std::ostream& err) {
    std::vector<std::uint8_t> bytes = session_.CaptureImage();
    std::ofstream file(o_.snap_path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file.fail()) return true;
    err << "ks700-cli: cannot write " << o_.snap_path << "\n";
    return false;
  }

  // RUN on a page without lines opens the command line without a word: say so.
  void ReportEmptyPage(std::ostream& err) const {
    if (!session_.HasListing()) return;
    const int page = session_.SelectedPage();
    const ListingSummary summary = session_.Summary();
    const auto found = std::find_if(summary.pages.begin(), summary.pages.end(),
                                    [page](const PageSummary& p) { return p.page == page; });
    const bool used = found != summary.pages.end();
    if (used && found->lines > 0) return;
    err << "ks700-cli: page " << page << (used ? " has no lines" : " is not in the listing")
        << "; RUN opened the command line\n";
  }

  // After the frames: the error or the wait the run ended in, on standard error, and
  // the exit status they give.
  int Ending(bool limit_hit, std::ostream& err) const {
    if (session_.ErrorCode() != 0) {
      err << "ks700-cli: " << ToUtf8(ErrorSummary(session_));
      if (o_.detail != RunOptions::Detail::kReport) err << " \u2014 --detail for the whole report";
      err << "\n";
      return 3;
    }
    if (limit_hit) {
      std::u16string loop = KeyLoopAt(session_);
      if (!loop.empty()) {
        err << "ks700-cli: waiting for " << ToUtf8(loop) << " (the tick limit, " << o_.max_ticks
            << " ticks, ended the run); --keys \"{wait N}X\" gives it a key\n";
        return 8;
      }
      err << "ks700-cli: stopped at the tick limit (" << o_.max_ticks
          << " ticks); --max-ticks N allows more\n";
      return 4;
    }
    if (!keys_ran_out_) return 0;
    std::u16string waiting = WaitingFor(session_);
    if (waiting.empty()) return 0;
    err << "ks700-cli: waiting for " << ToUtf8(waiting) << "; the keys ran out\n";
    return 8;
  }

  void PrintDetail() {
    if (o_.detail == RunOptions::Detail::kLine) {
      out_ << DetailLine(session_) << "\n";
      out_ << "detail-en:" << DetailText(session_.ErrorDetailEnglish()) << "\n";
    } else if (o_.detail == RunOptions::Detail::kReport) {
      out_ << ToUtf8(ErrorReport(session_));
    }
  }

  // The device time the run took: each tick lasted the interval in force as it started.
  void PrintTime() {
    const long long ticks = tick_ - 1;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%lld.%03lld", clock_ms_ / 1000, clock_ms_ % 1000);
    out_ << "time: " << seconds << " s (" << ticks << " ticks)\n";
  }

  int Loop(std::ostream& err) {
    bool limit_hit = false;
    const long long last_tick = first_tick_ - 1 + o_.max_ticks;
    for (tick_ = first_tick_;; ++tick_) {
      if (tick_ > last_tick) {
        limit_hit = true;
        break;
      }
      host_.tick = tick_ + wall_offset_;
      if (tick_ > 1 && !BeforeTick(tick_)) {
        keys_ran_out_ = true;
        break;
      }
      // Each tick lasts the interval in force as it starts.
      clock_ms_ += session_.TickInterval();
      gif_.BeforeTicks(session_);
      const Changes ticked = session_.Tick();
      gif_.AfterTicks(session_, ticked);
      tracer_.Take(ticked);
      if (ticked.cells) changes_.cells = true;
      PrintFrame();
      if (session_.AtBreakpoint() != at_break_) {
        at_break_ = !at_break_;
        if (at_break_) PrintBreak();
      }
      if (Idle()) {
        // Ticks that only run compiled statements need nothing of the key schedule.
        long long ran = 0;
        gif_.BeforeTicks(session_);
        const Changes c = session_.TickCompiled(last_tick - tick_, ran);
        gif_.AfterTicks(session_, c);
        tracer_.Take(c);
        if (ran > 0) {
          tick_ += ran;
          if (c.cells) changes_.cells = true;
          clock_ms_ += ran * session_.TickInterval();
          PrintFrame();
        }
      }
    }
    tracer_.Finish();
    PrintDetail();
    if (o_.vars) out_ << VariablesReport(session_);
    if (o_.show_time) PrintTime();
    out_.flush();
    if (host_.recorder != nullptr && !recorder_.Finish(tick_ - 1 + wall_offset_)) {
      std::fprintf(stderr, "ks700-cli: the recording in %s is incomplete\n", o_.wav_path.c_str());
      return 6;
    }
    if (gif_.IsOpen() && !gif_.Finish()) {
      std::fprintf(stderr, "ks700-cli: cannot write %s\n", o_.gif_path.c_str());
      return 7;
    }
    return Ending(limit_hit, err);
  }

  const RunOptions& o_;
  std::ostream& out_;
  WavRecorder recorder_;  // before the host, which points at it
  gif::GifRecording gif_;
  RunnerHost host_;
  Session session_;
  TracePrinter tracer_;
  Changes changes_;  // what changed since the last frame check
  long long tick_ = 0;
  long long clock_ms_ = 0;     // when the next tick starts, from the start of the run
  long long first_tick_ = 1;   // a run from a saved state goes on with the tick after it
  long long wall_offset_ = 0;  // ticks gone back so far: the recording's clock runs on
  bool at_break_ = false;
  long long release_tick_ = 0;  // the first tick at which the key is up again
  long long forced_tick_ = 0;   // after {wait N}: the tick before which the next goes
  std::size_t next_ = 0;
  bool keys_ran_out_ = false;   // the run ended because the machine waited with none left
  std::uint32_t down_key_ = 0;  // the key held now, 0 when none
  char16_t last_[kLcdCells] = {};
};

}  // namespace

int RunListing(const RunOptions& options, std::ostream& out, std::ostream& err) {
  auto run = std::make_unique<Run>(options, out);
  return run->Start(err);
}

}  // namespace ks700::cli
