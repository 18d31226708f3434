// Display-line output: showing the CurrentItem on the display line.
#pragma once

#include "machine/display-line.hpp"
#include "machine/machine.hpp"

namespace ks700::eval {

int ShowItem(Machine& m);

}  // namespace ks700::eval
