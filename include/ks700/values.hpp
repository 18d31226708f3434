// The small values a front end exchanges with its session: the modifiers held, what a
// call changed, the run states, a variable's value and a word check's finding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks700 {

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// What a call changed, for the front end to show. Flags only ever turn on during one
// call; every call starts from none. The one channel for what the engine asked of the
// front end, the trace window included.
struct Changes {
  bool cells = false;          // the 12 visible characters differ from the last ones
  bool lcd = false;            // anything on the LCD: cells, indicators or the sheet
  bool sound_started = false;  // SoundImage() holds the note now looping
  bool sound_stopped = false;
  bool trace_toggle = false;   // BREAK or TRACE asked the trace window to open or close
  bool trace_refresh = false;  // the trace window should show the new position
  bool trace_reload = false;   // a run started: the trace window reads the listing again
  bool zoom = false;           // F1 or F2 changed Zoom()
  bool interval = false;       // TickInterval() changed (Overdrive)
  bool listing = false;        // a listing was opened, reloaded or dropped (the title)
  bool message = false;        // Platform::ShowMessage was called
  int capture = -2;            // F5: the capture's number, -1 when none was made

  Changes& operator|=(const Changes& other);
};

inline constexpr int kPageCount = 10;  // pages P0 to P9

// The machine's run states, as RunState() answers them.
namespace run {
inline constexpr int kRunning = 0, kOutputWait = 1, kInputEntry = 2, kStopped = 3;
inline constexpr int kHalted = 4, kPageSelect = 5, kCommandLine = 6, kCommandError = 7;
inline constexpr int kBreakDisplay = 8, kFinished = 9;
}  // namespace run

// One variable as a front end reads it: A to Z are slots 0 to 25, the extended ones 26
// to 221, $ is 222.
struct VariableValue {
  enum class Kind { kUnassigned, kNumber, kString };
  Kind kind = Kind::kUnassigned;
  double number = 0;
  std::u16string_view text;  // a string's units up to its 0; valid until the next call
};
inline constexpr int kVariableCount = 223;
inline constexpr int kDollarVariable = 222;

// What a loaded listing holds: the pages used with their lines, and the DATA items.
struct PageSummary {
  int page = 0;
  int lines = 0;
};
struct ListingSummary {
  std::vector<PageSummary> pages;
  int lines = 0;
  int data_items = 0;
};

// A word of the loaded listing that this BASIC does not know or that no statement takes.
struct WordFinding {
  int page = 0;
  int line = 0;            // the line slot
  std::u16string label;    // the line number as written
  int column = 0;          // units from the start of the file's line to the word
  std::u16string word;     // as written in the listing
  std::u16string problem;  // English: what is wrong with it
  std::u16string advice;   // English: what to write here instead; empty when no usual cause
};

}  // namespace ks700
