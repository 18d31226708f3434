// The session: one Machine, its screen, and the window commands around the engine.
#include "session/session.hpp"

#include <algorithm>
#include <cstring>

#include "builtins/sound.hpp"
#include "engine/program-load.hpp"
#include "engine/run-state.hpp"
#include "input/key-handler.hpp"
#include "keywords/keywords.hpp"
#include "machine/display-line.hpp"
#include "machine/errors.hpp"
#include "machine/messages.hpp"
#include "machine/text.hpp"
#include "screen/builtin-sheet.hpp"
#include "screen/lcd-compose.hpp"
#include "screen/sheet-loader.hpp"
#include "session/error-report.hpp"
#include "session/message-gloss.hpp"
#include "store/keyword-table.hpp"
#include "store/listing-loader.hpp"

namespace ks700 {

namespace {

constexpr std::int32_t kOverdriveInterval = 5;
constexpr int kFirstPageX[] = {360, 324, 292, 260, 228, 196, 164, 132, 100, 68};

// Everything the indicators are drawn from, packed; equal signatures show equal
// indicators (a run-state change may show the same ones).
std::uint32_t IndicatorSignature(const Machine& m) {
  auto bit = [](std::int32_t v, int at) { return static_cast<std::uint32_t>(v != 0) << at; };
  return static_cast<std::uint32_t>(m.engine.RunState & 0xFF) |
         static_cast<std::uint32_t>(m.settings.AngleMode & 0xFF) << 8 | bit(m.engine.TraceOn, 16) |
         bit(m.engine.Mode7Flag, 17) | bit(m.input.CtrlDown, 18) | bit(m.input.ShiftDown, 19) |
         bit(m.input.AltDown, 20);
}

}  // namespace

Changes& Changes::operator|=(const Changes& o) {
  cells |= o.cells;
  lcd |= o.lcd;
  sound_started |= o.sound_started;
  sound_stopped |= o.sound_stopped;
  trace_toggle |= o.trace_toggle;
  trace_refresh |= o.trace_refresh;
  trace_reload |= o.trace_reload;
  zoom |= o.zoom;
  interval |= o.interval;
  listing |= o.listing;
  message |= o.message;
  if (o.capture != -2) capture = o.capture;
  return *this;
}

// The engine's host: notes each request in the pending changes and passes it on, but
// answers the key question and loads sheets itself.
class Session::Bridge : public Host {
 public:
  explicit Bridge(Session& s) : s_(s) {}

  bool KeyStillDown(std::uint32_t vk) override {
    if (vk >= s_.down_.size()) return false;
    if (s_.evaluating_) return s_.down_[vk];
    bool pressed = s_.pressed_since_[vk];
    s_.pressed_since_[vk] = false;
    return s_.down_[vk] || pressed;
  }
  // While muted the note is only remembered: nothing starts or stops at the host.
  void PlaySound(std::span<const std::uint8_t> wav) override {
    s_.note_on_ = true;
    s_.note_ = wav;
    s_.note_tick_ = s_.ticks_run_;
    if (s_.muted_ || s_.replaying_) return;
    s_.pending_.sound_started = true;
    s_.pending_any_ = true;
    s_.host_.PlaySound(wav);
  }
  void StopSound() override {
    s_.note_on_ = false;
    s_.note_ = {};
    if (s_.muted_ || s_.replaying_) return;
    s_.pending_.sound_stopped = true;
    s_.pending_any_ = true;
    s_.host_.StopSound();
  }
  // The front end keeps the trace window's state in step; a replay gives its answer again.
  void ToggleTrace() override {
    auto& e = s_.machine_->engine;
    if (s_.replaying_) {
      if (s_.answer_cursor_ < s_.answers_.size()) {
        const Answer& a = s_.answers_[s_.answer_cursor_++];
        e.TraceOn = a.flag;
        e.TraceRefreshPending = a.refresh;
      }
      return;
    }
    s_.pending_.trace_toggle = true;
    s_.pending_any_ = true;
    s_.in_toggle_ = true;
    s_.host_.ToggleTrace();
    s_.in_toggle_ = false;
    if (s_.rewind_) s_.answers_.push_back({s_.ticks_run_, e.TraceOn, e.TraceRefreshPending, {}});
  }
  void NotifyTrace(TraceNotice notice) override {
    if (s_.replaying_) {
      // The window's texts follow the ticks run again; the host hears of the outcome.
      if (notice == TraceNotice::kRefresh && s_.machine_->engine.TraceOn) {
        s_.RefreshTraceTexts();
        ++s_.replay_refreshes_;
      }
      return;
    }
    if (notice == TraceNotice::kReload) {
      s_.trace_texts_.Clear();
      s_.trace2_text_.clear();
      s_.pending_.trace_reload = true;
    } else {
      s_.RefreshTraceTexts();
      s_.pending_.trace_refresh = true;
    }
    s_.pending_any_ = true;
    s_.host_.NotifyTrace(notice);
  }
  int CopyToClipboard(std::u16string_view text) override {
    return s_.replaying_ ? 1 : s_.host_.CopyToClipboard(text);
  }
  bool PasteFromClipboard(std::u16string& text) override {
    if (s_.replaying_) {
      if (s_.answer_cursor_ >= s_.answers_.size()) return false;
      const Answer& a = s_.answers_[s_.answer_cursor_++];
      text = a.text;
      return a.flag;
    }
    bool has = s_.host_.PasteFromClipboard(text);
    if (s_.rewind_) s_.answers_.push_back({s_.ticks_run_, has, 0, has ? text : std::u16string()});
    return has;
  }
  void ShowMessage(std::u16string_view text) override {
    if (s_.replaying_) return;
    s_.pending_.message = true;
    s_.pending_any_ = true;
    s_.host_.ShowMessage(text);
  }
  void ShowMessageWithEnglish(std::u16string_view japanese, std::u16string_view english) override {
    s_.pending_.message = true;
    s_.pending_any_ = true;
    NoteShownEnglish(japanese, english);
    s_.host_.ShowMessageWithEnglish(japanese, english);
  }
  bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) override {
    return s_.host_.ReadFile(path, bytes);
  }
  void LoadSheet(std::u16string_view name) override {
    screen::LoadNamedSkin(*s_.screen_, {s_.machine_->settings, *this, s_.listing_path_}, name);
    s_.lcd_stale_ = true;
    s_.pending_.lcd = true;
    s_.pending_any_ = true;
  }

 private:
  Session& s_;
};

Session::Session(Host& host)
    : host_(host),
      bridge_(std::make_unique<Bridge>(*this)),
      machine_(std::make_unique<Machine>(*bridge_)),
      screen_(std::make_unique<screen::ScreenState>()) {
  keywords::BuildKeywordTable(*machine_);
  ResetSheet();
}

Session::~Session() = default;

Host& Session::EngineHost() {
  return *bridge_;
}

// ---- listing ---------------------------------------------------------------------------

void Session::ResetSheet() {
  screen::LoadBuiltinSkin(*screen_, {machine_->settings, *bridge_, listing_path_});
  lcd_stale_ = true;
  pending_.lcd = true;
}

// Opening a listing first stops a sounding note, as the window does before it loads.
void Session::SilenceNote() {
  auto& b = machine_->builtins;
  if (b.SoundImage.empty()) return;
  b.BeepWait = 0;
  b.SoundTicks = 0;
  builtins::StopSound(*machine_);
}

// A listing that fails keeps its path: the user mends the file and reloads it (or opens
// it in the editor) without choosing it again.
bool Session::FinishLoad(bool loaded) {
  DropHistory();
  load_failed_ = !loaded;
  NoteShownEnglish(LoadMessage(), LoadMessageEnglish());
  ResetSheet();
  pending_.listing = true;
  return loaded;
}

bool Session::Open(std::u16string_view path) {
  SilenceNote();
  if (clock_seeded_) SeedFromClock();
  listing_path_ = host_.FullPath(path);
  from_text_ = false;
  return FinishLoad(engine::LoadProgramFile(*machine_, listing_path_) == 1);
}

bool Session::Reload() {
  if (from_text_) {
    std::u16string text = listing_text_, name = listing_path_;
    return OpenText(text, name);
  }
  std::u16string path = listing_path_;
  return Open(path);
}

bool Session::OpenText(std::u16string_view text, std::u16string_view name) {
  SilenceNote();
  if (clock_seeded_) SeedFromClock();
  listing_text_.assign(text);
  listing_path_.assign(name);
  from_text_ = true;
  return FinishLoad(engine::LoadProgram(*machine_, listing_text_) == 1);
}

std::u16string_view Session::ListingName() const {
  if (load_failed_) return {};
  std::u16string_view path = listing_path_;
  std::size_t cut = path.find_last_of(u"/\\");
  return cut == std::u16string_view::npos ? path : path.substr(cut + 1);
}

std::u16string_view Session::LoadMessage() const {
  return View(machine_->store.LoadMessage);
}

bool Session::HasListing() const {
  return store::ListingLoaded(*machine_);
}

// ---- commands --------------------------------------------------------------------------

void Session::Start() {
  if (machine_->settings.StartMode == 1) engine::EnterReady(*machine_);
  NoteLcd();
  pending_ = {};
  pending_any_ = false;
}

Changes Session::Run() {
  Give({Given::Kind::kRun, ticks_run_, 0, {}});
  engine::StartRun(*machine_);
  return FinishCall();
}

Changes Session::Stop() {
  Give({Given::Kind::kStop, ticks_run_, 0, {}});
  engine::StopCommand(*machine_);
  return FinishCall();
}

Changes Session::CommandLine() {
  Give({Given::Kind::kCommandLine, ticks_run_, 0, {}});
  ResetSheet();
  engine::EnterReady(*machine_);
  return FinishCall();
}

void Session::SelectPage(int page) {
  Give({Given::Kind::kPage, ticks_run_, 0, {}, page});
  machine_->engine.SelectedPage = std::clamp(page, 0, kPageCount - 1);
}

int Session::SelectedPage() const {
  return machine_->engine.SelectedPage;
}

int Session::CurrentPage() const {
  return machine_->engine.CurrentPage;
}

std::u16string Session::NextStatementText() const {
  return TraceNextText(*machine_);
}

void Session::SetAngleMode(int mode) {
  Give({Given::Kind::kAngle, ticks_run_, 0, {}, mode});
  machine_->settings.AngleMode = std::clamp(mode, 0, 2);
}

void Session::SetAsciiMode(bool on) {
  Give({Given::Kind::kAscii, ticks_run_, 0, {}, 0, 0, on});
  machine_->input.AsciiMode = on ? 1 : 0;
}

bool Session::AsciiMode() const {
  return machine_->input.AsciiMode != 0;
}

Changes Session::ToggleOverdrive() {
  DropHistory();
  auto& s = machine_->settings;
  if (!overdrive_) {
    saved_interval_ = s.TickInterval;
    s.TickInterval = kOverdriveInterval;
  } else {
    s.TickInterval = saved_interval_;
  }
  overdrive_ = !overdrive_;
  pending_.interval = true;
  return FinishCall();
}

int Session::TickInterval() const {
  return machine_->settings.TickInterval;
}

int Session::ConfiguredInterval() const {
  return overdrive_ ? saved_interval_ : machine_->settings.TickInterval;
}

void Session::SetZoom(int zoom) {
  machine_->settings.Zoom = std::clamp(zoom, input::kMinZoom, input::kMaxZoom);
}

int Session::Zoom() const {
  return machine_->settings.Zoom;
}

void Session::SetTraceOpen(bool open) {
  // The answer to BREAK's toggle is kept as such, for a replay to give back.
  if (!in_toggle_) Give({Given::Kind::kTraceOpen, ticks_run_, 0, {}, 0, 0, open});
  machine_->engine.TraceOn = open;
  // What the window showed before it closed or opened is no statement of this view.
  if (!replaying_) statement_ticks_.clear();
  // Reopened later, the window is refreshed before the next traced statement.
  if (!open) machine_->engine.TraceRefreshPending = 1;
  if (open) {
    trace_texts_.Clear();
    trace2_text_.clear();
    RefreshTraceTexts();
  }
  lcd_stale_ = true;
}

void Session::RefreshTraceTexts() {
  trace_texts_.Refresh(*machine_);
  trace2_text_ = Trace2Text(*machine_);
}

void Session::SetRandomSeed(std::uint32_t seed) {
  DropHistory();
  clock_seeded_ = false;
  machine_->builtins.random_seed = seed;
  machine_->builtins.random_state = seed;
}

void Session::SeedFromClockAtEveryLoad() {
  clock_seeded_ = true;
  SeedFromClock();
}

// The load that follows starts RAN# from this seed (and the command line meanwhile).
void Session::SeedFromClock() {
  auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch() /
                                        std::chrono::nanoseconds(1));
  ++clock_seeds_;
  std::uint32_t seed = static_cast<std::uint32_t>(now ^ now >> 32) + 0x9E3779B9u * clock_seeds_;
  machine_->builtins.random_seed = seed;
  machine_->builtins.random_state = seed;
}

void Session::SetCompiledStatements(bool on) {
  machine_->fast_paths = on;
}

bool Session::CompiledStatements() const {
  return machine_->fast_paths;
}

int Session::Capture() {
  screen::ComposeLcd(*screen_, *machine_);
  lcd_stale_ = false;
  screen::CaptureFolder& folder = capture_folder_ != nullptr ? *capture_folder_ : current_folder_;
  return screen::Capture(*screen_, folder, *bridge_);
}

Changes Session::Click(int x, int y, bool double_click) {
  Give({Given::Kind::kClick, ticks_run_, 0, {}, x, y, double_click});
  auto& m = *machine_;
  if (m.engine.RunState != run::kPageSelect) {
    m.input.EnterPressed = 1;
    return FinishCall();
  }
  int z = Zoom();
  if (y >= 16 * z && y <= 24 * z) {
    if (x >= 84 * z && x <= 114 * z)
      SetAngleMode(0);
    else if (x > 115 * z && x <= 147 * z)
      SetAngleMode(1);
    else if (x > 147 * z && x <= 179 * z)
      SetAngleMode(2);
  }
  if (y >= 40 * z && y <= 84 * z) {
    for (int i = 0; i < 10; ++i) {
      if (x >= z * kFirstPageX[i]) {
        SelectPage(9 - i);
        break;
      }
    }
    if (double_click) return CarryOut(static_cast<std::int32_t>(input::KeyCommand::kRun));
  }
  return FinishCall();
}

Changes Session::CarryOut(std::int32_t command) {
  auto& m = *machine_;
  switch (static_cast<input::KeyCommand>(command)) {
    case input::KeyCommand::kRun: engine::StartRun(m); break;
    case input::KeyCommand::kStop: engine::StopCommand(m); break;
    case input::KeyCommand::kCommandLine:
      ResetSheet();
      engine::EnterReady(m);
      break;
    case input::KeyCommand::kReload:
      if (!Reload()) bridge_->ShowMessageWithEnglish(LoadMessage(), LoadMessageEnglish());
      break;
    case input::KeyCommand::kOverdrive: return ToggleOverdrive();
    case input::KeyCommand::kResizeWindow: pending_.zoom = true; break;
    case input::KeyCommand::kCapture:
      if (!replaying_) pending_.capture = Capture();  // a replay writes no file
      break;
    case input::KeyCommand::kNone: break;
  }
  return FinishCall();
}

// ---- keys ------------------------------------------------------------------------------

Changes Session::PressKey(std::uint32_t vk, Modifiers held, bool auto_repeat) {
  Give({Given::Kind::kPress, ticks_run_, vk, held, 0, 0, auto_repeat});
  if (recording_ && !replaying_) recorded_.push_back({ticks_run_ + 1, vk, held});
  held_ = held;
  auto& in = machine_->input;
  in.ShiftDown = held.shift;
  in.CtrlDown = held.ctrl;
  in.AltDown = held.alt;
  if (vk < down_.size()) {
    if (!down_[vk]) down_since_[vk] = ticks_run_;
    down_[vk] = true;
    pressed_since_[vk] = true;
  }
  return CarryOut(static_cast<std::int32_t>(input::PressKey(*machine_, vk, auto_repeat)));
}

void Session::SetModifiers(Modifiers held) {
  // The same modifiers again change nothing: a front end that samples them before every
  // tick must not fill the stepping-back log with an entry a tick.
  if (held.shift == held_.shift && held.ctrl == held_.ctrl && held.alt == held_.alt) return;
  Give({Given::Kind::kModifiers, ticks_run_, 0, held});
  held_ = held;
}

void Session::ReleaseKey(std::uint32_t vk, Modifiers held) {
  Give({Given::Kind::kRelease, ticks_run_, vk, held});
  held_ = held;
  if (vk < down_.size()) down_[vk] = false;
}

// ---- typed characters ------------------------------------------------------------------

namespace {

// The key whose unshifted press puts this unit into the device's key text; the device
// table's lookups start from these units.
std::uint32_t DeviceKeyOfUnit(char16_t unit) {
  if ((unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') || unit == u' ') return unit;
  switch (unit) {
    case u'=': return input::vk::kOemPeriod;
    case u'^': return input::vk::kOem7;
    case u'+': return input::vk::kAdd;
    case u'-': return input::vk::kSubtract;
    case u'*': return input::vk::kMultiply;
    case u'/': return input::vk::kDivide;
    case u'.': return input::vk::kDecimal;
    case 0x8D: return input::vk::kF3;
    default: return 0;
  }
}

Session::TypedKey DeviceKeyForCharacter(char16_t c) {
  if (c >= u'a' && c <= u'z') return {static_cast<std::uint32_t>(c - u'a' + u'A'), {}};
  if (c >= u'A' && c <= u'Z') return {c, {.shift = true}};
  if (std::uint32_t key = DeviceKeyOfUnit(c)) return {key, {}};
  for (int column : {input::kShiftColumn, input::kCtrlShiftColumn}) {
    for (const input::KeyRecord& r : input::DeviceKeyTable) {
      const char16_t* text = r.text[column];
      if (text[0] != c || text[1] != 0) continue;
      std::uint32_t key = DeviceKeyOfUnit(r.key);
      if (key == 0) continue;
      return {key, {.shift = true, .ctrl = column == input::kCtrlShiftColumn}};
    }
  }
  return {};
}

}  // namespace

Session::TypedKey Session::KeyForCharacter(char16_t c, bool ascii_mode) {
  // A letter is its key in both modes, SHIFT held for a capital: what the window's
  // keyboard gives, so ASCII mode types capitals unshifted on every front end.
  bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  if (!ascii_mode || letter) return DeviceKeyForCharacter(c);
  auto found = input::FindKeyForCharacter(c);
  if (!found) return {};
  return {found->virtual_key, {.shift = found->shift}};
}

Changes Session::TypeCharacter(char16_t c, bool auto_repeat, std::uint32_t& pressed) {
  TypedKey key = KeyForCharacter(c, AsciiMode());
  pressed = key.virtual_key;
  if (key.virtual_key == 0) return FinishCall();
  return PressKey(key.virtual_key, key.held, auto_repeat);
}

// ---- time ------------------------------------------------------------------------------

// Every timer period starts from the modifier keys as the front end last gave them.
void Session::SampleModifiers() {
  auto& in = machine_->input;
  in.CtrlDown = held_.ctrl;
  in.ShiftDown = held_.shift;
  in.AltDown = held_.alt;
}

Changes Session::Tick() {
  if ((!breakpoints_.empty() || step_break_) && BreakBeforeTick()) pending_any_ = true;
  ++ticks_run_;
  SampleModifiers();
  const auto& in = machine_->input;
  const bool step_asked = in.StepRequest == 1 || in.EnterPressed == 1;
  engine::EngineTick(*machine_);
  if (rewind_) AfterTicks();
  // A trace step taken: the statement it let run ran in this tick.
  if (step_asked && rewind_ && !replaying_ && machine_->engine.TraceOn && in.StepRequest == 0 &&
      in.EnterPressed == 0 && machine_->engine.TraceRefreshPending == 1)
    NoteStatementTick();
  // Most ticks change nothing a front end shows: answer that with one test.
  if (!pending_any_ && !QuickLookMoved()) return {};
  return FinishCall();
}

Changes Session::TickCompiled(long long max, long long& ran) {
  // Each statement start is looked at for a breakpoint: one tick at a time.
  if (!breakpoints_.empty() || step_break_) {
    ran = 0;
    return {};
  }
  SampleModifiers();
  ran = engine::RunCompiledTicks(*machine_, max);
  ticks_run_ += static_cast<std::uint64_t>(ran);
  if (rewind_ && ran > 0) AfterTicks();
  if (ran == 0 || (!pending_any_ && !QuickLookMoved())) return {};
  return FinishCall();
}

// The fields the LCD depends on as the last check left them. The same run state and
// display column mean the same first visible column, so the shown units are compared
// where they were taken; any other difference goes to the full check.
Session::QuickLook Session::TakeQuickLook() const {
  const Machine& m = *machine_;
  QuickLook q;
  q.run_state = m.engine.RunState;
  q.display_column = m.eval.DisplayColumn;
  q.angle_mode = m.settings.AngleMode;
  q.trace_on = m.engine.TraceOn;
  q.mode7 = m.engine.Mode7Flag;
  q.ctrl = m.input.CtrlDown;
  q.shift = m.input.ShiftDown;
  q.alt = m.input.AltDown;
  q.first_visible = FirstVisibleColumn(m);
  return q;
}

bool Session::QuickLookMoved() const {
  const Machine& m = *machine_;
  const QuickLook& q = quick_;
  std::uint64_t units[3];
  std::memcpy(units, m.eval.DisplayBuffer + q.first_visible, sizeof units);
  return ((m.engine.RunState ^ q.run_state) | (m.eval.DisplayColumn ^ q.display_column) |
          (m.settings.AngleMode ^ q.angle_mode) | (m.engine.TraceOn ^ q.trace_on) |
          (m.engine.Mode7Flag ^ q.mode7) | (m.input.CtrlDown ^ q.ctrl) |
          (m.input.ShiftDown ^ q.shift) | (m.input.AltDown ^ q.alt)) != 0 ||
         ((units[0] ^ shown_units_[0]) | (units[1] ^ shown_units_[1]) |
          (units[2] ^ shown_units_[2])) != 0;
}

Changes Session::RunFor(std::chrono::nanoseconds budget, int max_ticks) {
  using Clock = std::chrono::steady_clock;
  // A clock read costs about what a compiled tick does: one every few hundred ticks.
  constexpr int kTicksBetweenClockReads = 256;
  const Clock::time_point end = Clock::now() + budget;
  max_ticks = std::max(1, max_ticks);
  Changes all;
  int done = 0;
  do {
    const int chunk = std::min(max_ticks - done, kTicksBetweenClockReads);
    for (int in_chunk = 0; in_chunk < chunk;) {
      // The ticks that only run compiled statements in one go, then one full tick.
      long long ran = 0;
      all |= TickCompiled(chunk - in_chunk, ran);
      in_chunk += static_cast<int>(ran);
      if (in_chunk < chunk) {
        all |= Tick();
        ++in_chunk;
      }
      if (all.message || all.trace_toggle || all.interval || all.listing || all.zoom ||
          WaitsForKey() || WaitsForStep())
        return all;
    }
    done += chunk;
  } while (done < max_ticks && Clock::now() < end);
  return all;
}

void Session::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  if (!note_on_) return;
  if (muted) {
    host_.StopSound();
    pending_.sound_stopped = true;
  } else if (Sounding()) {
    host_.PlaySound(note_);
    pending_.sound_started = true;
  } else {
    note_on_ = false;
    note_ = {};
  }
  pending_any_ = true;
}

bool Session::WaitsForKey() const {
  return engine::WaitsForKey(*machine_);
}

bool Session::WaitsForStep() const {
  return engine::WaitsForStep(*machine_);
}

bool Session::Sounding() const {
  return machine_->builtins.SoundTicks > 0;
}

// Compares what the LCD shows with the last check: the shown buffer units first (most
// calls end there), then the cells they map to, and the indicators.
bool Session::ShownUnitsMoved() const {
  const Machine& m = *machine_;
  std::uint64_t units[3];
  static_assert(sizeof units == kLcdColumns * sizeof(char16_t));
  std::memcpy(units, m.eval.DisplayBuffer + FirstVisibleColumn(m), sizeof units);
  return ((units[0] ^ shown_units_[0]) | (units[1] ^ shown_units_[1]) |
          (units[2] ^ shown_units_[2])) != 0;
}

void Session::NoteLcd() {
  const Machine& m = *machine_;
  if (first_check_ || ShownUnitsMoved()) {
    std::memcpy(shown_units_, m.eval.DisplayBuffer + FirstVisibleColumn(m), sizeof shown_units_);
    char16_t cells[kLcdColumns];
    VisibleCells(cells);
    if (first_check_ || std::memcmp(cells, shown_cells_, sizeof cells) != 0) {
      std::memcpy(shown_cells_, cells, sizeof cells);
      pending_.cells = true;
      pending_.lcd = true;
    }
  }
  std::uint32_t indicators = IndicatorSignature(m);
  if (first_check_ || indicators != shown_indicators_) {
    shown_indicators_ = indicators;
    pending_.lcd = true;
  }
  first_check_ = false;
  if (pending_.lcd) lcd_stale_ = true;
  quick_ = TakeQuickLook();
}

Changes Session::FinishCall() {
  NoteLcd();
  Changes done = pending_;
  pending_ = {};
  pending_any_ = false;
  return done;
}

// ---- what the front end shows --------------------------------------------------------

void Session::VisibleCells(char16_t cells[kLcdColumns]) const {
  const Machine& m = *machine_;
  int first = FirstVisibleColumn(m);
  for (int i = 0; i < kLcdColumns; ++i) {
    char16_t c = m.eval.DisplayBuffer[first + i];
    cells[i] = (c < 32 || c > 159) ? 148 : c;
  }
}

const screen::BackBuffer& Session::Lcd() {
  if (lcd_stale_) {
    screen::ComposeLcd(*screen_, *machine_);
    lcd_stale_ = false;
  }
  return screen_->back_buffer;
}

std::span<const std::uint8_t> Session::SoundImage() const {
  return machine_->builtins.SoundImage;
}

std::vector<WordFinding> Session::CheckWords() {
  return ks700::CheckWords(*machine_);
}

std::u16string Session::LoadMessageEnglish() const {
  // The device counts line feeds, and not all of them; the English names the file's line.
  std::u16string place = LoadPlace(*machine_);
  return FormatEnglish(machine_->store.LoadMessageRecord, TokenPhrase) +
         (place.empty() ? u"" : u" (at " + place + u")");
}

std::u16string Session::ErrorDetailEnglish() const {
  return ks700::ErrorDetailEnglish(*machine_, TokenPhrase);
}

std::u16string Session::English(std::u16string_view shown_text) {
  return ShownTextEnglish(shown_text);
}

std::u16string_view Session::ErrorDetail() const {
  return View(machine_->engine.ErrorDetail);
}

int Session::ErrorCode() const {
  return machine_->engine.ErrorCode;
}

int Session::RunState() const {
  return machine_->engine.RunState;
}

std::span<const VariableSlot> Session::Variables() const {
  return machine_->eval.Variables;
}

const Settings& Session::CurrentSettings() const {
  return machine_->settings;
}

Settings& Session::EditSettings() {
  DropHistory();
  lcd_stale_ = true;
  return machine_->settings;
}

std::span<VariableSlot> Session::EditVariables() {
  DropHistory();
  return machine_->eval.Variables;
}

// ---- settings --------------------------------------------------------------------------

void Session::ApplySettingsRecord(const SettingsRecord& r) {
  settings_record_ = r;
  Settings& s = EditSettings();
  SetTickInterval(r.TickInterval);
  s.Zoom = std::clamp(r.Zoom, input::kMinZoom, input::kMaxZoom);
  s.InitialScrollWait = r.InitialScrollWait;
  s.ScrollWait = r.ScrollWait;
  s.TextColour = static_cast<std::uint32_t>(r.TextColour);
  s.TextShadowColour = static_cast<std::uint32_t>(r.TextShadowColour);
  s.BackgroundColour = static_cast<std::uint32_t>(r.BackgroundColour);
  // The built-in sheet went up when the session was made, before there were settings:
  // it takes the stored colours now, as if it had been loaded after them.
  ShowBuiltinColours();
  s.ExponentDigits = r.ExponentDigits;
  s.FixedDecimals = r.FixedDecimals;
  s.FixedPointDigits = r.FixedPointDigits;
  s.StartMode = r.StartMode;
  s.BeepVolume = r.BeepVolume;
  SetAngleMode(r.AngleMode);
  SelectPage(r.SelectedPage);
  // Any value but 1 types in device mode; kept as 0 so that the mode button toggles it.
  SetAsciiMode(r.AsciiMode == 1);
  open_filter_index_ = r.OpenFilterIndex;
}

SettingsRecord Session::SettingsRecordForExit() const {
  SettingsRecord r = settings_record_;
  const Machine& m = *machine_;
  const Settings& s = m.settings;
  SetListingPath(r, from_text_ ? std::u16string_view() : std::u16string_view(listing_path_));
  r.OpenFilterIndex = open_filter_index_;
  r.AngleMode = s.AngleMode;
  r.SelectedPage = m.engine.SelectedPage;
  r.TickInterval = ConfiguredInterval();
  r.Zoom = s.Zoom;
  r.InitialScrollWait = s.InitialScrollWait;
  r.ScrollWait = s.ScrollWait;
  r.BlinkPeriod = m.input.BlinkPeriod;
  r.TextColour = static_cast<std::int32_t>(s.TextColour);
  r.TextShadowColour = static_cast<std::int32_t>(s.TextShadowColour);
  r.BackgroundColour = static_cast<std::int32_t>(s.BackgroundColour);
  r.AsciiMode = m.input.AsciiMode;
  r.SoundOutput = 1;
  r.ExponentDigits = s.ExponentDigits;
  r.FixedDecimals = s.FixedDecimals;
  r.FixedPointDigits = s.FixedPointDigits;
  r.StartMode = s.StartMode;
  r.BeepVolume = s.BeepVolume;
  return r;
}

void Session::SetTickInterval(int ms) {
  DropHistory();
  ms = std::clamp(ms, kMinTickInterval, kMaxTickInterval);
  if (overdrive_)
    saved_interval_ = ms;
  else
    machine_->settings.TickInterval = ms;
  machine_->input.BlinkPeriod = kBlinkTicksTimesInterval / ms;
}

void Session::RequestStep() {
  Give({Given::Kind::kStep, ticks_run_, 0, {}});
  if (machine_->engine.TraceOn) machine_->input.StepRequest = 1;
}

// ---- LCD colours -------------------------------------------------------------------------

void Session::SetLcdColours(std::uint32_t text, std::uint32_t shadow, std::uint32_t background) {
  Settings& s = machine_->settings;
  s.TextColour = text & 0xFFFFFF;
  s.TextShadowColour = shadow & 0xFFFFFF;
  s.BackgroundColour = background & 0xFFFFFF;
  ShowBuiltinColours();
}

// The colour settings reach only the built-in sheet; a GLOAD sheet keeps its own table.
void Session::ShowBuiltinColours() {
  if (screen_->LoadedSkinName[0] != 0) return;
  screen::BuildBuiltinColours(machine_->settings, screen_->SheetPalette);
  screen::DrawPiece(*screen_, 0, 0, screen::kEmptyLcdPiece);
  lcd_stale_ = true;
  pending_.lcd = true;
  pending_any_ = true;
}

}  // namespace ks700
