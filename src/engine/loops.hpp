// Loops and conditions: FOR ... TO ... STEP, NEXT, IF ... THEN and IF ... ;
#pragma once

#include "machine/machine.hpp"

namespace ks700::engine {

void ForStatement(Machine& m);
void NextStatement(Machine& m);
void IfStatement(Machine& m);

}  // namespace ks700::engine
