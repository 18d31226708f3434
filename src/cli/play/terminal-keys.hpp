// Terminal keys for `ks700-cli play`: what ncurses reports (a character or a key code,
// with ESC in front for ALT) becomes either the host key press the desktop program
// would have seen, or one of the player's own commands. No terminal calls here.
#pragma once

#include <cstdint>

#include "ks700/session.hpp"

namespace ks700::cli::play {

// What a terminal key asks for.
enum class KeyAction {
  kNone,         // no key of the device or the player
  kPress,        // a host key press for the session
  kRun,          // the RUN command
  kStop,         // the STOP command, also in the command line
  kCommandLine,  // the COMMAND-LINE command
  kTrace,        // open or close the trace view
  kDetail,       // show or hide the error detail
  kEdit,         // the listing in the user's editor, read again after it
  kPageUp,       // scroll the panel below the LCD back a page
  kPageDown,     // and on
  kQuit,
  kResize,     // the terminal changed size
  kBack,       // Ctrl-\: back one statement, or rewind while held
  kDebug,      // Ctrl-]: the debug prompt
  kQuickSave,  // Ctrl-^: the state into the quick slot
  kQuickLoad,  // Ctrl-_: the quick slot's state
};

struct TerminalKey {
  bool is_code = false;  // `value` is an ncurses key code (KEY_...), not a character
  std::uint32_t value = 0;
  bool alt = false;  // ESC came right before it
};

struct MappedKey {
  KeyAction action = KeyAction::kNone;
  std::uint32_t virtual_key = 0;  // kPress
  Modifiers held;                 // kPress
};

// `ascii_mode`: in ASCII mode a character becomes the key that types exactly it; in
// device mode the letter keys act as on the keyboard (lower case unshifted, upper case
// with SHIFT for the device's keywords) and other characters take the device key that
// types them.
MappedKey MapTerminalKey(const TerminalKey& key, bool ascii_mode);

}  // namespace ks700::cli::play
