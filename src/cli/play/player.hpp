// `ks700-cli play`: the device, live, in a terminal. Holds one Session, drives it with
// a timer at its tick interval, turns terminal keys into host key presses and draws
// the composed LCD with ncurses.
#pragma once

#include <string>

namespace ks700::cli::play {

struct PlayOptions {
  std::u16string listing;
  bool has_listing = false;
  int page = 0;
  bool page_given = false;  // --page overrides the settings file's page
  bool ascii_mode = true;
  bool key_mode_given = false;  // --key-mode overrides the settings file's mode
  std::string settings_path;    // empty: the built-in settings
  bool text_view = false;       // --text: the cells as characters, no dots
};

// Parses the arguments after `play`; returns the exit status of the whole command.
int PlayCommand(int argc, char** argv);

// Runs until the user quits; 0, or 1 when the terminal cannot be used.
int RunPlayer(const PlayOptions& options);

}  // namespace ks700::cli::play
