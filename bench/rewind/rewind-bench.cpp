// Stepping-back benchmark: a program runs 10 M ticks through a session that keeps the
// rewind ring as the front ends keep it; at several points of the run one statement
// (one tick) is stepped back and timed, and the ring's memory is reported; then what the
// snapshots cost a tick run back to back. Both with the session's default snapshot
// interval and with the one the interactive front ends use.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ks700/session.hpp"
#include "machine/host.hpp"
#include "session/session-access.hpp"

namespace {

using namespace ks700;

// Integer and string work with a GOSUB, so that the snapshots hold a stack and texts.
constexpr const char16_t* kListing =
    u"[P0]\n"
    u"10 A=0:B$=\"\"\n"
    u"20 A=A+1:B$=MID$(STR$ A,2,3)\n"
    u"30 GOSUB 100:GOTO 20\n"
    u"100 C=A*2:RETURN\n";

constexpr long long kRunTicks = 10000000;
// Each just before a snapshot falls due (at either interval), where the most ticks are
// run again.
constexpr long long kPoints[] = {19999, 1009999, 2509999, 5009999, 7509999, 9999999};

// Runs up to `ticks` as a fast-forward does: batches of compiled ticks between full ones,
// the modifiers sampled before each, as the page samples them.
void RunTo(Session& session, long long ticks) {
  while (static_cast<long long>(session.TicksRun()) < ticks) {
    session.SetModifiers({});
    long long ran = 0;
    session.TickCompiled(ticks - static_cast<long long>(session.TicksRun()), ran);
    if (static_cast<long long>(session.TicksRun()) < ticks) session.Tick();
  }
}

bool Open(Session& session) {
  session.SetRandomSeed(1);
  if (session.OpenText(kListing, u"rewind-bench")) return true;
  std::fprintf(stderr, "rewind-bench: the listing does not load\n");
  return false;
}

// The table of step-back times at the points; the slowest, or -1 on a failure.
double StepBacks(int every) {
  QuietPlatform host;
  Session session(host);
  if (!Open(session)) return -1;
  session.SetRewind(Session::kDefaultRewindBytes, every);
  session.Run();
  std::printf("\nA snapshot every %d ticks:\n\n", every);
  std::printf(
      "| at tick | back one statement, ms | ring reaches back, ticks | ring, MB | snapshots |\n");
  std::printf("|---|---|---|---|---|\n");
  double worst = 0;
  for (long long point : kPoints) {
    RunTo(session, point);
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t back = session.StepBack(1);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, ms);
    std::printf("| %lld | %.2f | %llu | %.1f | %zu |\n", point, ms,
                static_cast<unsigned long long>(session.TicksRun() - session.RewindOldestTick()),
                static_cast<double>(session.RewindBytes()) / (1 << 20), session.RewindSnapshots());
    if (back != 1) {
      std::fprintf(stderr, "rewind-bench: went back %llu ticks, not 1\n",
                   static_cast<unsigned long long>(back));
      return -1;
    }
  }
  RunTo(session, kRunTicks);
  std::printf(
      "\nAfter %lld ticks the ring holds %zu snapshots in %.1f MB (limit %zu MB), "
      "reaching back %llu ticks.\n",
      kRunTicks, session.RewindSnapshots(), static_cast<double>(session.RewindBytes()) / (1 << 20),
      Session::kDefaultRewindBytes >> 20,
      static_cast<unsigned long long>(session.TicksRun() - session.RewindOldestTick()));
  return worst;
}

// Nanoseconds a tick, back to back, with the ring kept every `every` ticks (0: none).
double NsPerTick(int every) {
  QuietPlatform host;
  Session session(host);
  if (!Open(session)) return 0;
  if (every > 0) session.SetRewind(Session::kDefaultRewindBytes, every);
  session.Run();
  constexpr long long kTicks = 3000000;
  const auto start = std::chrono::steady_clock::now();
  RunTo(session, kTicks);
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
             .count() /
         kTicks;
}

}  // namespace

int main() {
  double worst = 0;
  for (int every : {1000, Session::kInteractiveRewindTicks}) {
    const double slowest = StepBacks(every);
    if (slowest < 0) return 1;
    worst = std::max(worst, slowest);
  }
  std::printf("\nThe slowest step back took %.2f ms (target 50 ms).\n", worst);
  std::printf(
      "A tick back to back: %.0f ns without the ring, %.0f ns with a snapshot every "
      "1000 ticks, %.0f ns every %d.\n",
      NsPerTick(0), NsPerTick(1000), NsPerTick(Session::kInteractiveRewindTicks),
      Session::kInteractiveRewindTicks);
  return worst < 50 ? 0 : 1;
}
