// Quick slots' files, breakpoints from trace lines, and the marks a trace view lists.
#include "debug-marks.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ks700/text.hpp"

namespace ks700 {

namespace {

// Only a to z change; other characters, accented letters included, pass through unchanged.
std::u16string Upper(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

// The line a breakpoint names, "P0-30", without its condition, in capitals: two breakpoints of one
// line compare equal.
std::u16string LineOf(std::u16string_view breakpoint) {
  // Capitals come first so that " if " in any case is found. "  p0-30 if a>5" becomes "P0-30"; a
  // text of blanks alone becomes empty.
  std::u16string text = Upper(breakpoint);
  const std::size_t at = text.find(u" IF ");
  if (at != std::u16string::npos) text.resize(at);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  const std::size_t first = text.find_first_not_of(u' ');
  return first == std::u16string::npos ? std::u16string() : text.substr(first);
}

}  // namespace

std::u16string StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is passed over and HOME is tried instead, while HOME only has to be
  // non-empty.
  if (state != nullptr && state[0] == '/') return FromUtf8(state) + u"/ks700";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != 0) return FromUtf8(home) + u"/.local/state/ks700";
  return {};
}

// Slot numbers outside the range are clamped, so 0 means slot 1 and 12 means slot 9. Folder "/s",
// listing "GAME" and slot 3 give "/s/GAME.slot3.ks7s". An empty folder adds no slash, which leaves
// the path relative.
std::u16string QuickSlotPath(std::u16string_view folder, std::u16string_view listing_name,
                             int slot) {
  std::u16string name = listing_name.empty() ? u"ks700" : std::u16string(listing_name);
  std::u16string path(folder);
  if (!path.empty() && path.back() != u'/') path += u'/';
  return path + name + u".slot" + FromUtf8(std::to_string(std::clamp(slot, 1, 9))) + u".ks7s";
}

bool MakeFolder(std::u16string_view folder) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(ToUtf8(folder)), error);
  // The result rests on this test, not on the error of the creation: a folder that already exists
  // counts as success, and a plain file of that name gives false.
  return std::filesystem::is_directory(std::filesystem::path(ToUtf8(folder)), error);
}

std::u16string LineSpec(int page, std::u16string_view trace_line) {
  const std::size_t blank = trace_line.find(u' ');
  // A line that starts with a blank has no label, and one without a blank is not taken as a label
  // alone. On page 0, "30 A=1" gives "P0-30".
  if (blank == 0 || blank == std::u16string_view::npos) return {};
  return u"P" + FromUtf8(std::to_string(page)) + u"-" + std::u16string(trace_line.substr(0, blank));
}

bool DebugMarks::Set(Session& session, std::u16string_view breakpoint, std::u16string& message) {
  // The session decides first. When it refuses, the list is untouched and message keeps what the
  // session put there.
  if (!session.SetBreakpoint(breakpoint, message)) return false;
  const std::u16string line = LineOf(breakpoint);
  // LineOf ignores case and condition, so "P0-30 if A>5" takes the place of "p0-30" and the list
  // holds one entry per line. The new entry goes to the end, so the order is that of the latest
  // setting.
  std::erase_if(breakpoints_, [&](const std::u16string& b) { return LineOf(b) == line; });
  std::u16string shown(breakpoint);
  const std::size_t first = shown.find_first_not_of(u' ');
  breakpoints_.push_back(shown.substr(first));
  message = u"Breakpoint at " + breakpoints_.back();
  return true;
}

bool DebugMarks::Toggle(Session& session, std::u16string_view breakpoint, std::u16string& message) {
  const std::u16string line = LineOf(breakpoint);
  const bool set = std::any_of(breakpoints_.begin(), breakpoints_.end(),
                               [&](const std::u16string& b) { return LineOf(b) == line; });
  // With a condition it is set anew: the line keeps a breakpoint, with the new condition.
  const bool has_condition = Upper(breakpoint).find(u" IF ") != std::u16string::npos;
  // A plain breakpoint clears the line even when the one set there has a condition, because Clear
  // also compares by line alone.
  if (set && !has_condition) return Clear(session, breakpoint, message);
  return Set(session, breakpoint, message);
}

bool DebugMarks::Clear(Session& session, std::u16string_view breakpoint, std::u16string& message) {
  const std::u16string line = LineOf(breakpoint);
  auto found = std::find_if(breakpoints_.begin(), breakpoints_.end(),
                            [&](const std::u16string& b) { return LineOf(b) == line; });
  if (found == breakpoints_.end()) {
    message = u"No breakpoint at " + line;
    return false;
  }
  // The session finds the line by its page and label.
  const std::size_t dash = line.find(u'-');
  // A match in the list means that the session accepted this line earlier, so the text has its
  // page and label form. The page is the single digit after the P: "P0-30" gives page 0 and label
  // "30".
  session.ClearBreakpoint(line[1] - u'0', std::u16string_view(line).substr(dash + 1));
  breakpoints_.erase(found);
  message = u"Breakpoint at " + line + u" cleared";
  return true;
}

void DebugMarks::ClearAll(Session& session) {
  session.ClearBreakpoints();
  breakpoints_.clear();
}

// Blank input is ignored and leading blanks are dropped before the search for a duplicate. Case
// and trailing blanks count, so "A" and "a" are two watches.
void DebugMarks::AddWatch(std::u16string_view expression) {
  std::u16string e(expression);
  const std::size_t first = e.find_first_not_of(u' ');
  if (first == std::u16string::npos) return;
  e = e.substr(first);
  if (std::find(watches_.begin(), watches_.end(), e) == watches_.end()) watches_.push_back(e);
}

// The index follows the order of Watches and WatchLines. Removing one moves the later ones down by
// one, so indexes held from before no longer fit.
bool DebugMarks::RemoveWatch(std::size_t index) {
  if (index >= watches_.size()) return false;
  watches_.erase(watches_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

std::vector<std::u16string> DebugMarks::WatchLines(Session& session) const {
  std::vector<std::u16string> lines;
  for (const std::u16string& w : watches_) {
    std::u16string value;
    std::u16string line = w;
    // value serves both outcomes: the result when Watch succeeds, the message when it fails. Only
    // the separator tells them apart.
    line += session.Watch(w, value) ? u" = " : u": ";
    line += value;
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ks700
