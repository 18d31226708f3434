// Error reporting: RaiseError's display text and state change, and the detail report.
#include "machine/errors.hpp"

#include <iterator>

#include "machine/display-line.hpp"
#include "machine/state-change.hpp"

namespace ks700 {

namespace {

// An error code becomes a short text on the display line and a new run state, while ErrorDetail
// takes a longer Japanese report. ReportError does both: message first, then page, line, label and
// source excerpt, then the raise. DetailRecord keeps the values behind the report, from which
// ErrorDetailEnglish builds the English later. CurrentPage, CurrentLine and TokenStart must still
// describe the failing statement when an error is reported.
struct ErrorText {
  int code;
  const char16_t* format;  // with the page and the line's label where it shows them
};

// The device's error texts, from -5 down to -19.
constexpr ErrorText kErrorTexts[] = {
    {error::kLoad, u"ERR2"},
    {error::kInputValue, u"ERR2"},
    {error::kUnraised1, u"ERR1 P%1d-%s"},
    {error::kSyntax, u"ERR2 P%1d-%s"},
    {error::kMath, u"ERR3 P%1d-%s"},
    {error::kLineNotFound, u"ERR4 P%1d-%s"},
    {error::kRange, u"ERR5 P%1d-%s"},
    {error::kVariable, u"ERR6 P%1d-%s"},
    {error::kNesting, u"ERR7 P%1d-%s"},
    {error::kUnraised8, u"ERR8 P%1d-%s"},
    {error::kUnraised9, u"ERR9 P%1d-%s"},
    {error::kUnraised10, u"ERR10"},
};
static_assert(std::size(kErrorTexts) == 12);

// On the command line the text keeps its error number only ("ERR2").
constexpr int kCommandLineTextChars = 4;

const char16_t* DisplayTextFormat(int code) {
  for (const ErrorText& t : kErrorTexts)
    if (t.code == code) return t.format;
  return u"ERR2";
}

const char16_t* CurrentLabel(const Machine& m) {
  int page = m.engine.CurrentPage, line = m.engine.CurrentLine;
  if (page < 0 || page >= kPageCount || line < 0 || line >= kLineSlotsPerPage) return u"";
  return m.store.Program.pages[page].slots[line].label;
}

}  // namespace

void RaiseError(Machine& m, int code) {
  auto& e = m.engine;
  e.ErrorCode = code;
  // PutText writes nothing in a PRINT whose column already stands at 12, so the count has to
  // return to 0 first.
  m.eval.DisplayColumn = 0;
  for (int i = 0; i < kDisplayColumns; ++i) m.eval.DisplayBuffer[i] = u' ';

  char16_t text[32];
  // A syntax error on page 3 at label 120 gives "ERR2 P3-120".
  FormatMessage(text, 32, DisplayTextFormat(code), {e.CurrentPage, CurrentLabel(m)});
  if (e.RunState == run::kCommandLine) text[kCommandLineTextChars] = 0;
  PutText(m, 0, text);
  m.eval.DisplayColumn = static_cast<int>(TextLength(text));

  // A bad INPUT value keeps the program running and marks the context instead; the other codes
  // halt it or end in the command line's error state.
  if (code == error::kInputValue) {
    SetRunState(e, run::kRunning);
    e.StatementContext = context::kInputError;
  } else {
    SetRunState(e, e.RunState == run::kCommandLine ? run::kCommandError : run::kHalted);
  }
}

void AppendDetailReport(Machine& m) {
  auto& e = m.engine;
  if (e.RunState == run::kCommandLine) return;
  ErrorDetailRecord& r = e.DetailRecord;
  r.has_report = true;
  r.page = e.CurrentPage;
  r.line = e.CurrentLine;
  CopyText(r.label, kLabelUnits, CurrentLabel(m));
  r.source[0] = 0;
  // The excerpt is copied because the listing may be gone when the English is asked for. Without a
  // TokenStart it stays empty.
  if (const char16_t* s = m.eval.TokenStart) {
    int i = 0;
    for (; i < kReportSourceUnits && s[i] != 0; ++i) r.source[i] = s[i];
    r.source[i] = 0;
  }

  char16_t* detail = e.ErrorDetail;
  // A message of 300 units loses its last 44 here, which leaves the report room in the 1024 units.
  std::size_t end = TextLength(detail, kErrorMessageCap);
  detail[end] = 0;
  char16_t line[96];
  AppendText(detail, kErrorDetailUnits, JapaneseFormat(msg::kReportHeading));
  FormatMessage(line, 96, JapaneseFormat(msg::kReportPage), {r.page});
  AppendText(detail, kErrorDetailUnits, line);
  FormatMessage(line, 96, JapaneseFormat(msg::kReportLine), {r.line});
  AppendText(detail, kErrorDetailUnits, line);
  FormatMessage(line, 96, JapaneseFormat(msg::kReportLabel), {r.label});
  AppendText(detail, kErrorDetailUnits, line);
  AppendText(detail, kErrorDetailUnits, JapaneseFormat(msg::kReportSourceHeading));
  AppendText(detail, kErrorDetailUnits, r.source);
  AppendText(detail, kErrorDetailUnits, JapaneseFormat(msg::kReportSourceEnd));
}

void WriteErrorMessage(Machine& m, msg::Id id, std::initializer_list<FormatArg> args) {
  FormatMessage(m.engine.ErrorDetail, kErrorDetailUnits, JapaneseFormat(id), args);
  ErrorDetailRecord& r = m.engine.DetailRecord;
  r.message = RecordMessage(id, args);
  // Drops the previous error's report, so that its page and line are not added to this message in
  // English.
  r.has_report = false;
}

void ClearErrorDetail(Machine& m) {
  m.engine.ErrorDetail[0] = 0;
  m.engine.DetailRecord.message = MessageRecord{};
  m.engine.DetailRecord.has_report = false;
}

// The report must come before the raise: AppendDetailReport skips the command line by its run
// state, which RaiseError changes.
void ReportError(Machine& m, int code, msg::Id id, std::initializer_list<FormatArg> args) {
  WriteErrorMessage(m, id, args);
  AppendDetailReport(m);
  RaiseError(m, code);
}

void NoteError(Machine& m, msg::Id id, std::initializer_list<FormatArg> args) {
  WriteErrorMessage(m, id, args);
  AppendDetailReport(m);
}

// The pieces follow the order of AppendDetailReport, so a change to one belongs in the other as
// well.
std::u16string ErrorDetailEnglish(const Machine& m, TokenNamer name_token) {
  const ErrorDetailRecord& r = m.engine.DetailRecord;
  std::u16string out = FormatEnglish(r.message, name_token);
  if (!r.has_report) return out;
  out += FormatEnglish(RecordMessage(msg::kReportHeading));
  out += FormatEnglish(RecordMessage(msg::kReportPage, {r.page}));
  out += FormatEnglish(RecordMessage(msg::kReportLine, {r.line}));
  out += FormatEnglish(RecordMessage(msg::kReportLabel, {r.label}));
  out += FormatEnglish(RecordMessage(msg::kReportSourceHeading));
  out += r.source;
  out += FormatEnglish(RecordMessage(msg::kReportSourceEnd));
  return out;
}

}  // namespace ks700
