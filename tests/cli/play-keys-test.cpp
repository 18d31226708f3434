// Terminal keys of the player: a character typed on the terminal reaches the device's
// command line as that character, in ASCII mode and in device mode, and the player's
// command keys are found.
#include <curses.h>
#include <gtest/gtest.h>

#include <string>

#include "ks700/session.hpp"
#include "play/terminal-keys.hpp"
#include "session/session-access.hpp"

namespace ks700::cli::play {
namespace {

void Type(Session& session, char16_t c, bool ascii_mode) {
  MappedKey k = MapTerminalKey({false, c, false}, ascii_mode);
  ASSERT_EQ(k.action, KeyAction::kPress);
  session.PressKey(k.virtual_key, k.held);
  for (int i = 0; i < 3; ++i) session.Tick();
  session.ReleaseKey(k.virtual_key, {});
  session.SetModifiers({});
  session.Tick();
}

// The command line's text after the terminal typed "1" and then `c` (a digit first, as
// some characters do nothing at the start of a line).
std::u16string TypeOnCommandLine(char16_t c, bool ascii_mode) {
  if (MapTerminalKey({false, c, false}, ascii_mode).action != KeyAction::kPress) return u"(no key)";
  QuietPlatform host;
  Session session(host);
  session.SetAsciiMode(ascii_mode);
  session.CommandLine();
  Type(session, u'1', ascii_mode);
  Type(session, c, ascii_mode);
  std::u16string line(SessionAccess::MachineOf(session).input.Edit.text);
  return line.rfind(u"1", 0) == 0 ? line.substr(1) : u"(lost the 1) " + line;
}

TEST(PlayKeys, AsciiModeTypesTheCharacterOfEachKey) {
  // '}' has no key of its own: SHIFT+] types ")}".
  EXPECT_EQ(TypeOnCommandLine(u'}', true), u"(no key)");
  const std::u16string typed = u"0123456789 !\"#$%&'()=~|-^@`[{;+:*],<.>/?_\\";
  for (char16_t c : typed)
    EXPECT_EQ(TypeOnCommandLine(c, true), std::u16string(1, c))
        << "typed U+" << std::hex << static_cast<int>(c);
  // A letter key types its capital unshifted and its small letter with SHIFT.
  const std::u16string letters = u"abcxyzABCXYZ", shown = u"ABCXYZabcxyz";
  for (std::size_t i = 0; i < letters.size(); ++i)
    EXPECT_EQ(TypeOnCommandLine(letters[i], true), std::u16string(1, shown[i]));
}

TEST(PlayKeys, DeviceModeTypesTheDeviceCharacters) {
  struct Case {
    char16_t typed;
    std::u16string shown;
  };
  const Case cases[] = {
      {u'a', u"A"}, {u'z', u"Z"},  {u'A', u"GOSUB"},    {u'L', u"PRINT"}, {u'5', u"5"},
      {u'!', u"!"}, {u'"', u"\""}, {u'$', u"$"},        {u'(', u"("},     {u'?', u"?"},
      {u':', u":"}, {u';', u";"},  {u',', u","},        {u'=', u"="},     {u'^', u"^"},
      {u'+', u"+"}, {u'-', u"-"},  {u'*', u"*"},        {u'/', u"/"},     {u'.', u"."},
      {u'<', u"<"}, {u'>', u">"},  {u'%', u"%"},        {u'@', u"@"},     {u'[', u"["},
      {u'&', u"&"}, {u'_', u"_"},  {u'~', u"(no key)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypeOnCommandLine(c.typed, false), c.shown)
        << "typed U+" << std::hex << static_cast<int>(c.typed);
}

TEST(PlayKeys, CommandAndEditingKeys) {
  struct Case {
    TerminalKey key;
    bool ascii;
    KeyAction action;
    std::uint32_t virtual_key;
  };
  const Case cases[] = {
      {{true, static_cast<std::uint32_t>(KEY_F(8)), false}, true, KeyAction::kPress, 119},
      {{false, 'R' - 64, false}, true, KeyAction::kRun, 0},
      {{false, 'S' - 64, false}, true, KeyAction::kStop, 0},
      {{false, 'K' - 64, false}, true, KeyAction::kCommandLine, 0},
      {{false, 'T' - 64, false}, true, KeyAction::kTrace, 0},
      {{true, static_cast<std::uint32_t>(KEY_F(11)), false}, true, KeyAction::kTrace, 0},
      {{false, 'E' - 64, false}, true, KeyAction::kDetail, 0},
      {{false, 'O' - 64, false}, false, KeyAction::kEdit, 0},
      {{false, 'Q' - 64, false}, true, KeyAction::kQuit, 0},
      {{true, static_cast<std::uint32_t>(KEY_F(10)), false}, true, KeyAction::kQuit, 0},
      {{true, KEY_PPAGE, false}, false, KeyAction::kPageUp, 0},
      {{true, KEY_NPAGE, false}, true, KeyAction::kPageDown, 0},
      {{false, 'L' - 64, false}, true, KeyAction::kPress, 118},  // F7, reload
      {{false, 'C' - 64, false}, true, KeyAction::kPress, 'C'},  // copy in ASCII mode
      {{false, 27, false}, true, KeyAction::kPress, 27},
      {{false, 127, false}, true, KeyAction::kPress, 8},
      {{false, 13, false}, true, KeyAction::kPress, 13},
      {{false, 9, false}, true, KeyAction::kPress, 9},
      {{true, KEY_LEFT, false}, true, KeyAction::kPress, 37},
      {{true, KEY_DC, false}, true, KeyAction::kPress, 46},
      {{true, KEY_RESIZE, false}, true, KeyAction::kResize, 0},
      {{false, 'a', true}, false, KeyAction::kPress, 'A'},  // ALT+A: SIN in device mode
      {{false, 'a', true}, true, KeyAction::kNone, 0},      // no ALT column in ASCII mode
  };
  for (const Case& c : cases) {
    MappedKey k = MapTerminalKey(c.key, c.ascii);
    EXPECT_EQ(k.action, c.action) << c.key.value;
    if (c.action == KeyAction::kPress) {
      EXPECT_EQ(k.virtual_key, c.virtual_key) << c.key.value;
    }
  }
  EXPECT_TRUE(MapTerminalKey({false, 'a', true}, false).held.alt);
  EXPECT_TRUE(MapTerminalKey({false, 'C' - 64, false}, true).held.ctrl);
}

}  // namespace
}  // namespace ks700::cli::play
