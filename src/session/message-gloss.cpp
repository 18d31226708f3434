// The session's English: token codes named for the messages that quote them.
#include "session/message-gloss.hpp"

#include <cstdio>

#include "keywords/keywords.hpp"
#include "machine/text.hpp"

namespace ks700 {

// Words a token code for an English message: fixed phrases first, then the keyword's name, then
// the character itself in quotes, with the hex code in brackets at the end.
std::u16string TokenPhrase(std::int32_t code) {
  char hex[16];
  // %x takes an unsigned value, hence the cast; a negative code prints as eight digits, which
  // still fit.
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
        // Only codes 33 to 126 without a keyword name get here, the apostrophe excepted.
        what = u"'";
        what += static_cast<char16_t>(code);
        what += u"'";
      }
  }
  std::u16string code_text = u"(code " + FromUtf8(hex) + u")";
  // A code that nothing above names leaves just the bracketed number.
  return what.empty() ? code_text : what + u" " + code_text;
}

}  // namespace ks700
