// The player's debugging keys and prompt: quick save slots, stepping back and rewinding,
// breakpoints, watches and recorded keys, all through session calls. No terminal calls
// here: the player hands over the keys and shows the lines and messages.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "debug-marks.hpp"
#include "ks700/session.hpp"

namespace ks700::cli::play {

// What a desk action did, for the player to show.
struct DeskResult {
  std::u16string message;  // empty: nothing to say
  Changes changes;
  bool went_back = false;  // the machine stands at another tick: the trace texts are the session's
};

class DebugDesk {
 public:
  explicit DebugDesk(Session& session) : session_(session) {}

  // Ctrl-\: with the trace view open one statement back, else a stretch of ticks; held
  // down (the terminal's repeat presses it again and again) it goes further each time.
  DeskResult Back(bool trace_open);
  DeskResult QuickSave();  // Ctrl-^
  DeskResult QuickLoad();  // Ctrl-_

  // Ctrl-] opens the prompt; while it is open every key is the prompt's.
  bool PromptOpen() const { return prompt_open_; }
  void OpenPrompt() {
    prompt_open_ = true;
    prompt_.clear();
  }
  // A character, Backspace (8, 127), Enter (10, 13) or Esc (27); `next_line` is NEXT of
  // the trace view and `page` the page it stands on, for a breakpoint on it.
  DeskResult PromptKey(std::uint32_t c, std::u16string_view next_line, int page);
  DeskResult Carry(std::u16string_view line, std::u16string_view next_line, int page);

  // The prompt and its help while it is open.
  std::vector<std::u16string> PromptLines() const;
  // The breakpoints and watches, for the trace view.
  std::vector<std::u16string> TraceLines() const;
  // "slot 1", "REC", "BREAK": for the title.
  std::u16string TitleTags() const;
  int Slot() const { return slot_; }
  // Where a quick slot lies; the test can move it.
  std::u16string SlotPath(int slot) const;

 private:
  DeskResult SaveTo(const std::u16string& path, const std::u16string& name);
  DeskResult LoadFrom(const std::u16string& path, const std::u16string& name);
  DeskResult Record(std::u16string_view path);

  Session& session_;
  DebugMarks marks_;
  int slot_ = 1;
  bool prompt_open_ = false;
  std::u16string prompt_;
  std::chrono::steady_clock::time_point last_back_;
  int back_run_ = 0;  // presses of a held Ctrl-\ so far
};

}  // namespace ks700::cli::play
