// The settings dialog model: its opening texts, the checks of OK as a table of cases,
// and Overdrive's interval.
#include "settings-dialog.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "ks700/session.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"
#include "settings-file.hpp"
#include "support/fake-host.hpp"

namespace ks700::test {
namespace {

// Tests the settings dialog as a model with a fake host, so no window is needed.
// FillSettingsDialog turns the session's settings into field texts, CheckSettingsDialog turns
// texts back into values and messages, and AcceptSettingsDialog does that check, applies the
// result to the session and shows the messages through the host. Tests edit texts between the
// first step and the last, then look at the session or the host. The remaining tests cover the
// dialog's item table and FieldNumber, the number reader for fields.
class SettingsDialogTest : public ::testing::Test {
 protected:
  SettingsDialogTest() : session(host) { ReadSettings(session, host, u""); }

  // Must be declared before session: members are built in this order, and the session is handed
  // the host when it is built.
  FakeHost host;
  Session session;
};

// Colours show as six hex digits with leading zeros kept, and -1 in the two digit fields stands
// for a setting that is off.
TEST_F(SettingsDialogTest, OpensWithTheSettingsAsTexts) {
  session.SetEditorPath(u"xdg-open");
  SettingsDialogFields f = FillSettingsDialog(session);
  EXPECT_EQ(f.editor_path, u"xdg-open");
  EXPECT_EQ(f.tick_interval, u"30");
  EXPECT_EQ(f.initial_scroll_wait, u"64");
  EXPECT_EQ(f.scroll_wait, u"24");
  EXPECT_TRUE(f.ascii_mode);
  EXPECT_EQ(f.text_colour, u"001900");
  EXPECT_EQ(f.text_shadow_colour, u"90B068");
  EXPECT_EQ(f.background_colour, u"B0C86E");
  EXPECT_EQ(f.exponent_digits, u"-1");
  EXPECT_EQ(f.fixed_decimals, u"-1");
  EXPECT_EQ(f.fixed_point_digits, u"9");
  EXPECT_FALSE(f.command_start);
  EXPECT_EQ(f.beep_volume, u"5");
}

TEST_F(SettingsDialogTest, OkWithoutChangesLeavesEverySetting) {
  // 7 and 99 differ from the usual 24 and 64, so a field that fell back to its standard value
  // would be noticed.
  SessionAccess::MachineOf(session).settings.ScrollWait = 7;
  SessionAccess::MachineOf(session).settings.InitialScrollWait = 99;
  // A copy, because the accept below writes to the settings a reference would show.
  Settings before = session.CurrentSettings();
  EXPECT_TRUE(AcceptSettingsDialog(session, host, FillSettingsDialog(session)).empty());
  const Settings& after = session.CurrentSettings();
  EXPECT_EQ(after.ScrollWait, 7);
  EXPECT_EQ(after.InitialScrollWait, 99);
  EXPECT_EQ(after.TickInterval, before.TickInterval);
  EXPECT_EQ(after.BeepVolume, before.BeepVolume);
  EXPECT_EQ(after.FixedPointDigits, before.FixedPointDigits);
  EXPECT_EQ(after.TextShadowColour, before.TextShadowColour);
  EXPECT_TRUE(host.messages.empty());
}

// The settings file allows values that the dialog's own checks refuse: both waits 0,
// SET E 9. Left as the dialog opened with them, they stay, without a message; a field
// that was edited is checked as before.
TEST_F(SettingsDialogTest, FieldsNobodyTouchedKeepTheirValues) {
  SettingsRecord r = DefaultSettingsRecord();
  r.InitialScrollWait = 0;
  r.ScrollWait = 0;
  r.ExponentDigits = 9;
  r.TextColour = static_cast<std::int32_t>(0x7F123456);  // bits the dialog cannot show
  // The record goes in through a file image, since the dialog's own route would refuse these
  // values.
  auto image = EncodeSettingsRecord(r);
  host.files[u"s.ini"].assign(image.begin(), image.end());
  ReadSettings(session, host, u"s.ini");
  ASSERT_TRUE(host.messages.empty());
  const SettingsDialogFields opened = FillSettingsDialog(session);
  // Passing the opening texts as the last argument lets the accept see which fields still read as
  // they did; here all of them do.
  EXPECT_TRUE(AcceptSettingsDialog(session, host, opened, opened).empty());
  // A reference to the live settings: the checks after the second accept read its results through
  // the same s.
  const Settings& s = session.CurrentSettings();
  EXPECT_EQ(s.InitialScrollWait, 0);
  EXPECT_EQ(s.ScrollWait, 0);
  EXPECT_EQ(s.ExponentDigits, 9);
  EXPECT_EQ(s.TextColour, 0x7F123456u);
  // The record written at exit must carry the kept 0 too, or the value would change at the next
  // start.
  EXPECT_EQ(session.SettingsRecordForExit().ScrollWait, 0);

  SettingsDialogFields f = opened;
  // 200 is above the limit of 100 and gives the standard 24, not the nearest allowed value, while
  // the untouched initial wait keeps its 0.
  f.scroll_wait = u"200";
  f.beep_volume = u"3";
  EXPECT_TRUE(AcceptSettingsDialog(session, host, f, opened).empty());
  EXPECT_EQ(s.ScrollWait, 24);
  EXPECT_EQ(s.InitialScrollWait, 0);
  EXPECT_EQ(s.BeepVolume, 3);
  EXPECT_EQ(s.ExponentDigits, 9);
}

// One field edited at a time: the message it gives (or none) and what OK takes.
TEST_F(SettingsDialogTest, TheChecksOfOk) {
  using F = SettingsDialogFields;
  using R = SettingsDialogResult;
  // Each row edits one field and names the result to look at. field returns long long so that
  // negative digit counts and unsigned colours fit the same column.
  struct Case {
    const char* what;
    std::function<void(F&)> edit;
    const char16_t* message;  // nullptr: none
    std::function<long long(const R&)> field;
    long long expected;
  };
  auto interval = [](const R& r) { return r.tick_interval; };
  auto set_e = [](const R& r) { return r.exponent_digits; };
  auto set_f = [](const R& r) { return r.fixed_decimals; };
  auto set_g = [](const R& r) { return r.fixed_point_digits; };
  auto volume = [](const R& r) { return r.beep_volume; };
  auto wait = [](const R& r) { return r.scroll_wait; };
  auto initial = [](const R& r) { return r.initial_scroll_wait; };
  auto text = [](const R& r) { return static_cast<long long>(r.text_colour); };
  auto shadow = [](const R& r) { return static_cast<long long>(r.text_shadow_colour); };
  auto background = [](const R& r) { return static_cast<long long>(r.background_colour); };
  const char16_t* timer = u"タイマー値がシステムサポート外なので\r\n標準値(30ms)を使用します。";
  // Refused values fall back in different ways. Intervals below 5 become 5 silently, while 250
  // gives 30 with a message. A text that is no number reads as 0, so abc ends as 5, and the
  // unsigned reading does the same to -40. Waits outside 1 to 100 return to 24 or 64 without a
  // word. A refused volume becomes 10, not the 5 the dialog opened with. An emptied colour is 0,
  // one with a bad digit gets its standard value, and characters after the sixth are ignored.
  const Case cases[] = {
      {"interval 3 becomes 5", [](F& f) { f.tick_interval = u"3"; }, nullptr, interval, 5},
      {"interval 210 is kept", [](F& f) { f.tick_interval = u"210"; }, nullptr, interval, 210},
      {"interval 250", [](F& f) { f.tick_interval = u"250"; }, timer, interval, 30},
      {"interval no number", [](F& f) { f.tick_interval = u"abc"; }, nullptr, interval, 5},
      {"interval unsigned", [](F& f) { f.tick_interval = u"-40"; }, nullptr, interval, 5},
      {"interval huge", [](F& f) { f.tick_interval = u"4000000000"; }, timer, interval, 30},
      {"SET E 9", [](F& f) { f.exponent_digits = u"9"; }, u"有効桁が不適当なので指定解除します。",
       set_e, -1},
      {"SET E 8", [](F& f) { f.exponent_digits = u"8"; }, nullptr, set_e, 8},
      {"SET E -2", [](F& f) { f.exponent_digits = u"-2"; }, u"有効桁が不適当なので指定解除します。",
       set_e, -1},
      {"SET F 9", [](F& f) { f.fixed_decimals = u"9"; }, nullptr, set_f, 9},
      {"SET F 10", [](F& f) { f.fixed_decimals = u"10"; },
       u"小数桁指定が不適当なので指定解除します。", set_f, -1},
      {"SET G 19", [](F& f) { f.fixed_point_digits = u"19"; },
       u"固定小数点が不適当なので標準設定(9)にします。", set_g, 9},
      {"SET G 0", [](F& f) { f.fixed_point_digits = u"0"; }, nullptr, set_g, 0},
      {"SET G text", [](F& f) { f.fixed_point_digits = u"x"; }, nullptr, set_g, 0},
      {"volume 11", [](F& f) { f.beep_volume = u"11"; },
       u"BEEPボリュームが不適当なので標準設定(10)にします。", volume, 10},
      {"volume -1", [](F& f) { f.beep_volume = u" -1 "; },
       u"BEEPボリュームが不適当なので標準設定(10)にします。", volume, 10},
      {"volume 0", [](F& f) { f.beep_volume = u"0"; }, nullptr, volume, 0},
      {"wait 0", [](F& f) { f.scroll_wait = u"0"; }, nullptr, wait, 24},
      {"wait 100", [](F& f) { f.scroll_wait = u"100"; }, nullptr, wait, 100},
      {"initial wait 101", [](F& f) { f.initial_scroll_wait = u"101"; }, nullptr, initial, 64},
      {"initial wait 1", [](F& f) { f.initial_scroll_wait = u"1"; }, nullptr, initial, 1},
      {"colour emptied", [](F& f) { f.text_colour = u""; }, nullptr, text, 0},
      {"colour lower case", [](F& f) { f.text_colour = u"b0c86e"; }, nullptr, text, 0xB0C86E},
      {"colour with G", [](F& f) { f.text_shadow_colour = u"12345G"; }, nullptr, shadow, 0x90B068},
      {"colour past six", [](F& f) { f.background_colour = u"123456zz"; }, nullptr, background,
       0x123456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from fresh texts. The check is given only the fields, so nothing carries
    // over to the next case through the session.
    F fields = FillSettingsDialog(session);
    c.edit(fields);
    R r = CheckSettingsDialog(fields);
    EXPECT_EQ(c.field(r), c.expected);
    if (c.message == nullptr) {
      EXPECT_TRUE(r.messages.empty());
    } else {
      // Stops here when no message came, as the next line reads the first element.
      ASSERT_EQ(r.messages.size(), 1u);
      EXPECT_EQ(r.messages[0], c.message);
    }
  }
}

TEST_F(SettingsDialogTest, EveryRefusedFieldIsShownInTheOrderOfTheChecks) {
  SettingsDialogFields f = FillSettingsDialog(session);
  f.tick_interval = u"999";
  f.exponent_digits = u"9";
  f.fixed_decimals = u"99";
  f.beep_volume = u"12";
  // A path that is too long is cut to 259 characters without a message, so four messages are
  // expected from five unusual fields.
  f.editor_path = std::u16string(300, u'e');
  f.command_start = true;
  f.ascii_mode = false;
  auto messages = AcceptSettingsDialog(session, host, f);
  ASSERT_EQ(host.messages.size(), 4u);
  // The texts shown through the host and the ones returned are the same, in the same order.
  EXPECT_EQ(host.messages, messages);
  EXPECT_EQ(messages[1], u"小数桁指定が不適当なので指定解除します。");  // SET F before SET E
  EXPECT_EQ(messages[2], u"有効桁が不適当なので指定解除します。");
  EXPECT_EQ(session.EditorPath().size(), 259u);
  EXPECT_EQ(session.CurrentSettings().StartMode, 1);
  EXPECT_EQ(session.CurrentSettings().BeepVolume, 10);
  EXPECT_FALSE(session.AsciiMode());
  // The blink period is worked out from the interval actually taken: 999 was refused, so it is 417
  // / 30, which is 13 in whole numbers.
  EXPECT_EQ(SessionAccess::MachineOf(session).input.BlinkPeriod, 417 / 30);
}

// Overdrive makes the session tick at 5 while the configured interval is remembered beside it. The
// field shows and changes the remembered one, so an OK during Overdrive must not write the 5 back
// as the user's choice.
TEST_F(SettingsDialogTest, WithOverdriveOnTheFieldEditsTheConfiguredInterval) {
  session.SetTickInterval(40);
  session.ToggleOverdrive();
  SettingsDialogFields f = FillSettingsDialog(session);
  EXPECT_EQ(f.tick_interval, u"40");
  f.tick_interval = u"60";
  AcceptSettingsDialog(session, host, f);
  // The edit to 60 does not end Overdrive; it takes effect when Overdrive is switched off below.
  EXPECT_EQ(session.TickInterval(), 5);
  EXPECT_EQ(session.ConfiguredInterval(), 60);
  session.ToggleOverdrive();
  EXPECT_EQ(session.TickInterval(), 60);
}

TEST_F(SettingsDialogTest, DefRestoresTheColourFields) {
  // Starts from empty fields instead of the session's, so the colours checked can only come from
  // the call below.
  SettingsDialogFields f;
  SetDefaultColourFields(f);
  SettingsDialogResult r = CheckSettingsDialog(f);
  EXPECT_EQ(r.text_colour, 0x001900u);
  EXPECT_EQ(r.text_shadow_colour, 0x90B068u);
  EXPECT_EQ(r.background_colour, 0xB0C86Eu);
}

TEST(SettingsDialogItems, SpinsCarryTheirRangesAndFields) {
  struct Spin {
    int id, buddy, low, high;
    // In each row the buddy is the field the spin belongs to, with an id one below the spin's own.
    // The range only limits the spin: it reaches 1000 for the interval and 9 for SET E, values
    // that OK answers with a fallback.
    bool wrapping;
  } spins[] = {{1005, 1004, 5, 1000, true}, {1008, 1007, 1, 100, true}, {1011, 1010, 1, 100, true},
               {1020, 1019, -1, 9, false},  {1024, 1023, -1, 9, false}, {1026, 1025, 0, 18, false},
               {1028, 1027, 0, 10, false}};
  for (const Spin& s : spins) {
    const DialogItem* item = FindDialogItem(s.id);
    // The lookup gives a null pointer for an unknown id, so the test must stop here before reading
    // the item.
    ASSERT_NE(item, nullptr) << s.id;
    EXPECT_EQ(item->kind, DialogControl::kSpin);
    EXPECT_EQ(item->buddy, s.buddy);
    EXPECT_EQ(item->low, s.low);
    EXPECT_EQ(item->high, s.high);
    EXPECT_EQ(item->wrapping, s.wrapping);
    EXPECT_NE(FindDialogItem(s.buddy), nullptr);
  }
  EXPECT_EQ(View(FindDialogItem(1001)->text), u"参照 (ref.)");
  EXPECT_EQ(FindDialogItem(1)->kind, DialogControl::kDefaultButton);
}

// The whole text must be a number apart from blanks around it: 12a gives 0, not 12. The second
// argument allows a sign and also sets the range, so 3000000000 is too large when signed but fits
// when unsigned. Since text that cannot be read gives 0 as well, a caller cannot tell it from a
// typed 0.
TEST(FieldNumber, ReadsAsTheDialogDoes) {
  EXPECT_EQ(FieldNumber(u" 42 ", false), 42);
  EXPECT_EQ(FieldNumber(u"-3", false), 0);
  EXPECT_EQ(FieldNumber(u"-3", true), -3);
  EXPECT_EQ(FieldNumber(u"+3", true), 3);
  EXPECT_EQ(FieldNumber(u"12a", true), 0);
  EXPECT_EQ(FieldNumber(u"", true), 0);
  EXPECT_EQ(FieldNumber(u"-", true), 0);
  EXPECT_EQ(FieldNumber(u"99999999999999999999", false), 0);
  EXPECT_EQ(FieldNumber(u"3000000000", true), 0);
  EXPECT_EQ(FieldNumber(u"3000000000", false), 3000000000LL);
}

}  // namespace
}  // namespace ks700::test
