// Interpreter benchmark: listings run tick by tick through the core as the headless
// runner runs them, once with the compiled statements and once on the normal path.
// With listing files as arguments it reports each one's ticks and time per tick; with
// none it reports the marginal cost of single statement shapes inside a FOR loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/program-load.hpp"
#include "engine/run-state.hpp"
#include "keywords/keywords.hpp"
#include "machine/machine.hpp"
#include "machine/text.hpp"
#include "store/listing-loader.hpp"

namespace {

using namespace ks700;

struct Timing {
  long long ticks = 0;
  double ns = 0;
  bool error = false;
  bool loaded = true;
};

Timing RunListing(const std::u16string& listing, bool compiled) {
  QuietHost host;
  auto m = std::make_unique<Machine>(host);
  m->compiled_statements = compiled;
  keywords::BuildKeywordTable(*m);
  Timing t;
  if (!engine::LoadProgram(*m, listing)) {
    std::fprintf(stderr, "%s\n", ToUtf8(View(m->store.LoadMessage)).c_str());
    t.loaded = false;
    return t;
  }
  engine::StartRun(*m);
  auto start = std::chrono::steady_clock::now();
  // A PRINT that waits for Enter ends the run as the program's end does.
  while (m->engine.RunState == run::kRunning && t.ticks < 2000000000LL) {
    engine::EngineTick(*m);
    ++t.ticks;
    // Between full ticks, as the runner runs them: the ticks of compiled statements.
    if (compiled) t.ticks += engine::RunCompiledTicks(*m, 2000000000LL - t.ticks);
  }
  t.ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  t.error = m->engine.ErrorCode != 0;
  return t;
}

// One statement shape, timed as what it adds to each iteration of a FOR loop; `pages`
// are lines the shape jumps to, after the loop's own.
struct Shape {
  const char* name;
  const char16_t* statement;
  const char16_t* pages = u"";
};

constexpr Shape kShapes[] = {
    {"A=5", u"A=5"},
    {"A=B", u"A=B"},
    {"A=B+1", u"A=B+1"},
    {"A=B*(C+D)", u"A=B*(C+D)"},
    {"A=B*C-D/2", u"A=B*C-D/2"},
    {"A=(B+1)*2", u"A=(B+1)*2"},
    {"A=-B", u"A=-B"},
    {"A=B^2", u"A=B^2"},
    {"A=PI*B", u"A=PI*B"},
    {"A=INT(B/3)", u"A=INT(B/3)"},
    {"A=FRAC((B+C)/7)", u"A=FRAC((B+C)/7)"},
    {"A=SIN B", u"A=SIN B"},
    {"A=LN B", u"A=LN B"},
    {"A=Z(K)", u"A=Z(K)"},
    {"Z(K)=B", u"Z(K)=B"},
    {"LET A=B", u"LET A=B"},
    {"IF C>B;A=1", u"IF C>B;A=1"},
    {"IF B;A=1", u"IF B;A=1"},
    {"GOSUB 100", u"GOSUB 100"},
    {"GOSUB #1", u"GOSUB #1", u"[P1]\n10 RETURN\n"},
    {"ON K GOSUB", u"ON K GOSUB 100,100,100"},
    {"ON K GOTO", u"ON K GOTO 30,30,30"},
    {"A$=S$", u"A$=S$"},
    {"LET A$=\"XY\"", u"LET A$=\"XY\""},
    {"A$=S$+\"X\"", u"A$=S$+\"X\""},
    {"A$=\"XY\"", u"A$=\"XY\""},
    {"A$=MID$(2,3)", u"A$=MID$(2,3)"},
    {"A$=MID$(K,3)", u"A$=MID$(K,3)"},
    {"A=LEN(S$)", u"A=LEN(S$)"},
    {"A=A+LEN(S$)", u"A=A+LEN(S$)"},
    {"IF S$>\"AA\";A=1", u"IF S$>\"AA\";A=1"},
    {"PRINT CSR 0;B;", u"PRINT CSR 0;B;"},
    {"PRINT CSR 0;S$;", u"PRINT CSR 0;S$;"},
    {"PRINT CSR 0;\"AB\";", u"PRINT CSR 0;\"AB\";"},
};

constexpr int kIterations = 1000000;

// The shape on a line of its own, so that a condition's skip ends at the NEXT; an empty
// shape gives the loop alone: NEXT and the empty rest of the FOR's line. `one_line` puts
// the NEXT on the FOR's line, for the loop without that rest.
std::u16string ShapeListing(const Shape& shape, long long iterations, bool one_line = false) {
  std::u16string s = u"[P0]\n10 B=2:C=3:D=4:K=3:S$=\"AB\":$=\"POCKET\":FOR I=1 TO ";
  s += FromUtf8(std::to_string(iterations));
  s += one_line ? u":" : u"\n";
  if (*shape.statement) {
    s += u"20 ";
    s += shape.statement;
    s += u"\n";
  }
  s += one_line ? u"NEXT I\n40 END\n100 RETURN\n" : u"30 NEXT I\n40 END\n100 RETURN\n";
  s += shape.pages;
  return s;
}

// The fastest of three runs, as the machine is shared.
Timing Best(const std::u16string& listing, bool compiled) {
  Timing best = RunListing(listing, compiled);
  for (int i = 0; i < 2 && best.loaded; ++i) {
    const Timing t = RunListing(listing, compiled);
    if (t.ns < best.ns) best = t;
  }
  return best;
}

bool ReadListing(const char* path, std::u16string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  out = DecodeListingBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  return true;
}

void PrintShapes() {
  std::printf("%-16s %12s %12s\n", "shape", "compiled ns", "normal ns");
  const std::u16string empty = ShapeListing({"", u""}, kIterations);
  const Timing base_on = Best(empty, true), base_off = Best(empty, false);
  for (const Shape& s : kShapes) {
    const std::u16string listing = ShapeListing(s, kIterations);
    const Timing on = Best(listing, true), off = Best(listing, false);
    if (!on.loaded || on.error || off.error) {
      std::printf("%-16s %12s\n", s.name, on.loaded ? "(error)" : "(load error)");
      continue;
    }
    std::printf("%-16s %12.1f %12.1f\n", s.name, (on.ns - base_on.ns) / kIterations,
                (off.ns - base_off.ns) / kIterations);
  }
}

}  // namespace

// One run of a shape's loop, for an instruction counter: --shape NAME ITERATIONS PATH,
// NAME "loop" for the loop alone and "loop-one-line" for it with its NEXT on the FOR's
// line, PATH "compiled" or "normal". --shape-names lists the shapes.
int CountShape(const char* name, long long iterations, bool compiled) {
  const std::string wanted = name;
  std::u16string listing;
  if (wanted == "loop" || wanted == "loop-one-line") {
    listing = ShapeListing({"", u""}, iterations, wanted == "loop-one-line");
  } else {
    for (const Shape& s : kShapes)
      if (wanted == s.name) listing = ShapeListing(s, iterations);
  }
  if (listing.empty()) {
    std::fprintf(stderr, "ks700-bench: no shape %s\n", name);
    return 1;
  }
  const Timing t = RunListing(listing, compiled);
  if (!t.loaded || t.error) {
    std::fprintf(stderr, "ks700-bench: %s ends with an error\n", name);
    return 1;
  }
  std::printf("%lld\n", t.ticks);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintShapes();
    return 0;
  }
  const std::string first = argv[1];
  if (first == "--shape-names") {
    for (const Shape& s : kShapes) std::printf("%s\n", s.name);
    return 0;
  }
  if (first == "--shape") {
    if (argc != 5) {
      std::fprintf(stderr, "usage: ks700-bench --shape NAME ITERATIONS compiled|normal\n");
      return 1;
    }
    return CountShape(argv[2], std::atoll(argv[3]), std::string(argv[4]) == "compiled");
  }
  std::printf("%-24s %10s %14s %14s\n", "listing", "ticks", "compiled ns/t", "normal ns/t");
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::u16string listing;
    if (!ReadListing(argv[i], listing)) {
      std::fprintf(stderr, "%s: cannot read\n", argv[i]);
      return 1;
    }
    const Timing on = RunListing(listing, true), off = RunListing(listing, false);
    if (!on.loaded) return 1;
    if (on.ticks != off.ticks) status = 1;  // both paths must run the same statements
    std::printf("%-24s %10lld %14.1f %14.1f%s\n", argv[i], on.ticks, on.ns / on.ticks,
                off.ns / off.ticks, on.error || off.error ? "  (error)" : "");
  }
  return status;
}
