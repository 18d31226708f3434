// Key input: turns a host key press (virtual-key code, auto-repeat flag, modifier state)
// into the device's pending key text, in device mode or ASCII mode. Writes only the key
// state of InputState and the Zoom; window commands are handed back to the caller.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>

#include "ks700/keys.hpp"
#include "machine/machine.hpp"

namespace ks700::input {

namespace vk = ks700::vk;

// Editing codes: a KeyText whose first unit is one of these asks the line editor to act.
namespace edit {
inline constexpr char16_t kLeft = 1, kRight = 2, kDelete = 3, kBackspace = 4, kInsert = 5;
inline constexpr char16_t kClear = 6, kLastAnswer = 7, kOlder = 8, kNewer = 9;
inline constexpr char16_t kPaste = 10, kCopy = 11;
}  // namespace edit

// What a key asks the window to do. The values are the window's command numbers where
// the command has one, so the shell can hand them to its command dispatch as they are.
enum class KeyCommand : std::int32_t {
  kNone = 0,
  kResizeWindow = 1,  // F1 or F2 changed the Zoom
  kCapture = 2,       // F5: screen capture
  kRun = command::kRun,
  kStop = command::kStop,
  kReload = command::kReloadList,
  kCommandLine = command::kCommandLine,
  kOverdrive = command::kOverdrive,
};

using ks700::kMaxZoom;
using ks700::kMinZoom;

// ---- translation tables --------------------------------------------------------------
// A key unit and what it becomes under each modifier column. An empty text means the
// key types nothing with that modifier.
enum KeyColumn { kShiftColumn, kCtrlColumn, kCtrlShiftColumn, kAltColumn, kColumnCount };

struct KeyRecord {
  char16_t key;
  char16_t text[kColumnCount][kKeyTextUnits];
};
static_assert(sizeof(KeyRecord) == 65 * sizeof(char16_t));

// clang-format off
// Device mode: the device's shifted functions, keywords and special characters.
// P's SHIFT text is the comma: device mode has no other way to type one (the comma key
// types a blank), and DATA lists, INPUT A,B and MID(S,E) need it.
inline constexpr KeyRecord DeviceKeyTable[] = {
    {u'Q', {u"!", u"q", u"%", u"Q"}},
    {u'W', {u"\"", u"w", u"'", u"W"}},
    {u'E', {u"#", u"e", u"@", u"E"}},
    {u'R', {u"$", u"r", u"\\", u"R"}},
    {u'T', {u"(", u"t", u"[", u"T"}},
    {u'Y', {u")", u"y", u"]", u"Y"}},
    {u'U', {u"?", u"u", u"&", u"U"}},
    {u'I', {u":", u"i", u"\x84", u"I"}},
    {u'O', {u";", u"o", u"\x85", u"Q"}},  // ALT+O types Q: kept as the key map has it
    {u'P', {u",", u"p", u"\x86", u"P"}},
    {u'A', {u"GOSUB", u"a", u"\x88", u"SIN "}},
    {u'S', {u"FOR", u"s", u"\x89", u"COS "}},
    {u'D', {u"TO", u"d", u"\x8A", u"TAN "}},
    {u'F', {u"STEP", u"f", u"\x8B", u"ASN "}},
    {u'G', {u"NEXT", u"g", u"\x8C", u"ACS "}},
    {u'H', {u"GOTO", u"h", u"\x90", u"ATN "}},
    {u'J', {u"IF", u"j", u"\x91", u"LOG "}},
    {u'K', {u"THEN", u"k", u"\x92", u"LN "}},
    {u'L', {u"PRINT", u"l", u"\x93", u"EXP "}},
    {u'Z', {u"RETURN", u"z", u"\x94", u"SQR "}},
    {u'X', {u"STOP", u"x", u"\x8E", u"ABS "}},
    {u'C', {u"END", u"c", u"\x8F", u"SGN "}},
    {u'V', {u"DEFM", u"v", u"_", u"INT "}},
    {u'B', {u"RUN", u"b", u"\x95", u"FRAC "}},
    {u'N', {u"LIST", u"n", u"\x96", u"RAN#"}},
    {u'M', {u"INPUT", u"m", u"\x97", u"CSR "}},
    {u' ', {u" ", u"", u"", u""}},
    {u'=', {u"\x82", u"", u"", u""}},
    {u'\x8D', {u"\x87", u"", u"", u""}},  // EX key: SHIFT gives pi
    {u'/', {u"<", u"", u"", u""}},
    {u'*', {u">", u"", u"", u""}},
    {u'-', {u"\x81", u"", u"", u""}},
    {u'+', {u"\x83", u"", u"", u""}},
    {u'.', {u"^", u"", u"", u""}},
};

// ASCII mode: the host keyboard's characters, upper case unshifted. Only C and V have a
// CTRL text (copy and paste). The first match wins, so the second blank, '/', '-' and
// '.' records are never reached.
inline constexpr KeyRecord AsciiKeyTable[] = {
    {u'1', {u"!"}}, {u'2', {u"\""}}, {u'3', {u"#"}}, {u'4', {u"$"}},
    {u'5', {u"%"}}, {u'6', {u"&"}}, {u'7', {u"'"}}, {u'8', {u"("}},
    {u'9', {u")"}}, {u'0', {u""}},  {u'-', {u"="}}, {u'^', {u"~"}},
    {u'\xDC', {u"|"}}, {u'Q', {u"q"}}, {u'W', {u"w"}}, {u'E', {u"e"}},
    {u'R', {u"r"}}, {u'T', {u"t"}}, {u'Y', {u"y"}}, {u'U', {u"u"}},
    {u'I', {u"i"}}, {u'O', {u"o"}}, {u'P', {u"p"}}, {u'@', {u"`"}},
    {u'[', {u"{"}}, {u'A', {u"a"}}, {u'S', {u"s"}}, {u'D', {u"d"}},
    {u'F', {u"f"}}, {u'G', {u"g"}}, {u'H', {u"h"}}, {u'J', {u"j"}},
    {u'K', {u"k"}}, {u'L', {u"l"}}, {u';', {u"+"}}, {u':', {u"*"}},
    {u']', {u")}"}}, {u'Z', {u"z"}}, {u'X', {u"x"}}, {u'C', {u"c", u"\x0B"}},
    {u'V', {u"v", u"\x0A"}}, {u'B', {u"b"}}, {u'N', {u"n"}}, {u'M', {u"m"}},
    {u',', {u"<"}}, {u'.', {u">"}}, {u'/', {u"?"}}, {u'\xE2', {u"_"}},
    {u' ', {u" "}}, {u'=', {u"0"}}, {u' ', {u"\x87"}}, {u'/', {u"<"}},
    {u'*', {u">"}}, {u'-', {u"\x81"}}, {u'+', {u"\x83"}}, {u'.', {u"^"}},
};
// clang-format on

static_assert(std::size(DeviceKeyTable) == 34);
static_assert(std::size(AsciiKeyTable) == 56);

// ---- handlers ------------------------------------------------------------------------

// A key-down message. Fills KeyText, HeldKey, EnterPressed and StepRequest, with
// KeyBusy set meanwhile, and changes the Zoom for F1 and F2. Returns the window command
// the key asks for; the caller carries it out (engine::StartRun, StopCommand and
// EnterReady behind RUN, STOP and COMMAND-LINE).
KeyCommand KeyDown(Machine& m, std::uint32_t virtual_key, bool auto_repeat);

// A key pressed with ALT (a system key): types the key's ALT text in device mode and
// does nothing in ASCII mode.
void SysKeyDown(Machine& m, std::uint32_t virtual_key);

// Rewrites a non-empty KeyText by the table of the key mode and the modifier state as
// last sampled (CtrlDown, ShiftDown, AltDown).
void TranslateModifiers(Machine& m);

// Sends a press the way the platform delivers it: as a system key while ALT is down
// without CTRL, as a key-down otherwise. For front ends whose key events do not make
// that distinction themselves.
KeyCommand PressKey(Machine& m, std::uint32_t virtual_key, bool auto_repeat);

// A key of the keyboard and whether SHIFT is held with it.
struct KeyChoice {
  std::uint32_t virtual_key = 0;
  bool shift = false;
};

// The key that ASCII mode turns into exactly the one character c: the first one in the
// order of the AsciiKeyTable, unshifted before shifted, main block before keypad.
// Nothing when no key types c.
std::optional<KeyChoice> FindKeyForCharacter(char16_t c);

}  // namespace ks700::input
