// A front-end file that reaches past the session into the interpreter: it must not build.
#include "machine/machine.hpp"

int InterpreterProbe() {
  return ks700::kPageCount;
}
