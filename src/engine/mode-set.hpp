// MODE and SET: angle unit, the print indicator and the number display settings.
#pragma once

#include "machine/machine.hpp"

namespace ks700::engine {

void ModeStatement(Machine& m);
void SetStatement(Machine& m);

}  // namespace ks700::engine
