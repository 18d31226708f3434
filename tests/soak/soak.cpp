// Soak: the demo run over and over, and a long program that reads the keys, each driven
// for a given number of ticks (10 million by default) through a session, keys arriving
// all the while. Checks that the live heap stays flat after the first runs and that the
// display and the variables are what the programs leave. Usage: ks700-soak [TICKS]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "input/key-handler.hpp"
#include "ks700/session.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define KS700_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KS700_HEAP_FROM_SANITIZER 1
#endif
#endif
#ifdef KS700_HEAP_FROM_SANITIZER
// The sanitizer runtime's own count (its header is not installed with every compiler).
extern "C" std::size_t
__sanitizer_get_current_allocated_bytes();  // NOLINT(bugprone-reserved-identifier)
#else
#include <malloc.h>
#endif

namespace {

using namespace ks700;

// The live heap in bytes: what the allocator holds for the program, not what the
// sanitizer keeps in quarantine.
long long LiveHeap() {
#ifdef KS700_HEAP_FROM_SANITIZER
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}

class SoakHost : public QuietPlatform {
 public:
  long long sounds = 0;
  void PlaySound(std::span<const std::uint8_t> wav) override { sounds += wav.empty() ? 0 : 1; }
};

std::string Cells(const Session& s) {
  char16_t cells[kLcdColumns];
  s.VisibleCells(cells);
  return ToUtf8(std::u16string_view(cells, kLcdColumns));
}

std::string VariableText(const Session& s, int slot) {
  return ToUtf8(View(SessionAccess::MachineOf(s).eval.Variables[slot].text));
}

double VariableNumber(const Session& s, int slot) {
  return SessionAccess::MachineOf(s).eval.Variables[slot].number;
}

int failures = 0;

void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "soak: %s\n", what);
  ++failures;
}

// Drives `s` for `ticks` ticks: a letter key goes down every 997 ticks and comes up
// three ticks later; Enter goes down whenever a PRINT waits; `restart` runs the page
// again once the program ends. Returns the live heap measured after the first tenth.
long long Drive(Session& s, long long ticks, bool restart, long long& restarts) {
  long long settled = -1;
  long long release_at = 0;
  std::uint32_t down = 0;
  for (long long t = 1; t <= ticks; ++t) {
    if (down != 0 && t >= release_at) {
      s.ReleaseKey(down, {});
      down = 0;
    }
    if (down == 0) {
      if (s.RunState() == run::kOutputWait) {
        down = input::vk::kReturn;
      } else if (t % 997 == 0) {
        down = 'A' + static_cast<std::uint32_t>(t / 997 % 26);
      }
      if (down != 0) {
        s.PressKey(down, {});
        release_at = t + 3;
      }
    }
    if (restart && down == 0 && s.ErrorCode() != 0) {
      s.Run();
      ++restarts;
    }
    s.Tick();
    if (t % 4096 == 0) s.Lcd();
    if (t == ticks / 10) settled = LiveHeap();
  }
  return settled;
}

bool ReadFile(const char* path, std::u16string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  text = DecodeListingBytes(bytes);
  return true;
}

void CheckHeap(const char* phase, long long settled, long long end) {
  std::printf("%s: live heap %lld bytes after the first tenth, %lld at the end\n", phase, settled,
              end);
  // A few kilobytes of slack for the allocator's own bookkeeping; a leak of a few bytes
  // a tick would be megabytes here.
  Expect(end - settled < 64 * 1024, "the live heap grew");
}

}  // namespace

int main(int argc, char** argv) {
  long long ticks = argc > 1 ? std::atoll(argv[1]) : 10000000;
  const char* demo_path = argc > 2 ? argv[2] : "examples/demo.bas";
  if (ticks < 100000) ticks = 100000;

  {  // The demo, run again each time it ends on its error display.
    SoakHost host;
    Session s(host);
    std::u16string demo;
    if (!ReadFile(demo_path, demo) || !s.OpenText(demo, u"demo.bas")) {
      std::fprintf(stderr, "soak: cannot load %s\n", demo_path);
      return 1;
    }
    s.Run();
    long long restarts = 0;
    const long long settled = Drive(s, ticks, true, restarts);
    // Let the last run reach its end.
    for (int t = 0; t < 5000 && s.ErrorCode() == 0; ++t) {
      if (s.RunState() == run::kOutputWait) s.PressKey(input::vk::kReturn, {});
      s.Tick();
      s.ReleaseKey(input::vk::kReturn, {});
    }
    CheckHeap("demo", settled, LiveHeap());
    std::printf("demo: %lld runs, %lld sounds, LCD |%s|\n", restarts + 1, host.sounds,
                Cells(s).c_str());
    Expect(restarts > ticks / 2000, "the demo did not run through again and again");
    Expect(Cells(s) == "ERR3 P4-30  ", "the demo does not end on its error display");
    Expect(VariableText(s, 2) == "HELLO WORLD" && VariableNumber(s, 18) == 5050 &&
               VariableText(s, 13) == "FIG" && VariableNumber(s, 15) == 300,
           "the demo's variables are not what it leaves");
  }

  {  // A long program that counts its loops and the keys it sees.
    SoakHost host;
    Session s(host);
    // Five ticks a loop: three statements, the NEXT and the jump back to its line.
    const long long loops = ticks / 5 - 1000;
    std::u16string listing = u"[P0]\n10 A=0:K=0:FOR I=1 TO " + FromUtf8(std::to_string(loops)) +
                             u"\n20 A=A+1:$=KEY$:IF $<>\"\";K=K+1\n30 NEXT I\n"
                             u"40 PRINT \"DONE\";A;\n";
    s.OpenText(listing, u"long.bas");
    s.Run();
    long long restarts = 0;
    const long long settled = Drive(s, ticks, false, restarts);
    for (int t = 0; t < 100000 && s.RunState() == run::kRunning; ++t) s.Tick();
    CheckHeap("long program", settled, LiveHeap());
    std::printf("long program: A=%.0f K=%.0f, LCD |%s|\n", VariableNumber(s, 0),
                VariableNumber(s, 10), Cells(s).c_str());
    Expect(VariableNumber(s, 0) == static_cast<double>(loops), "the loop count is wrong");
    Expect(VariableNumber(s, 10) > 0, "no key reached the program");
    Expect(s.ErrorCode() == 0, "the long program stopped with an error");
    Expect(Cells(s).rfind("DONE " + std::to_string(loops), 0) == 0,
           "the long program does not show its count");
  }
  if (failures == 0) std::printf("soak: passed\n");
  return failures == 0 ? 0 : 1;
}
