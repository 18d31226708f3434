// A front-end file that keeps to the session's headers: it builds.
#include "ks700/session.hpp"

int SessionProbe() {
  return ks700::kLcdCells;
}
