// Interpreter benchmark: loop-heavy programs run tick by tick through the core, as the
// headless runner runs them. Reports the time per tick (one statement step each).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/run-state.hpp"
#include "machine/machine.hpp"
#include "machine/text.hpp"
#include "store/keyword-table.hpp"
#include "store/listing-loader.hpp"

namespace {

using namespace ks700;

struct Program {
  const char* name;
  const char16_t* listing;
};

constexpr Program kPrograms[] = {
    {"for-next sum", u"[P0]\n10 S=0:FOR I=1 TO 1000000:S=S+I*2:NEXT I\n20 END\n"},
    {"goto-if loop", u"[P0]\n10 I=0\n20 I=I+1:IF I<1000000 THEN 20\n30 END\n"},
    {"nested loops", u"[P0]\n10 FOR I=1 TO 1000:FOR J=1 TO 300:A=I*J-A/2:NEXT J:NEXT I\n20 END\n"},
    {"gosub calls", u"[P0]\n10 FOR I=1 TO 200000:GOSUB 100:NEXT I\n20 END\n100 A=A+1:RETURN\n"},
    {"string ops",
     u"[P0]\n10 FOR I=1 TO 200000:A$=\"AB\":B$=A$+\"CD\":IF B$=\"ABCD\";C=C+1\n20 NEXT I\n"
     u"30 END\n"},
    {"string building",
     u"[P0]\n10 FOR I=1 TO 40000:A$=\"\":FOR J=1 TO 10:A$=A$+\"XY\":NEXT J:B$=A$\n20 NEXT I\n"
     u"30 END\n"},
    {"if comparisons",
     u"[P0]\n10 FOR I=1 TO 300000:IF I*3>I+I+5;A=A+1\n20 IF I<>A THEN 40\n30 B=B+1\n"
     u"40 NEXT I\n50 END\n"},
    {"arrays",
     u"[P0]\n10 FOR I=0 TO 150:Z(I)=I*2:NEXT I\n20 FOR K=1 TO 1000:FOR I=0 TO 150:"
     u"S=S+Z(I):NEXT I:NEXT K\n30 END\n"},
    {"trial division",
     u"[P0]\n10 C=0:FOR N=2 TO 20000:F=1:FOR D=2 TO SQR N:IF N-INT(N/D)*D=0;F=0:D=N\n"
     u"20 NEXT D:C=C+F:NEXT N\n30 END\n"},
};

}  // namespace

int main() {
  QuietHost host;
  for (const Program& p : kPrograms) {
    auto m = std::make_unique<Machine>(host);
    store::BuildKeywordTable(*m);
    if (!store::LoadListingText(*m, p.listing)) {
      std::fprintf(stderr, "%s: %s\n", p.name, ToUtf8(View(m->store.LoadMessage)).c_str());
      return 1;
    }
    engine::StartRun(*m);
    long long ticks = 0;
    auto start = std::chrono::steady_clock::now();
    while (m->engine.RunState == run::kRunning && ticks < 100000000) {
      engine::EngineTick(*m);
      ++ticks;
    }
    auto ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-16s %10lld ticks %8.1f ms %6.1f ns/tick%s\n", p.name, ticks, ns / 1e6,
                ns / ticks, m->engine.ErrorCode ? "  (error)" : "");
  }
  return 0;
}
