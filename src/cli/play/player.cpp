// The terminal player: one Session, a timer at its tick interval, keys from the terminal
// and the LCD drawn with ncurses. It keeps what the screen shows and the held key; the
// machine itself is reached only through the Session.
#include "play/player.hpp"

#include <curses.h>
#include <langinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>

#include "frames.hpp"
#include "ks700/keys.hpp"
#include "ks700/pacing.hpp"
#include "ks700/session.hpp"
#include "ks700/text.hpp"
#include "ks700/trace-view.hpp"
#include "play/debug-desk.hpp"
#include "play/lcd-view.hpp"
#include "play/terminal-keys.hpp"
#include "play/terminal-text.hpp"
#include "runner.hpp"
#include "settings-file.hpp"
#include "trace-fields.hpp"

namespace ks700::cli::play {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHoldTicks = 3;            // a key is down for three ticks, then up for one
constexpr std::size_t kQueueLimit = 64;  // keys typed ahead of the machine
constexpr int kLcdBoxWidth = kDotViewColumns + 4;
constexpr int kDotMinColumns = kLcdBoxWidth, kDotMinRows = 12;
constexpr int kTextMinColumns = 32, kTextMinRows = 8;
// Terminals repeat a held key every 25 to 50 ms; two presses of a key come further apart.
constexpr auto kRepeatGap = std::chrono::milliseconds(60);
constexpr auto kFrameGap = std::chrono::milliseconds(15);  // at most ~60 redraws a second
constexpr int kBatchTicks = 1 << 30;

// The signal that asked the player to end; the loop restores the terminal and then
// lets the signal take its course. A signal handler can only reach a static.
volatile std::sig_atomic_t g_signal = 0;

// The player's own notes, which have no other English.
Message Note(const std::u16string& text) {
  return {text, text};
}

void OnSignal(int sig) {
  g_signal = sig;
}

// The player's host: messages go to the message lines, the clipboard is its own.
class PlayerHost : public QuietPlatform {
 public:
  void ShowMessage(const Message& message) override { messages.push_back(message); }
  int CopyToClipboard(std::u16string_view text) override {
    clipboard.assign(text);
    return 1;
  }
  bool PasteFromClipboard(std::u16string& text) override {
    if (clipboard.empty()) return false;
    text = clipboard;
    return true;
  }

  std::vector<Message> messages;  // shown and cleared by the player
  std::u16string clipboard;
};

// ncurses from start to end, restored by the destructor on every way out of the
// player; the signals that end it are caught so that the loop can restore first.
class Terminal {
 public:
  bool Open() {
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) return false;
    set_term(screen_);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
    return true;
  }
  ~Terminal() {
    if (screen_ == nullptr) return;
    if (!isendwin()) endwin();
    delscreen(screen_);
  }

 private:
  SCREEN* screen_ = nullptr;
};

// The three LCD colours as terminal colours: exact where the terminal lets its colours
// be set, the nearest of its 256 or 8 otherwise.
class Palette {
 public:
  void Setup(const Settings& s) {
    if (!has_colors() || std::getenv("NO_COLOR") != nullptr) return;
    if (start_color() != OK) return;
    const std::uint32_t rgb[kShades] = {s.BackgroundColour, s.TextShadowColour, s.TextColour};
    short colour[kShades];
    for (int i = 0; i < kShades; ++i) colour[i] = ColourFor(rgb[i], i);
    for (int fg = 0; fg < kShades; ++fg)
      for (int bg = 0; bg < kShades; ++bg) init_pair(PairOf(fg, bg), colour[fg], colour[bg]);
    on_ = true;
  }
  bool On() const { return on_; }
  static short PairOf(int fg, int bg) { return static_cast<short>(1 + fg * kShades + bg); }
  attr_t Attr(Shade fg, Shade bg) const {
    return on_ ? COLOR_PAIR(PairOf(static_cast<int>(fg), static_cast<int>(bg))) : A_NORMAL;
  }

 private:
  static short ColourFor(std::uint32_t rgb, int index) {
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    if (can_change_color() && COLORS >= 16 + kShades && COLOR_PAIRS > kShades * kShades) {
      auto colour = static_cast<short>(COLORS - kShades + index);
      if (init_color(colour, static_cast<short>(r * 1000 / 255), static_cast<short>(g * 1000 / 255),
                     static_cast<short>(b * 1000 / 255)) == OK)
        return colour;
    }
    if (COLORS >= 256) return Nearest256(r, g, b);
    return Nearest8(r, g, b);
  }
  static long Distance(int r, int g, int b, int r2, int g2, int b2) {
    return long(r - r2) * (r - r2) + long(g - g2) * (g - g2) + long(b - b2) * (b - b2);
  }
  // The xterm colour cube (16 to 231) and grey ramp (232 to 255).
  static short Nearest256(int r, int g, int b) {
    static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    auto level = [](int v) {
      int best = 0;
      for (int i = 1; i < 6; ++i)
        if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
      return best;
    };
    int ri = level(r), gi = level(g), bi = level(b);
    short best = static_cast<short>(16 + 36 * ri + 6 * gi + bi);
    long best_d = Distance(r, g, b, kLevels[ri], kLevels[gi], kLevels[bi]);
    for (int i = 0; i < 24; ++i) {
      int v = 8 + 10 * i;
      long d = Distance(r, g, b, v, v, v);
      if (d < best_d) best_d = d, best = static_cast<short>(232 + i);
    }
    return best;
  }
  static short Nearest8(int r, int g, int b) {
    short best = COLOR_BLACK;
    long best_d = -1;
    for (short c = 0; c < 8; ++c) {
      int cr = (c & 1) ? 205 : 0, cg = (c & 2) ? 205 : 0, cb = (c & 4) ? 205 : 0;
      long d = Distance(r, g, b, cr, cg, cb);
      if (best_d < 0 || d < best_d) best_d = d, best = c;
    }
    return best;
  }

  bool on_ = false;
};

struct StatusKey {
  const char* keys;
  const char* what;
};
constexpr StatusKey kStatusKeys[] = {
    {"F8/^R", "run"},     {"Esc/^S", "stop"},  {"F9/^K", "command"}, {"F11/^T", "trace"},
    {"Tab", "fast/step"}, {"F7/^L", "reload"}, {"^O", "edit"},       {"F12/^E", "error"},
    {"F6", "overdrive"},  {"F10/^Q", "quit"},  {"^\\", "back"},      {"^^/^_", "slot"},
    {"^]", "debug"},
};

class Player {
 public:
  explicit Player(const PlayOptions& o) : o_(o), session_(host_), desk_(session_) {}

  int Run() {
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!Prepare()) return 1;
    if (!terminal_.Open()) {
      std::fprintf(stderr, "ks700-cli: cannot use the terminal (TERM=%s)\n",
                   std::getenv("TERM") ? std::getenv("TERM") : "");
      return 1;
    }
    palette_.Setup(session_.CurrentSettings());
    Loop();
    return 0;
  }

  int Signal() const { return g_signal; }

 private:
  // ---- start --------------------------------------------------------------------------
  // False when the listing named on the command line cannot be read: said on standard
  // error as `run` says it, before the terminal is taken.
  bool Prepare() {
    session_.SeedFromClockAtEveryLoad();
    std::u16string listing = o_.listing;
    if (!o_.settings_path.empty()) {
      std::vector<std::uint8_t> bytes;
      if (!host_.ReadFile(FromUtf8(o_.settings_path), bytes))
        host_.messages.push_back(Note(u"cannot read the settings file " +
                                      FromUtf8(o_.settings_path) + u"; the defaults apply"));
      SettingsRecord record = ReadSettings(session_, host_, FromUtf8(o_.settings_path));
      if (!o_.has_listing) listing = ListingPathOf(record);
    }
    if (!listing.empty() && !session_.Open(listing)) {
      std::vector<std::uint8_t> bytes;
      if (o_.has_listing && !host_.ReadFile(listing, bytes)) {
        std::fputs(MessageLines(session_.LoadMessageWithEnglish()).c_str(), stderr);
        return false;
      }
      // A listing that reads but does not load is shown, to be mended and reloaded.
      host_.messages.push_back(session_.LoadMessageWithEnglish());
    }
    if (o_.page_given || o_.settings_path.empty()) session_.SelectPage(o_.page);
    if (o_.key_mode_given || o_.settings_path.empty()) session_.SetAsciiMode(o_.ascii_mode);
    session_.Start();
    session_.SetRewind(Session::kDefaultRewindBytes, Session::kInteractiveRewindTicks);
    Sample();
    return true;
  }

  // ---- the loop -----------------------------------------------------------------------
  void Loop() {
    clock_.Start(Clock::now(), session_.TickInterval());
    auto last_draw = Clock::now() - kFrameGap;
    while (!quit_ && g_signal == 0) {
      auto now = Clock::now();
      if (Racing()) {
        Race(last_draw + kFrameGap);
        now = Clock::now();
        Measure(now);
        if (dirty_) {
          Draw();
          last_draw = now;
        }
        ReadWaitingKeys();
        clock_.Start(Clock::now(), session_.TickInterval());
        continue;
      }
      if (fast_) Measure(now);
      if (clock_.Due(now)) {
        OneTick();
        clock_.SetPeriod(session_.TickInterval());
        clock_.Ran();
        continue;
      }
      if (dirty_ && now - last_draw >= kFrameGap) {
        Draw();
        last_draw = now;
      }
      auto until = clock_.Next();
      if (dirty_) until = std::min(until, last_draw + kFrameGap);
      auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
      timeout(static_cast<int>(std::max<long long>(0, wait)));
      wint_t ch = 0;
      int got = get_wch(&ch);
      if (got != ERR) Input(got, ch);
    }
  }

  // ---- fast-forward -------------------------------------------------------------------
  // Tab turns it on and off (a terminal reports no release to hold it by). A machine
  // that waits for a key has nothing to run ahead and ticks at its own pace meanwhile.
  bool Racing() const { return fast_ && !session_.WaitsForKey() && !session_.WaitsForStep(); }

  void ToggleFast() {
    fast_ = !fast_;
    session_.SetMuted(fast_);
    meter_.Start(Clock::now(), session_.TicksRun());
    Apply(session_.TakeChanges());
    dirty_ = true;
  }

  // Ticks back to back until `until` (the next redraw). A key being typed takes its
  // ticks one at a time, as the hold and release are counted in ticks.
  void Race(Clock::time_point until) {
    auto now = Clock::now();
    if (until <= now) until = now + kFrameGap;
    do {
      if (down_ || !queue_.empty()) {
        OneTick();
      } else {
        std::uint64_t before = session_.TicksRun();
        Apply(session_.RunFor(until - now, kBatchTicks));
        tick_ += static_cast<long long>(session_.TicksRun() - before);
      }
      now = Clock::now();
    } while (now < until && Racing() && !quit_);
  }

  void Measure(Clock::time_point now) {
    if (meter_.Measure(now, session_.TicksRun(), session_.TickInterval())) dirty_ = true;
  }

  // Every key the terminal has for us, without waiting.
  void ReadWaitingKeys() {
    timeout(0);
    for (int i = 0; i < 64 && !quit_; ++i) {
      wint_t ch = 0;
      int got = get_wch(&ch);
      if (got == ERR) break;
      Input(got, ch);
    }
  }

  void OneTick() {
    BeforeTick();
    Apply(session_.Tick());
    ++tick_;
  }

  // The key held since `release_tick_` goes up; the next typed key goes down once a
  // tick has passed with none held, as in the runner.
  void BeforeTick() {
    if (down_ && tick_ >= release_tick_) {
      session_.ReleaseKey(down_key_.virtual_key, {});
      session_.SetModifiers({});
      down_ = false;
      up_tick_ = tick_;
    }
    while (!down_ && !queue_.empty()) {
      MappedKey k = queue_.front();
      if (k.action == KeyAction::kPress) {
        if (tick_ <= up_tick_) break;
        queue_.pop_front();
        Press(k, false);
        break;
      }
      queue_.pop_front();
      Command(k.action);
    }
  }

  void Press(const MappedKey& k, bool auto_repeat) {
    Apply(session_.PressKey(k.virtual_key, k.held, auto_repeat));
    down_ = true;
    down_key_ = k;
    release_tick_ = tick_ + kHoldTicks;
    press_tick_ = tick_;
  }

  static bool SameKey(const MappedKey& a, const MappedKey& b) {
    return a.virtual_key == b.virtual_key && a.held.shift == b.held.shift &&
           a.held.ctrl == b.held.ctrl && a.held.alt == b.held.alt;
  }

  // ---- terminal input -----------------------------------------------------------------
  void Input(int got, wint_t ch) {
    if (desk_.PromptOpen()) {
      std::uint32_t c = got == KEY_CODE_YES ? 0 : static_cast<std::uint32_t>(ch);
      if (got == KEY_CODE_YES && ch == KEY_BACKSPACE) c = 8;
      if (got == KEY_CODE_YES && ch == KEY_ENTER) c = 13;
      if (got == KEY_CODE_YES && ch == KEY_RESIZE) dirty_ = true;
      if (c != 0) ShowDesk(desk_.PromptKey(c, trace_.next, session_.CurrentPage()));
      dirty_ = true;
      return;
    }
    TerminalKey key;
    key.is_code = got == KEY_CODE_YES;
    key.value = static_cast<std::uint32_t>(ch);
    if (!key.is_code && ch == 27) {
      // ESC with a character right behind it is ALT held with that character.
      timeout(0);
      wint_t next = 0;
      int more = get_wch(&next);
      if (more == OK && next >= 32 && next != 127) {
        key.value = static_cast<std::uint32_t>(next);
        key.alt = true;
      } else if (more != ERR) {
        unget_wch(next);
      }
    }
    MappedKey k = MapTerminalKey(key, session_.AsciiMode());
    switch (k.action) {
      case KeyAction::kNone: return;
      case KeyAction::kQuit: quit_ = true; return;
      case KeyAction::kResize: dirty_ = true; return;
      case KeyAction::kDetail:
        show_detail_ = !show_detail_;
        panel_scroll_ = 0;
        dirty_ = true;
        return;
      case KeyAction::kEdit: EditListing(); return;
      case KeyAction::kPageUp: ScrollPanel(-panel_page_); return;
      case KeyAction::kPageDown: ScrollPanel(panel_page_); return;
      case KeyAction::kBack: ShowDesk(desk_.Back(trace_open_)); return;
      case KeyAction::kQuickSave: ShowDesk(desk_.QuickSave()); return;
      case KeyAction::kQuickLoad: ShowDesk(desk_.QuickLoad()); return;
      case KeyAction::kDebug:
        desk_.OpenPrompt();
        dirty_ = true;
        return;
      case KeyAction::kPress: {
        // While the error detail is open the arrows scroll the panel, not the line.
        bool vertical = k.virtual_key == vk::kUp || k.virtual_key == vk::kDown;
        if (show_detail_ && vertical && !k.held.shift && !k.held.ctrl && !k.held.alt) {
          ScrollPanel(k.virtual_key == vk::kUp ? -1 : 1);
          return;
        }
        // Tab is the step key while the trace view is open; otherwise it turns
        // fast-forward on and off, its repeat ignored.
        if (k.virtual_key == vk::kTab && !trace_open_) {
          auto now = Clock::now();
          bool repeat = now - last_tab_ < kRepeatGap;
          last_tab_ = now;
          if (!repeat) ToggleFast();
          return;
        }
        // A terminal repeats a key held down faster than anyone types it twice: the
        // same key again so soon, while it still counts as held, is the auto-repeat.
        // Within one tick it is typed-ahead text (a paste), kept in the queue.
        auto now = Clock::now();
        bool repeat =
            down_ && queue_.empty() && SameKey(k, down_key_) && now - last_arrival_ < kRepeatGap;
        last_arrival_ = now;
        if (repeat) {
          Press(k, true);
          return;
        }
        break;
      }
      default: break;
    }
    if (queue_.size() < kQueueLimit) queue_.push_back(k);
  }

  void Command(KeyAction action) {
    switch (action) {
      case KeyAction::kRun: Apply(session_.Run()); break;
      case KeyAction::kStop: Apply(session_.Stop()); break;
      case KeyAction::kCommandLine: Apply(session_.CommandLine()); break;
      case KeyAction::kTrace: ToggleTrace(); break;
      default: break;
    }
  }

  // ---- the user's editor ---------------------------------------------------------------
  // The listing's file in $VISUAL, $EDITOR or vi: the terminal is the editor's until it
  // exits, then the player's again, redrawn, and the listing read again.
  void EditListing() {
    std::u16string path(session_.ListingPath());
    if (path.empty()) {
      messages_.push_back(L"No listing file to edit: start play with a LISTING.");
      dirty_ = true;
      return;
    }
    std::string editor = "vi";
    for (const char* name : {"VISUAL", "EDITOR"}) {
      const char* value = std::getenv(name);
      if (value != nullptr && *value != 0) {
        editor = value;
        break;
      }
    }
    def_prog_mode();
    endwin();
    int status = RunEditor(editor, ToUtf8(path));
    reset_prog_mode();
    clearok(curscr, TRUE);
    Apply(session_.ReloadAndTell());
    if (status != 0) {
      char note[128];
      std::snprintf(note, sizeof note,
                    "The editor ended with status %d%s; the listing was read again.", status,
                    status == 127 ? " (not found?)" : "");
      messages_.push_back(TerminalText(std::string_view(note)));
    }
    dirty_ = true;
  }

  // What a desk action did: the machine may stand at another tick, where the trace texts
  // are the session's (a refresh would take the statement before for LAST).
  void ShowDesk(DeskResult r) {
    if (r.went_back) {
      r.changes.trace_refresh = false;
      if (trace_open_) trace_ = session_.TraceTexts();
      trace_after_.clear();
      in_program_ = InProgram();
      r.changes.lcd = true;
    }
    Apply(r.changes);
    if (!r.message.empty()) {
      messages_.push_back(TerminalText(std::u16string_view(r.message)));
      while (messages_.size() > 4) messages_.erase(messages_.begin());
    }
    dirty_ = true;
  }

  // `editor` as the shell reads it (it may carry options), the path as one argument.
  // The player's own INT and QUIT handling waits while the editor has the terminal.
  static int RunEditor(const std::string& editor, const std::string& path) {
    struct sigaction ignore = {}, old_int = {}, old_quit = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    std::fflush(stdout);
    int status = 127;
    pid_t child = fork();
    if (child == 0) {
      signal(SIGINT, SIG_DFL);
      signal(SIGQUIT, SIG_DFL);
      std::string command = editor + " \"$1\"";
      execl("/bin/sh", "sh", "-c", command.c_str(), "sh", path.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    if (child > 0) {
      int raw = 0;
      while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
      }
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return status;
  }

  void ToggleTrace() {
    trace_open_ = !trace_open_;
    session_.SetTraceOpen(trace_open_);
    if (trace_open_) trace_ = session_.TraceTexts();
    trace_after_.clear();
    Sample();
  }

  // A run that ends right after a statement gets no refresh for it: what it changed
  // would stay unseen, or read as the state before NEXT. The view then shows it as a
  // refresh would, that statement moved to LAST, with a line naming the changes.
  void NoteRunEnd() {
    bool in_program = InProgram();
    bool ended = in_program_ && !in_program;
    in_program_ = in_program;
    if (!ended || !trace_open_) return;
    TraceWindowTexts now = session_.TraceTextsNow();
    std::vector<int> changed = TakeChangedFields(trace_, now);
    if (changed.empty()) return;
    if (!trace_.next.empty()) {
      trace_.last = trace_.next;
      trace_.next.clear();
    }
    trace_after_ = L"changed by LAST, then the run ended:";
    for (int field : changed)
      trace_after_ += L"  " + FieldName(field) + L": " +
                      TerminalText(std::u16string_view(FieldText(trace_, field)));
    dirty_ = true;
  }

  bool InProgram() const {
    int rs = session_.RunState();
    bool pending = rs == run::kRunning || rs == run::kOutputWait || rs == run::kInputEntry ||
                   rs == run::kStopped || rs == run::kBreakDisplay;
    return pending && session_.ProgramRuns();
  }

  static std::wstring FieldName(int field) {
    return field == 0 ? L"$" : std::wstring(1, static_cast<wchar_t>(L'A' + field - 1));
  }

  // ---- what a call changed ------------------------------------------------------------
  void Apply(const Changes& c) {
    if (c.trace_toggle) ToggleTrace();
    if (c.trace_reload) {
      trace_.Clear();
      trace_after_.clear();
      messages_.clear();
      dirty_ = true;
    }
    if (c.trace_refresh && trace_open_) {
      trace_ = session_.TraceTexts();
      trace_after_.clear();
      dirty_ = true;
    }
    NoteRunEnd();
    if (c.lcd) Sample();
    if (c.sound_started && session_.CurrentSettings().BeepVolume > 0) beep();
    if (c.capture >= 0) {
      char name[32];
      std::snprintf(name, sizeof name, "kssnap_%03d.bmp", c.capture);
      messages_.push_back(L"Captured the LCD in " + TerminalText(std::string_view(name)));
    }
    if (c.interval) {
      messages_.push_back(session_.Overdrive() ? L"Overdrive on: 5 ms ticks" : L"Overdrive off");
    }
    if (c.listing || c.interval || c.zoom) dirty_ = true;
    TakeMessages();
  }

  void TakeMessages() {
    for (const Message& m : host_.messages) {
      messages_.push_back(TerminalText(std::u16string_view(m.japanese)));
      if (m.EnglishDiffers()) messages_.push_back(TerminalText(std::u16string_view(m.english)));
    }
    if (!host_.messages.empty()) dirty_ = true;
    host_.messages.clear();
    while (messages_.size() > 4) messages_.erase(messages_.begin());
  }

  // The LCD as it now looks: its dots, cells and indicators.
  void Sample() {
    dots_ = session_.Dots();
    char16_t cells[kLcdCells];
    session_.VisibleCells(cells);
    // One look-alike a cell where the terminal takes UTF-8, so the line is 14 wide.
    frame_ = FrameLine(cells, utf8_);
    indicators_ = IndicatorLine(dots_);
    dirty_ = true;
  }

  // ---- drawing ------------------------------------------------------------------------
  void Draw() {
    dirty_ = false;
    erase();
    int rows = LINES, cols = COLS;
    bool text = o_.text_view;
    int need_cols = text ? kTextMinColumns : kDotMinColumns;
    int need_rows = text ? kTextMinRows : kDotMinRows;
    if (cols < need_cols || rows < need_rows) {
      DrawTooSmall(rows, cols, need_rows, need_cols);
    } else {
      int row = DrawTitle(cols);
      row = text ? DrawTextLcd(row) : DrawDotLcd(row, cols);
      row = DrawStatus(row + 1, cols);
      DrawPanel(row, rows, cols);
    }
    refresh();
  }

  void DrawTooSmall(int rows, int cols, int need_rows, int need_cols) {
    char line[160];
    std::snprintf(line, sizeof line, "The terminal is %dx%d; the %s view needs %dx%d.", cols, rows,
                  o_.text_view ? "text" : "dot", need_cols, need_rows);
    std::vector<std::wstring> lines = WrapLines(TerminalText(std::string_view(line)), cols);
    if (!o_.text_view)
      for (auto& l : WrapLines(L"Enlarge it, or start with --text.", cols)) lines.push_back(l);
    for (auto& l : WrapLines(L"F10 or Ctrl-Q quits.", cols)) lines.push_back(l);
    for (int i = 0; i < static_cast<int>(lines.size()) && i < rows; ++i)
      mvaddnwstr(i, 0, lines[i].c_str(), static_cast<int>(lines[i].size()));
  }

  int DrawTitle(int cols) {
    std::wstring title = L"ks700 play";
    if (!session_.ListingName().empty())
      title += L"  [" + TerminalText(session_.ListingName()) + L"]";
    char info[64];
    std::snprintf(info, sizeof info, "  P%d  %s  %d ms%s", session_.SelectedPage(),
                  session_.AsciiMode() ? "ASCII" : "device", session_.TickInterval(),
                  session_.Overdrive() ? " OVERDRIVE" : "");
    title += TerminalText(std::string_view(info));
    title += TerminalText(std::u16string_view(desk_.TitleTags()));
    if (fast_) {
      title += L"  FAST-FORWARD";
      if (meter_.Speed() > 0) title += L" x" + TerminalText(std::u16string_view(meter_.Text()));
      title += L" (Tab ends)";
    }
    attron(A_REVERSE);
    mvhline(0, 0, ' ', cols);
    PutLine(0, 0, title, cols);
    attroff(A_REVERSE);
    return 1;
  }

  // The text view: the indicator names and the cells as the runner prints them.
  int DrawTextLcd(int row) {
    std::string compact;
    for (const IndicatorLabel& l : kIndicatorLabels) {
      bool lit = indicators_[l.column] >= 'A' && indicators_[l.column] <= 'Z';
      bool pair = l.which == Indicator::kRunWrt || l.which == Indicator::kAngle;
      if (pair && !lit) continue;  // of RUN/WRT and the units only the lit one
      if (!compact.empty()) compact += ' ';
      compact.append(indicators_, static_cast<std::size_t>(l.column), std::strlen(l.name));
    }
    mvaddstr(row, 1, compact.c_str());
    mvaddstr(row + 1, 0, frame_.c_str());
    return row + 2;
  }

  // The dot view: a glass box with the indicators above the 12 cells of 5 x 7 dots, two
  // dot rows to a terminal row.
  int DrawDotLcd(int row, int cols) {
    int x0 = std::max(0, (cols - kLcdBoxWidth) / 2);
    int box_rows = 1 + (kDotRows + 1) / 2 + 1;
    attr_t glass = palette_.Attr(Shade::kGlass, Shade::kGlass);
    for (int r = 0; r < box_rows; ++r) {
      attrset(glass);
      mvhline(row + r, x0, ' ', kLcdBoxWidth);
    }
    for (const IndicatorLabel& l : kIndicatorLabels) {
      bool lit = indicators_[l.column] >= 'A' && indicators_[l.column] <= 'Z';
      attrset(palette_.Attr(lit ? Shade::kText : Shade::kShadow, Shade::kGlass) |
              (lit || !palette_.On() ? A_BOLD : A_NORMAL));
      if (!palette_.On() && !lit) attrset(A_DIM);
      mvaddstr(row, x0 + 2 + l.column,
               lit ? l.name : std::string(indicators_, l.column, std::strlen(l.name)).c_str());
    }
    for (int band = 0; band < (kDotRows + 1) / 2; ++band) {
      for (int cell = 0; cell < kLcdCells; ++cell) {
        for (int c = 0; c < kDotColumns; ++c) {
          Shade upper = dots_.dot[cell][2 * band][c];
          Shade lower = 2 * band + 1 < kDotRows ? dots_.dot[cell][2 * band + 1][c] : Shade::kGlass;
          DrawHalfBlock(row + 1 + band, x0 + 2 + cell * (kDotColumns + 1) + c, upper, lower);
        }
      }
    }
    attrset(A_NORMAL);
    return row + box_rows;
  }

  // A lit half is a block glyph in the text colour over the other half's colour; with
  // neither lit the cell takes the upper half's colour, so the text the terminal holds
  // shows exactly the lit dots.
  void DrawHalfBlock(int y, int x, Shade upper, Shade lower) {
    bool up = upper == Shade::kText, down = lower == Shade::kText;
    Shade bg = up ? lower : upper;
    attrset(palette_.Attr(Shade::kText, bg));
    mvaddstr(y, x, HalfBlockGlyph(up, down, utf8_));
  }

  int DrawStatus(int row, int cols) {
    int x = 0;
    for (const StatusKey& k : kStatusKeys) {
      int width = static_cast<int>(std::strlen(k.keys) + 1 + std::strlen(k.what));
      if (x > 0 && x + 2 + width > cols) {
        ++row;
        x = 0;
      }
      if (x > 0) x += 2;
      attrset(A_BOLD);
      mvaddstr(row, x, k.keys);
      attrset(A_NORMAL);
      mvaddstr(row, x + static_cast<int>(std::strlen(k.keys)) + 1, k.what);
      x += width;
    }
    return row + 1;
  }

  // The lines below the status: messages, the error detail and the trace view. When
  // they do not fit, PgUp and PgDn (the arrows too, with the detail open) scroll them, the
  // last row says which lines show, and the detail gives its English first.
  void DrawPanel(int row, int rows, int cols) {
    int room = rows - row;
    if (room <= 0) return;
    std::vector<std::wstring> lines = PanelLines(cols, false);
    bool scrolls = static_cast<int>(lines.size()) > room;
    if (scrolls && show_detail_) lines = PanelLines(cols, true);
    int total = static_cast<int>(lines.size());
    int shown = scrolls ? room - 1 : room;
    panel_page_ = std::max(1, shown);
    panel_scroll_ = std::clamp(panel_scroll_, 0, std::max(0, total - shown));
    for (int i = 0; i < shown && panel_scroll_ + i < total; ++i)
      PutLine(row + i, 0, lines[panel_scroll_ + i], cols);
    if (!scrolls) return;
    char where[96];
    std::snprintf(where, sizeof where, "-- lines %d-%d of %d: PgUp/PgDn%s scroll --",
                  std::min(total, panel_scroll_ + 1), std::min(total, panel_scroll_ + shown), total,
                  show_detail_ ? " or Up/Down" : "");
    attrset(A_REVERSE);
    PutLine(rows - 1, 0, TerminalText(std::string_view(where)), cols);
    attrset(A_NORMAL);
  }

  void ScrollPanel(int by) {
    panel_scroll_ = std::max(0, panel_scroll_ + by);  // the next draw keeps it in range
    dirty_ = true;
  }

  std::vector<std::wstring> PanelLines(int cols, bool english_first) const {
    std::vector<std::wstring> lines;
    auto add = [&](const std::wstring& text) {
      for (auto& l : WrapLines(text, cols)) lines.push_back(l);
    };
    for (const std::u16string& l : desk_.PromptLines()) add(TerminalText(std::u16string_view(l)));
    for (const std::wstring& m : messages_) add(m);
    if (session_.ErrorCode() != 0 && !show_detail_)
      add(L"An error: F12 or Ctrl-E shows its detail.");
    if (show_detail_) {
      add(L"-- error detail (F12/^E hides it)");
      std::u16string_view detail = session_.ErrorDetail();
      std::u16string english = session_.ErrorDetailEnglish();
      bool has_english = !detail.empty() && !english.empty();
      std::wstring english_text = L"English: " + TerminalText(std::u16string_view(english));
      if (has_english && english_first) add(english_text);
      add(detail.empty() ? L"(no error detail)" : TerminalText(detail));
      if (has_english && !english_first) add(english_text);
    }
    if (trace_open_) {
      add(L"-- trace (Tab or Enter steps; F11/^T closes)");
      add(L"LAST: " + TerminalText(std::u16string_view(trace_.last)));
      add(L"NEXT: " + TerminalText(std::u16string_view(trace_.next)));
      add(L"$: " + TerminalText(std::u16string_view(trace_.dollar)) + L"   context: " +
          TerminalText(std::u16string_view(trace_.context)));
      std::wstring vars;
      int per_line = std::max(1, cols / 13);
      for (int i = 0; i < 26; ++i) {
        std::wstring v = std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L": " +
                         TerminalText(std::u16string_view(trace_.variables[i]));
        if (DisplayWidth(v) < 12) v.append(12 - DisplayWidth(v), L' ');
        vars += v + L' ';
        if ((i + 1) % per_line == 0 || i == 25) {
          add(vars);
          vars.clear();
        }
      }
      if (!trace_after_.empty()) add(trace_after_);
    }
    // Stopped at a breakpoint the watches show also with the trace view closed.
    if (trace_open_ || session_.AtBreakpoint()) {
      if (session_.AtBreakpoint() && !trace_open_)
        add(L"-- at a breakpoint: ^] continue or step goes on; NEXT: " +
            TerminalText(std::u16string_view(session_.NextStatementText())));
      for (const std::u16string& l : desk_.TraceLines()) add(TerminalText(std::u16string_view(l)));
    }
    return lines;
  }

  static void PutLine(int y, int x, const std::wstring& text, int cols) {
    std::wstring cut;
    int used = 0;
    for (wchar_t c : text) {
      int w = std::max(0, ::wcwidth(c));
      if (x + used + w > cols) break;
      cut += c;
      used += w;
    }
    mvaddnwstr(y, x, cut.c_str(), static_cast<int>(cut.size()));
  }

  const PlayOptions& o_;
  PlayerHost host_;
  Session session_;
  DebugDesk desk_;
  Terminal terminal_;
  Palette palette_;
  bool utf8_ = true;
  bool quit_ = false;
  bool dirty_ = true;

  long long tick_ = 0;  // the number of the tick that runs next
  std::deque<MappedKey> queue_;
  bool down_ = false;
  MappedKey down_key_;
  long long release_tick_ = 0;
  long long press_tick_ = -1;       // the tick before which the held key went down
  long long up_tick_ = -1;          // the tick at which the last key went up
  Clock::time_point last_arrival_;  // when the terminal last reported a key
  Clock::time_point last_tab_;

  bool fast_ = false;
  TickClock clock_;   // the ticks due at the device's pace
  SpeedMeter meter_;  // the fast-forward's speed

  DotFrame dots_{};
  std::string frame_, indicators_;
  std::vector<std::wstring> messages_;
  bool show_detail_ = false;
  int panel_scroll_ = 0;  // the panel's first line shown
  int panel_page_ = 1;    // the panel's lines that showed at the last draw
  bool trace_open_ = false;
  TraceWindowTexts trace_;
  std::wstring trace_after_;  // what the run's last statement changed, once it ended
  bool in_program_ = false;   // a run was going on at the last look
};

}  // namespace

int RunPlayer(const PlayOptions& options) {
  int status = 0, sig = 0;
  {
    auto player = std::make_unique<Player>(options);
    status = player->Run();
    sig = player->Signal();
  }  // the terminal is restored here
  if (sig != 0) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  return status;
}

}  // namespace ks700::cli::play
