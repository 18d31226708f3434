// Stepping-back benchmark: a program runs 10 M ticks through a session that keeps the
// rewind ring as the front ends keep it; at several points of the run one statement
// (one tick) is stepped back and timed, and the ring's memory is reported.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "machine/host.hpp"
#include "session/session.hpp"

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
// Each just before a snapshot falls due, where the most ticks are run again.
constexpr long long kPoints[] = {10999, 1000999, 2500999, 5000999, 7500999, 9999999};

}  // namespace

int main() {
  QuietHost host;
  Session session(host);
  session.SetRandomSeed(1);
  if (!session.OpenText(kListing, u"rewind-bench")) {
    std::fprintf(stderr, "rewind-bench: the listing does not load\n");
    return 1;
  }
  session.SetRewind();
  session.Run();
  std::printf(
      "| at tick | back one statement, ms | ring reaches back, ticks | ring, MB | snapshots |\n");
  std::printf("|---|---|---|---|---|\n");
  double worst = 0;
  for (long long point : kPoints) {
    while (static_cast<long long>(session.TicksRun()) < point) {
      long long ran = 0;
      const long long left = point - static_cast<long long>(session.TicksRun());
      session.TickCompiled(left, ran);
      if (static_cast<long long>(session.TicksRun()) < point) session.Tick();
    }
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
      return 1;
    }
  }
  while (static_cast<long long>(session.TicksRun()) < kRunTicks) {
    long long ran = 0;
    session.TickCompiled(kRunTicks - static_cast<long long>(session.TicksRun()), ran);
    if (static_cast<long long>(session.TicksRun()) < kRunTicks) session.Tick();
  }
  std::printf("\nAfter %lld ticks: the ring holds %zu snapshots in %.1f MB (limit %zu MB),\n",
              kRunTicks, session.RewindSnapshots(),
              static_cast<double>(session.RewindBytes()) / (1 << 20),
              Session::kDefaultRewindBytes >> 20);
  std::printf("reaching back %llu ticks; the slowest step back took %.2f ms (target 50 ms).\n",
              static_cast<unsigned long long>(session.TicksRun() - session.RewindOldestTick()),
              worst);
  return worst < 50 ? 0 : 1;
}
