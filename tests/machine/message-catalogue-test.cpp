// The message catalogue: both texts of every message take the same values in the same
// order, the values a raiser gives are kept and come out again in either language, and
// every Japanese text in the sources is the catalogue's or carries its English beside it.
#include "machine/messages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "machine/text.hpp"

namespace ks700::test {
namespace {

bool HasJapanese(std::u16string_view text) {
  for (char16_t c : text)
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xFF00 && c <= 0xFFEF))
      return true;
  return false;
}

// The conversions of a format in order, each as written ("%d", "%04x"); "%%" is none.
std::vector<std::u16string> Conversions(std::u16string_view format) {
  std::vector<std::u16string> found;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') continue;
    std::size_t j = i + 1;
    if (j < format.size() && format[j] == u'%') {
      i = j;
      continue;
    }
    while (j < format.size() && format[j] >= u'0' && format[j] <= u'9') ++j;
    found.emplace_back(format.substr(i, j + 1 - i));
    i = j;
  }
  return found;
}

TEST(MessageCatalogueTest, BothTextsTakeTheSameValuesInTheSameOrder) {
  std::map<std::u16string, msg::Id> japanese_seen;
  for (const MessageEntry& e : MessageCatalogue()) {
    SCOPED_TRACE(ToUtf8(e.japanese));
    EXPECT_EQ(Conversions(e.japanese), Conversions(e.english));
    EXPECT_LE(Conversions(e.japanese).size(), static_cast<std::size_t>(kMessageArguments));
    EXPECT_FALSE(HasJapanese(e.english));
    if (e.id == msg::kNone) continue;
    EXPECT_NE(std::u16string_view(e.japanese), u"");
    // one text, one message: a shown text without values names its message
    EXPECT_TRUE(japanese_seen.emplace(e.japanese, e.id).second) << "twice in the catalogue";
  }
}

TEST(MessageCatalogueTest, KeptValuesComeOutInBothLanguages) {
  struct Case {
    msg::Id id;
    std::initializer_list<FormatArg> args;
    const char16_t* japanese;
    const char16_t* english;
  };
  const char16_t* name = u"A(30)";
  for (const Case& c : {
           Case{
               msg::kDivisionByZero, {}, u"0 で除算が行われました。", u"A division by 0 was made."},
           Case{msg::kArrayOverLimit,
                {name, 25},
                u"A(30) は配列上限(25)をオーバーしています。",
                u"A(30) is over the array's upper limit (25)."},
           Case{msg::kSqrtRange,
                {-4.0},
                u"SQRT の入力範囲は(x>=0)です。[-4]",
                u"The input range of SQRT is (x>=0). [-4]"},
           Case{msg::kExpRange,
                {1e300},
                u"EXP の入力範囲は(|x|<=230.2585092)です。[1e+300]",
                u"The input range of EXP is (|x|<=230.2585092). [1e+300]"},
           Case{msg::kMidEndOutside,
                {9LL, 3LL},
                u"MID(S,E) の 終了位置S が文字列$からはみ出しています。\r\nS+E=[9],文字列 $ の長さ "
                u"[3]",
                u"The end position S of MID(S,E) lies outside the string $.\r\nS+E=[9], length of "
                u"the string $ [3]"},
           // without a namer a token code stays a number
           Case{msg::kUnexpectedToken,
                {14},
                u"例外アイテム出現:000e (TOKEN_ID)",
                u"Unexpected item: 000e"},
           // a value missing from the call is written as the formatter writes a missing one
           Case{msg::kDuplicatePage,
                {},
                u"ページ重複エラー。:0 LINE",
                u"Duplicate page error.:0 LINE"},
       }) {
    MessageRecord r = RecordMessage(c.id, c.args);
    EXPECT_EQ(ToUtf8(FormatJapanese(r)), ToUtf8(c.japanese));
    EXPECT_EQ(ToUtf8(FormatEnglish(r)), ToUtf8(c.english));
    // the raise site's own formatting of the Japanese gives the same text
    char16_t shown[512];
    FormatMessage(shown, 512, JapaneseFormat(c.id), c.args);
    EXPECT_EQ(ToUtf8(shown), ToUtf8(c.japanese));
  }
}

TEST(MessageCatalogueTest, TokenCodesAreNamedByTheGivenNamer) {
  MessageRecord r = RecordMessage(msg::kPrintUnexpectedToken, {-1});
  auto name = [](std::int32_t code) -> std::u16string {
    return code == -1 ? u"the end" : u"other";
  };
  EXPECT_EQ(FormatEnglish(r, name), u"Unexpected item in the PRINT arguments: the end");
  EXPECT_EQ(FormatJapanese(r), u"PRINT 引数内に例外アイテム出現：ffffffff (TOKEN_ID)");
}

// A text value outlives the buffer it came from: the record keeps its own copy.
TEST(MessageCatalogueTest, ATextValueIsCopied) {
  char16_t word[8] = u"ZZTOP";
  MessageRecord r = RecordMessage(msg::kUnexpectedWord, {word});
  word[0] = u'Q';
  EXPECT_EQ(FormatEnglish(r), u"Unexpected item: \"ZZTOP\"");
}

TEST(MessageCatalogueTest, HostMessagesCarryBothTexts) {
  struct Recorder : QuietHost {
    void ShowMessageWithEnglish(std::u16string_view japanese,
                                std::u16string_view english) override {
      shown.emplace_back(japanese);
      shown.emplace_back(english);
    }
    std::vector<std::u16string> shown;
  } host;
  ShowMessage(host, msg::kSheetNotBmp, {u"a.bmp"});
  ShowMessage(host, msg::kNoListingLoaded);
  EXPECT_EQ(host.shown, (std::vector<std::u16string>{
                            u"Invalid File :not BMP \"a.bmp\"", u"Invalid File :not BMP \"a.bmp\"",
                            u"リストが読み込まれていません…", u"No listing has been loaded…"}));
}

// ---- the sources -----------------------------------------------------------------------

struct Literal {
  std::u16string text;  // adjacent literals joined, escapes decoded
  std::size_t line;
};

std::vector<Literal> Literals(const std::string& text) {
  std::vector<Literal> found;
  std::size_t at = 0;
  bool joining = false;
  while ((at = text.find("u\"", at)) != std::string::npos) {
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
    std::size_t line =
        1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
    if (joining)
      found.back().text += literal;
    else
      found.push_back({literal, line});
    at = i + 1;
    std::size_t next = text.find_first_not_of(" \t\r\n", at);
    joining = next != std::string::npos && text.compare(next, 2, "u\"") == 0;
  }
  return found;
}

// The messages come from the catalogue only; the few texts of the front ends' own
// (menus, captions, labels) are written with their English as the literal right after
// them, in the same line or one of the two after it.
TEST(MessageCatalogueTest, EveryJapaneseTextInTheSourcesIsTheCatalogues) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(KS700_SOURCE_DIR "/src")) {
    auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".hpp") continue;
    if (entry.path().filename() == "messages.cpp") continue;  // the catalogue itself
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    ++files;
    std::vector<Literal> literals = Literals(s.str());
    for (std::size_t i = 0; i < literals.size(); ++i) {
      if (!HasJapanese(literals[i].text)) continue;
      const Literal* english = i + 1 < literals.size() ? &literals[i + 1] : nullptr;
      bool beside = english != nullptr && english->line <= literals[i].line + 2 &&
                    !english->text.empty() && !HasJapanese(english->text);
      EXPECT_TRUE(beside) << entry.path().string() << ":" << literals[i].line << ": "
                          << ToUtf8(literals[i].text);
    }
  }
  EXPECT_GT(files, 50) << "the sources were not read";
}

}  // namespace
}  // namespace ks700::test
