// INPUT: the chain of steps across ticks that shows a prompt, hands the answer to the
// line editor and stores it.
#pragma once

#include "machine/machine.hpp"

namespace ks700::engine {

void InputEntryStep(Machine& m);

}  // namespace ks700::engine
