// Jumps and subroutines: RUN, GOTO, GOSUB, RETURN and ON ... GOTO/GOSUB.
#pragma once

#include "machine/machine.hpp"

namespace ks700::engine {

void RunStatement(Machine& m);
void GotoStatement(Machine& m);
void GosubStatement(Machine& m);
void ReturnStatement(Machine& m);
void OnStatement(Machine& m);

}  // namespace ks700::engine
