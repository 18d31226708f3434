// Terminal keys to host key presses and player commands.
#include "play/terminal-keys.hpp"

#include <curses.h>

#include "ks700/keys.hpp"

namespace ks700::cli::play {

namespace {

MappedKey Press(std::uint32_t virtual_key, Modifiers held = {}) {
  return {KeyAction::kPress, virtual_key, held};
}

MappedKey Command(KeyAction action) {
  return {action, 0, {}};
}

// A character: the key the session finds for it in the key mode.
MappedKey Character(char16_t c, bool ascii_mode) {
  Session::TypedKey key = Session::KeyForCharacter(c, ascii_mode);
  if (key.virtual_key == 0) return {};
  return Press(key.virtual_key, key.held);
}

// Control characters: the terminal's own keys first, then the player's command letters;
// every other CTRL+letter reaches the device (lower case in device mode, copy and paste
// in ASCII mode).
MappedKey ControlCharacter(std::uint32_t c) {
  switch (c) {
    case 8:
    case 127: return Press(vk::kBack);
    case 9: return Press(vk::kTab);
    case 10:
    case 13: return Press(vk::kReturn);
    case 27: return Press(vk::kEscape);
    case 'R' - 64: return Command(KeyAction::kRun);
    case 'S' - 64: return Command(KeyAction::kStop);
    case 'K' - 64: return Command(KeyAction::kCommandLine);
    case 'T' - 64: return Command(KeyAction::kTrace);
    case 'L' - 64: return Press(vk::kF7);  // reload, as F7 does
    case 'E' - 64: return Command(KeyAction::kDetail);
    case 'O' - 64: return Command(KeyAction::kEdit);
    case 'Q' - 64: return Command(KeyAction::kQuit);
    // The four control characters past Ctrl-Z type nothing on the device.
    case 28: return Command(KeyAction::kBack);
    case 29: return Command(KeyAction::kDebug);
    case 30: return Command(KeyAction::kQuickSave);
    case 31: return Command(KeyAction::kQuickLoad);
    default: break;
  }
  if (c >= 1 && c <= 26) return Press('A' + c - 1, {.ctrl = true});
  return {};
}

struct CodeKey {
  int code;
  std::uint32_t virtual_key;
  bool shift;
};

constexpr CodeKey kCodeKeys[] = {
    {KEY_UP, vk::kUp, false},          {KEY_DOWN, vk::kDown, false},
    {KEY_LEFT, vk::kLeft, false},      {KEY_RIGHT, vk::kRight, false},
    {KEY_HOME, vk::kHome, false},      {KEY_END, vk::kEnd, false},
    {KEY_A1, vk::kHome, false},        {KEY_C1, vk::kEnd, false},
    {KEY_IC, vk::kInsert, false},      {KEY_DC, vk::kDelete, false},
    {KEY_BACKSPACE, vk::kBack, false}, {KEY_ENTER, vk::kReturn, false},
    {KEY_BREAK, vk::kPause, false},    {KEY_SLEFT, vk::kLeft, true},
    {KEY_SRIGHT, vk::kRight, true},    {KEY_SHOME, vk::kHome, true},
    {KEY_SEND, vk::kEnd, true},        {KEY_SIC, vk::kInsert, true},
    {KEY_SDC, vk::kDelete, true},
};

MappedKey CodeKeyPress(int code) {
  if (code == KEY_RESIZE) return Command(KeyAction::kResize);
  // F1 to F9 act as in the desktop program; F10 to F12 are the player's.
  if (code >= KEY_F(1) && code <= KEY_F(9)) return Press(vk::kF1 + (code - KEY_F(1)));
  if (code == KEY_F(10)) return Command(KeyAction::kQuit);
  if (code == KEY_F(11)) return Command(KeyAction::kTrace);
  if (code == KEY_F(12)) return Command(KeyAction::kDetail);
  if (code == KEY_PPAGE) return Command(KeyAction::kPageUp);
  if (code == KEY_NPAGE) return Command(KeyAction::kPageDown);
  // Most terminals report SHIFT+F1 to F9 as F13 to F21.
  if (code >= KEY_F(13) && code <= KEY_F(21))
    return Press(vk::kF1 + (code - KEY_F(13)), {.shift = true});
  for (const CodeKey& k : kCodeKeys)
    if (k.code == code) return Press(k.virtual_key, {.shift = k.shift});
  return {};
}

}  // namespace

MappedKey MapTerminalKey(const TerminalKey& key, bool ascii_mode) {
  if (key.is_code) return CodeKeyPress(static_cast<int>(key.value));
  std::uint32_t c = key.value;
  if (key.alt) {
    // ALT types the device's ALT column; ASCII mode has none.
    if (ascii_mode) return {};
    if (c >= 'a' && c <= 'z') return Press(c - 'a' + 'A', {.alt = true});
    if (c >= 'A' && c <= 'Z') return Press(c, {.shift = true, .alt = true});
    return {};
  }
  if (c < 32 || c == 127) return ControlCharacter(c);
  if (c > 0xFFFF) return {};
  auto unit = static_cast<char16_t>(c);
  return Character(unit, ascii_mode);
}

}  // namespace ks700::cli::play
