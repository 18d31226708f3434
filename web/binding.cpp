// The web page's binding: one Session and the Platform it talks to, behind plain C functions
// the page's script calls. Holds no interpreter logic: it only passes keys, ticks and
// commands on and hands the session's pictures, sounds and texts to the script.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "debug-marks.hpp"
#include "frame-timeline.hpp"
#include "ks700/keys.hpp"
#include "ks700/lcd.hpp"
#include "ks700/pacing.hpp"
#include "ks700/session.hpp"
#include "ks700/settings-record.hpp"
#include "ks700/text.hpp"
#include "ks700/trace-view.hpp"
#include "listing-description.hpp"

// What the page's script does for the host; each call goes to the object the page put
// into Module.ksHost.
EM_JS(void, JsPlaySound, (const std::uint8_t* bytes, int length),
      { Module.ksHost.playSound(bytes, length); });
EM_JS(void, JsStopSound, (), { Module.ksHost.stopSound(); });
EM_JS(void, JsShowMessage,
      (const char16_t* text, int length, const char16_t* english, int english_length),
      { Module.ksHost.showMessage(text, length, english, english_length); });
EM_JS(void, JsCopyText, (const char16_t* text, int length),
      { Module.ksHost.copyText(text, length); });
EM_JS(void, JsSaveFile,
      (const char16_t* name, int name_length, const std::uint8_t* bytes, int length),
      { Module.ksHost.saveFile(name, name_length, bytes, length); });

namespace {

using ks700::Changes;
using ks700::Modifiers;

// Listing files are the bytes the page handed over (a chosen or dropped file, the demo),
// so Open and Reload read them exactly as the runner reads a file from disk.
class WebHost : public ks700::QuietPlatform {
 public:
  void PlaySound(std::span<const std::uint8_t> wav) override {
    JsPlaySound(wav.data(), static_cast<int>(wav.size()));
  }
  void StopSound() override { JsStopSound(); }
  void ShowMessage(const ks700::Message& m) override {
    JsShowMessage(m.japanese.data(), static_cast<int>(m.japanese.size()), m.english.data(),
                  static_cast<int>(m.english.size()));
  }
  int CopyToClipboard(std::u16string_view text) override {
    JsCopyText(text.data(), static_cast<int>(text.size()));
    return 1;
  }
  bool PasteFromClipboard(std::u16string& text) override {
    if (clipboard.empty()) return false;
    text = clipboard;
    return true;
  }
  bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) override {
    auto found = files.find(std::u16string(path));
    if (found == files.end()) return false;
    bytes = found->second;
    return true;
  }
  // The names are the page's own, not places on a disk.
  std::u16string FullPath(std::u16string_view path) override { return std::u16string(path); }

  std::u16string clipboard;  // what the page last read from the browser's clipboard
  std::map<std::u16string, std::vector<std::uint8_t>> files;
};

// Captures become downloads; the names a page has handed out count as taken, so the
// numbers go on as they would in a folder.
class DownloadFolder : public ks700::CaptureFolder {
 public:
  bool Exists(std::u16string_view name) override { return taken_.count(std::u16string(name)) > 0; }
  bool WriteNew(std::u16string_view name, std::span<const std::uint8_t> bytes) override {
    if (!taken_.insert(std::u16string(name)).second) return false;
    JsSaveFile(name.data(), static_cast<int>(name.size()), bytes.data(),
               static_cast<int>(bytes.size()));
    return true;
  }

 private:
  std::set<std::u16string> taken_;
};

// The page's GIF recording: the frames the shared timeline makes wait here until the
// script takes them and encodes them.
struct GifFrames : ks700::gif::FrameSink {
  struct Picture {
    std::vector<std::uint8_t> pixels;
    long long delay;
  };
  void Frame(const std::vector<std::uint8_t>& picture, long long delay) override {
    waiting.push_back({picture, delay});
  }
  std::deque<Picture> waiting;
  ks700::gif::FrameTimeline timeline{*this};
  bool recording = true;
};

struct Page {
  WebHost host;
  DownloadFolder folder;
  ks700::Session session{host};
  std::u16string text;                // the text ks_text last made
  std::vector<std::uint8_t> capture;  // the picture ks_capture_image last made
  std::uint32_t typed_key = 0;        // the key ks_type last pressed
  std::unique_ptr<GifFrames> gif;     // since ks_gif_start, until the next one
  ks700::DebugMarks marks;            // the trace panel's breakpoints and watches
  std::vector<std::uint8_t> state;    // the bytes ks_save_state last made
  std::u16string said;                // what the last debugging call said
  ks700::TickClock clock;             // the ticks due at the device's pace
};

std::unique_ptr<Page> page;

// Changes as one number for the script: bit i is kChangeBits[i], whose names the script
// reads from the constants (ks_text 90), so the order is written here only.
struct ChangeBit {
  const char* name;
  bool Changes::*flag;
};
constexpr ChangeBit kChangeBits[] = {
    {"cells", &Changes::cells},
    {"lcd", &Changes::lcd},
    {"soundStarted", &Changes::sound_started},
    {"soundStopped", &Changes::sound_stopped},
    {"traceToggle", &Changes::trace_toggle},
    {"traceRefresh", &Changes::trace_refresh},
    {"traceReload", &Changes::trace_reload},
    {"zoom", &Changes::zoom},
    {"interval", &Changes::interval},
    {"listing", &Changes::listing},
    {"message", &Changes::message},
};

// Every call's changes pass here: the recording sees them too.
int Bits(const Changes& c) {
  if (page && page->gif && page->gif->recording) page->gif->timeline.AfterTicks(page->session, c);
  int bits = 0;
  for (int i = 0; i < static_cast<int>(std::size(kChangeBits)); ++i)
    if (c.*kChangeBits[i].flag) bits |= 1 << i;
  return bits;
}

// The run states by name, in RunState()'s numbering.
constexpr std::pair<int, const char*> kRunStateNames[] = {
    {ks700::run::kRunning, "running"},
    {ks700::run::kOutputWait, "output wait"},
    {ks700::run::kInputEntry, "input"},
    {ks700::run::kStopped, "stopped"},
    {ks700::run::kHalted, "halted"},
    {ks700::run::kPageSelect, "page select"},
    {ks700::run::kCommandLine, "command line"},
    {ks700::run::kCommandError, "command-line error"},
    {ks700::run::kBreakDisplay, "break"},
    {ks700::run::kFinished, "finished"},
};

// What the script would otherwise type again: the change bits, the run states' names and
// the settings' limits, as one JSON object.
std::string ConstantsJson() {
  std::string out = "{\"changes\":{";
  for (int i = 0; i < static_cast<int>(std::size(kChangeBits)); ++i)
    out += (i ? ",\"" : "\"") + std::string(kChangeBits[i].name) + "\":" + std::to_string(1 << i);
  out += "},\"runStates\":{";
  bool first = true;
  for (const auto& [state, name] : kRunStateNames) {
    out += (first ? "\"" : ",\"") + std::to_string(state) + "\":\"" + name + "\"";
    first = false;
  }
  out += "},\"limits\":{";
  out +=
      "\"zoom\":[" + std::to_string(ks700::kMinZoom) + "," + std::to_string(ks700::kMaxZoom) + "],";
  out += "\"interval\":[" + std::to_string(ks700::kMinTickInterval) + "," +
         std::to_string(ks700::kMaxTickInterval) + "],";
  out += "\"page\":[0," + std::to_string(ks700::kPageCount - 1) + "],";
  out += "\"angle\":[0,2],\"startMode\":[0,1],\"colour\":[0,16777215]}}";
  return out;
}

ks700::TickClock::Clock::time_point At(double ms) {
  return ks700::TickClock::Clock::time_point(
      std::chrono::duration_cast<ks700::TickClock::Clock::duration>(
          std::chrono::duration<double, std::milli>(ms)));
}

Modifiers Held(int bits) {
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

std::u16string_view Units(const char16_t* text, int length) {
  return {text, static_cast<std::size_t>(length < 0 ? 0 : length)};
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void* ks_alloc(int bytes) {
  return std::malloc(static_cast<std::size_t>(bytes));
}
EMSCRIPTEN_KEEPALIVE void ks_free(void* p) {
  std::free(p);
}

EMSCRIPTEN_KEEPALIVE void ks_init() {
  page = std::make_unique<Page>();
  page->session.SetCaptureFolder(&page->folder);
  page->session.SeedFromClockAtEveryLoad();
  page->session.SetRewind(ks700::Session::kDefaultRewindBytes,
                          ks700::Session::kInteractiveRewindTicks);
}

EMSCRIPTEN_KEEPALIVE void ks_start() {
  page->session.Start();
}

// ---- listing -----------------------------------------------------------------------
EMSCRIPTEN_KEEPALIVE void ks_put_file(const char16_t* name, int name_length,
                                      const std::uint8_t* bytes, int length) {
  page->host.files[std::u16string(Units(name, name_length))].assign(bytes, bytes + length);
}
EMSCRIPTEN_KEEPALIVE int ks_open(const char16_t* name, int name_length) {
  return page->session.Open(Units(name, name_length));
}
EMSCRIPTEN_KEEPALIVE int ks_open_text(const char16_t* text, int length, const char16_t* name,
                                      int name_length) {
  return page->session.OpenText(Units(text, length), Units(name, name_length));
}
EMSCRIPTEN_KEEPALIVE int ks_reload() {
  return page->session.Reload();
}
// Reload-LIST: on failure the page is shown the load message, as after F7.
EMSCRIPTEN_KEEPALIVE int ks_reload_and_tell() {
  return Bits(page->session.ReloadAndTell());
}
EMSCRIPTEN_KEEPALIVE int ks_has_listing() {
  return page->session.HasListing();
}

// ---- commands ----------------------------------------------------------------------
EMSCRIPTEN_KEEPALIVE int ks_run() {
  return Bits(page->session.Run());
}
EMSCRIPTEN_KEEPALIVE int ks_stop() {
  return Bits(page->session.Stop());
}
EMSCRIPTEN_KEEPALIVE int ks_command_line() {
  return Bits(page->session.CommandLine());
}
EMSCRIPTEN_KEEPALIVE int ks_toggle_overdrive() {
  return Bits(page->session.ToggleOverdrive());
}
EMSCRIPTEN_KEEPALIVE int ks_overdrive() {
  return page->session.Overdrive();
}
EMSCRIPTEN_KEEPALIVE int ks_click(int x, int y, int double_click) {
  return Bits(page->session.Click(x, y, double_click != 0));
}
// The trace panel opened (its fields cleared, then filled) or closed.
EMSCRIPTEN_KEEPALIVE void ks_set_trace_open(int open) {
  page->session.SetTraceOpen(open != 0);
}
// A click on the trace panel: the next statement may run.
EMSCRIPTEN_KEEPALIVE int ks_request_step() {
  page->session.RequestStep();
  return Bits(page->session.TakeChanges());
}
// F5 and the capture button: the number of the capture handed to the page, -1 when none.
EMSCRIPTEN_KEEPALIVE int ks_capture() {
  return page->session.Capture();
}
EMSCRIPTEN_KEEPALIVE void ks_set_clipboard(const char16_t* text, int length) {
  page->host.clipboard.assign(Units(text, length));
}

// ---- keys and time -----------------------------------------------------------------
// Modifier bits: 1 SHIFT, 2 CTRL, 4 ALT.
EMSCRIPTEN_KEEPALIVE int ks_press(int virtual_key, int modifiers, int auto_repeat) {
  return Bits(page->session.PressKey(static_cast<std::uint32_t>(virtual_key), Held(modifiers),
                                     auto_repeat != 0));
}
// A character typed on the page (the key event's own character): the session presses
// the key that types it, whatever the keyboard's layout.
EMSCRIPTEN_KEEPALIVE int ks_type(int unit, int auto_repeat) {
  return Bits(
      page->session.TypeCharacter(static_cast<char16_t>(unit), auto_repeat != 0, page->typed_key));
}
// The key ks_type pressed, to release when the page's key goes up; 0 when none.
EMSCRIPTEN_KEEPALIVE int ks_typed_key() {
  return static_cast<int>(page->typed_key);
}
EMSCRIPTEN_KEEPALIVE void ks_release(int virtual_key, int modifiers) {
  page->session.ReleaseKey(static_cast<std::uint32_t>(virtual_key), Held(modifiers));
}
EMSCRIPTEN_KEEPALIVE void ks_set_modifiers(int modifiers) {
  page->session.SetModifiers(Held(modifiers));
}
// The page's timer: from `now_ms` (its clock) on, the ticks fall due one interval apart;
// each call runs those due by then, under the session's catch-up rule.
EMSCRIPTEN_KEEPALIVE void ks_start_clock(double now_ms) {
  page->clock.Start(At(now_ms), page->session.TickInterval());
}
EMSCRIPTEN_KEEPALIVE int ks_run_due(double now_ms) {
  Changes all;
  const auto now = At(now_ms);
  while (page->clock.Due(now)) {
    all |= page->session.Tick();
    page->clock.SetPeriod(page->session.TickInterval());
    page->clock.Ran();
  }
  return Bits(all);
}
EMSCRIPTEN_KEEPALIVE int ks_tick() {
  if (page->gif && page->gif->recording) page->gif->timeline.BeforeTicks(page->session);
  return Bits(page->session.Tick());
}

// ---- the GIF recording ---------------------------------------------------------------
// From the next tick on; frames come out as their time is known, the last at ks_gif_stop.
EMSCRIPTEN_KEEPALIVE void ks_gif_start() {
  page->gif = std::make_unique<GifFrames>();
  page->gif->timeline.BeforeTicks(page->session);
}
EMSCRIPTEN_KEEPALIVE void ks_gif_stop() {
  if (!page->gif || !page->gif->recording) return;
  page->gif->timeline.Finish();
  page->gif->recording = false;
}
EMSCRIPTEN_KEEPALIVE int ks_gif_waiting() {
  return page->gif ? static_cast<int>(page->gif->waiting.size()) : 0;
}
// The oldest waiting frame, as ks_lcd lays out its pixels, and its hundredths.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ks_gif_pixels() {
  return ks_gif_waiting() > 0 ? page->gif->waiting.front().pixels.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int ks_gif_delay() {
  return ks_gif_waiting() > 0 ? static_cast<int>(page->gif->waiting.front().delay) : 0;
}
EMSCRIPTEN_KEEPALIVE void ks_gif_next() {
  if (ks_gif_waiting() > 0) page->gif->waiting.pop_front();
}

// ---- settings ----------------------------------------------------------------------
EMSCRIPTEN_KEEPALIVE int ks_interval() {
  return page->session.TickInterval();
}
EMSCRIPTEN_KEEPALIVE int ks_configured_interval() {
  return page->session.ConfiguredInterval();
}
// The configured interval; while Overdrive is on it applies when Overdrive ends.
EMSCRIPTEN_KEEPALIVE void ks_set_interval(int ms) {
  page->session.SetTickInterval(ms);
}
EMSCRIPTEN_KEEPALIVE int ks_zoom() {
  return page->session.Zoom();
}
EMSCRIPTEN_KEEPALIVE void ks_set_zoom(int zoom) {
  page->session.SetZoom(zoom);
}
EMSCRIPTEN_KEEPALIVE int ks_page() {
  return page->session.SelectedPage();
}
EMSCRIPTEN_KEEPALIVE void ks_set_page(int p) {
  page->session.SelectPage(p);
}
EMSCRIPTEN_KEEPALIVE int ks_angle() {
  return page->session.CurrentSettings().AngleMode;
}
EMSCRIPTEN_KEEPALIVE void ks_set_angle(int mode) {
  page->session.SetAngleMode(mode);
}
EMSCRIPTEN_KEEPALIVE int ks_ascii_mode() {
  return page->session.AsciiMode();
}
EMSCRIPTEN_KEEPALIVE void ks_set_ascii_mode(int on) {
  page->session.SetAsciiMode(on != 0);
}
// The page's stored settings at start, taken over as a settings record is (the values
// the page holds no setting for stay as they are).
EMSCRIPTEN_KEEPALIVE void ks_apply_settings(int zoom, int interval, int page_number, int angle,
                                            int start_mode, int ascii_mode, unsigned text,
                                            unsigned shadow, unsigned background) {
  ks700::SettingsRecord r = page->session.SettingsRecordForExit();
  r.Zoom = zoom;
  r.TickInterval = interval;
  r.SelectedPage = page_number;
  r.AngleMode = angle;
  r.StartMode = start_mode;
  r.AsciiMode = ascii_mode != 0 ? 1 : 0;
  r.TextColour = static_cast<std::int32_t>(text);
  r.TextShadowColour = static_cast<std::int32_t>(shadow);
  r.BackgroundColour = static_cast<std::int32_t>(background);
  page->session.ApplySettingsRecord(r);
}
EMSCRIPTEN_KEEPALIVE void ks_set_start_mode(int mode) {
  page->session.SetStartMode(mode);
}
// Colour 0 text, 1 text shadow, 2 background, as 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE unsigned ks_colour(int which) {
  const ks700::Settings& s = page->session.CurrentSettings();
  return which == 0 ? s.TextColour : which == 1 ? s.TextShadowColour : s.BackgroundColour;
}
// The three colours, shown at once; a running program goes on.
EMSCRIPTEN_KEEPALIVE int ks_set_colours(unsigned text, unsigned shadow, unsigned background) {
  page->session.SetLcdColours(text, shadow, background);
  return Bits(page->session.TakeChanges());
}

// ---- what the page shows -----------------------------------------------------------
// The composed LCD: kHeight rows of kStride bytes, top row first, blue green red.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ks_lcd() {
  return page->session.Lcd().pixels.data();
}
EMSCRIPTEN_KEEPALIVE int ks_lcd_width() {
  return ks700::LcdPicture::kWidth;
}
EMSCRIPTEN_KEEPALIVE int ks_lcd_height() {
  return ks700::LcdPicture::kHeight;
}
EMSCRIPTEN_KEEPALIVE int ks_lcd_stride() {
  return ks700::LcdPicture::kStride;
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ks_sound() {
  return page->session.SoundImage().data();
}
EMSCRIPTEN_KEEPALIVE int ks_sound_length() {
  return static_cast<int>(page->session.SoundImage().size());
}
// The LCD as a capture file, for the page's own download button.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ks_capture_image() {
  page->capture = page->session.CaptureImage();
  return page->capture.data();
}
EMSCRIPTEN_KEEPALIVE int ks_capture_image_length() {
  return static_cast<int>(page->capture.size());
}
EMSCRIPTEN_KEEPALIVE int ks_run_state() {
  return page->session.RunState();
}
EMSCRIPTEN_KEEPALIVE int ks_error_code() {
  return page->session.ErrorCode();
}
EMSCRIPTEN_KEEPALIVE int ks_waits_for_key() {
  return page->session.WaitsForKey();
}

// Texts (90 on: the debugging tools): 90 what the last of their calls said, 91 the
// breakpoints and 92 the watches with their values, a line each, 93 the recorded keys as
// a script, 94 the line the run goes on with.
// Texts: 0 error detail, 1 load message, 2 listing name, 3 the LCD's 12 cells with the
// special characters as their escapes, 4 the loaded listing's text, 5
// and 6 the English of 0 and 1; the trace panel's fields 10 LAST, 11 NEXT, 12 $, 13 the
// context, 14 TRACE2's table, 20 to 45 A to Z; its labels 50 caption, 51 and 52 the
// headings, 53 LAST, 54 NEXT, 55 $, 56 the context, 57 the extended-variable button,
// 58 TRACE2's caption, 59 the product's title, 60 to 85 A to Z; 95 the constants the
// script reads (ConstantsJson). The units stay valid until the next call; ks_text_length
// gives their count.
EMSCRIPTEN_KEEPALIVE const char16_t* ks_text(int which) {
  ks700::Session& s = page->session;
  const ks700::TraceWindowTexts& t = s.TraceTexts();
  std::u16string& out = page->text;
  switch (which) {
    case 0: out = s.ErrorDetail(); break;
    case 1: out = s.LoadMessage(); break;
    case 2: out = s.ListingName(); break;
    case 3: {
      char16_t cells[ks700::kLcdCells];
      s.VisibleCells(cells);
      out = ks700::EscapeForDisplay({cells, std::size(cells)});
      break;
    }
    case 4: out = s.ListingText(); break;
    case 5: out = s.ErrorDetailEnglish(); break;
    case 6: out = s.LoadMessageEnglish(); break;
    case 10: out = t.last; break;
    case 11: out = t.next; break;
    case 12: out = t.dollar; break;
    case 13: out = t.context; break;
    case 14: out = s.ExtendedTraceText(); break;
    case 50: out = ks700::kTraceCaption; break;
    case 51: out = ks700::kTracePositionHeading; break;
    case 52: out = ks700::kTraceVariableHeading; break;
    case 53: out = ks700::kTraceLastLabel; break;
    case 54: out = ks700::kTraceNextLabel; break;
    case 55: out = ks700::kTraceDollarLabel; break;
    case 56: out = ks700::kTraceContextLabel; break;
    case 57: out = ks700::kTraceExtendedButton; break;
    case 58: out = ks700::kTrace2Caption; break;
    case 90: out = page->said; break;
    case 91:
      out.clear();
      for (const std::u16string& b : page->marks.Breakpoints()) out += b + u"\n";
      break;
    case 92:
      out.clear();
      for (const std::u16string& w : page->marks.WatchLines(s)) out += w + u"\n";
      break;
    case 93: out = s.RecordedScript(); break;
    case 94: out = s.NextStatementText(); break;
    case 59: out = ks700::kProductTitle; break;
    case 95: {
      const std::string json = ConstantsJson();
      out.assign(json.begin(), json.end());
      break;
    }
    default:
      if (which >= 20 && which < 20 + 26)
        out = t.variables[which - 20];
      else if (which >= 60 && which < 60 + 26)
        out = ks700::TraceVariableLabel(which - 60);
      else
        out.clear();
  }
  return out.c_str();
}
EMSCRIPTEN_KEEPALIVE int ks_text_length() {
  return static_cast<int>(page->text.size());
}

// ---- fast-forward and the on-screen keyboard ---------------------------------------
// Ticks back to back for up to budget_ms, as the window's fast-forward runs them.
EMSCRIPTEN_KEEPALIVE int ks_run_for(int budget_ms, int max_ticks) {
  return Bits(page->session.RunFor(std::chrono::milliseconds(budget_ms), max_ticks));
}
// Every tick run so far, for the speed shown (a double holds the count exactly).
EMSCRIPTEN_KEEPALIVE double ks_ticks_run() {
  return static_cast<double>(page->session.TicksRun());
}
EMSCRIPTEN_KEEPALIVE int ks_waits_for_step() {
  return page->session.WaitsForStep();
}
EMSCRIPTEN_KEEPALIVE void ks_set_muted(int muted) {
  page->session.SetMuted(muted != 0);
}
// The description line a listing's text carries at its top (the examples' gallery);
// read with ks_text_length.
EMSCRIPTEN_KEEPALIVE const char16_t* ks_listing_description(const char16_t* text, int length) {
  page->text = ks700::ListingDescription(Units(text, length));
  return page->text.c_str();
}
// A device key's legend: what it types in device mode with 0 SHIFT, 1 CTRL, 2 CTRL+SHIFT
// or 3 ALT, escaped; read with ks_text_length. Empty for a key the table does not hold.
EMSCRIPTEN_KEEPALIVE const char16_t* ks_key_text(int unit, int column) {
  page->text =
      ks700::EscapeForDisplay(ks700::Session::DeviceKeyText(static_cast<char16_t>(unit), column));
  return page->text.c_str();
}

// ---- the listing editor ------------------------------------------------------------
// The pending error as the editor shows it: the file's line and column (0 where not
// known), a tab each, then the summary; empty with no error. Read with ks_text_length.
EMSCRIPTEN_KEEPALIVE const char16_t* ks_editor_error() {
  ks700::Session::EditorError e = page->session.ErrorForEditor();
  std::u16string& out = page->text;
  out.clear();
  if (e.summary.empty()) return out.c_str();
  for (char c : std::to_string(e.file_line) + "\t" + std::to_string(e.column) + "\t")
    out.push_back(static_cast<char16_t>(c));
  out += e.summary;
  return out.c_str();
}

// ---- save states, stepping back, breakpoints, recorded keys ----------------------------
// The machine as save-state bytes (ks_state_length of them), null when none could be made.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ks_save_state() {
  if (!page->session.SaveState(page->state, page->said)) return nullptr;
  return page->state.data();
}
EMSCRIPTEN_KEEPALIVE int ks_state_length() {
  return static_cast<int>(page->state.size());
}
// After a step back or a load the machine stands at another tick: the panel shows the
// texts the session rebuilt for it, and the LCD is drawn again.
static int AtAnotherTick() {
  Changes c = page->session.TakeChanges();
  c.lcd = true;
  return Bits(c);
}
// Changes, or -1 when the state does not fit (text 90 says why; nothing changed).
EMSCRIPTEN_KEEPALIVE int ks_load_state(const std::uint8_t* bytes, int length) {
  std::span<const std::uint8_t> state(bytes, static_cast<std::size_t>(std::max(0, length)));
  if (!page->session.LoadState(state, page->said)) return -1;
  return AtAnotherTick();
}
// Back: with the trace panel open one statement, else a press of the held rewind.
EMSCRIPTEN_KEEPALIVE int ks_back(int presses_held) {
  const std::uint64_t gone = page->session.TraceOpen() ? page->session.StepBackStatement()
                                                       : page->session.RewindPress(presses_held);
  page->said = gone == 0 ? u"Nothing to go back to"
                         : u"Back " + ks700::FromUtf8(std::to_string(gone)) + u" ticks";
  return AtAnotherTick();
}
// "P0-30" or "P0-30 if A>5", set or (with no condition) cleared when set; 0 when the line
// does not exist (text 90 says so).
EMSCRIPTEN_KEEPALIVE int ks_toggle_breakpoint(const char16_t* breakpoint, int length) {
  return page->marks.Toggle(page->session, Units(breakpoint, length), page->said);
}
// The breakpoint on a line the trace panel shows (LAST or NEXT), on the run's page.
EMSCRIPTEN_KEEPALIVE int ks_toggle_breakpoint_at(const char16_t* line, int length) {
  const std::u16string breakpoint =
      ks700::LineSpec(page->session.CurrentPage(), Units(line, length));
  if (breakpoint.empty()) return 0;
  return page->marks.Toggle(page->session, breakpoint, page->said);
}
EMSCRIPTEN_KEEPALIVE void ks_clear_breakpoints() {
  page->marks.ClearAll(page->session);
}
EMSCRIPTEN_KEEPALIVE int ks_at_breakpoint() {
  return page->session.AtBreakpoint();
}
EMSCRIPTEN_KEEPALIVE int ks_continue() {
  return Bits(page->session.Continue());
}
EMSCRIPTEN_KEEPALIVE int ks_step() {
  return Bits(page->session.Step());
}
EMSCRIPTEN_KEEPALIVE void ks_add_watch(const char16_t* expression, int length) {
  page->marks.AddWatch(Units(expression, length));
}
EMSCRIPTEN_KEEPALIVE void ks_remove_watch(int index) {
  if (index >= 0) page->marks.RemoveWatch(static_cast<std::size_t>(index));
}
EMSCRIPTEN_KEEPALIVE void ks_start_recording() {
  page->session.StartRecording();
}
EMSCRIPTEN_KEEPALIVE void ks_stop_recording() {
  page->session.StopRecording();
}
EMSCRIPTEN_KEEPALIVE int ks_recording() {
  return page->session.Recording();
}

}  // extern "C"
