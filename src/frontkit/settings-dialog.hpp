// Settings dialog model: the dialog's controls, texts, spin ranges and geometry as data,
// the field texts it opens with, and the checks that OK applies with their messages.
// A front end only presents the controls and hands the edited texts back.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ks700/platform.hpp"

namespace ks700 {

class Session;

// Control ids of the settings dialog.
namespace settings_control {
inline constexpr int kOk = 1, kCancel = 2;
inline constexpr int kEditorPath = 1000, kBrowseEditor = 1001;
inline constexpr int kTickInterval = 1004, kTickIntervalSpin = 1005;
inline constexpr int kInitialScrollWait = 1007, kInitialScrollWaitSpin = 1008;
inline constexpr int kScrollWait = 1010, kScrollWaitSpin = 1011;
inline constexpr int kAsciiMode = 1014;
inline constexpr int kTextColour = 1015, kTextShadowColour = 1016, kBackgroundColour = 1017;
inline constexpr int kDefaultColours = 1018;
inline constexpr int kExponentDigits = 1019, kExponentDigitsSpin = 1020;
inline constexpr int kStartBasic = 1021, kStartCommand = 1022;
inline constexpr int kFixedDecimals = 1023, kFixedDecimalsSpin = 1024;
inline constexpr int kFixedPointDigits = 1025, kFixedPointDigitsSpin = 1026;
inline constexpr int kBeepVolume = 1027, kBeepVolumeSpin = 1028;
}  // namespace settings_control

enum class DialogControl {
  kText,  // left-aligned static text
  kCentredText,
  kRightText,  // the label of the field after it
  kEdit,
  kNumberEdit,  // right-aligned
  kPushButton,
  kDefaultButton,
  kCheckBox,     // multi-line
  kRadioButton,  // multi-line
  kGroupBox,
  kSpin,  // attached to `buddy`, shows its number
};

// A control's text as the dialog shows it; a Japanese one carries its English beside it.
struct DialogText {
  constexpr DialogText(const char16_t* shown, const char16_t* in_english = nullptr)
      : text(shown), english(in_english) {}
  constexpr operator const char16_t*() const { return text; }
  const char16_t* text;
  const char16_t* english;  // nullptr where the text is English already
};

// One control; positions and sizes in dialog units (dialog font at 9 points).
struct DialogItem {
  DialogControl kind;
  int id;  // 0 for the static texts
  DialogText text;
  int x, y, width, height;
  int low = 0, high = 0;  // a spin's range
  bool wrapping = false;  // a spin that jumps from one end of its range to the other
  int buddy = 0;          // a spin's edit field
};

inline constexpr char16_t kSettingsDialogCaption[] = u"■設定 ( Option )";
inline constexpr char16_t kSettingsDialogCaptionEnglish[] = u"■Settings ( Option )";
inline constexpr int kSettingsDialogWidth = 299, kSettingsDialogHeight = 195;
inline constexpr char16_t kEditorDialogTitle[] = u"Select TextEditor";
inline constexpr char16_t kEditorDialogFilter[] = u"実行ﾓｼﾞｭｰﾙ(*.exe)";
inline constexpr char16_t kEditorDialogFilterEnglish[] = u"Executable module(*.exe)";
inline constexpr char16_t kEditorDialogPattern[] = u"*.exe";

// In tab order. The labels of the colour and SET fields stand just left of their field.
inline constexpr DialogItem kSettingsDialogItems[] = {
    {DialogControl::kText,
     0,
     {u"・テキストエディター (text editor)", u"- Text editor (text editor)"},
     4,
     3,
     251,
     8},
    {DialogControl::kEdit, 1000, u"", 4, 13, 251, 14},
    {DialogControl::kPushButton, 1001, {u"参照 (ref.)", u"Browse (ref.)"}, 255, 13, 38, 14},
    {DialogControl::kText,
     0,
     {u"・実行速度 (ｲﾝﾀｰﾊﾞﾙﾀｲﾏｰ) \n ( Interpreter callback timer )",
      u"- Run speed (interval timer) \n ( Interpreter callback timer )"},
     4,
     34,
     102,
     19},
    {DialogControl::kNumberEdit, 1004, u"", 106, 36, 24, 15},
    {DialogControl::kSpin, 1005, u"", 121, 47, 9, 12, 5, 1000, true, 1004},
    {DialogControl::kText, 0, u" [ms]", 130, 39, 28, 8},
    {DialogControl::kText,
     0,
     {u"・PRINTｽｸﾛｰﾙ初期ｳｪｲﾄ\n ( initial wait of PRINTscrolling)",
      u"- PRINT scrolling initial wait\n ( initial wait of PRINTscrolling)"},
     4,
     61,
     102,
     19},
    {DialogControl::kNumberEdit, 1007, u"", 106, 63, 24, 15},
    {DialogControl::kSpin, 1008, u"", 121, 74, 9, 12, 1, 100, true, 1007},
    {DialogControl::kText, 0, u" [count]", 130, 66, 28, 8},
    {DialogControl::kText,
     0,
     {u"・PRINTｽｸﾛｰﾙｳｪｲﾄ\n ( wait of PRINTscrolling )",
      u"- PRINT scrolling wait\n ( wait of PRINTscrolling )"},
     4,
     86,
     102,
     19},
    {DialogControl::kNumberEdit, 1010, u"", 106, 88, 24, 15},
    {DialogControl::kSpin, 1011, u"", 121, 98, 9, 12, 1, 100, true, 1010},
    {DialogControl::kText, 0, u" [count]", 130, 90, 28, 8},
    {DialogControl::kCheckBox,
     1014,
     {u"キー入力をASCIIコードにする\n(KS特殊文字の入力はできなくなります)",
      u"Take key input as ASCII codes\n(KS special characters can no longer be typed)"},
     158,
     31,
     135,
     20},
    {DialogControl::kText,
     0,
     {u"・色調設定 ( HEX :\"RRGGBB\" )\n   ( ※再起動後に有効 )",
      u"- Colours ( HEX :\"RRGGBB\" )\n   ( * takes effect after a restart )"},
     158,
     59,
     97,
     18},
    {DialogControl::kPushButton, 1018, u"DEF", 160, 82, 19, 11},
    {DialogControl::kRightText, 0, {u"文字色 :", u"Text :"}, 181, 82, 28, 8},
    {DialogControl::kEdit, 1015, u"", 211, 80, 40, 13},
    {DialogControl::kRightText, 0, {u"文字影 :", u"Text shadow :"}, 181, 98, 28, 8},
    {DialogControl::kEdit, 1016, u"", 211, 96, 40, 13},
    {DialogControl::kRightText, 0, {u"背景色 :", u"Background :"}, 181, 114, 28, 8},
    {DialogControl::kEdit, 1017, u"", 211, 112, 40, 13},
    {DialogControl::kGroupBox, 0, {u"・小数点桁指定", u"- Decimal digits"}, 4, 109, 169, 34},
    {DialogControl::kRightText, 0, u"SET E", 8, 124, 21, 8},
    {DialogControl::kNumberEdit, 1019, u"", 31, 121, 24, 15},
    {DialogControl::kSpin, 1020, u"", 50, 121, 9, 16, -1, 9, false, 1019},
    {DialogControl::kRightText, 0, u"SET F", 61, 124, 21, 8},
    {DialogControl::kNumberEdit, 1023, u"", 84, 121, 24, 15},
    {DialogControl::kSpin, 1024, u"", 106, 121, 9, 14, -1, 9, false, 1023},
    {DialogControl::kRightText, 0, u"SET G", 118, 124, 21, 8},
    {DialogControl::kNumberEdit, 1025, u"", 141, 121, 24, 15},
    {DialogControl::kSpin, 1026, u"", 162, 121, 9, 14, 0, 18, false, 1025},
    {DialogControl::kGroupBox, 0, u"Start mode", 4, 151, 102, 37},
    {DialogControl::kRadioButton, 1021, u"BASIC\n(mode 1)", 10, 163, 39, 17},
    {DialogControl::kRadioButton, 1022, u"COMMAND\n(mode 0)", 50, 163, 50, 17},
    {DialogControl::kCentredText,
     0,
     {u"・BEEP volume\n[0-10]", u"- BEEP volume\n[0-10]"},
     112,
     161,
     46,
     17},
    {DialogControl::kNumberEdit, 1027, u"", 158, 163, 24, 15},
    {DialogControl::kSpin, 1028, u"", 181, 163, 9, 17, 0, 10, false, 1027},
    {DialogControl::kDefaultButton, 1, u"OK", 215, 174, 38, 14},
    {DialogControl::kPushButton, 2, u"Cancel", 255, 174, 38, 14},
};
static_assert(std::size(kSettingsDialogItems) == 42);

// The item with this id, or nullptr.
const DialogItem* FindDialogItem(int id);

// What the fields hold: every edit as its text, the check box and the radio pair.
struct SettingsDialogFields {
  std::u16string editor_path;          // 1000
  std::u16string tick_interval;        // 1004
  std::u16string initial_scroll_wait;  // 1007
  std::u16string scroll_wait;          // 1010
  bool ascii_mode = false;             // 1014
  std::u16string text_colour;          // 1015, "RRGGBB"
  std::u16string text_shadow_colour;   // 1016
  std::u16string background_colour;    // 1017
  std::u16string exponent_digits;      // 1019, SET E
  std::u16string fixed_decimals;       // 1023, SET F
  std::u16string fixed_point_digits;   // 1025, SET G
  bool command_start = false;          // 1022 checked (else 1021)
  std::u16string beep_volume;          // 1027
};

// The values OK takes, each already replaced by its default where the field was not
// acceptable; `messages` holds the message of each such field, in the order of the checks.
struct SettingsDialogResult {
  std::u16string editor_path;
  std::int32_t tick_interval = 30;
  std::int32_t initial_scroll_wait = 64;
  std::int32_t scroll_wait = 24;
  bool ascii_mode = false;
  std::uint32_t text_colour = 0, text_shadow_colour = 0, background_colour = 0;
  std::int32_t exponent_digits = -1;
  std::int32_t fixed_decimals = -1;
  std::int32_t fixed_point_digits = 9;
  std::int32_t start_mode = 0;
  std::int32_t beep_volume = 10;
  std::vector<std::u16string> messages;
  std::vector<std::u16string> messages_english;  // the same messages in English
};

inline constexpr int kEditorPathChars = 259;

// The fields as the dialog opens: the configured interval (not Overdrive's 5), colours
// as six upper-case hexadecimal digits.
SettingsDialogFields FillSettingsDialog(const Session& session);
// DEF: the three colour fields back to "001900", "90B068", "B0C86E".
void SetDefaultColourFields(SettingsDialogFields& fields);

// A field's number as the dialog reads it: blanks around it allowed, a sign only where
// the field is signed; any other text, or a number out of the 32-bit range, gives 0.
long long FieldNumber(std::u16string_view text, bool is_signed);

// The checks of OK, in their order, without applying anything: every field as edited.
SettingsDialogResult CheckSettingsDialog(const SettingsDialogFields& fields);
// The same for a dialog that opened with `opened`: a field still as it opened was not
// touched and is not checked; it keeps its value in `kept` (the settings as they stand,
// SettingsDialogValues), so that OK without changes changes nothing, also where the
// settings file holds a value the dialog's own checks would refuse (waits of 0, SET E 9).
SettingsDialogResult CheckSettingsDialog(const SettingsDialogFields& fields,
                                         const SettingsDialogFields& opened,
                                         const SettingsDialogResult& kept);
// The session's settings as OK would take them back unchanged (the configured interval).
SettingsDialogResult SettingsDialogValues(const Session& session);
// Takes the checked values over (the interval through Session::SetTickInterval, so
// Overdrive keeps its 5 ms and restores the new value).
void ApplySettingsDialog(Session& session, const SettingsDialogResult& result);
// OK: the checks, each message shown through the host with its English, then the values applied.
// The dialog ends with OK whatever the messages; they are returned as well. `opened` is
// what FillSettingsDialog gave when the dialog opened; without it, what it would give now.
std::vector<std::u16string> AcceptSettingsDialog(Session& session, Platform& platform,
                                                 const SettingsDialogFields& fields,
                                                 const SettingsDialogFields& opened);
std::vector<std::u16string> AcceptSettingsDialog(Session& session, Platform& platform,
                                                 const SettingsDialogFields& fields);

}  // namespace ks700
