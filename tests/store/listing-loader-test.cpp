// Listing loader: pages, line slots, every load error with its line number, and the
// byte-to-text conversion of files.
#include <memory>

#include <gtest/gtest.h>

#include "engine/run-state.hpp"
#include "machine/text.hpp"
#include "store/listing-loader.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

class ListingLoaderTest : public MachineTest {
 protected:
  std::u16string Message() { return std::u16string(View(m.store.LoadMessage)); }
  std::u16string Label(int page, int line) {
    return std::u16string(View(store::SlotOf(m, page, line).label));
  }
};

TEST_P(ListingLoaderTest, LoadErrorsAndTheirLines) {
  struct Case {
    std::u16string text;
    std::u16string message;
  };
  const Case cases[] = {
      {u"", u"リストがありません"},
      {u"\n\n  \n", u"リストがありません"},
      {u"[P10]\n10 PRINT 1\n", u"ページ指定エラー。:1 LINE"},
      {u"[PX]\n", u"SYNTAX ERROR.:1 LINE"},
      {u"[P3]\r\n10 A=1\r\n[P3]\r\n", u"ページ重複エラー。:3 LINE"},
      {u"10 PRINT 1\n", u"ページ番号が指定されていません。:1 LINE"},
      {u"[X0]\n", u"ページ番号が指定されていません。:1 LINE"},
      {u"[P0]\n12345678 PRINT\n", u"行番号桁数オーバー(MAX:7):2 LINE"},
      {u"[P0]\n10PRINT\n", u"行番号指定エラー:2 LINE"},
      {u"[P0]\n10 A=1\n20 B=1\n10 C=1\n", u"行番号重複エラー:4 LINE"},
      {u"[P0]\n10 A=1\nPRINT\n", u"Syntax error:2 LINE"},
      {u"[P0]\n10 DATA \"AB\"X\n", u"DATA 中に無効な表記を発見しました。"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.text), 0) << ToUtf8(c.text);
    EXPECT_EQ(Message(), c.message) << ToUtf8(c.text);
    EXPECT_EQ(m.engine.ErrorCode, error::kLoad);
    EXPECT_FALSE(store::ListingLoaded(m));
  }
}

TEST_P(ListingLoaderTest, PagesLinesAndLabels) {
  ASSERT_EQ(Load(u"[p0]\n30 A=1\n10\tB=2\n010 C=3\n[P2]\r\n1234567 END"), 1);
  EXPECT_EQ(m.store.Program.entries[0].line_count, 3);
  EXPECT_EQ(m.store.Program.entries[2].line_count, 1);
  EXPECT_FALSE(m.store.Program.entries[1].used);
  EXPECT_EQ(Label(0, 0), u"30");
  EXPECT_EQ(Label(0, 2), u"010");
  EXPECT_EQ(Label(2, 0), u"1234567");
  EXPECT_EQ(m.engine.RunState, run::kPageSelect);
  // Lines keep file order; a jump by number finds only the label "%d" writes.
  EXPECT_EQ(store::FindLineNumber(m, 10), 1);
  EXPECT_EQ(store::FindLineNumber(m, -10), -1);
  m.engine.CurrentPage = 2;
  EXPECT_EQ(store::FindLineNumber(m, 1234567), 0);
}

TEST_P(ListingLoaderTest, TextRightAfterTheMarkerLosesOneUnit) {
  ASSERT_EQ(Load(u"[P0]10 PRINT 1\n"), 1);
  EXPECT_EQ(m.store.Program.entries[0].line_count, 1);
  EXPECT_EQ(Label(0, 0), u"0");
}

TEST_P(ListingLoaderTest, TooManyLinesInAPageAreRefused) {
  std::u16string text = u"[P0]\n";
  for (int i = 1; i <= 513; ++i) text += FromUtf8(std::to_string(i) + " A=1\n");
  EXPECT_EQ(Load(text), 0);
  EXPECT_EQ(Message(), u"行数オーバー(MAX:512):514 LINE");
}

TEST_P(ListingLoaderTest, FailedLoadLeavesNothingPointingIntoTheText) {
  LoadAndRun(u"[P0]\n10 A=1:B=2:C=3\n");
  Tick(1);
  EXPECT_EQ(Load(u"[P0]\n10 A=1\n10 B=2\n"), 0);
  EXPECT_EQ(m.eval.ScanCursor, nullptr);
  EXPECT_EQ(m.engine.ResumePoint, nullptr);
  EXPECT_EQ(m.engine.GosubDepth, 0);
  EXPECT_EQ(m.engine.ForDepth, 0);
  // Home, then an empty Enter would return to the old run's base state: the engine must
  // go back to the command line instead of running freed text.
  m.engine.BaseState = run::kRunning;
  m.input.HeldKey = engine::kVkHome;
  Tick(1);
  m.input.HeldKey = 0;
  EXPECT_EQ(m.engine.RunState, run::kCommandLine);
  m.input.EnterPressed = 1;
  Tick(3);
  EXPECT_EQ(m.engine.RunState, run::kCommandLine);
  EXPECT_EQ(m.engine.ErrorCode, 0);
}

TEST_P(ListingLoaderTest, FilesAreReadThroughTheHost) {
  host.files[u"a.bas"] = {'[', 'P', '0', ']', '\n', '1', '0', ' ', 'E', 'N', 'D'};
  EXPECT_EQ(store::LoadListing(m, u"a.bas"), 1);
  EXPECT_EQ(store::LoadListing(m, u"missing.bas"), 0);
  EXPECT_EQ(Message(), u"File open error !:[missing.bas]");
  EXPECT_TRUE(store::ListingLoaded(m));  // a failed open keeps the listing loaded
}

TEST(ListingFiles, OnlyRegularFilesAreRead) {
  QuietHost host;
  auto owner = std::make_unique<Machine>(host);
  Machine& m = *owner;
  std::vector<std::uint8_t> bytes{1, 2};
  // A directory and a device fail as a file that cannot be opened, and leave the bytes.
  for (std::u16string_view path : {u".", u"/dev/null", u"/nonexistent/a.bas"}) {
    EXPECT_FALSE(host.ReadFile(path, bytes)) << ToUtf8(path);
    EXPECT_EQ(bytes.size(), 2u);
    EXPECT_EQ(store::LoadListing(m, path), 0) << ToUtf8(path);
    EXPECT_EQ(std::u16string(View(m.store.LoadMessage)),
              u"File open error !:[" + std::u16string(path) + u"]");
  }
}

TEST(ListingBytes, Utf16AndTheByteConversion) {
  // FF FE: UTF-16 little-endian.
  EXPECT_EQ(DecodeListingBytes({0xFF, 0xFE, 'A', 0, 0x42, 0x30}), u"A\u3042");
  // Anything else: UTF-8, a leading byte-order mark dropped, stray bytes kept as units.
  EXPECT_EQ(DecodeListingBytes({0xEF, 0xBB, 0xBF, 'A', 0xE3, 0x81, 0x82}), u"A\u3042");
  EXPECT_EQ(DecodeListingBytes({'A', 0x87, 'B', 0xC3}), u"A\u0087B\u00C3");
  EXPECT_EQ(DecodeListingBytes({0xFE, 0xFF, 'A'}), u"\u00FE\u00FFA");
}

INSTANTIATE_TEST_SUITE_P(Paths, ListingLoaderTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
