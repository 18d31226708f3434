// What the front ends share around the session's save states and breakpoints: where the
// quick slots lie, a breakpoint taken from a line the trace view shows, and the list of
// breakpoints and watch expressions a trace view shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ks700/session.hpp"

namespace ks700 {

// The user's state folder for ks700: $XDG_STATE_HOME/ks700, else ~/.local/state/ks700;
// empty when neither variable is set.
std::u16string StateFolder();
// Quick slot `slot` (1 to 9) of a listing in `folder`: "<listing name>.slot<N>.ks7s", or
// "ks700.slot<N>.ks7s" without a listing.
std::u16string QuickSlotPath(std::u16string_view folder, std::u16string_view listing_name,
                             int slot);
// Makes the folder (and those above it); false when it cannot be made.
bool MakeFolder(std::u16string_view folder);

// "P<page>-<label>" of a line as the trace view shows it ("30 A=1", "30 ◆A=1"): the label
// is what comes before the first blank. Empty for a line without one.
std::u16string LineSpec(int page, std::u16string_view trace_line);

// The breakpoints set through a front end, as written ("P0-30", "P0-30 if A>5"), and the
// watch expressions, kept in step with the session.
class DebugMarks {
 public:
  // Sets the breakpoint of `breakpoint`, replacing one on the same line; message says what
  // was done or why not.
  bool Set(Session& session, std::u16string_view breakpoint, std::u16string& message);
  // Clears the breakpoint on the line of `breakpoint` when one is set there, else sets it.
  bool Toggle(Session& session, std::u16string_view breakpoint, std::u16string& message);
  bool Clear(Session& session, std::u16string_view breakpoint, std::u16string& message);
  void ClearAll(Session& session);
  const std::vector<std::u16string>& Breakpoints() const { return breakpoints_; }

  void AddWatch(std::u16string_view expression);
  bool RemoveWatch(std::size_t index);  // 0 is the first
  void ClearWatches() { watches_.clear(); }
  const std::vector<std::u16string>& Watches() const { return watches_; }
  // "EXPR = value" for each watch, or "EXPR: message" when it does not evaluate.
  std::vector<std::u16string> WatchLines(Session& session) const;

 private:
  std::vector<std::u16string> breakpoints_;
  std::vector<std::u16string> watches_;
};

}  // namespace ks700
