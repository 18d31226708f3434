// The player's debugging keys and prompt.
#include "play/debug-desk.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "ks700/text.hpp"

namespace ks700::cli::play {

namespace {

constexpr auto kHeldGap = std::chrono::milliseconds(150);  // a terminal's repeat is faster

std::u16string Number(long long n) {
  return FromUtf8(std::to_string(n));
}

// Strips spaces only, not tabs. A text of nothing but spaces gives an empty string, which callers
// take as no argument.
std::u16string Trim(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(u' ');
  return std::u16string(text.substr(first, last - first + 1));
}

// 1 to 9 for a slot's digit alone, else 0.
int SlotOf(std::u16string_view word) {
  return word.size() == 1 && word[0] >= u'1' && word[0] <= u'9' ? word[0] - u'0' : 0;
}

constexpr const char16_t* kHelp =
    u"save/load [N|FILE]  slot N  break [P0-30] [if A>5]  clear [P0-30]  continue  step  "
    u"watch EXPR  unwatch [N]  record [FILE]  back [N]   Enter carries out, Esc closes";

}  // namespace

std::u16string DebugDesk::SlotPath(int slot) const {
  return QuickSlotPath(StateFolder(), session_.ListingName(), slot);
}

DeskResult DebugDesk::Back(bool trace_open) {
  const auto now = std::chrono::steady_clock::now();
  // Counts presses that come less than 150 ms after the one before: at 0, 40 and 80 ms the run is
  // 0, 1, 2, and a press half a second later starts again at 0.
  back_run_ = now - last_back_ < kHeldGap ? back_run_ + 1 : 0;
  last_back_ = now;
  DeskResult r;
  std::uint64_t gone = 0;
  if (trace_open) {
    gone = session_.StepBackStatement();
  } else {
    gone = session_.RewindPress(back_run_);
  }
  // The calls above return only the ticks gone back; what changed on the way is fetched here for
  // the player to draw.
  r.changes = session_.TakeChanges();
  r.went_back = gone > 0;
  if (gone == 0)
    r.message = u"Nothing to go back to";
  else if (back_run_ == 0)
    r.message = u"Back " + Number(static_cast<long long>(gone)) + u" ticks (Ctrl-\\ held rewinds)";
  else
    r.message = u"Rewinding: tick " + Number(static_cast<long long>(session_.TicksRun()));
  return r;
}

DeskResult DebugDesk::QuickSave() {
  return SaveTo(SlotPath(slot_), u"slot " + Number(slot_));
}

DeskResult DebugDesk::QuickLoad() {
  return LoadFrom(SlotPath(slot_), u"slot " + Number(slot_));
}

DeskResult DebugDesk::SaveTo(const std::u16string& path, const std::u16string& name) {
  DeskResult r;
  const std::size_t slash = path.rfind(u'/');
  // The folder of the path is made first, as saving to a slot may be its first use. With `slash >
  // 0` a file right under the root asks for no folder, and a bare file name needs none.
  if (slash != std::u16string::npos && slash > 0 && !MakeFolder(path.substr(0, slash))) {
    r.message = u"Cannot make the folder " + path.substr(0, slash);
    return r;
  }
  std::u16string message;
  if (!session_.SaveStateFile(path, message))
    r.message = message;
  else
    r.message = u"Saved " + name + u" at tick " +
                Number(static_cast<long long>(session_.TicksRun())) + u": " + path;
  return r;
}

DeskResult DebugDesk::LoadFrom(const std::u16string& path, const std::u16string& name) {
  DeskResult r;
  std::u16string message;
  // A failed load returns with `went_back` false and no changes, so the player keeps the trace
  // texts it has.
  if (!session_.LoadStateFile(path, message)) {
    r.message = u"Not loaded (" + name + u"): " + message;
    return r;
  }
  r.changes = session_.TakeChanges();
  // Set even when the loaded tick is a later one: it tells the player to take its trace texts from
  // the session again.
  r.went_back = true;
  r.message = u"Loaded " + name + u": tick " + Number(static_cast<long long>(session_.TicksRun()));
  return r;
}

// Works in two steps: the first call starts the recording, and the next one writes the script and
// ends it. A file name is refused while nothing is being recorded.
DeskResult DebugDesk::Record(std::u16string_view path) {
  DeskResult r;
  if (!session_.Recording()) {
    if (!path.empty()) {
      r.message = u"Not recording: 'record' starts";
      return r;
    }
    session_.StartRecording();
    r.message = u"Recording keys: 'record FILE' saves them as a --keys script";
    return r;
  }
  std::u16string file(path);
  if (file.empty()) {
    const std::u16string folder = StateFolder();
    // The result is not looked at, since a folder that is not there makes the open below fail, and
    // that is reported.
    MakeFolder(folder);
    std::u16string name(session_.ListingName().empty() ? u"ks700" : session_.ListingName());
    file = folder + u"/" + name + u".keys.txt";
  }
  std::ofstream out(ToUtf8(file), std::ios::binary | std::ios::trunc);
  out << ToUtf8(session_.RecordedScript());
  out.close();
  // One check after the close covers the open, the write and the last flush, as the stream keeps
  // its fail state. On failure the recording goes on, so the keys are kept and another file can be
  // tried.
  if (out.fail()) {
    r.message = u"Cannot write " + file;
    return r;
  }
  session_.StopRecording();
  r.message = u"The keys are in " + file;
  return r;
}

DeskResult DebugDesk::PromptKey(std::uint32_t c, std::u16string_view next_line, int page) {
  DeskResult r;
  if (c == 27) {
    // The typed text stays in `prompt_`, but OpenPrompt clears it before it can show again.
    prompt_open_ = false;
  } else if (c == 8 || c == 127) {
    if (!prompt_.empty()) prompt_.pop_back();
  } else if (c == 10 || c == 13) {
    prompt_open_ = false;
    // Copied because the prompt is emptied before the command runs.
    const std::u16string line = prompt_;
    prompt_.clear();
    return Carry(line, next_line, page);
  } else if (c >= 32 && c <= 0xFFFF && prompt_.size() < 200) {
    // Each accepted character is one UTF-16 unit, so Backspace can remove it with a single
    // pop_back. Other control characters are ignored, as is typing past 200 units.
    prompt_ += static_cast<char16_t>(c);
  }
  return r;
}

DeskResult DebugDesk::Carry(std::u16string_view text, std::u16string_view next_line, int page) {
  const std::u16string line = Trim(text);
  const std::size_t blank = line.find(u' ');
  // Without a blank, substr up to npos takes the whole line. "Break  P0-30 if A>5" splits into
  // "break" and "P0-30 if A>5"; only the command word is lowered, so file names keep their case.
  std::u16string word = line.substr(0, blank);
  for (char16_t& c : word)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  const std::u16string rest = blank == std::u16string::npos ? u"" : Trim(line.substr(blank));
  DeskResult r;
  if (word.empty()) return r;
  if (word == u"save" || word == u"load") {
    // "save 3" uses slot 3 for this call and leaves the current slot alone. "save 12" is no slot
    // digit, so 12 is taken as a file name.
    const int slot = rest.empty() ? slot_ : SlotOf(rest);
    const std::u16string path = slot > 0 ? SlotPath(slot) : rest;
    const std::u16string name = slot > 0 ? u"slot " + Number(slot) : rest;
    return word == u"save" ? SaveTo(path, name) : LoadFrom(path, name);
  }
  if (word == u"slot") {
    if (SlotOf(rest) == 0) {
      r.message = u"A quick slot is 1 to 9";
    } else {
      slot_ = SlotOf(rest);
      r.message = u"Quick slot " + Number(slot_) + u": " + SlotPath(slot_);
    }
    return r;
  }
  if (word == u"break" || word == u"b") {
    std::u16string breakpoint = rest;
    // An upper-case copy only for finding a leading IF; the breakpoint keeps the text as typed.
    // With NEXT on P0-30, "if A>5" becomes "P0-30 if A>5".
    std::u16string upper = rest;
    for (char16_t& c : upper)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    // No line, or only a condition: the line NEXT shows.
    if (rest.empty() || upper.rfind(u"IF ", 0) == 0) {
      const std::u16string at = LineSpec(page, next_line);
      if (at.empty()) {
        r.message = u"NEXT shows no line: give one, as break P0-30";
        return r;
      }
      breakpoint = rest.empty() ? at : at + u" " + rest;
    }
    marks_.Toggle(session_, breakpoint, r.message);
    return r;
  }
  if (word == u"clear") {
    if (rest.empty()) {
      marks_.ClearAll(session_);
      r.message = u"All breakpoints cleared";
    } else {
      marks_.Clear(session_, rest, r.message);
    }
    return r;
  }
  if (word == u"continue" || word == u"c" || word == u"step" || word == u"s") {
    if (!session_.AtBreakpoint()) {
      r.message = u"Not stopped at a breakpoint";
      return r;
    }
    // The first letter is enough, as only continue, c, step and s get here.
    r.changes = word[0] == u'c' ? session_.Continue() : session_.Step();
    return r;
  }
  if (word == u"watch") {
    if (rest.empty())
      r.message = u"watch takes an expression, as watch A*2";
    else
      marks_.AddWatch(rest);
    return r;
  }
  if (word == u"unwatch") {
    if (rest.empty()) {
      marks_.ClearWatches();
    } else {
      // Watches count from 1 for the user and from 0 in `marks_`, so "unwatch 2" removes index 1.
      // Text that is no number reads as 0 and is refused before the subtraction could wrap.
      const int n = std::atoi(ToUtf8(rest).c_str());
      if (n < 1 || !marks_.RemoveWatch(static_cast<std::size_t>(n - 1)))
        r.message = u"No watch " + rest;
    }
    return r;
  }
  if (word == u"record") return Record(rest);
  if (word == u"back") {
    // No number means one tick; a word reads as 0 and is refused below.
    const long long n = rest.empty() ? 1 : std::atoll(ToUtf8(rest).c_str());
    if (n < 1) {
      r.message = u"back takes a number of ticks";
      return r;
    }
    const std::uint64_t gone = session_.StepBack(static_cast<std::uint64_t>(n));
    r.changes = session_.TakeChanges();
    r.went_back = gone > 0;
    // Gives the ticks actually gone back, as returned by StepBack, and not the number asked for.
    r.message = gone > 0 ? u"Back " + Number(static_cast<long long>(gone)) + u" ticks"
                         : u"Nothing to go back to";
    return r;
  }
  if (word == u"help" || word == u"?") {
    r.message = kHelp;
    return r;
  }
  r.message = u"Unknown: " + word + u" (help lists the commands)";
  return r;
}

std::vector<std::u16string> DebugDesk::PromptLines() const {
  if (!prompt_open_) return {};
  return {u"debug> " + prompt_ + u"_", kHelp};
}

std::vector<std::u16string> DebugDesk::TraceLines() const {
  std::vector<std::u16string> lines;
  if (!marks_.Breakpoints().empty()) {
    std::u16string b = u"breakpoints:";
    for (const std::u16string& breakpoint : marks_.Breakpoints()) b += u"  " + breakpoint;
    lines.push_back(b);
  }
  // Numbered from 1, as unwatch takes them.
  int n = 0;
  for (const std::u16string& w : marks_.WatchLines(session_))
    lines.push_back(u"watch " + Number(++n) + u": " + w);
  return lines;
}

std::u16string DebugDesk::TitleTags() const {
  // Each tag brings its own two leading spaces, so the player can append the result straight to
  // its title.
  std::u16string tags = u"  slot " + Number(slot_);
  if (session_.Recording()) tags += u"  REC";
  if (session_.AtBreakpoint()) tags += u"  BREAK";
  return tags;
}

}  // namespace ks700::cli::play
