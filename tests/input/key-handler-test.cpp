// Key handler tests: what each key types in device and ASCII mode under each modifier,
// the editing codes, the window commands the function keys hand back, and the key that
// the runner presses for a typed character.
#include "input/key-handler.hpp"

#include <string>

#include <gtest/gtest.h>

#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

using input::KeyCommand;
namespace vk = input::vk;

// Sends virtual keys through the key handler and checks what they leave behind: the pending text
// in KeyText, the watched key in HeldKey, the request flags and the returned KeyCommand. The table
// tests for typing and editing keys go through Press, which first sets the mode and the modifiers
// from these bits and empties the key state. Tests that need an earlier state to survive write
// m.input themselves and call KeyDown or SysKeyDown. The held-key test also runs ticks, which
// carry the pending text into the edit line. The last two tests go the other way, from a character
// to its key.
enum Mods { kNoMods = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

class KeyHandlerTest : public MachineTest {
 protected:
  // Presses a key from a clean key state, with ALT keys sent as the platform sends them.
  KeyCommand Press(bool ascii, std::uint32_t key, int mods, bool auto_repeat = false) {
    auto& in = m.input;
    in.AsciiMode = ascii ? 1 : 0;
    // A 0 in the first unit empties the text. Without this and the HeldKey reset, a key that types
    // nothing would still show the result of the row before it.
    in.KeyText[0] = 0;
    in.HeldKey = 0;
    in.ShiftDown = (mods & kShift) != 0;
    in.CtrlDown = (mods & kCtrl) != 0;
    in.AltDown = (mods & kAlt) != 0;
    return input::PressKey(m, key, auto_repeat);
  }
  std::u16string KeyText() const { return std::u16string(View(m.input.KeyText)); }
};

struct TypingCase {
  const char* what;
  bool ascii;
  std::uint32_t key;
  int mods;
  // Empty when the key types nothing. A keyword key gives several units at once, such as GOSUB.
  std::u16string_view text;
  // HeldKey after the press, or 0 if the handler left it as Press cleared it. It does not follow
  // from the text: CTRL+comma in device mode types nothing but is held, while OEM plus in ASCII
  // mode types ^ and is not.
  std::uint32_t held;
};

// Rows worth knowing before a change: CTRL with ALT types the plain letter in both modes, ALT with
// SHIFT gives the same as ALT alone, and SHIFT+OEM 6 types two characters in one press. CTRL+C and
// CTRL+V in ASCII mode type 0x0B and 0x0A, the codes the line editor takes as copy and paste.
// Escapes such as \x87 are single units holding a character code of the machine.
constexpr TypingCase kTypingCases[] = {
    // device mode: letters, keywords, the ALT functions and the special characters
    {"A", false, 'A', kNoMods, u"A", 'A'},
    {"SHIFT+A", false, 'A', kShift, u"GOSUB", 'A'},
    {"ALT+A", false, 'A', kAlt, u"SIN ", 'A'},
    {"ALT+SHIFT+A", false, 'A', kAlt | kShift, u"SIN ", 'A'},
    {"CTRL+A", false, 'A', kCtrl, u"a", 'A'},
    {"CTRL+SHIFT+I", false, 'I', kCtrl | kShift, u"\x84", 'I'},
    {"CTRL+ALT+A", false, 'A', kCtrl | kAlt, u"A", 'A'},
    {"SHIFT+P", false, 'P', kShift, u",", 'P'},
    {"ALT+O", false, 'O', kAlt, u"Q", 'O'},
    {"ALT+N", false, 'N', kAlt, u"RAN#", 'N'},
    {"CTRL+SHIFT+V", false, 'V', kCtrl | kShift, u"_", 'V'},
    {"SHIFT+1", false, '1', kShift, u"1", '1'},
    {"comma", false, vk::kOemComma, kNoMods, u" ", vk::kOemComma},
    {"SHIFT+comma", false, vk::kOemComma, kShift, u" ", vk::kOemComma},
    {"CTRL+comma", false, vk::kOemComma, kCtrl, u"", vk::kOemComma},
    {"ALT+comma", false, vk::kOemComma, kAlt, u"", 0},
    {"period", false, vk::kOemPeriod, kNoMods, u"=", vk::kOemPeriod},
    {"SHIFT+period", false, vk::kOemPeriod, kShift, u"\x82", vk::kOemPeriod},
    {"OEM 2", false, vk::kOem2, kNoMods, u"\x8D", vk::kOem2},
    {"SHIFT+OEM 2", false, vk::kOem2, kShift, u"\x87", vk::kOem2},
    {"SHIFT+F3", false, vk::kF3, kShift, u"\x87", vk::kF3},
    {"OEM 7", false, vk::kOem7, kNoMods, u"^", vk::kOem7},
    {"SHIFT+OEM minus", false, vk::kOemMinus, kShift, u"\x81", vk::kOemMinus},
    {"SHIFT+keypad +", false, vk::kAdd, kShift, u"\x83", vk::kAdd},
    {"SHIFT+keypad .", false, vk::kDecimal, kShift, u"^", vk::kDecimal},
    {"SHIFT+keypad /", false, vk::kDivide, kShift, u"<", vk::kDivide},
    {"keypad 7", false, 103, kNoMods, u"7", 103},
    {"OEM plus", false, vk::kOemPlus, kNoMods, u"", 0},
    {"OEM 1", false, vk::kOem1, kNoMods, u"", 0},
    {"OEM 5", false, vk::kOem5, kNoMods, u"", 0},
    {"shift key itself", false, 16, kShift, u"", 0},
    // ASCII mode: upper case unshifted, lower case with SHIFT, the punctuation keys
    {"A", true, 'A', kNoMods, u"A", 'A'},
    {"SHIFT+A", true, 'A', kShift, u"a", 'A'},
    {"CTRL+A", true, 'A', kCtrl, u"", 'A'},
    {"CTRL+ALT+A", true, 'A', kCtrl | kAlt, u"A", 'A'},
    {"SHIFT+0", true, '0', kShift, u"", '0'},
    {"SHIFT+OEM 6", true, vk::kOem6, kShift, u")}", vk::kOem6},
    {"CTRL+C", true, 'C', kCtrl, u"\x0B", 'C'},
    {"CTRL+V", true, 'V', kCtrl, u"\x0A", 'V'},
    {"CTRL+SHIFT+C", true, 'C', kCtrl | kShift, u"", 'C'},
    {"OEM 1", true, vk::kOem1, kNoMods, u";", vk::kOem1},
    {"SHIFT+OEM 1", true, vk::kOem1, kShift, u"+", vk::kOem1},
    {"OEM plus", true, vk::kOemPlus, kNoMods, u"^", 0},
    {"SHIFT+OEM plus", true, vk::kOemPlus, kShift, u"~", 0},
    {"comma", true, vk::kOemComma, kNoMods, u",", vk::kOemComma},
    {"OEM minus", true, vk::kOemMinus, kNoMods, u"-", vk::kOemMinus},
    {"SHIFT+OEM minus", true, vk::kOemMinus, kShift, u"=", vk::kOemMinus},
    {"period", true, vk::kOemPeriod, kNoMods, u".", vk::kOemPeriod},
    {"OEM 2", true, vk::kOem2, kNoMods, u"/", vk::kOem2},
    {"SHIFT+OEM 2", true, vk::kOem2, kShift, u"?", vk::kOem2},
    {"OEM 3", true, vk::kOem3, kNoMods, u"@", vk::kOem3},
    {"OEM 4", true, vk::kOem4, kNoMods, u"[", vk::kOem4},
    {"OEM 6", true, vk::kOem6, kNoMods, u"]", vk::kOem6},
    {"OEM 7", true, vk::kOem7, kNoMods, u":", vk::kOem7},
    {"SHIFT+OEM 7", true, vk::kOem7, kShift, u"*", vk::kOem7},
    {"OEM 5", true, vk::kOem5, kNoMods, u"\\", vk::kOem5},
    {"SHIFT+OEM 5", true, vk::kOem5, kShift, u"|", vk::kOem5},
    {"OEM 102", true, vk::kOem102, kNoMods, u"\x98", vk::kOem102},
    {"SHIFT+OEM 102", true, vk::kOem102, kShift, u"_", vk::kOem102},
    {"code 193", true, 193, kNoMods, u"", 0},
    {"code 255", true, 255, kNoMods, u"", 0},
    {"num lock", true, 144, kNoMods, u"", 0},
    {"SHIFT+space", true, vk::kSpace, kShift, u" ", vk::kSpace},
    {"SHIFT+keypad -", true, vk::kSubtract, kShift, u"=", vk::kSubtract},
    {"SHIFT+keypad .", true, vk::kDecimal, kShift, u">", vk::kDecimal},
    {"SHIFT+keypad +", true, vk::kAdd, kShift, u"\x83", vk::kAdd},
    {"F3", true, vk::kF3, kNoMods, u"\x8D", vk::kF3},
    {"F4", true, vk::kF4, kNoMods, u"\x87", vk::kF4},
    {"ALT+A", true, 'A', kAlt, u"", 0},
};

TEST_P(KeyHandlerTest, KeysTypeTheirTextInEachModeAndModifier) {
  for (const auto& c : kTypingCases) {
    SCOPED_TRACE(std::string(c.ascii ? "ascii " : "device ") + c.what);
    // A key that types must not also hand the window a command, and neither must a key that does
    // nothing here.
    EXPECT_EQ(Press(c.ascii, c.key, c.mods), KeyCommand::kNone);
    EXPECT_EQ(KeyText(), c.text);
    EXPECT_EQ(m.input.HeldKey, c.held);
    // The busy mark has to be down again after the press, including for keys that type nothing.
    EXPECT_EQ(m.input.KeyBusy, 0);
  }
}

TEST_P(KeyHandlerTest, EditingKeysGiveTheirCodeInBothModes) {
  struct Case {
    std::uint32_t key;
    char16_t code;
  };
  constexpr Case kCases[] = {
      {vk::kLeft, input::edit::kLeft},      {vk::kRight, input::edit::kRight},
      {vk::kDelete, input::edit::kDelete},  {vk::kBack, input::edit::kBackspace},
      {vk::kInsert, input::edit::kInsert},  {vk::kHome, input::edit::kClear},
      {vk::kEnd, input::edit::kLastAnswer}, {vk::kUp, input::edit::kOlder},
      {vk::kDown, input::edit::kNewer},
  };
  for (bool ascii : {false, true}) {
    // SHIFT must not change an editing key, so both passes expect the same single code. CTRL and
    // ALT are not tried here.
    for (int mods : {kNoMods, kShift}) {
      for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << c.key << " ascii " << ascii << " mods " << mods);
        Press(ascii, c.key, mods);
        EXPECT_EQ(KeyText(), std::u16string(1, c.code));
        EXPECT_EQ(m.input.HeldKey, c.key);
      }
    }
  }
}

// The ALT+A row of the typing table expects empty text only because Press cleared it beforehand.
// Here a Q is already pending and held, which shows that the handler writes neither field.
TEST_P(KeyHandlerTest, SystemKeyInAsciiModeLeavesTheKeyStateAlone) {
  m.input.AsciiMode = 1;
  CopyText(m.input.KeyText, kKeyTextUnits, u"Q");
  m.input.HeldKey = 'Q';
  m.input.AltDown = 1;
  input::SysKeyDown(m, 'A');
  EXPECT_EQ(KeyText(), u"Q");
  EXPECT_EQ(m.input.HeldKey, std::uint32_t{'Q'});
}

// Enter, TAB, Pause, Escape and the function keys type nothing: the pending text goes,
// the watched key stays.
TEST_P(KeyHandlerTest, NonTypingKeysEmptyTheTextAndKeepTheHeldKey) {
  // F3 and F4 are not in this list because they type characters, as the typing table shows.
  for (std::uint32_t key : {vk::kReturn, vk::kTab, vk::kPause, vk::kEscape, vk::kF1, vk::kF2,
                            vk::kF5, vk::kF6, vk::kF7, vk::kF8, vk::kF9, vk::kF10, vk::kF12}) {
    SCOPED_TRACE(key);
    // Set again for each key, since the key before has emptied the text.
    CopyText(m.input.KeyText, kKeyTextUnits, u"Q");
    m.input.HeldKey = 'Q';
    // KeyDown is called directly because Press would clear the very state that is being checked.
    input::KeyDown(m, key, false);
    EXPECT_EQ(KeyText(), u"");
    EXPECT_EQ(m.input.HeldKey, std::uint32_t{'Q'});
  }
}

TEST_P(KeyHandlerTest, EnterIsPressedOnlyByAFirstPress) {
  // The auto-repeat comes first, while the flag is still 0. After a real press the flag is already
  // 1, and an ignored repeat would look the same as an accepted one.
  input::KeyDown(m, vk::kReturn, true);
  EXPECT_EQ(m.input.EnterPressed, 0);
  input::KeyDown(m, vk::kReturn, false);
  EXPECT_EQ(m.input.EnterPressed, 1);
}

TEST_P(KeyHandlerTest, TabRequestsAStepOnlyWhileTheTraceWindowIsOpen) {
  input::KeyDown(m, vk::kTab, false);
  EXPECT_EQ(m.input.StepRequest, 0);
  // Only this flag changes between the two presses, so the step request must depend on it.
  m.engine.TraceOn = true;
  input::KeyDown(m, vk::kTab, false);
  EXPECT_EQ(m.input.StepRequest, 1);
}

TEST_P(KeyHandlerTest, FunctionKeysHandBackTheirWindowCommand) {
  struct Case {
    std::uint32_t key;
    int run_state;
    KeyCommand command;
  };
  // Escape and Pause stop a program that runs, waits or selects a page, but give no command on the
  // command line, where there is nothing to stop. Each function key is tried in just the one state
  // of its row, so the table does not settle what it does in the others.
  constexpr Case kCases[] = {
      {vk::kEscape, run::kRunning, KeyCommand::kStop},
      {vk::kPause, run::kOutputWait, KeyCommand::kStop},
      {vk::kEscape, run::kPageSelect, KeyCommand::kStop},
      {vk::kEscape, run::kCommandLine, KeyCommand::kNone},
      {vk::kPause, run::kCommandLine, KeyCommand::kNone},
      {vk::kF1, run::kRunning, KeyCommand::kResizeWindow},
      {vk::kF2, run::kRunning, KeyCommand::kResizeWindow},
      {vk::kF5, run::kRunning, KeyCommand::kCapture},
      {vk::kF6, run::kCommandLine, KeyCommand::kOverdrive},
      {vk::kF7, run::kRunning, KeyCommand::kReload},
      {vk::kF8, run::kPageSelect, KeyCommand::kRun},
      {vk::kF9, run::kRunning, KeyCommand::kCommandLine},
      {vk::kF3, run::kRunning, KeyCommand::kNone},
      {vk::kF10, run::kRunning, KeyCommand::kNone},
      {vk::kReturn, run::kRunning, KeyCommand::kNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " state " << c.run_state);
    // Set for each row, so that no result depends on the state an earlier key left.
    m.engine.RunState = c.run_state;
    EXPECT_EQ(input::KeyDown(m, c.key, false), c.command);
  }
  // The casts pin the numbers behind the names, so reordering or renumbering the enum fails here.
  EXPECT_EQ(static_cast<int>(KeyCommand::kRun), 40003);
  EXPECT_EQ(static_cast<int>(KeyCommand::kStop), 40004);
  EXPECT_EQ(static_cast<int>(KeyCommand::kCommandLine), 40045);
}

TEST_P(KeyHandlerTest, ZoomKeysStayWithinOneToTwelve) {
  m.settings.Zoom = 1;
  input::KeyDown(m, vk::kF1, false);
  EXPECT_EQ(m.settings.Zoom, 1);
  // Eleven steps of one lead from 1 to 12, which makes the next F2 the first press that the upper
  // limit has to stop.
  for (int i = 0; i < 11; ++i) input::KeyDown(m, vk::kF2, false);
  EXPECT_EQ(m.settings.Zoom, 12);
  input::KeyDown(m, vk::kF2, false);
  EXPECT_EQ(m.settings.Zoom, 12);
  // One step down gives 11 at once, so the press stopped at 12 was not counted anywhere.
  input::KeyDown(m, vk::kF1, false);
  EXPECT_EQ(m.settings.Zoom, 11);
}

// On the command line a key held over several ticks types once; each auto-repeat types
// once more.
TEST_P(KeyHandlerTest, HeldKeyTypesOnceAndEachRepeatTypesAgain) {
  m.engine.RunState = run::kCommandLine;
  m.engine.BaseState = run::kCommandLine;
  // The host reports this key as down while the ticks run. It has to match the pressed key, or the
  // ticks would treat the key as released.
  host.down_key = 'A';
  input::KeyDown(m, 'A', false);
  Tick(3);
  EXPECT_EQ(std::u16string(View(m.input.Edit.text)), u"A");
  // Three ticks have passed with the key down and typed nothing more; only this repeat event adds
  // the second A.
  input::KeyDown(m, 'A', true);
  Tick(3);
  EXPECT_EQ(std::u16string(View(m.input.Edit.text)), u"AA");
  // Letting go types nothing, and the ticks that notice it set HeldKey back to 0.
  host.down_key = 0;
  Tick(3);
  EXPECT_EQ(std::u16string(View(m.input.Edit.text)), u"AA");
  EXPECT_EQ(m.input.HeldKey, 0u);
}

TEST_P(KeyHandlerTest, FindsTheFirstKeyThatTypesACharacter) {
  struct Case {
    char16_t c;
    std::uint32_t key;
    bool shift;
  };
  // Some characters have more than one key in ASCII mode, and the first one must win: = is also on
  // SHIFT+keypad - and > on SHIFT+keypad ., yet the OEM keys are expected.
  constexpr Case kCases[] = {
      {u'A', 'A', false},           {u'a', 'A', true},
      {u'0', '0', false},           {u')', '9', true},
      {u'=', vk::kOemMinus, true},  {u'-', vk::kOemMinus, false},
      {u'^', vk::kOemPlus, false},  {u'~', vk::kOemPlus, true},
      {u';', vk::kOem1, false},     {u'+', vk::kOem1, true},
      {u'*', vk::kOem7, true},      {u'\\', vk::kOem5, false},
      {u'{', vk::kOem4, true},      {u'_', vk::kOem102, true},
      {u' ', vk::kSpace, false},    {u'.', vk::kOemPeriod, false},
      {u'>', vk::kOemPeriod, true}, {u'?', vk::kOem2, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(ToUtf8(std::u16string(1, c.c)));
    auto found = input::FindKeyForCharacter(c.c);
    // The assertion ends the test here, because reading an empty optional below would be
    // undefined.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->virtual_key, c.key);
    EXPECT_EQ(found->shift, c.shift);
  }
}

// Every printable character but '}' (typed only together with ')') has a key, and that
// key, pressed through the handler in ASCII mode, types exactly the character.
TEST_P(KeyHandlerTest, FoundKeysTypeExactlyTheirCharacter) {
  // Characters without a key are collected instead of failing one by one, so a single comparison
  // at the end shows the whole set.
  std::u16string missing;
  for (char16_t c = 32; c < 127; ++c) {
    auto found = input::FindKeyForCharacter(c);
    if (!found) {
      missing.push_back(c);
      continue;
    }
    // Press empties the text first, so a match cannot be left over from the character before.
    Press(true, found->virtual_key, found->shift ? kShift : kNoMods);
    EXPECT_EQ(KeyText(), std::u16string(1, c)) << "key " << found->virtual_key;
  }
  // The exact comparison fails both when another character loses its key and when } gains one.
  EXPECT_EQ(missing, u"}");
  EXPECT_FALSE(input::FindKeyForCharacter(u'\t'));
  EXPECT_FALSE(input::FindKeyForCharacter(0x3C0));  // pi as a host character
}

// Runs each TEST_P above once for each value of BothPaths(), with PathName supplying the name
// suffix.
INSTANTIATE_TEST_SUITE_P(Paths, KeyHandlerTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
