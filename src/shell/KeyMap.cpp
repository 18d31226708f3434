// Host keys to virtual-key codes: letters and digits by their character, the keypad by
// the keypad flag, OEM keys by their place on the US layout.
#include "KeyMap.hpp"

#include "ks700/keys.hpp"

namespace ks700::shell {

namespace {

// One row of the lookup tables below. Find returns 0 for a key it does not hold, so no row may use
// 0 as its virtual_key.
struct KeyPair {
  int qt_key;
  std::uint32_t virtual_key;
};

// Several Qt keys may share one code: Return and the keypad's Enter both give kReturn, and
// Backtab, which Qt reports for Shift+Tab, gives kTab because Shift travels separately as a
// modifier.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, vk::kBack}, {Qt::Key_Tab, vk::kTab},      {Qt::Key_Backtab, vk::kTab},
    {Qt::Key_Return, vk::kReturn},  {Qt::Key_Enter, vk::kReturn}, {Qt::Key_Pause, vk::kPause},
    {Qt::Key_Escape, vk::kEscape},  {Qt::Key_Space, vk::kSpace},  {Qt::Key_End, vk::kEnd},
    {Qt::Key_Home, vk::kHome},      {Qt::Key_Left, vk::kLeft},    {Qt::Key_Up, vk::kUp},
    {Qt::Key_Right, vk::kRight},    {Qt::Key_Down, vk::kDown},    {Qt::Key_Insert, vk::kInsert},
    {Qt::Key_Delete, vk::kDelete},  {Qt::Key_F1, vk::kF1},        {Qt::Key_F2, vk::kF2},
    {Qt::Key_F3, vk::kF3},          {Qt::Key_F4, vk::kF4},        {Qt::Key_F5, vk::kF5},
    {Qt::Key_F6, vk::kF6},          {Qt::Key_F7, vk::kF7},        {Qt::Key_F8, vk::kF8},
    {Qt::Key_F9, vk::kF9},          {Qt::Key_F10, vk::kF10},      {Qt::Key_F11, vk::kF11},
    {Qt::Key_F12, vk::kF12},        {Qt::Key_PageUp, 33},         {Qt::Key_PageDown, 34},
};

// The main block's symbols, shifted or not, as the key that carries them on the US layout.
constexpr KeyPair kSymbolKeys[] = {
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, vk::kOem1},
    {Qt::Key_Colon, vk::kOem1},
    {Qt::Key_Equal, vk::kOemPlus},
    {Qt::Key_Plus, vk::kOemPlus},
    {Qt::Key_Comma, vk::kOemComma},
    {Qt::Key_Less, vk::kOemComma},
    {Qt::Key_Minus, vk::kOemMinus},
    {Qt::Key_Underscore, vk::kOemMinus},
    {Qt::Key_Period, vk::kOemPeriod},
    {Qt::Key_Greater, vk::kOemPeriod},
    {Qt::Key_Slash, vk::kOem2},
    {Qt::Key_Question, vk::kOem2},
    {Qt::Key_QuoteLeft, vk::kOem3},
    {Qt::Key_AsciiTilde, vk::kOem3},
    {Qt::Key_BracketLeft, vk::kOem4},
    {Qt::Key_BraceLeft, vk::kOem4},
    {Qt::Key_Backslash, vk::kOem5},
    {Qt::Key_Bar, vk::kOem5},
    {Qt::Key_yen, vk::kOem5},
    {Qt::Key_BracketRight, vk::kOem6},
    {Qt::Key_BraceRight, vk::kOem6},
    {Qt::Key_Apostrophe, vk::kOem7},
    {Qt::Key_QuoteDbl, vk::kOem7},
};

// The keypad's own keys; its digits come from the digit keys with the keypad flag.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, vk::kMultiply}, {Qt::Key_Plus, vk::kAdd},
    {Qt::Key_Minus, vk::kSubtract},    {Qt::Key_Period, vk::kDecimal},
    {Qt::Key_Comma, vk::kDecimal},     {Qt::Key_Slash, vk::kDivide},
};

// Scans the table in order, so the first row wins if a key is listed twice. Taking the array by
// reference lets N follow the table's length when rows are added.
template <std::size_t N>
std::uint32_t Find(const KeyPair (&table)[N], int qt_key) {
  for (const KeyPair& p : table)
    if (p.qt_key == qt_key) return p.virtual_key;
  return 0;
}

}  // namespace

// Tries the most specific reading first: keypad, then letters and digits, then named keys, then
// symbols. The order matters because Qt gives a keypad key the same key value as its main-block
// twin: Key_Asterisk is kMultiply with the keypad flag but '8' without it.
std::uint32_t KeyMap::VirtualKey(int qt_key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier) {
    // With the flag, Key_5 becomes kNumpad0 + 5; without it the same key falls to the digit test
    // below and stays '5'.
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
      return vk::kNumpad0 + static_cast<std::uint32_t>(qt_key - Qt::Key_0);
    // A keypad key that is not in this table falls through to the general lookups, which is how
    // Enter and the arrows on the keypad get their codes.
    if (std::uint32_t code = Find(kKeypadKeys, qt_key)) return code;
  }
  // Qt numbers the letter keys by their uppercase ASCII codes, so the value passes unchanged, and
  // Shift makes no difference: a and A are both Key_A.
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return static_cast<std::uint32_t>(qt_key);
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return static_cast<std::uint32_t>(qt_key);
  if (std::uint32_t code = Find(kNamedKeys, qt_key)) return code;
  // Last resort, and the source of the 0 for an unknown key. Shift, Control, Alt, AltGr and Meta
  // are in none of the tables, so they end here with 0 too.
  return Find(kSymbolKeys, qt_key);
}

// Meta counts as a modifier here as well.
bool KeyMap::IsModifierKey(int qt_key) {
  return qt_key == Qt::Key_Shift || qt_key == Qt::Key_Control || qt_key == Qt::Key_Alt ||
         qt_key == Qt::Key_AltGr || qt_key == Qt::Key_Meta;
}

}  // namespace ks700::shell
