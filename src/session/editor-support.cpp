// What the listing editors of the front ends ask of the core: the keyword spellings, a
// line's highlighting and the check of a text on a machine of its own.
#include <algorithm>
#include <memory>

#include "check/word-check.hpp"
#include "engine/program-load.hpp"
#include "keywords/keywords.hpp"
#include "machine/messages.hpp"
#include "session/error-report.hpp"
#include "session/message-gloss.hpp"
#include "session/session-access.hpp"

namespace ks700 {

namespace {

char16_t Upper(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsHexDigit(char16_t c) {
  return IsDigit(c) || (Upper(c) >= u'A' && Upper(c) <= u'F');
}

// The spellings longest first, so that the first match at a position is the longest
// (INPUT before INP, if both were there).
const std::vector<std::u16string>& SpellingsLongestFirst() {
  static const std::vector<std::u16string> sorted = [] {
    std::vector<std::u16string> s = Session::KeywordSpellings();
    std::stable_sort(s.begin(), s.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return s;
  }();
  return sorted;
}

// The longest spelling that starts at `at`, in the table's case; empty when none does.
std::u16string_view KeywordAt(std::u16string_view line, std::size_t at) {
  for (const std::u16string& k : SpellingsLongestFirst()) {
    if (k.size() > line.size() - at) continue;
    bool same = true;
    for (std::size_t i = 0; i < k.size() && same; ++i) same = Upper(line[at + i]) == k[i];
    if (same) return k;
  }
  return {};
}

}  // namespace

std::vector<std::u16string> Session::KeywordSpellings() {
  std::vector<std::u16string> out;
  for (std::u16string_view k : keywords::KeywordSpellings()) out.emplace_back(k);
  return out;
}

std::vector<Session::HighlightSpan> Session::HighlightLine(std::u16string_view line) {
  std::vector<HighlightSpan> out;
  std::size_t n = line.size(), i = 0;
  auto add = [&](std::size_t start, std::size_t end, Highlight kind) {
    out.push_back(HighlightSpan{start, end - start, kind});
  };
  while (i < n && (line[i] == u' ' || line[i] == u'\t')) ++i;
  // A page marker as the loader reads it: "[P" (or "[p"), a digit, "]".
  if (i + 1 < n && line[i] == u'[' && Upper(line[i + 1]) == u'P') {
    std::size_t end = i + 2;
    while (end < n && line[end] != u']') ++end;
    add(i, std::min(end + 1, n), Highlight::kPageMarker);
    return out;
  }
  if (i < n && IsDigit(line[i])) {
    std::size_t start = i;
    while (i < n && IsDigit(line[i])) ++i;
    add(start, i, Highlight::kLabel);
  }
  while (i < n) {
    char16_t c = line[i];
    if (c == u'"') {
      std::size_t start = i++;
      while (i < n && line[i] != u'"') ++i;
      if (i < n) ++i;
      add(start, i, Highlight::kString);
    } else if (IsDigit(c) || (c == u'.' && i + 1 < n && IsDigit(line[i + 1]))) {
      std::size_t start = i;
      while (i < n && (IsDigit(line[i]) || line[i] == u'.')) ++i;
      add(start, i, Highlight::kNumber);
    } else if (c == u'&' && i + 1 < n && Upper(line[i + 1]) == u'H') {
      std::size_t start = i;
      i += 2;
      while (i < n && IsHexDigit(line[i])) ++i;
      add(start, i, Highlight::kNumber);
    } else if (IsLetter(c)) {
      std::u16string_view word = KeywordAt(line, i);
      if (word.empty()) {
        ++i;  // a variable: one letter, then maybe a keyword (FORI=1TO9)
        continue;
      }
      add(i, i + word.size(), Highlight::kKeyword);
      i += word.size();
      if (word == u"REM" && i < n) {  // the rest of the line is not read
        add(i, n, Highlight::kComment);
        i = n;
      }
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<Session::TextFinding> Session::CheckText(std::u16string_view text) {
  std::vector<TextFinding> out;
  QuietHost host;
  auto m = std::make_unique<Machine>(host);
  keywords::BuildKeywordTable(*m);
  // Where each of the text's lines starts, for the load failure's line.
  std::vector<std::size_t> line_starts{0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == u'\n') line_starts.push_back(i + 1);
  auto line_end = [&](std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    return end;
  };
  if (engine::LoadProgram(*m, text) != 1) {
    TextFinding f;
    int line = m->store.load_failure_line;
    if (line >= 1 && static_cast<std::size_t>(line) <= line_starts.size()) {
      f.start = line_starts[line - 1];
      f.length = line_end(f.start) - f.start;
    }
    f.problem = FormatEnglish(m->store.LoadMessageRecord, TokenPhrase);
    std::u16string place = LoadPlace(*m);
    if (!place.empty()) f.problem += u" (at " + place + u")";
    out.push_back(std::move(f));
    return out;
  }
  const char16_t* first = m->store.ListingText.data() + 1;  // after the byte-order mark
  for (const WordFinding& w : ks700::CheckWords(*m)) {
    const LineSlot& slot = m->store.Program.pages[w.page].slots[w.line];
    if (slot.text == nullptr) continue;
    std::size_t at = static_cast<std::size_t>(slot.text - first);
    while (at > 0 && text[at - 1] != u'\n') --at;
    TextFinding f;
    f.start = std::min(at + static_cast<std::size_t>(std::max(w.column, 0)), text.size());
    f.length = std::min(w.word.size(), text.size() - f.start);
    f.page = w.page;
    f.label = w.label;
    f.problem = w.problem;
    f.advice = w.advice;
    out.push_back(std::move(f));
  }
  return out;
}

Session::EditorError Session::ErrorForEditor() const {
  EditorError e;
  if (machine_->engine.ErrorCode == 0) return e;
  e.summary = ErrorSummary(*this);
  ErrorSpot(*machine_, e.file_line, e.column);
  return e;
}

}  // namespace ks700
