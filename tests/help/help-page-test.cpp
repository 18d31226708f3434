// The help printers: --help's filling to the terminal width and the man page's troff.
#include "help-page.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "program-pages.hpp"

namespace ks700::help {
namespace {

// Counts characters instead of bytes by skipping UTF-8 continuation bytes, which have the form
// 10xxxxxx: the three bytes E2 97 86 count as one. Each character is taken as one column wide.
std::size_t Columns(const std::string& line) {
  std::size_t n = 0;
  for (unsigned char c : line)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

TEST(HelpPage, EveryLineOfBothProgramsFitsTheWidth) {
  // Uses the programs' real pages, so a new option with a line that cannot be wrapped fails here.
  for (const Page* page : {&CliPage(), &WindowPage()}) {
    std::istringstream lines(HelpText(*page));
    std::string line;
    while (std::getline(lines, line))
      EXPECT_LE(Columns(line), static_cast<std::size_t>(kHelpWidth)) << page->name << ": " << line;
  }
}

// One entry for each layout: a text that wraps, a term of 22 characters for a column of 16, and a
// text with its own line break.
constexpr Entry kEntries[] = {
    {"--snap FILE",
     "at the end, write the LCD as a 392 x 88 BMP picture, as the desktop "
     "program's screen capture, a text long enough to need a second line"},
    {"{ctrl+shift+X} {alt+X}", "a term wider than its column"},
    {"--x", "first line\nsecond line"},
};
constexpr Section kSections[] = {{"Options", "", kEntries, 16}};
constexpr Page kPage = {"prog", "does things",
                        "prog run [LISTING] [--page N] [--key-mode device|ascii] [--keys SCRIPT] "
                        "[--snap FILE] [--wav FILE]\nprog --help",
                        "A program.", kSections};

TEST(HelpPage, EntriesWrapUnderTheirColumnAndWideTermsTakeALineOfTheirOwn) {
  std::string text = HelpText(kPage);
  // Two spaces of indent and the column of 16 put the text at 18, where the wrapped lines start
  // too.
  EXPECT_NE(text.find("  --snap FILE     at the end, write the LCD as a 392 x 88 BMP picture, "
                      "as the\n                  desktop program's"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  {ctrl+shift+X} {alt+X}\n                  a term wider than its column\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  --x             first line\n                  second line\n"),
            std::string::npos)
      << text;
}

TEST(HelpPage, UsageKeepsBracketedGroupsWholeAndLinesUpAfterTheCommand) {
  // Wrapped lines are indented by 16, the length of "usage: " (7) and "prog run " (9). A line
  // break in the page's usage starts a new command, set under the first one at 7.
  EXPECT_EQ(UsageText(kPage),
            "usage: prog run [LISTING] [--page N] [--key-mode device|ascii] [--keys SCRIPT]\n"
            "                [--snap FILE] [--wav FILE]\n"
            "       prog --help\n");
}

TEST(ManPage, TextIsEscapedForTroff) {
  struct Case {
    const char* text;
    const char* roff;
  } cases[] = {
      {"escapes such as \\pi", "escapes such as \\epi"},
      {"a diamond \xE2\x97\x86 and NEXT\xEF\xBC\x9A", "a diamond \\[u25C6] and NEXT\\[uFF1A]"},
      {".hidden request", "\\&.hidden request"},
      {"'quoted start", "\\&'quoted start"},
      {"with --keys, then (--snap)", "with \\fB\\-\\-keys\\fR, then (\\fB\\-\\-snap\\fR)"},
      {"look-alike", "look\\-alike"},
  };
  for (const Case& c : cases) {
    const Entry entries[] = {{"--x", c.text}};
    const Section sections[] = {{"Options", "", entries, 16}};
    const Page page = {"prog", "does things", "prog", "A program.", sections};
    std::string man = ManPage(page, "1.2.3", "2026-01-02");
    // The line breaks on both sides make the whole output line count, so stray text around the
    // escaped one fails.
    EXPECT_NE(man.find("\n" + std::string(c.roff) + "\n"), std::string::npos) << c.text << "\n"
                                                                              << man;
  }
}

TEST(ManPage, HeaderSynopsisAndTermsAreMarkedUp) {
  std::string man = ManPage(kPage, "1.2.3", "2026-01-02");
  EXPECT_NE(man.find(".TH PROG 1 \"2026-01-02\" \"ks700 1.2.3\" \"User Commands\"\n"),
            std::string::npos);
  EXPECT_NE(man.find(".SH NAME\nprog \\- does things\n"), std::string::npos);
  // Words in capitals are placeholders and become italic; literal words become bold, while
  // brackets and the bar stay plain.
  EXPECT_NE(man.find("\\fBprog\\fR \\fBrun\\fR [\\fILISTING\\fR] [\\fB\\-\\-page\\fR \\fIN\\fR] "
                     "[\\fB\\-\\-key\\-mode\\fR \\fBdevice\\fR|\\fBascii\\fR]"),
            std::string::npos)
      << man;
  EXPECT_NE(man.find(".SH OPTIONS\n.TP\n\\fB\\-\\-snap\\fR \\fIFILE\\fR\n"), std::string::npos);
  // troff fills lines together, so a line break in an entry needs .br to survive.
  EXPECT_NE(man.find(".TP\n\\fB\\-\\-x\\fR\nfirst line\n.br\nsecond line\n"), std::string::npos);
}

}  // namespace
}  // namespace ks700::help
