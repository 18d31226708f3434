// The `sheet` command: writes the built-in sheet for users to repaint.
#pragma once

namespace ks700::cli {

// ks700-cli sheet FILE
int SheetCommand(int argc, char** argv);

}  // namespace ks700::cli
