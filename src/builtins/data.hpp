// DATA, READ and RESTORE: the DataTable collected at load time, the DataPointer and the
// READ and RESTORE statements.
#pragma once

#include "machine/machine.hpp"

namespace ks700::builtins {

void CollectData(Machine& m);
void PositionDataAtPage(Machine& m);
void ReadStatement(Machine& m);
void RestoreStatement(Machine& m);

}  // namespace ks700::builtins
