// The session: one Machine, its screen, and the window commands around the engine.
#include "ks700/session.hpp"

#include <algorithm>
#include <cstring>

#include "builtins/data.hpp"
#include "builtins/sound.hpp"
#include "check/word-check.hpp"
#include "engine/program-load.hpp"
#include "engine/run-state.hpp"
#include "input/key-handler.hpp"
#include "keywords/keywords.hpp"
#include "machine/display-line.hpp"
#include "machine/errors.hpp"
#include "machine/messages.hpp"
#include "machine/text.hpp"
#include "screen/builtin-sheet.hpp"
#include "screen/capture.hpp"
#include "screen/lcd-compose.hpp"
#include "screen/screen-state.hpp"
#include "screen/sheet-file.hpp"
#include "screen/sheet-loader.hpp"
#include "session/error-report.hpp"
#include "session/message-gloss.hpp"
#include "session/trace-texts.hpp"
#include "store/keyword-table.hpp"
#include "store/listing-loader.hpp"

namespace ks700 {

namespace {

// The page line's places for the mouse, in LCD pixels at zoom 1: the row of the angle
// units with the columns of DEG, RAD and GRA (RAD's starts past a gap), and the row of
// the page digits with each digit's left edge, P9's first (the digits run right to left).
constexpr int kAngleRowTop = 16, kAngleRowBottom = 24;
constexpr int kDegLeft = 84, kDegRight = 114, kRadAfter = 115, kRadRight = 147, kGraRight = 179;
constexpr int kPageRowTop = 40, kPageRowBottom = 84;
constexpr int kPageDigitLeft[] = {360, 324, 292, 260, 228, 196, 164, 132, 100, 68};
static_assert(std::size(kPageDigitLeft) == kPageCount);
// The codes the character sheet draws; any other shows as the sheet's substitute block.
constexpr char16_t kFirstSheetCode = 32, kLastSheetCode = 159, kSubstituteCode = 148;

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
    s_.platform_.PlaySound(wav);
  }
  void StopSound() override {
    s_.note_on_ = false;
    s_.note_ = {};
    if (s_.muted_ || s_.replaying_) return;
    s_.pending_.sound_stopped = true;
    s_.pending_any_ = true;
    s_.platform_.StopSound();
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
    // The front end opens or closes its window after the call (Changes::trace_toggle);
    // the state the tick goes on with is recorded for a replay.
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
  }
  int CopyToClipboard(std::u16string_view text) override {
    return s_.replaying_ ? 1 : s_.platform_.CopyToClipboard(text);
  }
  bool PasteFromClipboard(std::u16string& text) override {
    if (s_.replaying_) {
      if (s_.answer_cursor_ >= s_.answers_.size()) return false;
      const Answer& a = s_.answers_[s_.answer_cursor_++];
      text = a.text;
      return a.flag;
    }
    bool has = s_.platform_.PasteFromClipboard(text);
    if (s_.rewind_) s_.answers_.push_back({s_.ticks_run_, has, 0, has ? text : std::u16string()});
    return has;
  }
  // A text without a catalogue entry has no other English.
  void ShowMessage(std::u16string_view text) override { ShowMessageWithEnglish(text, text); }
  // A replay's messages were shown when their ticks first ran.
  void ShowMessageWithEnglish(std::u16string_view japanese, std::u16string_view english) override {
    if (s_.replaying_) return;
    s_.pending_.message = true;
    s_.pending_any_ = true;
    s_.platform_.ShowMessage({std::u16string(japanese), std::u16string(english)});
  }
  bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) override {
    return s_.platform_.ReadFile(path, bytes);
  }
  std::u16string FullPath(std::u16string_view path) override { return s_.platform_.FullPath(path); }
  void LoadSheet(std::u16string_view name) override {
    screen::LoadNamedSkin(*s_.screen_, {s_.machine_->settings, *this, s_.listing_path_}, name);
    s_.lcd_stale_ = true;
    s_.pending_.lcd = true;
    s_.pending_any_ = true;
  }

 private:
  Session& s_;
};

Session::Session(Platform& platform)
    : platform_(platform),
      bridge_(std::make_unique<Bridge>(*this)),
      machine_(std::make_unique<Machine>(*bridge_)),
      screen_(std::make_unique<screen::ScreenState>()),
      current_folder_(std::make_unique<screen::CurrentFolder>()) {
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
  ResetSheet();
  pending_.listing = true;
  return loaded;
}

bool Session::Open(std::u16string_view path) {
  SilenceNote();
  if (clock_seeded_) SeedFromClock();
  listing_path_ = platform_.FullPath(path);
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

Changes Session::ReloadAndTell() {
  if (!Reload()) bridge_->ShowMessageWithEnglish(LoadMessage(), LoadMessageEnglish());
  return FinishCall();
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
  Give({Given::Kind::kTraceOpen, ticks_run_, 0, {}, 0, 0, open});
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

bool Session::TraceOpen() const {
  return machine_->engine.TraceOn != 0;
}

void Session::RefreshTraceTexts() {
  ks700::RefreshTraceTexts(trace_texts_, *machine_);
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
  machine_->compiled_statements = on;
}

int Session::Capture() {
  screen::ComposeLcd(*screen_, *machine_);
  lcd_stale_ = false;
  CaptureFolder& folder = capture_folder_ != nullptr ? *capture_folder_ : *current_folder_;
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
  if (y >= kAngleRowTop * z && y <= kAngleRowBottom * z) {
    if (x >= kDegLeft * z && x <= kDegRight * z)
      SetAngleMode(0);
    else if (x > kRadAfter * z && x <= kRadRight * z)
      SetAngleMode(1);
    else if (x > kRadRight * z && x <= kGraRight * z)
      SetAngleMode(2);
  }
  if (y >= kPageRowTop * z && y <= kPageRowBottom * z) {
    for (int i = 0; i < kPageCount; ++i) {
      if (x >= z * kPageDigitLeft[i]) {
        SelectPage(kPageCount - 1 - i);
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
    case input::KeyCommand::kReload: return ReloadAndTell();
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
  // A replay gives the keys at the ticks they went in.
  if (!replaying_ && (!typed_ahead_.empty() || !KeyTaken())) {
    if (typed_ahead_.size() < kTypedAheadLimit)
      typed_ahead_.push_back({vk, held, true, auto_repeat});
    return FinishCall();
  }
  return GivePress(vk, held, auto_repeat);
}

void Session::ReleaseKey(std::uint32_t vk, Modifiers held) {
  if (!replaying_ && !typed_ahead_.empty()) {
    if (typed_ahead_.size() < kTypedAheadLimit) typed_ahead_.push_back({vk, held, false, false});
    return;
  }
  GiveRelease(vk, held);
}

// Whether the machine is done with the last text typed: a tick has run since, and the
// key is up and cleared or the line editor has taken its text. A key that starts an
// INPUT's entry takes two ticks. Never more than that, so a key the machine keeps (one
// held while a program runs) holds the next back no longer.
bool Session::KeyTaken() const {
  if (last_press_tick_ == ticks_run_) return false;
  const auto& in = machine_->input;
  return in.KeyText[0] == 0 || TextEquals(in.KeyText, in.LastKeyText) ||
         ticks_run_ - last_press_tick_ >= kTypedAheadTicks;
}

// Before a tick: the keys waiting, up to a press when the machine is done with the last
// text typed, and up to the next press after it. True when a press went in, its changes
// kept for the tick's answer.
bool Session::TakeTypedAhead() {
  bool pressed = false;
  while (!typed_ahead_.empty()) {
    const TypedAhead k = typed_ahead_.front();
    if (k.press && (pressed || !KeyTaken())) break;
    typed_ahead_.pop_front();
    if (!k.press) {
      GiveRelease(k.key, k.held);
      continue;
    }
    const Changes changes = GivePress(k.key, k.held, k.auto_repeat);
    pending_ |= changes;
    pressed = true;
  }
  return pressed;
}

Changes Session::GivePress(std::uint32_t vk, Modifiers held, bool auto_repeat) {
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
  const auto command = input::PressKey(*machine_, vk, auto_repeat);
  // Only a key's text waits for a tick to read it; a window command is done at once.
  if (machine_->input.KeyText[0] != 0) last_press_tick_ = ticks_run_;
  return CarryOut(static_cast<std::int32_t>(command));
}

void Session::SetModifiers(Modifiers held) {
  // The same modifiers again change nothing: a front end that samples them before every
  // tick must not fill the stepping-back log with an entry a tick.
  if (held.shift == held_.shift && held.ctrl == held_.ctrl && held.alt == held_.alt) return;
  Give({Given::Kind::kModifiers, ticks_run_, 0, held});
  held_ = held;
}

void Session::GiveRelease(std::uint32_t vk, Modifiers held) {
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
  return KeyTypingExactly(c);
}

std::u16string Session::DeviceKeyText(char16_t key, int column) {
  if (column < 0 || column >= input::kColumnCount) return {};
  for (const input::KeyRecord& r : input::DeviceKeyTable)
    if (r.key == key) return r.text[column];
  return {};
}

Session::TypedKey Session::KeyTypingExactly(char16_t c) {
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
  if (!typed_ahead_.empty() && TakeTypedAhead()) pending_any_ = true;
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
  // Each statement start is looked at for a breakpoint, and keys typed ahead go in
  // before a tick: one tick at a time.
  if (!breakpoints_.empty() || step_break_ || !typed_ahead_.empty()) {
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
    platform_.StopSound();
    pending_.sound_stopped = true;
  } else if (Sounding()) {
    platform_.PlaySound(note_);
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

void Session::VisibleCells(char16_t cells[kLcdCells]) const {
  static_assert(kLcdCells == kLcdColumns);
  const Machine& m = *machine_;
  int first = FirstVisibleColumn(m);
  for (int i = 0; i < kLcdColumns; ++i) {
    char16_t c = m.eval.DisplayBuffer[first + i];
    cells[i] = (c < kFirstSheetCode || c > kLastSheetCode) ? kSubstituteCode : c;
  }
}

const LcdPicture& Session::Lcd() {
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

Message Session::ErrorDetailMessage() const {
  return {ks700::ErrorDetailText(*machine_), ErrorDetailEnglish()};
}

Message Session::NoticeText(Notice notice) {
  struct Entry {
    Notice notice;
    msg::Id id;
  };
  static constexpr Entry kEntries[] = {
      {Notice::kTimerFailed, msg::kTimerFailed},
      {Notice::kNoEditorSet, msg::kNoEditorSet},
      {Notice::kNoListingFileSet, msg::kNoListingFileSet},
      {Notice::kEditorNotStarted, msg::kEditorNotStarted},
      {Notice::kIniWriteError, msg::kIniWriteError},
      {Notice::kSettingsPageUnsuitable, msg::kSettingsPageUnsuitable},
      {Notice::kSettingsIntervalUnsupported, msg::kSettingsIntervalUnsupported},
      {Notice::kSettingsZoomUnsuitable, msg::kSettingsZoomUnsuitable},
      {Notice::kSettingsExponentUnsuitable, msg::kSettingsExponentUnsuitable},
      {Notice::kSettingsFixedPointUnsuitable, msg::kSettingsFixedPointUnsuitable},
      {Notice::kDecimalsUnsuitable, msg::kDecimalsUnsuitable},
      {Notice::kDialogIntervalUnsupported, msg::kDialogIntervalUnsupported},
      {Notice::kDialogExponentUnsuitable, msg::kDialogExponentUnsuitable},
      {Notice::kDialogFixedPointUnsuitable, msg::kDialogFixedPointUnsuitable},
      {Notice::kDialogVolumeUnsuitable, msg::kDialogVolumeUnsuitable},
  };
  for (const Entry& e : kEntries) {
    if (e.notice != notice) continue;
    const MessageRecord r = RecordMessage(e.id);
    return {FormatJapanese(r), FormatEnglish(r)};
  }
  return {};
}

// The loader keeps the text behind a byte-order mark of its own and ends it with a 0;
// the text handed out is the listing's alone.
std::u16string Session::ListingText() const {
  const std::vector<char16_t>& listing = machine_->store.ListingText;
  auto from = listing.begin();
  if (from != listing.end() && *from == 0xFEFF) ++from;
  return std::u16string(from, std::find(from, listing.end(), u'\0'));
}

ListingSummary Session::Summary() const {
  ListingSummary summary;
  for (int p = 0; p < kPageCount; ++p) {
    const PageEntry& e = machine_->store.Program.entries[p];
    if (!e.used) continue;
    summary.pages.push_back({p, e.line_count});
    summary.lines += e.line_count;
  }
  for (const auto& r : machine_->builtins.DataTable) {
    if (r.kind == data::kEndMark) break;
    if (r.kind == data::kItem) ++summary.data_items;
  }
  return summary;
}

std::vector<std::uint8_t> Session::CaptureImage() {
  return screen::EncodeCapture(Lcd());
}

std::vector<std::uint8_t> Session::BuiltinSheetFile() {
  Settings settings;
  std::vector<std::uint8_t> sheet(screen::kSheetPixelBytes);
  std::span<std::uint8_t, screen::kSheetPixelBytes> pixels(sheet.data(), sheet.size());
  screen::DrawBuiltinSheet(pixels);
  screen::ColourTable colours;
  screen::BuildBuiltinColours(settings, colours);
  return screen::EncodeSheetFile(pixels, colours);
}

namespace {

std::uint32_t PixelAt(const LcdPicture& lcd, int x, int y) {
  const std::uint8_t* p = lcd.pixels.data() + y * LcdPicture::kStride + x * 3;
  return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

Shade NearestShade(std::uint32_t rgb, const Settings& colours) {
  auto distance = [rgb](std::uint32_t other) {
    long d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      long a = (rgb >> shift) & 0xFF, b = (other >> shift) & 0xFF;
      d += (a - b) * (a - b);
    }
    return d;
  };
  const std::uint32_t shades[kShades] = {colours.BackgroundColour, colours.TextShadowColour,
                                         colours.TextColour};
  int best = 0;
  for (int i = 1; i < kShades; ++i)
    if (distance(shades[i]) < distance(shades[best])) best = i;
  return static_cast<Shade>(best);
}

}  // namespace

DotFrame Session::Dots() {
  using namespace screen;
  const LcdPicture& lcd = Lcd();
  DotFrame f;
  for (int cell = 0; cell < kLcdCells; ++cell) {
    for (int r = 0; r < kDotRows; ++r) {
      for (int c = 0; c < kDotColumns; ++c) {
        int x = kCellX + kCellPitch * cell + kDotPitchX * c + kDotWidth / 2;
        int y = kCellY + kDotPitchY * r + kDotHeight / 2;
        f.dot[cell][r][c] = NearestShade(PixelAt(lcd, x, y), machine_->settings);
      }
    }
  }
  for (int i = 0; i < kIndicatorCount; ++i)
    f.indicators[i] = screen::IndicatorState(*machine_, static_cast<Indicator>(i));
  return f;
}

int Session::IndicatorState(Indicator which) const {
  return screen::IndicatorState(*machine_, which);
}

bool Session::OnCommandLine() const {
  return machine_->engine.BaseState == run::kCommandLine;
}

std::u16string Session::StatementPlace() const {
  const Machine& m = *machine_;
  const int page = m.engine.CurrentPage;
  return u"P" + FromUtf8(std::to_string(page)) + u"-" +
         std::u16string(View(m.store.Program.pages[page].slots[m.engine.CurrentLine].label));
}

bool Session::ProgramRuns() const {
  return machine_->engine.BaseState == run::kRunning;
}

bool Session::ResultShown() const {
  return machine_->engine.RunState == run::kRunning &&
         machine_->engine.StatementContext == context::kResultShown;
}

TraceWindowTexts Session::TraceTextsNow() const {
  TraceWindowTexts now = trace_texts_;
  ks700::RefreshTraceTexts(now, *machine_);
  return now;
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

VariableValue Session::Variable(int slot) const {
  if (slot < 0 || slot >= kVariableSlots) return {};
  const VariableSlot& v = machine_->eval.Variables[slot];
  if (v.type == slot_type::kNumber) return {VariableValue::Kind::kNumber, v.number, {}};
  if (v.type == slot_type::kString) return {VariableValue::Kind::kString, 0, View(v.text)};
  return {};
}

const Settings& Session::CurrentSettings() const {
  return machine_->settings;
}

void Session::ApplySettings(const Settings& next) {
  DropHistory();
  Settings& s = machine_->settings;
  s.BeepVolume = std::clamp(next.BeepVolume, kMinBeepVolume, kMaxBeepVolume);
  s.ExponentDigits = next.ExponentDigits;
  s.FixedDecimals = next.FixedDecimals;
  s.FixedPointDigits = next.FixedPointDigits;
  s.ScrollWait = next.ScrollWait;
  s.InitialScrollWait = next.InitialScrollWait;
  s.StartMode = next.StartMode;
  s.TextColour = next.TextColour;
  s.TextShadowColour = next.TextShadowColour;
  s.BackgroundColour = next.BackgroundColour;
  SetZoom(next.Zoom);
  SetAngleMode(next.AngleMode);
  SetTickInterval(next.TickInterval);
  lcd_stale_ = true;
}

void Session::SetStartMode(int mode) {
  DropHistory();
  machine_->settings.StartMode = mode == 1 ? 1 : 0;
}

// ---- settings --------------------------------------------------------------------------

void Session::ApplySettingsRecord(const SettingsRecord& r) {
  settings_record_ = r;
  DropHistory();
  lcd_stale_ = true;
  Settings& s = machine_->settings;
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
