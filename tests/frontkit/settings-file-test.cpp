// The settings record and the variables file: byte images, the checks with their
// messages, and what a session takes over from them.
#include "settings-file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "ks700/session.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"
#include "session/variables-file.hpp"
#include "support/fake-host.hpp"

namespace ks700::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores v low byte first, the byte order of the record. The cast to unsigned makes the shift
// plain for negative numbers: 300 (0x12C) becomes 2C 01 00 00 and -1 becomes four FF. The caller
// must leave four bytes from at on inside the buffer, since nothing here checks it.
void PutInt(Bytes& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> 8 * i);
}

// A folder of this process's own, so that test runs side by side do not share files.
std::filesystem::path ScratchFolder(const char* name) {
  // Gives the name and nothing more; no folder is created here. Each test clears the path itself
  // before and after its use.
  return std::filesystem::temp_directory_path() /
         (std::string(name) + "-" + std::to_string(::getpid()));
}

// Builds a file that ends right after the path: 260 UTF-16 units of two bytes, low byte first, so
// 'C' is 43 00. The units past the path stay 0 and end it. The path must have at most 260 units,
// or the loop writes past the buffer.
Bytes PathOnly(std::u16string_view path) {
  Bytes b(520, 0);
  for (std::size_t i = 0; i < path.size(); ++i) {
    b[2 * i] = static_cast<std::uint8_t>(path[i] & 0xFF);
    b[2 * i + 1] = static_cast<std::uint8_t>(path[i] >> 8);
  }
  return b;
}

// Each test gets a fresh host and session, so settings changed in one test do not reach the next.
// Within a test they do add up: every Read works on the same session and the same list of
// messages.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() : session(host) {}

  // Goes through the host's file list and ReadSettings, so the bytes are decoded, checked and put
  // into the session in one call. The result is the record after the checks, which a test can
  // compare with what the session took over.
  SettingsRecord Read(const Bytes& bytes) {
    host.files[u"s.ini"] = bytes;
    return ReadSettings(session, host, u"s.ini");
  }
  // Copies the encoded record into a vector, so that a test can patch, lengthen or compare it byte
  // by byte.
  Bytes Image(const SettingsRecord& r) {
    auto a = EncodeSettingsRecord(r);
    return {a.begin(), a.end()};
  }

  // Must stay above session: members are constructed in the order of their declaration, and the
  // session's constructor is given this host.
  FakeHost host;
  Session session;
};

TEST_F(SettingsFileTest, FirstStartWithoutAFileTakesTheDefaultsSilently) {
  // No entry of this name is in host.files. A missing file differs from an empty one, which is
  // read as zeros and brings two messages.
  SettingsRecord r = ReadSettings(session, host, u"missing.ini");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(ListingPathOf(r).empty());
  EXPECT_TRUE(session.AsciiMode());
  EXPECT_EQ(session.TickInterval(), 30);
  EXPECT_EQ(session.Zoom(), 1);
  const Settings& s = session.CurrentSettings();
  EXPECT_EQ(s.BeepVolume, 5);
  EXPECT_EQ(s.StartMode, 0);
  EXPECT_EQ(s.FixedPointDigits, 9);
  // -1 means that the number of digits is not set, whereas 0 is a valid setting of its own.
  EXPECT_EQ(s.ExponentDigits, -1);
  EXPECT_EQ(s.FixedDecimals, -1);
  EXPECT_EQ(s.InitialScrollWait, 64);
  EXPECT_EQ(s.ScrollWait, 24);
  EXPECT_EQ(s.TextColour, 0x001900u);
  EXPECT_EQ(s.TextShadowColour, 0x90B068u);
  EXPECT_EQ(s.BackgroundColour, 0xB0C86Eu);
  // The blink period follows from the tick interval by integer division: 417 / 30 gives 13.
  EXPECT_EQ(SessionAccess::MachineOf(session).input.BlinkPeriod, 417 / 30);
}

TEST_F(SettingsFileTest, RecordImageHasTheFieldsAtTheirOffsets) {
  SettingsRecord r = DefaultSettingsRecord();
  SetListingPath(r, u"/a/b.bas");
  r.SelectedPage = 7;
  r.TickInterval = 210;
  r.BeepVolume = 10;
  r.ExponentDigits = -1;
  Bytes b = Image(r);
  // The path takes 520 bytes, and the remaining 72 hold four-byte values, so a moved or resized
  // field shows up in the offsets below.
  ASSERT_EQ(b.size(), 592u);
  EXPECT_EQ(b[0], '/');
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[2], 'a');
  EXPECT_EQ(b[16], 0);  // the terminator after 8 units
  EXPECT_EQ(b[528], 7);
  // 210 fits into one byte (0xD2), so the next byte has to be 0.
  EXPECT_EQ(b[532], 210);
  EXPECT_EQ(b[533], 0);
  EXPECT_EQ(b[552], 0x00);  // 0x001900, little-endian
  EXPECT_EQ(b[553], 0x19);
  EXPECT_EQ(b[560], 0x6E);
  EXPECT_EQ(b[562], 0xB0);
  EXPECT_EQ(b[568], 1);
  for (int i = 572; i < 576; ++i) EXPECT_EQ(b[i], 0xFF);  // -1
  EXPECT_EQ(b[580], 9);
  EXPECT_EQ(b[588], 10);
  SettingsRecord back = DecodeSettingsRecord(b);
  // Comparing the images instead of single fields covers all 592 bytes, the unused units of the
  // path included.
  EXPECT_EQ(Image(back), b);
}

TEST_F(SettingsFileTest, WrittenAtExitAndReadBackAtTheNextStart) {
  // Volume and digits are set directly in the machine's settings; the values below go through the
  // session's own calls. The record for the exit has to gather both.
  SessionAccess::MachineOf(session).settings.BeepVolume = 8;
  SessionAccess::MachineOf(session).settings.FixedPointDigits = 4;
  session.SetTickInterval(50);
  session.SetAsciiMode(false);
  session.SelectPage(3);
  session.SetAngleMode(2);
  session.SetZoom(2);
  session.SetOpenFilterIndex(2);
  host.files[u"dir/l.bas"] = {'[', 'P', '3', ']', '\n', '1', '0', ' ', 'E', 'N', 'D', '\n'};
  ASSERT_TRUE(session.Open(u"dir/l.bas"));
  session.ToggleOverdrive();  // exiting with Overdrive on keeps the configured 50
  // The interval while Overdrive is on. It must not get into the file: the next session is
  // expected to start with 50 and with Overdrive off.
  EXPECT_EQ(session.TickInterval(), 5);

  auto dir = ScratchFolder("ks700-settings-test");
  std::filesystem::remove_all(dir);
  // Neither the scratch folder nor "sub" exists at this point, so the write succeeds only if it
  // creates the missing folders too.
  std::u16string path = FromUtf8((dir / "sub" / "KS700CE.ini").string());
  ASSERT_TRUE(WriteSettings(session, host, path));
  EXPECT_TRUE(host.messages.empty());

  FakeHost next_host;
  Session next(next_host);
  // The settings were written to the disk, while ReadSettings on a fake host looks into its files
  // list. A QuietHost fetches the real bytes, which are then handed to the next session's host.
  QuietHost files;
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(files.ReadFile(path, bytes));
  EXPECT_EQ(bytes.size(), 592u);
  next_host.files[path] = bytes;
  SettingsRecord r = ReadSettings(next, next_host, path);
  EXPECT_TRUE(next_host.messages.empty());
  EXPECT_EQ(ListingPathOf(r), u"dir/l.bas");
  EXPECT_EQ(next.TickInterval(), 50);
  EXPECT_FALSE(next.Overdrive());
  EXPECT_FALSE(next.AsciiMode());
  EXPECT_EQ(next.SelectedPage(), 3);
  EXPECT_EQ(next.CurrentSettings().AngleMode, 2);
  EXPECT_EQ(next.Zoom(), 2);
  EXPECT_EQ(next.OpenFilterIndex(), 2);
  EXPECT_EQ(next.CurrentSettings().BeepVolume, 8);
  EXPECT_EQ(next.CurrentSettings().FixedPointDigits, 4);
  // Fits the interval of 50 that was read: 417 / 50 gives 8, not the 13 of the default interval.
  EXPECT_EQ(r.BlinkPeriod, 417 / 50);
  std::filesystem::remove_all(dir);
}

TEST_F(SettingsFileTest, TheWriteKeepsTheUnitsAfterThePathsTerminator) {
  Bytes b = Image(DefaultSettingsRecord());
  // Byte 200 is the low half of unit 100 of the path. The default path is empty, so this unit lies
  // far behind the terminator at unit 0.
  b[200] = 0x41;  // left over from a longer path once stored
  Read(b);
  // The session has to keep the record as it was read and base the one for the exit on it.
  // Building a new record from the path's text would lose the byte at 200.
  Bytes out = Image(session.SettingsRecordForExit());
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[200], 0x41);
}

TEST_F(SettingsFileTest, AFileOf520BytesGivesThePathAndTheMessagesOfItsZeros) {
  SettingsRecord r = Read(PathOnly(u"C:\\x.bas"));
  EXPECT_EQ(ListingPathOf(r), u"C:\\x.bas");
  // What the file lacks is read as 0, not as the default. An interval of 0 and a zoom of 0 are out
  // of range and are reported, in this order; the zeros checked below are accepted as they are.
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0], u"タイマー値がシステムサポート外なので標準値(30ms)を使用します。");
  EXPECT_EQ(host.messages[1], u"表示倍率が不適当なので標準値(x1)を使用します。");
  EXPECT_EQ(session.TickInterval(), 30);
  EXPECT_EQ(session.Zoom(), 1);
  EXPECT_EQ(session.SelectedPage(), 0);
  // Here the 0 counts as a stored choice, although the default is on.
  EXPECT_FALSE(session.AsciiMode());
  const Settings& s = session.CurrentSettings();
  EXPECT_EQ(s.TextColour, 0u);
  EXPECT_EQ(s.TextShadowColour, 0u);
  EXPECT_EQ(s.BackgroundColour, 0u);
  EXPECT_EQ(s.ExponentDigits, 0);
  EXPECT_EQ(s.FixedDecimals, 0);
  EXPECT_EQ(s.FixedPointDigits, 0);
  EXPECT_EQ(s.StartMode, 0);
  EXPECT_EQ(s.BeepVolume, 0);
  EXPECT_EQ(s.InitialScrollWait, 0);
  EXPECT_EQ(s.ScrollWait, 0);
}

// How many pixels of the composed LCD have the colour 0xRRGGBB.
int PixelsOf(const LcdPicture& lcd, std::uint32_t rgb) {
  int n = 0;
  for (int y = 0; y < LcdPicture::kHeight; ++y)
    for (int x = 0; x < LcdPicture::kWidth; ++x) {
      // Rows are kStride bytes apart, which need not be three times the width. A pixel holds blue,
      // green and red in this order, so p[2] moves to the top of 0xRRGGBB.
      const std::uint8_t* p = lcd.pixels.data() + y * LcdPicture::kStride + 3 * x;
      if ((static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]) == rgb) ++n;
    }
  return n;
}

// The sheet is drawn when the session is made; the colours read after that must still
// reach the LCD, a running program's text included.
TEST_F(SettingsFileTest, TheStoredColoursReachTheLcd) {
  constexpr int kAllPixels = LcdPicture::kWidth * LcdPicture::kHeight;
  // Makes sure that the default background is already on the LCD before the record is read;
  // without that the test would not show that an existing picture is recoloured.
  ASSERT_GT(PixelsOf(session.Lcd(), kDefaultBackgroundColour), kAllPixels / 2);
  SettingsRecord r = DefaultSettingsRecord();
  r.TextColour = 0xFFFF00;
  r.BackgroundColour = 0x203040;
  Read(Image(r));
  EXPECT_GT(PixelsOf(session.Lcd(), 0x203040), kAllPixels / 2);
  // No pixel of the old background may remain, so the whole sheet has to be drawn again and not
  // just the parts that change later.
  EXPECT_EQ(PixelsOf(session.Lcd(), kDefaultBackgroundColour), 0);
  ASSERT_TRUE(session.OpenText(u"[P0]\n10 PRINT 8\n", u"e.bas"));
  session.Run();
  // The program runs in ticks, so its 8 appears on the LCD only after some of them.
  for (int i = 0; i < 3; ++i) session.Tick();
  EXPECT_GT(PixelsOf(session.Lcd(), 0xFFFF00), 0);
  EXPECT_GT(PixelsOf(session.Lcd(), 0x203040), kAllPixels / 2);

  // A record of the path alone holds black for all three.
  Read(PathOnly(u"x.bas"));
  // With text, shadow and background all 0, every pixel is black whatever is drawn.
  EXPECT_EQ(PixelsOf(session.Lcd(), 0x000000), kAllPixels);
}

// One field out of range at a time: its message (or none) and the value it becomes.
TEST_F(SettingsFileTest, EachFieldOutOfRangeTakesItsDefault) {
  struct Case {
    // Byte position in the record's image. It has to belong to the same value as the member
    // pointer in field, because the test patches by the one and checks by the other.
    std::size_t offset;
    std::int32_t stored;
    const char16_t* message;  // nullptr: silently
    std::int32_t SettingsRecord::*field;
    std::int32_t becomes;
  };
  // Where both ends of a range matter there are two rows: 300 and 4 are both refused as an
  // interval. The last two rows hold accepted values, which must come back unchanged and without a
  // message.
  const Case cases[] = {
      {520, 3, nullptr, &SettingsRecord::OpenFilterIndex, 0},
      {524, -1, nullptr, &SettingsRecord::AngleMode, 0},
      {528, 10, u"指定ページ番号が不適当なので標準値(page 0)を選択します。",
       &SettingsRecord::SelectedPage, 0},
      {532, 300, u"タイマー値がシステムサポート外なので標準値(30ms)を使用します。",
       &SettingsRecord::TickInterval, 30},
      {532, 4, u"タイマー値がシステムサポート外なので標準値(30ms)を使用します。",
       &SettingsRecord::TickInterval, 30},
      {536, 3, u"表示倍率が不適当なので標準値(x1)を使用します。", &SettingsRecord::Zoom, 1},
      {540, 101, nullptr, &SettingsRecord::InitialScrollWait, 64},
      {544, -1, nullptr, &SettingsRecord::ScrollWait, 24},
      {568, 0, nullptr, &SettingsRecord::SoundOutput, 1},
      {572, 10, u"有効桁数指定が不適当なので指定解除します。", &SettingsRecord::ExponentDigits, -1},
      {576, -2, u"小数桁指定が不適当なので指定解除します。", &SettingsRecord::FixedDecimals, -1},
      {580, 19, u"固定小数点が不適当なので標準設定(9)に変更します。",
       &SettingsRecord::FixedPointDigits, 9},
      {584, 2, nullptr, &SettingsRecord::StartMode, 0},
      {588, 11, nullptr, &SettingsRecord::BeepVolume, 5},
      {588, 10, nullptr, &SettingsRecord::BeepVolume, 10},    // the top of the range
      {572, 9, nullptr, &SettingsRecord::ExponentDigits, 9},  // the file allows 9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // The host collects messages over all rows, so without this the count of one below would fail
    // from the second message on.
    host.messages.clear();
    // Each row starts from a valid image again, so a message can come only from the one patched
    // value.
    Bytes b = Image(DefaultSettingsRecord());
    PutInt(b, c.offset, c.stored);
    SettingsRecord r = Read(b);
    EXPECT_EQ(r.*c.field, c.becomes);
    if (c.message == nullptr) {
      EXPECT_TRUE(host.messages.empty());
    } else {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0], c.message);
    }
  }
}

TEST_F(SettingsFileTest, GarbledShortAndLongFilesAreReadSafely) {
  // All ones: every checked field is out of range; the path has no terminator.
  Bytes garbled(592, 0xFF);
  SettingsRecord r = Read(garbled);
  // With no terminator the path must end at the field's 260 units and not run on into the values
  // behind it.
  EXPECT_EQ(ListingPathOf(r).size(), 260u);
  EXPECT_FALSE(session.Open(ListingPathOf(r)));  // no such file, and nothing breaks
  EXPECT_FALSE(session.LoadMessage().empty());
  EXPECT_EQ(host.messages.size(), 4u);  // page, timer, zoom, SET G (-1 is SET E and F off)
  EXPECT_EQ(session.TickInterval(), 30);
  EXPECT_FALSE(session.AsciiMode());  // -1 is not 1
  // The stored -1 is not carried along: the record for the exit holds a plain 0.
  EXPECT_EQ(session.SettingsRecordForExit().AsciiMode, 0);

  host.messages.clear();
  // The three bytes 41 41 41 make one full unit, 0x4141, and half of the next. Its high byte is
  // filled with 0, which gives 0x0041, the letter A.
  r = Read(Bytes(3, 0x41));  // shorter than one unit of the path: the rest is 0
  EXPECT_EQ(ListingPathOf(r), (std::u16string{u'\x4141', u'A'}));
  EXPECT_EQ(host.messages.size(), 2u);

  host.messages.clear();
  Bytes longer = Image(DefaultSettingsRecord());
  // Bytes past the 592 of the record are ignored, so the defaults in front of them are taken
  // without a message.
  longer.resize(5000, 0xEE);
  Read(longer);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(session.TickInterval(), 30);

  host.messages.clear();
  // The file exists but is empty, so all values are 0 and the interval and the zoom are reported,
  // unlike a missing file.
  Read({});
  EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(SettingsFileTest, APathTooLongForTheRecordIsNotStoredCut) {
  SettingsRecord r = DefaultSettingsRecord();
  // 260 units fill the field to its end and leave no room for a terminator, yet the path is read
  // back whole.
  SetListingPath(r, std::u16string(260, u'x'));
  EXPECT_EQ(ListingPathOf(r).size(), 260u);
  // One unit more empties the path. A cut one could name a different file.
  SetListingPath(r, std::u16string(261, u'y'));
  EXPECT_TRUE(ListingPathOf(r).empty());
}

TEST_F(SettingsFileTest, AnUnwritableFileSaysSo) {
  auto dir = ScratchFolder("ks700-settings-blocked");
  std::filesystem::remove_all(dir);
  // The stream is a temporary that closes at the end of this statement, so a plain file blocks the
  // folder's name before WriteSettings tries to use it.
  std::ofstream(dir.string()) << "a file where the folder would be";
  EXPECT_FALSE(WriteSettings(session, host, FromUtf8((dir / "KS700CE.ini").string())));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], u"INIファイル出力エラー");
  std::filesystem::remove_all(dir);
}

TEST(ParseColourText, DigitsOfEitherCase) {
  struct Case {
    const char16_t* text;
    bool valid;
    std::uint32_t value;
  } cases[] = {
      {u"b0c86e", true, 0xB0C86E}, {u"B0C86E", true, 0xB0C86E}, {u"", true, 0},
      {u"00190G", false, 0},       {u"1 2", false, 0},          {u"FFFFFF", true, 0xFFFFFF},
      {u"1000000", false, 0},      {u"0000001", true, 1},
  };
  for (const Case& c : cases) {
    // A start value that no row expects, so a call that returns true without storing a result is
    // noticed. After a refused text v is not checked.
    std::uint32_t v = 12345;
    EXPECT_EQ(ParseColourText(c.text, v), c.valid) << ToUtf8(c.text);
    if (c.valid) {
      EXPECT_EQ(v, c.value) << ToUtf8(c.text);
    }
  }
}

// An absolute config folder wins, with or without a slash at its end. If it is null, empty or
// relative, .config in the home folder is used; with neither folder given the path is empty.
TEST(DesktopSettingsPath, FollowsTheConfigFolderOfTheUser) {
  EXPECT_EQ(DesktopSettingsPath("/x/cfg", "/home/u"), u"/x/cfg/ks700/KS700CE.ini");
  EXPECT_EQ(DesktopSettingsPath("/x/cfg/", "/home/u"), u"/x/cfg/ks700/KS700CE.ini");
  EXPECT_EQ(DesktopSettingsPath(nullptr, "/home/u"), u"/home/u/.config/ks700/KS700CE.ini");
  EXPECT_EQ(DesktopSettingsPath("", "/home/u"), u"/home/u/.config/ks700/KS700CE.ini");
  EXPECT_EQ(DesktopSettingsPath("relative", "/home/u"), u"/home/u/.config/ks700/KS700CE.ini");
  EXPECT_TRUE(DesktopSettingsPath(nullptr, nullptr).empty());
}

// ---- variables file ------------------------------------------------------------------

Bytes VariablesImage(const std::vector<VariableSlot>& slots) {
  // The file has no header or separators: record n starts at byte 88 * n.
  Bytes b;
  for (const auto& s : slots) {
    auto r = EncodeVariableRecord(s);
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

// Type 0 marks a number. The name and the text stay empty.
VariableSlot Number(double v) {
  VariableSlot s = {};
  s.number = v;
  return s;
}

VariableSlot Text(std::u16string_view t) {
  VariableSlot s = {};
  // Type 1 marks a text, and both copies of the type are set alike.
  s.type = s.type_copy = 1;
  CopyText(s.text, kSlotTextUnits, t);
  return s;
}

TEST_F(SettingsFileTest, AVariablesFileFillsTheSlots) {
  std::vector<VariableSlot> slots(kVariableFileRecords, Number(0));
  slots[0] = Number(1.5);
  slots[25] = Text(u"ZZ");
  slots[26] = Number(-7);
  slots[221] = Number(2e-5);
  slots[222] = Text(u"dollar");
  slots[223] = Text(u"dropped");
  Bytes b = VariablesImage(slots);
  // 225 records of 88 bytes, two more than the session has slots. The record at index 223 is
  // therefore read from the file but reaches no variable.
  ASSERT_EQ(b.size(), 19800u);
  host.files[u"KS700.val"] = b;
  ASSERT_TRUE(ReadVariablesFile(session, host));
  std::span<const VariableSlot> v = SessionAccess::MachineOf(session).eval.Variables;
  ASSERT_EQ(v.size(), 223u);
  EXPECT_EQ(v[0].type, 0);
  EXPECT_EQ(v[0].number, 1.5);
  EXPECT_EQ(v[25].type, 1);
  EXPECT_EQ(View(v[25].text), u"ZZ");
  EXPECT_EQ(v[26].number, -7);
  EXPECT_EQ(v[221].number, 2e-5);
  EXPECT_EQ(View(v[222].text), u"dollar");
  EXPECT_EQ(v[1].type, 0);  // a record of zeros: the number 0
}

TEST_F(SettingsFileTest, NoVariablesFileLeavesTheVariablesEmpty) {
  EXPECT_FALSE(ReadVariablesFile(session, host));
  // Type -1 is an unassigned variable, which differs from the number 0. Its name is there without
  // any file.
  EXPECT_EQ(SessionAccess::MachineOf(session).eval.Variables[0].type, -1);
  EXPECT_EQ(View(SessionAccess::MachineOf(session).eval.Variables[0].name), u"A");
}

TEST_F(SettingsFileTest, AShortVariablesFileFillsOnlyTheSlotsItCovers) {
  Bytes b = VariablesImage({Number(4), Text(u"B")});
  b.resize(88 + 30);  // the second record cut inside its text
  host.files[u"v"] = b;
  ASSERT_TRUE(ReadVariablesFile(session, host, u"v"));
  auto v = SessionAccess::MachineOf(session).eval.Variables;
  EXPECT_EQ(v[0].number, 4);
  EXPECT_EQ(v[1].type, 1);
  EXPECT_EQ(View(v[1].text), u"B");
  // The slots behind the end of the file do not stay unassigned: they are filled as if from
  // records of zeros, so they become the number 0 and even lose their names.
  for (int i = 2; i < kVariableSlots; ++i) {
    EXPECT_EQ(v[i].type, 0);
    EXPECT_EQ(v[i].number, 0);
    EXPECT_EQ(v[i].name[0], 0);
  }
}

TEST_F(SettingsFileTest, GarbledVariableRecordsAreMadeSafe) {
  Bytes b(3 * 88, 0xFF);  // unterminated texts, type -1 with a NaN number
  VariableSlot odd = Number(3);
  odd.type = 77;
  auto r = EncodeVariableRecord(odd);
  // Record 1 starts at byte 88 and record 2 at 176, so record 0 keeps its FF bytes.
  std::copy(r.begin(), r.end(), b.begin() + 88);
  VariableSlot inf = Number(std::numeric_limits<double>::infinity());
  r = EncodeVariableRecord(inf);
  std::copy(r.begin(), r.end(), b.begin() + 176);
  host.files[u"v"] = b;
  ASSERT_TRUE(ReadVariablesFile(session, host, u"v"));
  auto v = SessionAccess::MachineOf(session).eval.Variables;
  EXPECT_EQ(v[0].type, -1);
  // The NaN in the number is replaced by 0, as is the infinity in record 2.
  EXPECT_EQ(v[0].number, 0);
  EXPECT_EQ(v[0].text[kSlotTextUnits - 1], 0);
  EXPECT_EQ(v[0].name[kSlotNameUnits - 1], 0);
  // Just the last unit is forced to 0. The units before it keep their FFFF, so the text is as long
  // as a slot allows.
  EXPECT_EQ(TextLength(v[0].text), static_cast<std::size_t>(kSlotTextUnits - 1));
  EXPECT_EQ(v[1].type, -1);  // an unknown type: unassigned
  EXPECT_EQ(v[2].type, 0);
  EXPECT_EQ(v[2].number, 0);
}

}  // namespace
}  // namespace ks700::test
