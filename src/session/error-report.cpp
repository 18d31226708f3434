// The texts of how a run stands, for the runner now and the other front ends later.
#include "session/error-report.hpp"

#include <string_view>

#include "machine/text.hpp"
#include "session/session-access.hpp"
#include "store/listing-loader.hpp"

namespace ks700 {

namespace {

std::u16string Decimal(long long n) {
  std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

bool InListing(const Machine& m, TextPos at) {
  const std::vector<char16_t>& text = m.store.ListingText;
  return at != nullptr && !text.empty() && at > text.data() && at < text.data() + text.size();
}

// The current line's slot, or nullptr when the engine stands in no line of the listing.
const LineSlot* CurrentSlot(const Machine& m) {
  const int page = m.engine.CurrentPage, line = m.engine.CurrentLine;
  if (!m.store.listing_loaded || page < 0 || page >= kPageCount || line < 0 ||
      line >= kLineSlotsPerPage)
    return nullptr;
  const LineSlot& slot = m.store.Program.pages[page].slots[line];
  return slot.used && InListing(m, slot.text) ? &slot : nullptr;
}

std::u16string LinePlace(const Machine& m) {
  const LineSlot* slot = CurrentSlot(m);
  if (slot == nullptr) return u"";
  return u"P" + Decimal(m.engine.CurrentPage) + u"-" + slot->label;
}

// The line of the current page whose text holds `at`: a statement that ended its line
// has moved the CurrentLine on while its wait is still shown.
std::u16string PlaceOf(const Machine& m, TextPos at) {
  const int page = m.engine.CurrentPage;
  if (!m.store.listing_loaded || page < 0 || page >= kPageCount || !InListing(m, at))
    return LinePlace(m);
  const ks700::Page& p = m.store.Program.pages[page];
  const int count = m.store.Program.entries[page].line_count;
  const LineSlot* found = nullptr;
  for (int s = 0; s < count && s < kLineSlotsPerPage && p.slots[s].used; ++s)
    if (p.slots[s].text <= at) found = &p.slots[s];
  if (found == nullptr) return LinePlace(m);
  TextPos end = found->text;
  while (*end != 0 && *end != u'\n') ++end;
  if (at > end) return LinePlace(m);
  return u"P" + Decimal(page) + u"-" + found->label;
}

bool EndsLine(char16_t c) {
  return c == 0 || c == u'\n' || c == u'\r';
}

// The statement of the current line that holds the scan position (the first when it
// holds none): its first word when that is a keyword, "assignment" for a variable.
std::u16string StatementName(const Machine& m) {
  const LineSlot* slot = CurrentSlot(m);
  if (slot == nullptr) return u"";
  TextPos at = m.eval.TokenStart;
  TextPos start = slot->text, p = slot->text;
  bool quoted = false;
  for (; !EndsLine(*p); ++p) {
    if (*p == u'"') quoted = !quoted;
    if (*p != u':' || quoted) continue;
    if (at != nullptr && at <= p) break;
    start = p + 1;
  }
  if (at == nullptr || at > p) {  // not in this line: the line's first statement
    start = slot->text;
  }
  while (*start == u' ' || *start == u'\t') ++start;
  std::u16string word;
  for (TextPos q = start; (*q >= u'A' && *q <= u'Z') || (*q >= u'a' && *q <= u'z') ||
                          (!word.empty() && (*q == u'$' || *q == u'#'));
       ++q)
    word += (*q >= u'a' && *q <= u'z') ? static_cast<char16_t>(*q - 32) : *q;
  bool variable = word.size() == 1 || (word.size() == 2 && word[1] == u'$') || *start == u'$';
  if (variable) return u"assignment";
  return word;
}

std::u16string FirstLine(std::u16string_view text) {
  std::size_t end = text.find_first_of(u"\r\n");
  return std::u16string(text.substr(0, end));
}

// A detail's text with real line ends and no blanks left at their ends.
std::u16string Lines(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
    if (text[i] == u'\r') continue;
    if (text[i] == u'\n')
      while (!out.empty() && out.back() == u' ') out.pop_back();
    out += text[i];
  }
  while (!out.empty() && (out.back() == u'\n' || out.back() == u' ')) out.pop_back();
  return out;
}

// Where the error stands in the file: the line and column from 1, the line's text, and
// a mark under the spot the scanner read last.
std::u16string Where(const Machine& m) {
  const LineSlot* slot = CurrentSlot(m);
  if (slot == nullptr) return u"";
  TextPos line_start = slot->text;
  const char16_t* first = m.store.ListingText.data() + 1;
  while (line_start > first && line_start[-1] != u'\n') --line_start;
  TextPos line_end = slot->text;
  while (!EndsLine(*line_end)) ++line_end;
  TextPos at = m.eval.TokenStart;
  bool spot = at != nullptr && at >= line_start && at <= line_end;
  std::u16string out = u"page " + Decimal(m.engine.CurrentPage) + u", line " + slot->label +
                       u": line " + Decimal(store::FileLineAt(m, slot->text)) + u" of the file";
  if (spot) out += u", column " + Decimal(at - line_start + 1);
  out += u"\n  ";
  for (TextPos p = line_start; p < line_end; ++p) out += *p == u'\t' ? u' ' : *p;
  if (spot) out += u"\n  " + std::u16string(static_cast<std::size_t>(at - line_start), u' ') + u"^";
  return out;
}

}  // namespace

bool ErrorSpot(const Machine& m, int& file_line, int& column) {
  file_line = column = 0;
  if (m.engine.ErrorCode == 0 || m.engine.ErrorCode == error::kLoad ||
      m.engine.RunState == run::kCommandError)
    return false;
  const LineSlot* slot = CurrentSlot(m);
  if (slot == nullptr) return false;
  TextPos line_start = slot->text;
  const char16_t* first = m.store.ListingText.data() + 1;
  while (line_start > first && line_start[-1] != u'\n') --line_start;
  TextPos line_end = slot->text;
  while (!EndsLine(*line_end)) ++line_end;
  TextPos at = m.eval.TokenStart;
  file_line = store::FileLineAt(m, slot->text);
  if (at != nullptr && at >= line_start && at <= line_end)
    column = static_cast<int>(at - line_start) + 1;
  return true;
}

std::u16string ErrorPlace(const Machine& m) {
  const int code = m.engine.ErrorCode;
  if (code == 0) return u"";
  std::u16string err = u"ERR" + Decimal(code <= error::kUnraised1 ? -9 - code : 2);
  if (m.engine.RunState == run::kCommandError ||
      (code == error::kInputValue && m.engine.BaseState == run::kCommandLine))
    return err + u" on the command line";
  std::u16string place = LinePlace(m);
  if (code == error::kLoad || place.empty()) return err;
  std::u16string name = StatementName(m);
  return err + u" at " + place + (name.empty() ? u"" : u" (" + name + u")");
}

std::u16string ErrorSummary(const Session& session) {
  std::u16string place = ErrorPlace(SessionAccess::MachineOf(session));
  std::u16string english = FirstLine(session.ErrorDetailEnglish());
  if (english.empty()) return place;
  return place + u": " + english;
}

std::u16string ErrorReport(const Session& session) {
  const Machine& m = SessionAccess::MachineOf(session);
  std::u16string detail = Lines(session.ErrorDetail());
  if (detail.empty()) return u"";
  std::u16string place = ErrorPlace(m);
  if (place.empty()) place = u"no error pending; the last detail";
  std::u16string out = place + u"\n\n" + detail + u"\n\n" + Lines(session.ErrorDetailEnglish());
  // A command-line error has no report, and so no place in the file.
  if (m.engine.RunState != run::kCommandError) {
    std::u16string where = Where(m);
    if (!where.empty()) out += u"\n\n" + where;
  }
  return out + u"\n";
}

std::u16string LoadPlace(const Machine& m) {
  if (m.store.load_failure_line <= 0) return u"";
  std::u16string out = u"line " + Decimal(m.store.load_failure_line) + u" of the file";
  if (m.store.load_failure_page >= 0) out += u", page P" + Decimal(m.store.load_failure_page);
  return out;
}

std::u16string WaitingFor(const Session& session) {
  const Machine& m = SessionAccess::MachineOf(session);
  if (!session.WaitsForKey() || m.engine.ErrorCode != 0) return u"";
  const std::u16string at = PlaceOf(m, m.eval.TokenStart);
  const std::u16string in_program = at.empty() ? u"" : u" at " + at;
  switch (m.engine.RunState) {
    case run::kInputEntry: return u"INPUT" + in_program;
    case run::kOutputWait: return u"the Enter that ends a PRINT wait" + in_program;
    case run::kStopped: return u"the Enter that goes on after STOP" + in_program;
    case run::kCommandLine:
      // An empty command line is where every run ends; a typed line waits for Enter.
      if (m.input.Edit.text[0] != 0) return u"the Enter that runs the typed command line";
      return u"";
    default: break;
  }
  if (m.engine.StatementContext == context::kInputPrompt ||
      m.engine.StatementContext == context::kInputError ||
      m.engine.StatementContext == context::kInputAgain)
    return u"INPUT" + in_program;
  return u"";
}

std::u16string KeyLoopAt(const Session& session) {
  const Machine& m = SessionAccess::MachineOf(session);
  if (m.engine.RunState != run::kRunning || m.engine.BaseState != 0) return u"";
  const LineSlot* slot = CurrentSlot(m);
  if (slot == nullptr) return u"";
  bool quoted = false;
  for (TextPos p = slot->text; !EndsLine(*p); ++p) {
    if (*p == u'"') quoted = !quoted;
    if (quoted) continue;
    if ((p[0] == u'K' || p[0] == u'k') && (p[1] == u'E' || p[1] == u'e') &&
        (p[2] == u'Y' || p[2] == u'y'))
      return u"KEY$ in a loop at " + LinePlace(m);
  }
  return u"";
}

}  // namespace ks700
