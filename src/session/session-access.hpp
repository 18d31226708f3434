// The machine behind a session, for the session library's own readers and writers (the
// variables file) and for the tests; front ends cannot include this header.
#pragma once

#include "ks700/session.hpp"
#include "machine/machine.hpp"

namespace ks700 {

struct SessionAccess {
  static Machine& MachineOf(Session& s) { return *s.machine_; }
  static const Machine& MachineOf(const Session& s) { return *s.machine_; }
  // Before the machine is written directly: the history of steps back starts again.
  static Machine& EditMachine(Session& s) {
    s.DropHistory();
    return *s.machine_;
  }
};

}  // namespace ks700
