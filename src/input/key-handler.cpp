// Key input: the key-down and system-key-down handlers and the modifier translation.
// Only the key state, StepRequest and the Zoom are written; the window commands of the
// function keys go back to the caller.
#include "input/key-handler.hpp"

#include <span>

#include "input/line-editor.hpp"
#include "machine/text.hpp"

namespace ks700::input {

namespace {

using Table = std::span<const KeyRecord>;

Table TableFor(const InputState& in) {
  if (in.AsciiMode == 1) return AsciiKeyTable;
  return DeviceKeyTable;
}

const KeyRecord* FindRecord(Table table, char16_t key) {
  for (const KeyRecord& r : table)
    if (r.key == key) return &r;
  return nullptr;
}

// The modifier column in use, or -1 when no lookup is made (no modifier, or ALT and
// CTRL together).
int ColumnFor(bool ctrl, bool shift, bool alt) {
  if (alt && ctrl) return -1;
  if (alt) return kAltColumn;
  if (ctrl && shift) return kCtrlShiftColumn;
  if (ctrl) return kCtrlColumn;
  if (shift) return kShiftColumn;
  return -1;
}

void TranslateText(char16_t* text, Table table, bool ctrl, bool shift, bool alt) {
  int column = ColumnFor(ctrl, shift, alt);
  if (column >= 0) {
    if (const KeyRecord* r = FindRecord(table, text[0]))
      CopyText(text, kKeyTextUnits, r->text[column]);
  }
  // Codes 220 and 226 name keys rather than characters: the first types a backslash,
  // the second the device's character 0x98.
  if (text[0] == 0xDC)
    text[0] = u'\\';
  else if (text[0] == 0xE2)
    text[0] = 0x98;
}

// The unit a typing key leaves before the ASCII remap; 0 when it types nothing. `held`
// receives the key to watch for its release.
char16_t TypingUnit(std::uint32_t key, bool ascii, std::uint32_t& held) {
  held = key;
  if (key >= vk::kNumpad0 && key <= vk::kNumpad9)
    return static_cast<char16_t>(u'0' + key - vk::kNumpad0);
  switch (key) {
    case vk::kMultiply: return u'*';
    case vk::kAdd: return u'+';
    case vk::kSubtract: return u'-';
    case vk::kDecimal: return u'.';
    case vk::kDivide: return u'/';
    case vk::kOemPlus:  // typed once, not watched for its release
      held = 0;
      return ascii ? static_cast<char16_t>(key) : 0;
    case vk::kOemComma: return ascii ? static_cast<char16_t>(key) : u' ';
    case vk::kOemMinus: return ascii ? static_cast<char16_t>(key) : u'-';
    case vk::kOemPeriod: return ascii ? static_cast<char16_t>(key) : u'=';
    case vk::kOem2: return ascii ? static_cast<char16_t>(key) : 0x8D;
    case vk::kOem7: return ascii ? static_cast<char16_t>(key) : u'^';
    default: break;
  }
  if (key >= 32 && key <= (ascii ? 255u : 127u)) return static_cast<char16_t>(key);
  held = 0;
  return 0;
}

// ASCII mode turns the punctuation keys' codes into their unshifted characters; 0
// drops the key.
char16_t RemapAsciiCode(char16_t code) {
  if (code < 128) return code;
  switch (code) {
    case 186: return u';';
    case 187: return u'^';
    case 188: return u',';
    case 189: return u'-';
    case 190: return u'.';
    case 191: return u'/';
    case 192: return u'@';
    case 219: return u'[';
    case 221: return u']';
    case 222: return u':';
    case 135:
    case 141:
    case 220:
    case 226: return code;
    default: return 0;
  }
}

void SetKey(InputState& in, char16_t code, std::uint32_t held) {
  in.KeyText[0] = code;
  in.KeyText[1] = 0;
  in.HeldKey = held;
}

KeyCommand ChangeZoom(Machine& m, int delta) {
  int& zoom = m.settings.Zoom;
  zoom += delta;
  if (zoom < kMinZoom) zoom = kMinZoom;
  if (zoom > kMaxZoom) zoom = kMaxZoom;
  return KeyCommand::kResizeWindow;
}

// Step two of the key-down handler: the key's own text, or its other effect.
KeyCommand TranslateKey(Machine& m, std::uint32_t key, bool auto_repeat) {
  auto& in = m.input;
  switch (key) {
    case vk::kBack: SetKey(in, edit::kBackspace, key); break;
    case vk::kTab:
      if (m.engine.TraceOn) in.StepRequest = 1;
      break;
    case vk::kReturn:
      if (!auto_repeat) in.EnterPressed = 1;
      break;
    case vk::kPause:
    case vk::kEscape:
      // On the command line they stop only a typed line that is under way.
      return m.engine.RunState == run::kCommandLine && !TypedLineRunning(m) ? KeyCommand::kNone
                                                                            : KeyCommand::kStop;
    case vk::kEnd: SetKey(in, edit::kLastAnswer, key); break;
    case vk::kHome: SetKey(in, edit::kClear, key); break;
    case vk::kLeft: SetKey(in, edit::kLeft, key); break;
    case vk::kUp: SetKey(in, edit::kOlder, key); break;
    case vk::kRight: SetKey(in, edit::kRight, key); break;
    case vk::kDown: SetKey(in, edit::kNewer, key); break;
    case vk::kInsert: SetKey(in, edit::kInsert, key); break;
    case vk::kDelete: SetKey(in, edit::kDelete, key); break;
    case vk::kF1: return ChangeZoom(m, -1);
    case vk::kF2: return ChangeZoom(m, +1);
    case vk::kF3: SetKey(in, 0x8D, key); break;  // EX
    case vk::kF4: SetKey(in, 0x87, key); break;  // pi
    case vk::kF5: return KeyCommand::kCapture;
    case vk::kF6: return KeyCommand::kOverdrive;
    case vk::kF7: return KeyCommand::kReload;
    case vk::kF8: return KeyCommand::kRun;
    case vk::kF9: return KeyCommand::kCommandLine;
    case vk::kF10:
    case vk::kF11:
    case vk::kF12: break;
    default: {
      std::uint32_t held = 0;
      char16_t unit = TypingUnit(key, in.AsciiMode == 1, held);
      SetKey(in, unit, held);
      break;
    }
  }
  return KeyCommand::kNone;
}

// The keys a keyboard has that type something, main block first, then the keypad.
// (Codes such as the Windows keys fall in the typing range too but are not typing keys.)
// clang-format off
constexpr std::uint32_t kTypingKeys[] = {
    vk::kSpace, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
    'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z',
    vk::kOem1, vk::kOemPlus, vk::kOemComma, vk::kOemMinus, vk::kOemPeriod, vk::kOem2,
    vk::kOem3, vk::kOem4, vk::kOem5, vk::kOem6, vk::kOem7, vk::kOem102,
    96, 97, 98, 99, 100, 101, 102, 103, 104, 105,
    vk::kMultiply, vk::kAdd, vk::kSubtract, vk::kDecimal, vk::kDivide,
};
// clang-format on

bool TypesExactly(char16_t unit, bool shift, char16_t c) {
  char16_t text[kKeyTextUnits] = {unit, 0};
  TranslateText(text, AsciiKeyTable, false, shift, false);
  return text[0] == c && text[1] == 0;
}

}  // namespace

KeyCommand KeyDown(Machine& m, std::uint32_t virtual_key, bool auto_repeat) {
  auto& in = m.input;
  in.KeyText[0] = 0;
  in.KeyBusy = 1;
  KeyCommand command = TranslateKey(m, virtual_key, auto_repeat);
  in.KeyText[1] = 0;
  if (in.KeyText[0] != 0 && in.AsciiMode == 1) {
    in.KeyText[0] = RemapAsciiCode(in.KeyText[0]);
    if (in.KeyText[0] == 0) in.HeldKey = 0;
  }
  if (in.KeyText[0] != 0) TranslateModifiers(m);
  in.KeyBusy = 0;
  return command;
}

void SysKeyDown(Machine& m, std::uint32_t virtual_key) {
  auto& in = m.input;
  if (in.AsciiMode == 1) return;
  in.KeyBusy = 1;
  if (virtual_key >= 32 && virtual_key <= 127)
    SetKey(in, static_cast<char16_t>(virtual_key), virtual_key);
  else
    SetKey(in, 0, 0);
  if (in.KeyText[0] != 0) TranslateModifiers(m);
  in.KeyBusy = 0;
}

void TranslateModifiers(Machine& m) {
  auto& in = m.input;
  TranslateText(in.KeyText, TableFor(in), in.CtrlDown != 0, in.ShiftDown != 0, in.AltDown != 0);
}

KeyCommand PressKey(Machine& m, std::uint32_t virtual_key, bool auto_repeat) {
  if (m.input.AltDown != 0 && m.input.CtrlDown == 0) {
    SysKeyDown(m, virtual_key);
    return KeyCommand::kNone;
  }
  return KeyDown(m, virtual_key, auto_repeat);
}

std::optional<KeyChoice> FindKeyForCharacter(char16_t c) {
  if (c == 0) return std::nullopt;
  for (const KeyRecord& r : AsciiKeyTable) {
    for (std::uint32_t key : kTypingKeys) {
      std::uint32_t held = 0;
      if (RemapAsciiCode(TypingUnit(key, true, held)) != r.key) continue;
      if (TypesExactly(r.key, false, c)) return KeyChoice{key, false};
      if (TypesExactly(r.key, true, c)) return KeyChoice{key, true};
    }
  }
  return std::nullopt;
}

}  // namespace ks700::input
