// Session: the one thing a front end holds. It owns the Machine and the screen, carries
// out the window commands that keys ask for, answers the engine's key-release question
// from the presses and releases it was given, and says after each tick what changed.
// A front end implements a Platform (sound, clipboard, the message box, files) and
// otherwise only calls what is declared here and in the other headers of this folder;
// the interpreter behind the session is out of its reach.
#pragma once

#include <bitset>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ks700/keys.hpp"
#include "ks700/lcd.hpp"
#include "ks700/message.hpp"
#include "ks700/platform.hpp"
#include "ks700/settings-record.hpp"
#include "ks700/settings.hpp"
#include "ks700/trace-view.hpp"
#include "ks700/values.hpp"

namespace ks700 {

struct Machine;
class Host;
namespace screen {
struct ScreenState;
}

class Session {
 public:
  // The platform outlives the session. The keyword table is built and the built-in sheet
  // loaded; no listing yet, the page line waits.
  explicit Session(Platform& platform);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // ---- listing ---------------------------------------------------------------------
  // Stops a sounding note, loads the file and goes back to the built-in sheet. The path
  // is kept as the host's FullPath of it (absolute on the desktop). On failure
  // LoadMessage() says why and no listing stays loaded, but the path stays, so that
  // Reload (F7) reads the mended file and Edit-LIST can open it; the caller shows the
  // message (the key command F7 shows it through the platform).
  bool Open(std::u16string_view path);
  bool Reload();  // the path opened last
  // Reload as F7 does it: on failure the platform is shown the load message with its
  // English (the menu's and the page's Reload-LIST too).
  Changes ReloadAndTell();
  // Listing text given directly (a pasted listing); `name` is what the title shows.
  bool OpenText(std::u16string_view text, std::u16string_view name);
  // The listing opened last, loaded or not: the editor's argument and the settings'.
  std::u16string_view ListingPath() const { return listing_path_; }
  // The title's name: the part after the last '/' or '\'; empty after a failed load
  // (the plain title), even where the listing before it stays loaded.
  std::u16string_view ListingName() const;
  std::u16string_view LoadMessage() const;
  // The English of LoadMessage() and ErrorDetail(), formatted from the message and the
  // values they were written with (the report's excerpt of the listing stays as it is).
  std::u16string LoadMessageEnglish() const;
  std::u16string ErrorDetailEnglish() const;
  Message LoadMessageWithEnglish() const {
    return {std::u16string(LoadMessage()), LoadMessageEnglish()};
  }
  // The error-detail dialog's text (line ends as line feeds) with its English.
  Message ErrorDetailMessage() const;
  // The messages a front end (or its kit: the settings file and dialog) shows of its
  // own, with their English.
  enum class Notice {
    kTimerFailed,
    kNoEditorSet,
    kNoListingFileSet,
    kEditorNotStarted,
    kIniWriteError,
    kSettingsPageUnsuitable,
    kSettingsIntervalUnsupported,
    kSettingsZoomUnsuitable,
    kSettingsExponentUnsuitable,
    kSettingsFixedPointUnsuitable,
    kDecimalsUnsuitable,
    kDialogIntervalUnsupported,
    kDialogExponentUnsuitable,
    kDialogFixedPointUnsuitable,
    kDialogVolumeUnsuitable,
  };
  static Message NoticeText(Notice notice);
  bool HasListing() const;
  // The listing text last read (the page's share link).
  std::u16string ListingText() const;
  // The pages, lines and DATA items of the loaded listing.
  ListingSummary Summary() const;
  // The words of the loaded listing that this BASIC does not know or that no statement
  // takes, read by the scanner without running anything; empty when there are none.
  std::vector<WordFinding> CheckWords();

  // ---- commands --------------------------------------------------------------------
  // The start state the settings ask for: the page line, or READY with StartMode 1.
  void Start();
  Changes Run();              // RUN; without a listing the platform is shown the message
  Changes Stop();             // STOP (and resume from a stop)
  Changes CommandLine();      // COMMAND-LINE: the built-in sheet again, then READY
  void SelectPage(int page);  // 0 to 9
  int SelectedPage() const;
  // The page the run stands on (a GOTO may have left the selected one): the page of the
  // line the trace window's NEXT shows.
  int CurrentPage() const;
  // The line the run goes on with, as the trace window's NEXT shows it, also while the
  // window is closed (a stop at a breakpoint says where).
  std::u16string NextStatementText() const;
  void SetAngleMode(int mode);  // 0 DEG, 1 RAD, 2 GRA
  void SetAsciiMode(bool on);
  bool AsciiMode() const;
  Changes ToggleOverdrive();  // 5 ms ticks while on; off restores the interval
  bool Overdrive() const { return overdrive_; }
  int TickInterval() const;        // the timer period now, in milliseconds
  int ConfiguredInterval() const;  // the interval the settings hold, Overdrive or not
  void SetZoom(int zoom);          // kept within 1 to 12
  int Zoom() const;
  // The trace window opened or closed by the front end (it keeps this in step). Opening
  // clears and fills TraceTexts(); closing asks for a refresh before the next statement,
  // for when it opens again.
  void SetTraceOpen(bool open);
  bool TraceOpen() const;
  // What the TRACE window shows, and TRACE2's table, as the engine's last request left
  // them (Changes::trace_reload and trace_refresh say that they changed). Each request
  // is carried out when the engine makes it, in the middle of a tick, while the machine
  // stands where the request means: a front end that shows them after the call loses no
  // step, even when two requests came in one tick or a statement ran after one.
  const TraceWindowTexts& TraceTexts() const { return trace_texts_; }
  std::u16string_view ExtendedTraceText() const { return trace2_text_; }
  // The texts as a refresh would leave them now, without keeping them.
  TraceWindowTexts TraceTextsNow() const;
  // RAN#'s sequence from this seed on, now and after every later load: repeatable runs.
  void SetRandomSeed(std::uint32_t seed);
  // For the interactive front ends: RAN# seeded from the clock now and again at every
  // load (open, reload), so that no two starts or reloads repeat one sequence, as on the
  // device. SetRandomSeed fixes the sequence again.
  void SeedFromClockAtEveryLoad();
  // The memoised scanner and the compiled statements, on by default. Off, every
  // statement takes the normal path: a diagnostic switch, it changes no behaviour.
  void SetCompiledStatements(bool on);
  // Where F5 writes its captures; the current folder when never set.
  void SetCaptureFolder(CaptureFolder* folder) { capture_folder_ = folder; }
  int Capture();  // the capture's number, -1 when none was made (the platform was told)
  // The LCD as F5 writes it: a 24-bit BMP file's bytes.
  std::vector<std::uint8_t> CaptureImage();
  // The built-in character sheet with the default colours, as a sheet file's bytes.
  static std::vector<std::uint8_t> BuiltinSheetFile();

  // The mouse on the LCD, in LCD pixels at zoom 1 times `zoom` (the front end takes off
  // its own toolbar): a click acts as Enter, except on the page line, where it picks a
  // page or an angle unit, and a double click there runs the page.
  Changes Click(int x, int y, bool double_click);

  // ---- keys ------------------------------------------------------------------------
  // A host key going down (virtual-key code, with the modifiers held), through the key
  // handler; the window command it asks for is carried out here.
  Changes PressKey(std::uint32_t virtual_key, Modifiers held, bool auto_repeat = false);
  void ReleaseKey(std::uint32_t virtual_key, Modifiers held);
  // The modifier keys as the front end samples them before a tick.
  void SetModifiers(Modifiers held);

  // A typed character, for front ends that get characters rather than the keys of a
  // known layout: the key that types it and the modifiers that key needs (the SHIFT of
  // a symbol, whatever the user held). A small letter is its key unshifted and a capital
  // its key with SHIFT, in both modes (ASCII mode then types capitals unshifted, as the
  // window's keyboard does); any other c in ASCII mode is the key that types exactly c,
  // in device mode the key whose plain, SHIFT or CTRL+SHIFT text c is. The key is 0 when
  // none types c.
  struct TypedKey {
    std::uint32_t virtual_key = 0;
    Modifiers held;
  };
  static TypedKey KeyForCharacter(char16_t c, bool ascii_mode);
  // The key that types exactly c in ASCII mode, letters included (SHIFT for a small
  // one); 0 when none does. The key scripts name characters so.
  static TypedKey KeyTypingExactly(char16_t c);
  // What a device key (its unit, 'A', '1') types in device mode with 0 SHIFT, 1 CTRL,
  // 2 CTRL+SHIFT or 3 ALT: its legend; empty for a key the table does not hold.
  static std::u16string DeviceKeyText(char16_t key, int column);
  // Presses KeyForCharacter(c, AsciiMode()); `pressed` receives its key, which the
  // front end releases (ReleaseKey) when the key that gave c goes up, or 0 when no key
  // types c and nothing was pressed.
  Changes TypeCharacter(char16_t c, bool auto_repeat, std::uint32_t& pressed);

  // What changed since the last call, for a front end that set something directly
  // (a page, an angle unit, a listing) and wants to show it.
  Changes TakeChanges() { return FinishCall(); }

  // ---- time ------------------------------------------------------------------------
  Changes Tick();  // one timer period: the modifiers sampled, one engine tick
  // Up to max timer periods back to back, as many as each only runs a compiled statement
  // (none waits for a key or changes what is shown, but one that ends a typed line); the
  // periods run go to ran. A fast-forward and the headless runner take these between
  // ticks.
  Changes TickCompiled(long long max, long long& ran);
  // Fast-forward: ticks back to back, at least one, until `budget` has passed or
  // `max_ticks` ran, and sooner when the machine waits for a key or a trace step or a
  // tick asks the front end for something besides showing the LCD or sound (a message,
  // the trace window, the interval); the changes merged.
  Changes RunFor(std::chrono::nanoseconds budget, int max_ticks);
  // Every tick run so far, by Tick, TickCompiled and RunFor: the front ends' speed meter.
  std::uint64_t TicksRun() const { return ticks_run_; }
  // Muted, the host hears no note: one sounding is stopped, and one still counting down
  // when the mute ends is played again. The engine's timing is untouched.
  void SetMuted(bool muted);
  bool WaitsForKey() const;   // a key would make the machine go on
  bool WaitsForStep() const;  // the open trace window holds the next statement
  bool Sounding() const;      // a note or a rest is still counting down

  // ---- what the front end shows ----------------------------------------------------
  // The 12 characters the LCD shows (codes outside the sheet as the substitute).
  void VisibleCells(char16_t cells[kLcdCells]) const;
  // The composed LCD, 392 x 88, 24-bit, as the capture stores it.
  const LcdPicture& Lcd();
  // An indicator's state as the LCD shows it (the angle 0 to 2, the others 0 or 1).
  int IndicatorState(Indicator which) const;
  // The LCD as dots, for a front end that draws no picture: each dot of the composed
  // LCD (a GLOAD sheet's too) at its centre, by the nearest of the three LCD colours.
  DotFrame Dots();
  std::span<const std::uint8_t> SoundImage() const;
  std::u16string_view ErrorDetail() const;
  int ErrorCode() const;
  int RunState() const;
  // The line the user typed is what runs (the command line, not a program).
  bool OnCommandLine() const;
  // A program is what runs (or stands stopped, or waits), not the command line.
  bool ProgramRuns() const;
  // Where the current statement stands: "P0-30", the page and the line as written.
  std::u16string StatementPlace() const;
  // The running program shows a result and waits for nothing but a key to go on.
  bool ResultShown() const;
  // A variable, slot 0 to kVariableCount - 1 (A is 0, $ is kDollarVariable).
  VariableValue Variable(int slot) const;
  const Settings& CurrentSettings() const;
  // All settings taken over at once (the dialog's OK): the interval through
  // SetTickInterval, the zoom and the angle kept within their limits. The colours reach
  // the built-in sheet when it is next shown (SetLcdColours shows them at once).
  void ApplySettings(const Settings& settings);
  void SetStartMode(int mode);  // 0 the page line at start, 1 READY

  // ---- settings --------------------------------------------------------------------
  // A checked record (CheckSettingsRecord) taken over: the settings, the key mode, the
  // page and the open-file filter. The record is kept: the write at exit starts from it.
  void ApplySettingsRecord(const SettingsRecord& record);
  // The record for the write at exit: the kept one with today's values. The interval is
  // the configured one, also while Overdrive runs the timer at 5 ms.
  SettingsRecord SettingsRecordForExit() const;
  // The configured interval: the timer's period now, or while Overdrive is on the one it
  // restores; the cursor's blink period follows it. Kept within 5 to 210.
  void SetTickInterval(int ms);
  int OpenFilterIndex() const { return open_filter_index_; }
  void SetOpenFilterIndex(int index) { open_filter_index_ = index; }
  // The program Edit-LIST starts; not kept in the settings file. Empty until set.
  std::u16string_view EditorPath() const { return editor_path_; }
  void SetEditorPath(std::u16string_view path) { editor_path_.assign(path); }
  // A click on the trace window: while it is open the next statement may run.
  void RequestStep();

  // ---- LCD colours -----------------------------------------------------------------
  // The text, text-shadow and background colours (0xRRGGBB) into the settings, shown at
  // once when the built-in sheet is on the LCD: nothing is loaded again, so a running
  // program goes on. A sheet from GLOAD keeps its own colours until the built-in one
  // comes back with these. ApplySettingsRecord shows the stored colours the same way.
  void SetLcdColours(std::uint32_t text, std::uint32_t shadow, std::uint32_t background);
  // ---- save states -----------------------------------------------------------------
  // The machine at this tick and what the session keeps between ticks, as bytes of the
  // save-state format (docs/save-state.md). False with a message when it cannot be made.
  bool SaveState(std::vector<std::uint8_t>& bytes, std::u16string& message);
  bool SaveStateFile(std::u16string_view path, std::u16string& message);
  // Goes on from a saved state: with the listing loaded now when the state was saved
  // against its text, else (unless `keep_listing`) with the listing the state names. A
  // state that does not fit, of a newer version, truncated or damaged changes nothing
  // and says why. The changes (the LCD, the listing, the sound, the trace window) are
  // told through the host as usual and TakeChanges().
  bool LoadState(std::span<const std::uint8_t> bytes, std::u16string& message,
                 bool keep_listing = false);
  bool LoadStateFile(std::u16string_view path, std::u16string& message, bool keep_listing = false);
  // A host key held now, and the tick count when it went down.
  bool KeyDown(std::uint32_t virtual_key) const;
  std::uint64_t KeyDownSince(std::uint32_t virtual_key) const;
  // The tick count when the note that sounds now started.
  std::uint64_t NoteStartTick() const { return note_tick_; }

  // ---- stepping back -----------------------------------------------------------------
  // Keeps a snapshot every `every_ticks` ticks in a ring of at most `max_bytes`, and the
  // keys and commands given since each; off (the default) keeps nothing. A snapshot is
  // taken at once. Loading a listing or a state, or editing the settings or the
  // variables directly, starts the history again from the next tick.
  void SetRewind(std::size_t max_bytes = kDefaultRewindBytes, int every_ticks = 1000);
  void StopRewind();
  // Goes back `ticks` ticks (no further than the oldest snapshot): the nearest snapshot
  // before is restored and the ticks after it are run again with the keys and commands
  // they had, the host hearing nothing of them. What was given after the tick gone back
  // to is forgotten. Returns the ticks gone back; 0 when there is no history.
  std::uint64_t StepBack(std::uint64_t ticks);
  // Back one statement: with the trace window open, to just before the tick that ran the
  // statement LAST shows, however long the window held it; with it closed one tick (a
  // running program runs one statement a tick). Returns the ticks gone back.
  std::uint64_t StepBackStatement();
  // One press of a held rewind key (the front ends' auto-repeat presses it again): half
  // a second of the device's time back, up to eight times that as `presses_held` (the
  // presses before it in the run) grows. Returns the ticks gone back.
  std::uint64_t RewindPress(int presses_held);
  // The ring's size in bytes, its snapshots and the oldest tick it reaches.
  std::size_t RewindBytes() const;
  std::size_t RewindSnapshots() const { return snapshots_.size(); }
  std::uint64_t RewindOldestTick() const;
  static constexpr std::size_t kDefaultRewindBytes = 64u << 20;
  // The interval the interactive front ends keep snapshots at: a snapshot costs as much
  // as several thousand compiled ticks, so that fast-forward stays fast, while a step
  // back still takes well under a millisecond (make bench).
  static constexpr int kInteractiveRewindTicks = 10000;

  // ---- breakpoints and watches -------------------------------------------------------
  // A breakpoint before the first statement of a line (page, label as written): the run
  // stops there as the STOP command stops it. With a condition (an expression of this
  // BASIC) only when it is true, evaluated without effect on the machine. Setting one
  // on a line again replaces it. False with a message when the line does not exist.
  bool SetBreakpoint(int page, std::u16string_view label, std::u16string_view condition,
                     std::u16string& message);
  // "P0-30" or "P0-30 if A>5", as the runner's --break takes it.
  bool SetBreakpoint(std::u16string_view breakpoint, std::u16string& message);
  bool ClearBreakpoint(int page, std::u16string_view label);
  void ClearBreakpoints();
  std::size_t BreakpointCount() const { return breakpoints_.size(); }
  // Stopped at a breakpoint (or after a step): Continue goes on as RUN does from a stop;
  // Step goes on and stops again before the next statement.
  bool AtBreakpoint() const;
  Changes Continue();
  Changes Step();
  // An expression evaluated as the trace view's watch: its value as PRINT shows it, or
  // the error's message. Nothing of the machine changes.
  bool Watch(std::u16string_view expression, std::u16string& value);

  // ---- recorded keys -----------------------------------------------------------------
  // Every key pressed from now on, with the tick it goes down at, for a script.
  void StartRecording();
  void StopRecording() { recording_ = false; }
  bool Recording() const { return recording_; }
  // Going back (StepBack, LoadState) forgets the keys pressed after the tick gone to.
  // The keys as a --keys script of the runner, {wait N} before each for the ticks
  // between: the runner holds a key three ticks, and the script gives it the same tick.
  std::u16string RecordedScript() const;

  // ---- editors ---------------------------------------------------------------------
  // For the front ends' listing editors: the words they highlight as keywords, a line's
  // highlighting, and the check of a text not (yet) loaded. Nothing here touches the
  // session's machine: a program may go on running while the editor checks.
  static std::vector<std::u16string> KeywordSpellings();
  enum class Highlight { kPageMarker, kLabel, kKeyword, kString, kNumber, kComment };
  struct HighlightSpan {
    std::size_t start = 0, length = 0;  // in units of the line
    Highlight kind = Highlight::kKeyword;
  };
  // One line of a listing (without its line end), in order, the rest plain text.
  static std::vector<HighlightSpan> HighlightLine(std::u16string_view line);
  struct TextFinding {
    std::size_t start = 0, length = 0;  // in units of the checked text
    int page = -1;                      // -1 when the text did not load
    std::u16string label;               // the line number as written
    std::u16string problem;             // English
    std::u16string advice;              // English; may be empty
  };
  // The check's findings (CheckWords) for `text`, loaded into a machine of its own; a
  // text that does not load gives the load message's English at the failing line.
  static std::vector<TextFinding> CheckText(std::u16string_view text);
  // The pending error as an editor shows it: "ERR3 at P0-20 (PRINT): <English>", and
  // where in the listing's file it stands, from 1 (line 0 where it stands nowhere in
  // it; column 0 where the spot is not known). An empty summary when no error pends.
  struct EditorError {
    std::u16string summary;
    int file_line = 0, column = 0;
  };
  EditorError ErrorForEditor() const;

 private:
  class Bridge;  // the Host the engine sees: records changes, forwards to the front end
  Changes CarryOut(std::int32_t command);
  Changes FinishCall();
  void ResetSheet();
  void ShowBuiltinColours();
  void SilenceNote();
  void SeedFromClock();
  void RefreshTraceTexts();
  void SampleModifiers();
  bool FinishLoad(bool loaded);
  void NoteLcd();
  bool ShownUnitsMoved() const;
  // What the LCD depends on, as the last check saw it, for the one test of a tick.
  struct QuickLook {
    std::int32_t run_state = -1, display_column = -1, angle_mode = -1, trace_on = -1;
    std::int32_t mode7 = -1, ctrl = -1, shift = -1, alt = -1, first_visible = 0;
  };
  QuickLook TakeQuickLook() const;
  bool QuickLookMoved() const;

  Platform& platform_;
  std::unique_ptr<Bridge> bridge_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<screen::ScreenState> screen_;
  std::unique_ptr<CaptureFolder> current_folder_;
  CaptureFolder* capture_folder_ = nullptr;
  std::u16string listing_path_;
  std::u16string listing_text_;  // OpenText keeps its text for Reload
  bool from_text_ = false;
  bool load_failed_ = false;  // the last Open, OpenText or Reload failed
  bool clock_seeded_ = false;
  std::uint32_t clock_seeds_ = 0;  // how many the clock gave: two in one tick still differ
  bool overdrive_ = false;
  std::int32_t saved_interval_ = 0;
  SettingsRecord settings_record_;  // as read at start, for the units the write keeps
  int open_filter_index_ = 0;
  std::u16string editor_path_;
  TraceWindowTexts trace_texts_;
  std::u16string trace2_text_;
  Modifiers held_;
  std::bitset<256> down_, pressed_since_;
  // Keys given faster than the ticks take them: the machine holds one key's text until a
  // tick reads it, so a second press in the same tick would overwrite the first. Such
  // presses, and the releases after them, wait here in order and go in a press a tick.
  struct TypedAhead {
    std::uint32_t key = 0;
    Modifiers held;
    bool press = false, auto_repeat = false;
  };
  static constexpr std::size_t kTypedAheadLimit = 64;   // a paste's worth; more are dropped
  static constexpr std::uint64_t kTypedAheadTicks = 2;  // the longest a key holds the next
  std::deque<TypedAhead> typed_ahead_;
  std::uint64_t last_press_tick_ = ~std::uint64_t{0};  // ticks_run_ at the last text typed
  Changes GivePress(std::uint32_t virtual_key, Modifiers held, bool auto_repeat);
  void GiveRelease(std::uint32_t virtual_key, Modifiers held);
  bool KeyTaken() const;
  bool TakeTypedAhead();
  // What the LCD showed at the last check, to tell a change cheaply.
  std::uint64_t shown_units_[3] = {};
  char16_t shown_cells_[kLcdCells] = {};
  std::uint32_t shown_indicators_ = 0;
  bool lcd_stale_ = true;  // the BackBuffer is behind the machine
  bool first_check_ = true;
  QuickLook quick_;
  Changes pending_;
  std::uint64_t ticks_run_ = 0;
  bool muted_ = false;
  bool note_on_ = false;                // the engine's last sound call was PlaySound
  std::span<const std::uint8_t> note_;  // what it played, for the end of a mute
  bool pending_any_ = false;  // the engine asked something of the host since the last call
  friend class Bridge;

  // ---- save states ---------------------------------------------------------------------
  std::uint64_t down_since_[256] = {};
  std::uint64_t note_tick_ = 0;
  bool TakeState(std::span<const std::uint8_t> bytes, std::u16string& message, bool keep_listing,
                 bool quiet = false);

  // ---- stepping back ---------------------------------------------------------------------
  // What was given between ticks, to be given again when the ticks after a snapshot run
  // again; and what the front end answered during a tick (the trace window's open state
  // after BREAK's toggle, the clipboard's text), to be answered the same way.
  struct Given {
    enum class Kind {
      kPress,
      kRelease,
      kModifiers,
      kRun,
      kStop,
      kCommandLine,
      kPage,
      kAngle,
      kAscii,
      kTraceOpen,
      kClick,
      kStep
    };
    Kind kind;
    std::uint64_t tick;
    std::uint32_t key = 0;
    Modifiers held;
    int a = 0, b = 0;
    bool flag = false;
  };
  struct Answer {
    std::uint64_t tick;
    bool flag = false;  // the trace window open / the clipboard held text
    std::int32_t refresh = 0;
    std::u16string text;
  };
  struct Snapshot {
    std::uint64_t tick;
    std::vector<std::uint8_t> bytes;
    std::size_t given, answers;  // the logs' lengths when it was taken
  };
  void Give(const Given& g);
  void Replay(const Given& g);
  void AfterTicks();
  void TakeSnapshot();
  void DropHistory();
  void NoteStatementTick();
  bool rewind_ = false;
  bool replaying_ = false;
  bool history_dropped_ = false;
  std::size_t rewind_budget_ = kDefaultRewindBytes;
  int rewind_every_ = 1000;
  std::uint64_t next_snapshot_ = 0;
  std::vector<Snapshot> snapshots_;  // oldest first
  std::vector<Given> given_;
  std::vector<Answer> answers_;
  std::size_t answer_cursor_ = 0;               // the next answer a replay gives
  int replay_refreshes_ = 0;                    // trace refreshes the replay of a step back made
  std::vector<std::uint64_t> statement_ticks_;  // the ticks that ran a traced statement

  // ---- breakpoints and watches -----------------------------------------------------------
  struct Breakpoint {
    int page;
    int line;            // the slot
    const char16_t* at;  // the line's start in the listing, where the ResumePoint stands
    std::u16string condition;
  };
  bool BreakBeforeTick();
  bool Evaluate(std::u16string_view expression, double& value, std::u16string* text);
  std::vector<Breakpoint> breakpoints_;
  const char16_t* passed_break_ = nullptr;  // stopped here already: the next tick may run it
  bool step_break_ = false;                 // stop before the next statement, wherever it is
  bool stopped_at_break_ = false;
  bool evaluating_ = false;  // a watch or a condition: the keys are not asked for

  // ---- recorded keys ---------------------------------------------------------------------
  struct RecordedKey {
    std::uint64_t tick;  // the tick it goes down before (ticks run + 1)
    std::uint32_t key;
    Modifiers held;
  };
  bool recording_ = false;
  std::vector<RecordedKey> recorded_;
  void ForgetRecordedAfterNow();
  Host& EngineHost();           // the Bridge, as the Host a new Machine is given
  friend struct SessionAccess;  // the session library's own readers of the machine
};

}  // namespace ks700
