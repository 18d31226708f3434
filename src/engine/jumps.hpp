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

namespace ks700::engine {

// GOTO as IF's THEN calls it: no target after THEN ends it without an error.
void GotoFromThen(Machine& m);

}  // namespace ks700::engine
