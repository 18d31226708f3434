// The headless run: virtual ticks back to back, keys from a script pressed when the
// machine waits for one, and a frame printed whenever the LCD changes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "key-script.hpp"
#include "ks700/platform.hpp"
#include "ks700/session.hpp"
#include "wav-recorder.hpp"

namespace ks700::cli {

struct RunOptions {
  std::u16string listing;  // empty with --command and no listing
  bool has_listing = false;
  int page = 0;
  bool command_line = false;
  std::vector<KeyToken> keys;
  long long max_ticks = 10000000;
  bool show_ticks = false;
  enum class Detail { kNone, kReport, kLine };
  Detail detail = Detail::kNone;  // --detail: the report on lines; --detail=line: one line
  bool show_time = false;         // --show-time: the device time the run took
  bool vars = false;
  bool auto_enter = false;   // answers output waits and stops with Enter when keys run out
  bool compile = true;       // --no-compile: every statement through the normal path
  bool ascii_mode = true;    // the key mode; ASCII as on a first start without settings
  std::u16string clipboard;  // the clipboard's text before the run
  std::string snap_path;     // --snap: the LCD at the end, in the capture format
  bool glyphs = false;       // --glyphs: frames with Unicode look-alikes, not escapes
  bool has_seed = false;     // --seed: RAN#'s sequence from `seed`; else the fixed start
  std::uint32_t seed = 0;
  std::string wav_path;          // --wav: where to record what the run sounded; empty when not
  bool page_given = false;       // --page was given: it wins over the settings file's page
  bool key_mode_given = false;   // --key-mode was given: it wins over the settings file's
  std::u16string settings_path;  // --settings: a settings record read as at start
  std::u16string var_file;       // --var-file: a variables file read as at start
  bool trace = false;            // --trace: the trace window open from the start
  std::string gif_path;          // --gif: where to record the LCD as it changed; empty when not
  int gif_scale = 1;             // --gif-scale: GIF pixels for an LCD pixel, each way
  std::u16string state_in;       // --state-in: go on from this saved state
  std::u16string state_out;      // --state-out: the state at the end goes here
  std::vector<std::u16string> breaks;  // --break: "P0-30" or "P0-30 if A>5"
  std::string record_path;             // --record: the keys of the run, as a script
};

// The runner's host: sound into the --wav recording (or nowhere), messages and files on
// the terminal, a clipboard of its own.
class RunnerHost : public QuietPlatform {
 public:
  void PlaySound(std::span<const std::uint8_t> wav_image) override;
  void StopSound() override;
  void ShowMessage(const Message& message) override;
  int CopyToClipboard(std::u16string_view text) override;
  bool PasteFromClipboard(std::u16string& text) override;

  std::u16string clipboard;
  WavRecorder* recorder = nullptr;  // set with --wav
  long long tick = 1;               // the tick being run, for the recording
};

// A message the system shows, for standard error: the text, and on the next line its
// English when it differs.
std::string MessageLines(const Message& message);
// A failed load's message and its English, which also names the file's line and page.
std::string LoadMessageLines(const Session& session);

// Runs to the end; returns the exit status (0, 3 error pending, 4 tick limit, 1 load or
// a state that does not fit, 5 snapshot not written, 6 the --wav file could not be
// written, 7 nor the --gif file, 8 the keys ran out while the program waits for one,
// 9 the --state-out file could not be written).
int RunListing(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ks700::cli
