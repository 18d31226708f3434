// Trace texts: the NEXT and LAST texts, the variable fields, TRACE2's table and the
// error-detail text. Reads the machine only.
#include "session/trace-texts.hpp"

#include <cstdio>
#include <iterator>

#include "machine/text.hpp"

namespace ks700 {

namespace {

constexpr int kLetterSlots = 26;  // A to Z; the extended slots follow

// Escapes of the codes 128 to 159; empty where the code is copied unchanged.
constexpr const char16_t* kEscapes[32] = {
    u"",   u"le", u"ne", u"ge", u"la", u"da", u"ra", u"pi", u"ci", u"sq", u"tr",
    u"cr", u"dv", u"ex", u"dt", u"dg", u"sp", u"ht", u"di", u"cl", u"bx", u"sg",
    u"om", u"mu", u"bs", u"",   u"",   u"h2", u"em", u"c2", u"s2", u"d2",
};
static_assert(std::size(kEscapes) == 159 - 128 + 1);

constexpr const char16_t* kContextNames[] = {
    u"TOP", u"VAL", u"STR", u"IF", u"GOTO", u"RAN", u"RND", u"PRT", u"FOR", u"INP", u"PRTS",
};
static_assert(std::size(kContextNames) == context::kPrintScroll + 1);

bool EndsLine(char16_t c) {
  return c == 0 || c == u'\n' || c == u'\r' || c == 26;
}

std::u16string Quoted(const char16_t* text, std::size_t cap) {
  return u"\"" + EscapeForDisplay({text, TextLength(text, cap)}) + u"\"";
}

}  // namespace

TraceFieldPlace TraceVariableField(int slot) {
  return {1101 + slot, 16 + 40 * (slot / 6), 82 + 16 * (slot % 6), 24, 14};
}

std::u16string TraceVariableLabel(int slot) {
  return {static_cast<char16_t>(u'A' + slot), u'\uFF1A'};  // the letter, a full-width colon
}

std::u16string EscapeForDisplay(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'\\') {
      out += u"\\\\";
    } else if (c >= 128 && c <= 159 && kEscapes[c - 128][0] != 0) {
      out += u'\\';
      out += kEscapes[c - 128];
    } else {
      out += c;
    }
  }
  return out;
}

std::u16string TraceNumberText(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", value);
  return FromUtf8(buf);
}

std::u16string TraceValueText(const VariableSlot& slot) {
  if (slot.type == slot_type::kUnassigned) return {};
  if (slot.type == slot_type::kString) return Quoted(slot.text, kSlotTextUnits);
  return TraceNumberText(slot.number);
}

std::u16string_view ContextName(int statement_context) {
  if (statement_context < 0 || statement_context > context::kPrintScroll) return {};
  return kContextNames[statement_context];
}

std::u16string TraceNextText(const Machine& m) {
  const auto& e = m.engine;
  if (!m.store.listing_loaded || e.CurrentPage < 0 || e.CurrentPage >= kPageCount ||
      e.CurrentLine < 0 || e.CurrentLine >= kLineSlotsPerPage)
    return {};
  const LineSlot& s = m.store.Program.pages[e.CurrentPage].slots[e.CurrentLine];
  if (!s.used || s.text == nullptr) return {};
  std::u16string out(s.label, TextLength(s.label, kLabelUnits));
  out += u' ';
  // The blank or TAB that ends the label is the label's; a cursor on it stands before
  // the statement text.
  TextPos first = s.text + 1;
  TextPos end = first;
  while (!EndsLine(*end)) ++end;
  // The next statement starts at the ResumePoint. Between ticks the ScanCursor may stand
  // elsewhere: past the start of a statement that failed, or in the command buffer
  // after a typed line or the empty Enter that resumes a stopped program.
  auto in_line = [&](TextPos p) { return p >= s.text && p <= end; };
  TextPos cursor = in_line(e.ResumePoint) ? e.ResumePoint : m.eval.ScanCursor;
  if (cursor == s.text) cursor = first;
  for (TextPos p = first;; ++p) {
    if (p == cursor) out += kScanMark;
    if (p == end) break;
    out += *p;
  }
  if (out.size() > kTraceTextUnits - 1) out.resize(kTraceTextUnits - 1);
  return out;
}

std::u16string Trace2Text(const Machine& m) {
  std::u16string out;
  char number[8];
  for (int i = kLetterSlots; i <= kLastArraySlot; ++i) {
    std::snprintf(number, sizeof number, "%03d : ", i);
    out += FromUtf8(number);
    const VariableSlot& s = m.eval.Variables[i];
    out += s.type == slot_type::kUnassigned ? u"---" : TraceValueText(s);
    out += u' ';
    if ((i - (kLetterSlots - 1)) % 5 == 0) out += u"\r\n";
  }
  return out;
}

void TraceWindowTexts::Clear() {
  last.clear();
  next.clear();
  dollar.clear();
  for (auto& v : variables) v = kTraceUnassigned;
}

void RefreshTraceTexts(TraceWindowTexts& texts, const Machine& m) {
  auto& [last, next, dollar, context, variables] = texts;
  last = next.substr(0, kTraceTextUnits - 1);
  if (m.engine.BaseState == run::kCommandLine) {
    // The typed line stands one unit into the buffer (the scanner may look back a unit).
    const char16_t* typed = m.input.CommandBuffer + 1;
    last.assign(typed, TextLength(typed, kCommandBufferUnits - 1));
  } else {
    next = TraceNextText(m);
  }
  const VariableSlot* v = m.eval.Variables;
  dollar = Quoted(v[kDollarSlot].text, kSlotTextUnits);
  for (int i = 0; i < kLetterSlots; ++i)
    if (v[i].type != slot_type::kUnassigned) variables[i] = TraceValueText(v[i]);
  context = ContextName(m.engine.StatementContext);
}

std::u16string ErrorDetailText(const Machine& m) {
  const char16_t* d = m.engine.ErrorDetail;
  std::u16string out;
  for (std::size_t i = 0, n = TextLength(d, kErrorDetailUnits); i < n; ++i) {
    if (d[i] == u'\r') {
      out += u'\n';
      if (i + 1 < n && d[i + 1] == u'\n') ++i;
    } else {
      out += d[i];
    }
  }
  return out;
}

}  // namespace ks700
