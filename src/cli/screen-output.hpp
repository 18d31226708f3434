// The runner's screen: the sheet that GLOAD loads, the LCD composed for --snap, and
// the `sheet` command that writes the built-in sheet for users to repaint.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "machine/machine.hpp"
#include "screen/screen-state.hpp"

namespace ks700::cli {

class RunnerScreen {
 public:
  RunnerScreen(const Machine& m, Host& host, std::u16string_view listing_path);

  void Start();  // the built-in sheet, as at window creation
  void LoadSheet(std::u16string_view name);
  void Reset();  // a listing (re)loaded or the command line: the built-in sheet again
  // Composes the LCD as it stands and writes it in the capture format.
  bool WriteSnap(const std::string& path, std::ostream& err);

 private:
  const Machine& m_;
  Host& host_;
  std::u16string listing_path_;
  screen::ScreenState state_;
};

// ks700-cli sheet FILE
int SheetCommand(int argc, char** argv);

}  // namespace ks700::cli
