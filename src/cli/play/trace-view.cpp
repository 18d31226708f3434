// Trace texts for the player.
#include "cli/play/trace-view.hpp"

#include <cstdio>

#include "cli/frames.hpp"
#include "machine/text.hpp"

namespace ks700::cli::play {

namespace {

// Turns the machine's scan position, variables and statement context into strings that TraceTexts
// keeps as its own copies. Refresh moves the old next text to last before it builds the new one,
// so calling it twice for one statement would lose the real last one. StatementContext indexes
// this table, so the order of the names matters.
constexpr const char* kContextNames[] = {"TOP", "VAL", "STR", "IF",  "GOTO", "RAN",
                                         "RND", "PRT", "FOR", "INP", "PRTS"};

std::string Quoted(const char16_t* text) {
  return "\"" + EscapedText(text) + "\"";
}

std::string SlotText(const VariableSlot& s) {
  if (s.type == 1) return Quoted(s.text);
  char buf[32];
  // Six significant digits: 1234567 shows as 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%g", s.number);
  return buf;
}

// The label, a blank and the line's text, with a black diamond before the character
// at the scan position.
std::string PositionText(const Machine& m) {
  const EngineState& e = m.engine;
  if (e.CurrentPage < 0 || e.CurrentPage >= kPageCount || e.CurrentLine < 0 ||
      e.CurrentLine >= kLineSlotsPerPage)
    return {};
  const LineSlot& slot = m.store.Program.pages[e.CurrentPage].slots[e.CurrentLine];
  if (!slot.used || slot.text == nullptr) return {};
  std::u16string out(slot.label);
  out += u' ';
  const char16_t* end = m.store.ListingText.data() + m.store.ListingText.size();
  // slot.text is the TAB or blank after the label; the statements follow it.
  if (m.eval.ScanCursor == slot.text) out += u'\u25C6';
  for (const char16_t* p = slot.text + 1;; ++p) {
    // Tested before the end check, so a cursor at the line's end still gets its mark. With label
    // 10 and the cursor on '=', "A=1" becomes "10 A◆=1" before escaping.
    if (p == m.eval.ScanCursor) out += u'\u25C6';
    if (p >= end || *p == 0 || *p == u'\n' || *p == u'\r' || *p == 26) break;
    out += *p == u'\t' ? u' ' : *p;
  }
  out += u'\0';
  return EscapedText(out.c_str());
}

}  // namespace

void TraceTexts::Clear() {
  last_.clear();
  next_.clear();
  dollar_.clear();
  context_.clear();
  variables_.fill("-------");
}

void TraceTexts::Refresh(const Machine& m) {
  last_ = next_;
  // The typed line replaces last_, while next_ stays for the following call to move down.
  if (m.engine.BaseState == run::kCommandLine)
    last_ = EscapedText(m.input.CommandBuffer);
  else
    next_ = PositionText(m);
  dollar_ = Quoted(m.eval.Variables[kDollarSlot].text);
  for (int i = 0; i < 26; ++i) {
    const VariableSlot& s = m.eval.Variables[i];
    // A slot of type -1 keeps its earlier text, which after Clear is the dashes.
    if (s.type != -1) variables_[i] = SlotText(s);
  }
  int c = m.engine.StatementContext;
  context_ = c >= 0 && c < static_cast<int>(std::size(kContextNames)) ? kContextNames[c] : "";
}

}  // namespace ks700::cli::play
