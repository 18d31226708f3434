// The English gloss: every message text of the core has one, values carry over, token
// codes are named, and what is not a message passes through unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "machine/text.hpp"
#include "session/message-gloss.hpp"

namespace ks700::test {
namespace {

// Checks the English gloss against the Japanese literals of the source tree, the gloss table
// itself and fixed shown texts. The first two checks share a path: Fill turns a format text into a
// shown one with sample values, GlossText translates it, and HasJapanese looks for what was left
// behind. HasJapanese tests kana, kanji and full-width forms only, so signs such as ▼ or ≪ do not
// count as Japanese.
bool HasJapanese(std::u16string_view text) {
  for (char16_t c : text)
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xFF00 && c <= 0xFFEF))
      return true;
  return false;
}

// A format text with sample values put in, as the formatter would write them; %04x
// becomes the code of MOD, which the English names.
std::u16string Fill(std::u16string_view format, bool english) {
  std::u16string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') {
      out += format[i];
      continue;
    }
    // Skips the width digits to reach the conversion letter: for %04x, j stops on the x, three
    // units past the %. A letter must follow the %.
    std::size_t j = i + 1;
    while (j < format.size() && format[j] >= u'0' && format[j] <= u'9') ++j;
    switch (format[j]) {
      case u'd': out += u"12"; break;
      case u's': out += u"AB"; break;
      case u'g': out += u"1.5e+100"; break;
      case u'x': out += english ? u"MOD (code 000e)" : u"000e"; break;
      // %% comes out as a single %, as a formatter would print it.
      default: out += format[j]; break;
    }
    i = j;
  }
  return out;
}

// The u"..." literals of a source file, adjacent ones joined, escapes decoded.
std::vector<std::u16string> Literals(const std::string& text) {
  std::vector<std::u16string> found;
  std::size_t at = 0;
  bool joining = false;
  while ((at = text.find("u\"", at)) != std::string::npos) {
    // A letter, digit or underscore before the u makes it the tail of a longer name, not the start
    // of a UTF-16 literal.
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) {
      at += 2;
      continue;
    }
    std::string bytes;
    std::size_t i = at + 2;
    for (; i < text.size() && text[i] != '"'; ++i) {
      if (text[i] != '\\') {
        bytes += text[i];
        continue;
      }
      char e = text[++i];
      bytes += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    std::u16string literal = FromUtf8(bytes);
    if (joining)
      found.back() += literal;
    else
      found.push_back(literal);
    at = i + 1;
    std::size_t next = text.find_first_not_of(" \t\r\n", at);
    // Only white space may stand between two pieces of one message; with a comma or anything else
    // between them, the next literal starts an entry of its own.
    joining = next != std::string::npos && text.compare(next, 2, "u\"") == 0;
  }
  return found;
}

TEST(MessageGlossTest, EveryJapaneseTextInTheSourcesHasAGloss) {
  std::set<std::u16string> texts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(KS700_SOURCE_DIR "/src")) {
    auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".hpp") continue;
    if (entry.path().filename() == "message-gloss.cpp") continue;  // the table itself
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    for (auto& literal : Literals(s.str()))
      if (HasJapanese(literal)) texts.insert(literal);
  }
  // Without this known text the set could be empty, and the loop below would pass having checked
  // nothing.
  ASSERT_TRUE(texts.count(u"リストがありません")) << "the sources were not read";
  for (const auto& text : texts) {
    std::u16string english = GlossText(Fill(text, false));
    EXPECT_FALSE(HasJapanese(english)) << ToUtf8(text) << "\n -> " << ToUtf8(english);
  }
}

TEST(MessageGlossTest, EveryEntryGlossesToItsEnglishWithTheValues) {
  for (const GlossEntry& e : GlossTable()) {
    SCOPED_TRACE(ToUtf8(e.japanese));
    EXPECT_TRUE(HasJapanese(e.japanese));
    EXPECT_FALSE(HasJapanese(e.english));
    // For a %04x entry the Japanese side gets the bare 000e and the expected English gets MOD
    // (code 000e), so a match shows that the gloss named the token. Comparing as UTF-8 keeps a
    // failure readable.
    EXPECT_EQ(ToUtf8(GlossText(Fill(e.japanese, false))), ToUtf8(Fill(e.english, true)));
  }
}

// The codes cover tokens such as 022b, a plain character (0029 is named by its own sign) and
// ffffffff for the end of the line.
TEST(MessageGlossTest, ShownTextsGlossed) {
  struct Case {
    const char16_t* shown;
    const char* english;
  };
  for (const Case& c : {
           Case{u"例外アイテム出現:000e (TOKEN_ID)", "Unexpected item: MOD (code 000e)"},
           Case{u"例外アイテム出現:ffffffff (TOKEN_ID)",
                "Unexpected item: the end of the line (code ffffffff)"},
           Case{u"例外アイテム出現:022b (TOKEN_ID)", "Unexpected item: DIM (code 022b)"},
           Case{u"例外アイテム出現:0029 (TOKEN_ID)", "Unexpected item: ')' (code 0029)"},
           Case{u"PRINT 引数内に例外アイテム出現：0209 (TOKEN_ID)",
                "Unexpected item in the PRINT arguments: THEN (code 0209)"},
           Case{u"ページ重複エラー。:3 LINE", "Duplicate page error.:3 LINE"},
           Case{u"A(30) は配列上限(25)をオーバーしています。",
                "A(30) is over the array's upper limit (25)."},
           Case{u"入力値は数値でなければなりません。\"1,2\"",
                "The input value must be a number.\"1,2\""},
           Case{u"SQRT の入力範囲は(x>=0)です。[-4]", "The input range of SQRT is (x>=0). [-4]"},
           // not a message: kept as it is
           Case{u"File open error !:[a.bas]", "File open error !:[a.bas]"},
           Case{u"", ""},
       }) {
    EXPECT_EQ(EnglishGloss(c.shown), c.english) << ToUtf8(c.shown);
  }
}

// Only the report's headings and labels are translated; the あ inside the PRINT statement must
// survive, so HasJapanese would be the wrong check here.
TEST(MessageGlossTest, WholeReportKeepsTheListingExcerpt) {
  std::u16string detail =
      u"0 で除算が行われました。\r\n\r\n▼解析ポインタ情報\r\n・ページ管理番号:0\r\n"
      u"・ライン管理番号:1\r\n・実行行番号(LABEL):\"20\"\r\n\r\n"
      u"▼現在のソース解析位置\r\n------------------------\r\n■PRINT \"あ\";1/0"
      u"≪…以下略≫\r\n------------------------\r\n";
  EXPECT_EQ(EnglishGloss(detail),
            "A division by 0 was made.\r\n\r\n▼Analysis pointer information\r\n"
            "• Page index:0\r\n• Line index:1\r\n"
            "• Line number being run (LABEL):\"20\"\r\n\r\n"
            "▼Current position of the source analysis\r\n------------------------\r\n"
            "■PRINT \"あ\";1/0≪… rest omitted≫\r\n------------------------\r\n");
}

}  // namespace
}  // namespace ks700::test
