// Run-state machine and interpreter tick: EngineTick does one small step per timer
// period, chosen by the RunState and, while running, the StatementContext. Also the
// engine operations behind the RUN, STOP and READY commands.
#pragma once

#include "machine/machine.hpp"

namespace ks700::engine {

inline constexpr std::uint32_t kVkHome = 36;
inline constexpr std::uint32_t kVkUp = 38;

void EngineTick(Machine& m);
// Up to max ticks back to back, each one that EngineTick would spend on the running
// program's next statement when that statement has its compiled form; stops before any
// other tick. Returns the ticks run: they wait for no key and, but for one that ends a
// typed line, change nothing the LCD shows.
long long RunCompiledTicks(Machine& m, long long max);

void ClearNestStacks(Machine& m);
void AdvanceLine(Machine& m);
void ResetEngine(Machine& m);

// The RUN command; false when no listing is loaded (the host was shown the message).
bool StartRun(Machine& m);
void StopCommand(Machine& m);
void EnterReady(Machine& m);

// Leaves a halt or an error for the command line (context 16).
void OpenCommandLine(Machine& m);

// Whether the machine waits for a key: run states 1 to 8 but a command line whose typed
// line is still under way, or running with a context that waits (the INPUT prompt, the
// INPUT error, a shown result).
bool WaitsForKey(const Machine& m);
// Whether the next tick's statement step is held by the trace window: it is open, a
// program statement is due, and no Enter or step request is pending.
bool WaitsForStep(const Machine& m);

}  // namespace ks700::engine
