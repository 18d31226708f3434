// The one way the RunState changes, so that every unit that moves the engine from state
// to state (the tick, the statements, the errors, the line editor) treats the
// PreviousState alike. It sits this low because the evaluator and the handlers change
// states too and must not climb to the engine.
#pragma once

#include <cstdint>

#include "machine/machine.hpp"

namespace ks700 {

// What a change leaves in the PreviousState, which the end-of-page rule reads (a run
// that ends right after an output wait goes straight to the command line). Most
// changes record the state they leave; a fresh start clears it; a few leave it as it
// was, so that an output wait before them still counts.
enum class Previous : std::uint8_t { kRecord, kClear, kKeep };

inline void SetRunState(EngineState& e, std::int32_t state, Previous previous = Previous::kRecord) {
  if (previous == Previous::kRecord)
    e.PreviousState = e.RunState;
  else if (previous == Previous::kClear)
    e.PreviousState = 0;
  e.RunState = state;
}

}  // namespace ks700
