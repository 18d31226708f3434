// The session's English: token names, and the pairs of the messages it handed out.
#include "session/message-gloss.hpp"

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

#include "keywords/keywords.hpp"
#include "machine/messages.hpp"
#include "machine/text.hpp"

namespace ks700 {

namespace {

// The messages handed out lately, newest last, for Session::English: a front end that
// asks by the shown text does so just after it was given the text, so a few suffice. One
// record for all sessions, since the same Japanese text always has the same English,
// whichever session formatted it. A front end that takes both texts from
// Host::ShowMessageWithEnglish and the session's English calls never needs it.
constexpr std::size_t kShownPairs = 16;

struct ShownPairs {
  std::mutex lock;
  std::deque<std::pair<std::u16string, std::u16string>> pairs;
};

ShownPairs& Shown() {
  static ShownPairs shown;
  return shown;
}

// A format with no '%' is the whole text of its message.
bool HasConversion(const char16_t* format) {
  return std::u16string_view(format).find(u'%') != std::u16string_view::npos;
}

}  // namespace

std::u16string TokenPhrase(std::int32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(code));
  std::u16string what;
  switch (code) {
    case token::kEndOfLine: what = u"the end of the line"; break;
    case token::kEndOfStatement: what = u"the end of the statement"; break;
    case token::kNumber: what = u"a number"; break;
    case token::kNumericVariable: what = u"a numeric variable"; break;
    case token::kStringVariable: what = u"a string variable"; break;
    case token::kStringConstant: what = u"a string constant"; break;
    case token::kNotEqual: what = u"<>"; break;
    case token::kGreaterEqual: what = u">="; break;
    case token::kLessEqual: what = u"<="; break;
    case token::kEqualEqual: what = u"=="; break;
    default:
      if (const char16_t* name = keywords::KeywordName(code)) {
        what = name;
      } else if (code >= 33 && code <= 126 && code != u'\'') {
        what = u"'";
        what += static_cast<char16_t>(code);
        what += u"'";
      }
  }
  std::u16string code_text = u"(code " + FromUtf8(hex) + u")";
  return what.empty() ? code_text : what + u" " + code_text;
}

void NoteShownEnglish(std::u16string_view japanese, std::u16string_view english) {
  if (japanese.empty()) return;
  ShownPairs& shown = Shown();
  std::lock_guard<std::mutex> hold(shown.lock);
  shown.pairs.emplace_back(japanese, english);
  if (shown.pairs.size() > kShownPairs) shown.pairs.pop_front();
}

std::u16string ShownTextEnglish(std::u16string_view shown_text) {
  {
    ShownPairs& shown = Shown();
    std::lock_guard<std::mutex> hold(shown.lock);
    for (auto p = shown.pairs.rbegin(); p != shown.pairs.rend(); ++p)
      if (p->first == shown_text) return p->second;
  }
  for (const MessageEntry& e : MessageCatalogue())
    if (!HasConversion(e.japanese) && shown_text == e.japanese) return e.english;
  return std::u16string(shown_text);
}

}  // namespace ks700
