// The binding's calls for the page's listing editor: a line's highlighting (from the
// interpreter's keyword table) and the check of the editor's text, both the session's
// own, so that the page marks what the window marks. Each answer is a text of the binding's own,
// valid until the next such call; ks_editor_text_length gives its count of units.
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "ks700/session.hpp"

namespace {

std::u16string g_answer;

// Tabs and line ends would split the fields of a record.
void PutField(std::u16string_view field) {
  for (char16_t c : field) g_answer.push_back(c == u'\t' || c == u'\n' || c == u'\r' ? u' ' : c);
}

void PutNumber(std::size_t n) {
  for (char c : std::to_string(n)) g_answer.push_back(static_cast<char16_t>(c));
}

}  // namespace

extern "C" {

// One line's highlighted pieces: start, length and kind (0 page marker, 1 label, 2
// keyword, 3 string, 4 number, 5 comment), three numbers a piece, separated by spaces.
EMSCRIPTEN_KEEPALIVE const char16_t* ks_editor_highlight(const char16_t* line, int length) {
  g_answer.clear();
  for (const auto& s :
       ks700::Session::HighlightLine(std::u16string_view(line, static_cast<std::size_t>(length)))) {
    PutNumber(s.start);
    g_answer += u' ';
    PutNumber(s.length);
    g_answer += u' ';
    PutNumber(static_cast<std::size_t>(s.kind));
    g_answer += u' ';
  }
  return g_answer.c_str();
}

// The check of a text: a line a finding, its fields separated by tabs: start, length
// (units of the text), page (-1 when the text does not load), label, problem, advice.
EMSCRIPTEN_KEEPALIVE const char16_t* ks_editor_check(const char16_t* text, int length) {
  auto found =
      ks700::Session::CheckText(std::u16string_view(text, static_cast<std::size_t>(length)));
  g_answer.clear();
  for (const auto& f : found) {
    PutNumber(f.start);
    g_answer += u'\t';
    PutNumber(f.length);
    g_answer += u'\t';
    if (f.page < 0)
      g_answer += u"-1";
    else
      PutNumber(static_cast<std::size_t>(f.page));
    g_answer += u'\t';
    PutField(f.label);
    g_answer += u'\t';
    PutField(f.problem);
    g_answer += u'\t';
    PutField(f.advice);
    g_answer += u'\n';
  }
  return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int ks_editor_text_length() {
  return static_cast<int>(g_answer.size());
}

}  // extern "C"
