// The memoised scanner and the compiled statements against the normal path: each program
// runs tick by tick on two fresh machines, one with the fast paths off, and after every
// tick what a user can see must be the same on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/program-load.hpp"
#include "engine/run-state.hpp"
#include "eval/scanner.hpp"
#include "input/line-editor.hpp"
#include "keywords/keywords.hpp"
#include "ks700/session.hpp"
#include "machine/display-line.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"
#include "session/trace-texts.hpp"
#include "store/listing-loader.hpp"
#include "support/fake-host.hpp"

namespace ks700::test {
namespace {

// One machine with a host of its own. A test makes two of them, feeds both the same listing and
// keys, and compares them, so what differs must come from the fast flag or from the way the ticks
// were taken.
struct Side {
  explicit Side(bool fast) : m(std::make_unique<Machine>(host)) {
    // The flag is set before a listing is loaded or a run started, and the tests leave it alone
    // afterwards, so a Side takes one kind of path for its whole life.
    m->compiled_statements = fast;
    // The tests that use Side call the engine directly instead of going through a Session, so the
    // constructor fills the keyword table itself, before a listing can be loaded.
    keywords::BuildKeywordTable(*m);
  }
  // The host must stay declared before m. Members are built in the order of declaration, and the
  // Machine takes the host in its constructor. They are destroyed in reverse order, so the machine
  // goes first and its host outlives it.
  FakeHost host;
  std::unique_ptr<Machine> m;
};

// A position as the buffer it lies in and its offset there, so that two machines compare.
std::string Where(const Machine& m, TextPos p) {
  // Two null positions give the same text and so agree, while a null on one machine only differs
  // from an offset on the other.
  if (p == nullptr) return "none";
  // Addresses are compared as integers, because p may lie in another array than begin and C++
  // gives no specified order to pointers into different arrays. The range is half open: with begin
  // at address 1000 and 10 units of two bytes, 1000 to 1019 lie inside and 1020 does not.
  auto in = [p](const char16_t* begin, std::size_t size) {
    auto a = reinterpret_cast<std::uintptr_t>(p), b = reinterpret_cast<std::uintptr_t>(begin);
    return a >= b && a < b + size * sizeof(char16_t);
  };
  const auto& text = m.store.ListingText;
  // The subtraction comes only after the range test has said yes, since the difference of two
  // pointers is defined only inside one array. It counts units, not bytes: a cursor 6 bytes into
  // the text reads as listing+3.
  if (in(text.data(), text.size())) return "listing+" + std::to_string(p - text.data());
  if (in(m.input.CommandBuffer, kCommandBufferUnits))
    return "command+" + std::to_string(p - m.input.CommandBuffer);
  if (in(m.input.AnswerBuffer, kCommandBufferUnits))
    return "answer+" + std::to_string(p - m.input.AnswerBuffer);
  // A position that lies in none of the three buffers keeps no offset, so two such positions count
  // as equal wherever they point. A position just past the last unit of a buffer ends here too.
  return "elsewhere";
}

// Seventeen significant digits are enough to tell any two doubles apart, so equal texts mean equal
// numbers. The sum 0.1+0.2 is written 0.30000000000000004 and 0.3 is written 0.29999999999999999,
// where the stream's default of six digits would show 0.3 for both.
std::string Number(double v) {
  // Streams may write a NaN with or without a sign, depending on its bits and the library, so it
  // gets one fixed text here.
  if (std::isnan(v)) return "nan";
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// What a user can see after a tick, one named line each; the first differing line names
// the fault. The evaluator's own items, tokens and stacks are left out: they may differ
// as long as nothing shown does.
std::vector<std::pair<std::string, std::string>> State(const Machine& m) {
  const auto& e = m.engine;
  std::vector<std::pair<std::string, std::string>> s;
  // Every machine gets the same names in the same order, with no entry left out. FirstDifference
  // relies on that: it pairs the entries of two machines by index and does not compare the names.
  auto add = [&s](std::string name, std::string value) { s.emplace_back(name, value); };
  add("RunState", std::to_string(e.RunState));
  add("ErrorCode", std::to_string(e.ErrorCode));
  add("ErrorDetail", ToUtf8(View(e.ErrorDetail)));
  // Only the columns in the visible window are taken, starting at FirstVisibleColumn; the whole
  // output line is left to InnerState. This entry must stay the fourth, because
  // CompiledTicksInRunsLeaveTheSameMachine reads it as State(...)[3].
  add("Lcd",
      ToUtf8(std::u16string_view(m.eval.DisplayBuffer + FirstVisibleColumn(m), kLcdColumns)));
  add("Position", std::to_string(e.CurrentPage) + "/" + std::to_string(e.CurrentLine) + " " +
                      Where(m, m.eval.ScanCursor));
  // The table as it stands in memory (its records hold no pointers, and the variables
  // file stores them so); a difference is then told slot by slot.
  add("Variables",
      std::string(reinterpret_cast<const char*>(m.eval.Variables), sizeof m.eval.Variables));
  return s;
}

// The whole text array of the slot is printed, not just the part up to a terminator, so units left
// over from a longer earlier text show up as well. A store that writes the right string but leaves
// other units behind it is therefore told apart.
std::string SlotText(const VariableSlot& v) {
  return std::to_string(v.type) + "/" + std::to_string(v.type_copy) + " " + Number(v.number) +
         " \"" + ToUtf8(std::u16string_view(v.text, kSlotTextUnits)) + "\"";
}

// The first difference, or "" when the two states agree.
std::string FirstDifference(const Machine& slow, const Machine& fast) {
  // Both states are taken in full first and then compared entry by entry. The order of the add
  // calls in State decides what is reported: when ErrorCode and Variables both differ, the message
  // names ErrorCode.
  auto a = State(slow), b = State(fast);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].second == b[i].second) continue;
    std::string name = a[i].first, left = a[i].second, right = b[i].second;
    if (name == "Variables") {
      // The raw bytes of the table would make an unreadable message, so the first slot whose
      // printed text differs replaces them, for example as Variables[0] for the first slot. If the
      // name comes out without an index, the bytes differ in something SlotText does not print,
      // such as the bits of a NaN, and the texts shown are those of the last slot.
      for (int k = 0; k < kVariableSlots; ++k) {
        left = SlotText(slow.eval.Variables[k]);
        right = SlotText(fast.eval.Variables[k]);
        if (left != right) {
          name += "[" + std::to_string(k) + "]";
          break;
        }
      }
    }
    return name + ": normal path \"" + left + "\", fast path \"" + right + "\"";
  }
  return "";
}

// The slot is written as its index in the machine's own variable table. The pointer itself would
// differ between two machines even when both mean the same variable.
std::string ItemText(const Machine& m, const Item& item) {
  std::string slot = item.slot == nullptr ? "none" : std::to_string(item.slot - m.eval.Variables);
  return "\"" + ToUtf8(View(item.text)) + "\" " + Number(item.number) + " slot " + slot + " type " +
         std::to_string(item.type) + " computed " + std::to_string(item.computed);
}

// The evaluator's and the engine's own state, which the normal path leaves and the
// compiled statements rebuild when something reads it; the word as a reader of it finds
// it (a replayed item leaves its source until then).
std::vector<std::pair<std::string, std::string>> InnerState(Machine& m) {
  // This call writes to the machine, which is why InnerState takes it without const. It must come
  // before the reads below: until then WordBuffer may hold an older word than the current item's.
  // Each comparison of inner states thus also brings the word up to date on both machines.
  eval::MaterialiseWord(m);
  const auto& ev = m.eval;
  const auto& e = m.engine;
  std::vector<std::pair<std::string, std::string>> s;
  auto add = [&s](std::string name, std::string value) { s.emplace_back(name, value); };
  add("CurrentItem", ItemText(m, ev.CurrentItem));
  add("SavedItem", ItemText(m, ev.SavedItem));
  add("Tokens", std::to_string(ev.PreviousToken) + " " + std::to_string(ev.CurrentToken));
  add("TokenStart", Where(m, ev.TokenStart));
  add("WordBuffer", ToUtf8(View(ev.WordBuffer)));
  add("ValueProduced", std::to_string(ev.ValueProduced));
  add("StatementContext", std::to_string(e.StatementContext));
  add("ResumePoint", Where(m, e.ResumePoint));
  // What PRINT leaves besides the LCD: the whole line, the wait it starts, the resume.
  add("Display", std::to_string(ev.DisplayColumn) + " " + std::to_string(ev.ClearBeforePrint) +
                     " \"" + ToUtf8(std::u16string_view(ev.DisplayBuffer, kOutputColumns)) +
                     "\" \"" + ToUtf8(View(ev.FormattedText)) + "\"");
  add("PrintState", std::to_string(e.PreviousState) + " " + std::to_string(e.ResumeToken) + " " +
                        std::to_string(e.ResumeContext) + " " + std::to_string(e.WaitCounter) +
                        " " + std::to_string(e.StateAfterScroll) + " " +
                        std::to_string(ev.SavedContext));
  // The counter is compared as well as the visible flag, so a run of n compiled ticks has to move
  // the blink on by exactly as much as n full ticks, even where the cursor did not flip.
  add("Blink", std::to_string(m.input.BlinkCounter) + " " + std::to_string(m.input.CursorVisible));
  std::string stacks;
  // Only the entries below the depth are live. What finished loops left above it is not looked at
  // and may differ between the paths.
  for (int i = 0; i < e.ForDepth; ++i) {
    const ForEntry& f = e.ForStack[i];
    // The counter is a pointer into the variable table and becomes an index here, as the slot does
    // in ItemText; a loop over the first variable starts with "for 0". The position NEXT goes back
    // to is written by Where, so both machines must resume at the same offset of the listing.
    stacks += "for " + std::to_string(f.counter - ev.Variables) + " " + Number(f.step) + " " +
              Number(f.limit) + " " + std::to_string(f.page) + "/" + std::to_string(f.line) + " " +
              Where(m, f.continue_pos) + "; ";
  }
  for (int i = 0; i < e.GosubDepth; ++i) {
    const GosubEntry& g = e.GosubStack[i];
    stacks += "gosub " + std::to_string(g.page) + "/" + std::to_string(g.line) + " " +
              Where(m, g.return_pos) + "; ";
  }
  // Both stacks go into one entry however deep they are. The list therefore has the same length on
  // every machine, and a missing loop shows as a shorter text instead of shifting the entries
  // after it.
  add("Stacks", stacks);
  return s;
}

// The first difference of the inner state, or "".
std::string FirstInnerDifference(Machine& slow, Machine& fast) {
  // Calling this changes both machines, since InnerState writes their words. A check of how a
  // reader copes with a word not yet written has to be made before it.
  auto a = InnerState(slow), b = InnerState(fast);
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].second != b[i].second)
      return a[i].first + ": normal path \"" + a[i].second + "\", fast path \"" + b[i].second +
             "\"";
  return "";
}

// Tells when a program has come to rest: halted, back at the command line, at a command error or
// the page selection, or with an error code set. A wait for a key is not in the list, so the loops
// that use this must press Enter themselves or they would tick on to their limit.
bool Done(const Machine& m) {
  int rs = m.engine.RunState;
  return rs == run::kHalted || rs == run::kCommandLine || rs == run::kCommandError ||
         rs == run::kPageSelect || m.engine.ErrorCode != 0;
}

// A program to run and the page RUN starts on, which is page 0 when left out. The listing is a
// bare pointer, so the text behind it has to live until the run is over.
struct Case {
  const char* name;
  const char16_t* listing;
  int page = 0;
};

// Runs a case on both machines; returns the number of ticks, and fails at the first tick
// after which the machines differ. Waiting machines get Enter, as a user would press it.
int RunBoth(const Case& c, Side& slow, Side& fast, int tick_limit = 20000) {
  // Each machine loads the listing for itself, so each has its own copy of the text and its own
  // addresses. That is why positions and slots are compared as offsets. A listing that does not
  // load fails here with the loader's message.
  for (Side* s : {&slow, &fast}) {
    EXPECT_EQ(engine::LoadProgram(*s->m, c.listing), 1)
        << c.name << ": " << ToUtf8(View(s->m->store.LoadMessage));
    s->m->engine.SelectedPage = c.page;
    engine::StartRun(*s->m);
  }
  // The machines are compared once before the first tick, so a difference that StartRun makes is
  // reported as "after RUN" and the loop below does not start.
  std::string d = FirstDifference(*slow.m, *fast.m);
  EXPECT_EQ(d, "") << c.name << " after RUN";
  int tick = 0;
  // The slow machine alone decides when the program has ended. That is enough, because the run
  // state and the error code are part of the comparison, and a fast machine that ended sooner or
  // later would already have stopped the loop through d.
  for (; tick < tick_limit && d.empty() && !Done(*slow.m); ++tick) {
    // The question is put to the slow machine once, before either one moves, and the answer serves
    // both. Asking each machine on its own could give them different keys, and then a difference
    // would no longer point to the fast path.
    bool press = engine::WaitsForKey(*slow.m);
    for (Side* s : {&slow, &fast}) {
      if (press) s->m->input.EnterPressed = 1;
      engine::EngineTick(*s->m);
    }
    d = FirstDifference(*slow.m, *fast.m);
    EXPECT_EQ(d, "") << c.name << " after tick " << tick + 1;
  }
  // This fails for a program that loops for ever, and also when a difference broke the loop off in
  // the middle of the program. In the second case the message above it is the one that matters.
  EXPECT_TRUE(Done(*slow.m)) << c.name << " did not end within " << tick_limit << " ticks";
  return tick;
}

// The table holds no expected results: the normal path is the measure, so a case may just as well
// end in an error as in END. Each case must come to rest within the 20000 ticks of RunBoth.
// TheLoopsRunCompiled reaches the first eight by index and knows their statement counts, so they
// must keep their places and texts, and new cases go after them. Several tests below go through
// the whole table, one of them four times, so a long-running case costs more than it seems.
const Case kCases[] = {
    // The benchmark loops, shorter.
    {"for-next sum", u"[P0]\n10 S=0:FOR I=1 TO 300:S=S+I*2:NEXT I\n20 END\n"},
    {"goto-if loop", u"[P0]\n10 I=0\n20 I=I+1:IF I<300 THEN 20\n30 END\n"},
    {"nested loops", u"[P0]\n10 FOR I=1 TO 20:FOR J=1 TO 15:A=I*J-A/2:NEXT J:NEXT I\n20 END\n"},
    {"gosub calls", u"[P0]\n10 FOR I=1 TO 50:GOSUB 100:NEXT I\n20 END\n100 A=A+1:RETURN\n"},
    {"string ops",
     u"[P0]\n10 FOR I=1 TO 40:A$=\"AB\":B$=A$+\"CD\":IF B$=\"ABCD\";C=C+1\n20 NEXT I\n"
     u"30 END\n"},
    {"array loop",
     u"[P0]\n10 FOR I=0 TO 9:Z(I)=I*2:NEXT I\n20 FOR K=1 TO 6:FOR I=0 TO 9:S=S+Z(I):NEXT I:"
     u"NEXT K\n30 END\n"},
    {"trial division",
     u"[P0]\n10 C=0:FOR N=2 TO 60:F=1:FOR D=2 TO SQR N:IF N-INT(N/D)*D=0;F=0:D=N\n"
     u"20 NEXT D:C=C+F:NEXT N\n30 END\n"},
    {"string building",
     u"[P0]\n10 C=0:L=0:FOR I=1 TO 40\n"
     u"20 $=\"ABCDEFGHIJ\":K=I-INT(I/8)*8+1:A$=MID$(K,3):B$=A$+\"-\"+A$\n"
     u"30 IF B$>\"DEF-DEF\";C=C+1\n40 L=L+LEN(B$):NEXT I\n50 END\n"},
    {"string concatenation",
     u"[P0]\n10 A$=\"\":FOR I=1 TO 40:A$=A$+\"X\":B$=A$:NEXT I\n20 $=A$+A$:C$=$:END\n"},
    {"string stores and their cuts",
     u"[P0]\n10 A$=\"ABCDEFGHIJ\":$=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\":B$=$:C$=B$+A$\n"
     u"20 D$=\"XY\"+A$+C$:E$=C$+C$+C$+C$:F$=$+\"1\":$=$+$:G$=$:A$=A$+A$\n"
     u"30 B=5:H$=B$:K$=Z$:L$=\"\":M$=L$+L$:END\n"},
    {"string stores over longer texts and numbers",
     u"[P0]\n10 A$=\"ABCDEFG\":B$=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\":FOR I=1 TO 3\n"
     u"20 A$=\"X\":B$=\"Y\"+\"Z\":C$=\"\\PI\":D$=C$+B$+\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\"\n"
     u"30 $=\"\":$=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567\":E$=$:LET F$=\"\"+\"\":A$=B$+A$+A$\n"
     u"40 G=5+I:G$=\"QR\":H$=\"ABCDEFGHIJ\"+G$:G=I:H$=G$+\"S\":NEXT I:END\n"},
    {"string comparisons",
     u"[P0]\n10 A$=\"AB\":B$=\"AC\":C$=\"a\":FOR I=1 TO 2\n20 IF A$<B$;N=N+1\n"
     u"30 IF A$+B$=\"AC\";N=N+2\n40 IF A$>=\"AB\" THEN 60\n50 N=N+4\n"
     u"60 IF C$<>\"A\" THEN 80\n70 N=N+8\n80 IF $=\"\";N=N+16\n90 IF \"!\"<\"#\";N=N+32\n"
     u"100 IF B$==A$+\"C\" THEN 120\n110 N=N+64\n120 A$=\"B\":NEXT I\n130 END\n"},
    {"string comparison with a computed target",
     u"[P0]\n10 A$=\"X\":IF A$=\"X\" THEN 10+10\n20 B=1:IF A$<>\"X\" THEN 5*2\n30 END\n"},
    {"collation",
     u"[P0]\n10 A$=\"A`B\":B$=\"A'B\":IF A$=B$;N=N+1\n20 IF A$<B$+\"C\";N=N+2\n"
     u"30 IF \"AB\"<\"A\";N=N+4\n40 IF \"A+\">\"A*\";N=N+8\n50 IF \"\"<\"A\";N=N+16\n60 END\n"},
    {"mid and len",
     u"[P0]\n10 $=\"ABCDEFGHIJ\":FOR I=1 TO 12:K=I-INT(I/8)*8+1:A$=MID$(K,3)\n"
     u"20 B$=A$+\"-\"+MID$(I,2):IF B$>\"DEF-DEF\";C=C+1\n"
     u"30 L=L+LEN(B$)+LEN(\"XY\")+LEN($):D$=MID$(2)+MID$(K+1,I-5):IF MID$(1,1)=\"A\";N=N+1\n"
     u"40 Z(LEN(D$))=LEN(A$):IF LEN(D$)>5 THEN 60\n50 M=M+1\n60 NEXT I\n"
     u"70 $=MID$(3,4):E=LEN(E$):F$=MID$(1)+MID$(1):END\n"},
    {"mid of a negative start", u"[P0]\n10 $=\"AB\":A=-1:B$=MID$(A,2)\n"},
    {"mid of a string", u"[P0]\n10 $=\"AB\":B$=MID$(\"X\")\n"},
    {"mid of a string slot", u"[P0]\n10 $=\"AB\":A$=\"X\":B$=MID$(A)\n"},
    {"mid past the end", u"[P0]\n10 $=\"ABC\":A$=MID$(5)\n20 B$=MID$(2,5):C$=MID$(0):END\n"},
    {"mid without its bracket", u"[P0]\n10 $=\"ABC\":A$=MID$(1\n"},
    {"mid by zero", u"[P0]\n10 $=\"ABC\":A$=MID$(1/0)\n"},
    {"short mid and len over every operand",
     u"[P0]\n10 $=\"ABCDEFGHIJ\":FOR I=-1 TO 12:K=I/2:A$=MID$(K):B$=MID$(2,I):C$=MID$(K,K)\n"
     u"20 D=LEN(A$):E=E+LEN($):F=LEN(\"XYZ\")*2:G=LEN(B$)-I:H=2-LEN(C$):M=LEN($)/LEN(\"AB\")\n"
     u"30 D$=MID$(3.9999999,2):E$=MID$(1,20):B=LEN(B$):B$=\"XYZ\":N=N+LEN(B$)+B\n"
     u"40 $=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\":$=MID$(2,I*3):F$=$:$=\"ABCDEFGHIJ\":NEXT I:END\n"},
    {"short len of a slot that turns into a number",
     u"[P0]\n10 FOR I=1 TO 4:B$=\"XY\":IF I=3;B=5\n20 C=C+LEN(B$):NEXT I\n"},
    {"short mid of a start that turns into a string slot",
     u"[P0]\n10 $=\"ABC\":FOR I=1 TO 4:K=I:IF I=3;K$=\"X\"\n20 A$=MID$(K,1):NEXT I\n"},
    {"short mid of a count that turns into a string slot",
     u"[P0]\n10 $=\"ABC\":FOR I=1 TO 4:K=I:IF I=3;K$=\"X\"\n20 A$=MID$(1,K):NEXT I\n"},
    {"short mid of a start below 0",
     u"[P0]\n10 $=\"ABC\":FOR I=2 TO -2 STEP -1:A$=MID$(I):NEXT I\n"},
    {"short mid beyond the magnitude",
     u"[P0]\n10 K=1:FOR I=1 TO 3:A$=MID$(K):IF I=2;K=10^50:K=K*K*K\n20 NEXT I\n"},
    {"short len divided by zero", u"[P0]\n10 FOR I=2 TO -1 STEP -1:A=LEN(\"AB\")/I:NEXT I\n"},
    {"short len beside a string slot",
     u"[P0]\n10 FOR I=1 TO 4:A=I:IF I=3;A$=\"X\"\n20 B=A+LEN(\"XY\"):NEXT I\n"},
    {"len of a number", u"[P0]\n10 A=1:B=LEN(A)\n"},
    {"len of a number slot", u"[P0]\n10 A=1:B=LEN(A$)\n"},
    {"len into its own slot", u"[P0]\n10 B$=\"XYZ\":B=LEN(B$):C=B:END\n"},
    {"len of a join",
     u"[P0]\n10 A$=\"AB\":B$=\"C\":N=LEN(A$+B$):M=LEN(A$+\"XYZ\"):K=LEN(\"\"):END\n"},
    {"string slot read as a number", u"[P0]\n10 B=1:A$=B$\n"},
    {"number slot joined", u"[P0]\n10 B=1:A$=B$+\"X\"\n"},
    {"number slot stored after a loop of stores",
     u"[P0]\n10 FOR I=1 TO 3:A$=\"X\":B$=A$:$=B$:NEXT I:B=1:C$=B$\n"},
    {"number slot compared", u"[P0]\n10 B=1:IF B$=\"\" THEN 10\n"},
    {"string compared with a number", u"[P0]\n10 A$=\"1\":IF A$=1 THEN 10\n"},
    {"string subtracted", u"[P0]\n10 A$=\"1\":B$=A$-A$\n"},
    {"long string constants",
     u"[P0]\n10 A$=\"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUV\"\n"
     u"20 $=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"+\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\":B$=$+$+$+$+$\n"},
    {"arrays", u"[P0]\n10 FOR I=0 TO 9:A(I)=I*I:NEXT I\n20 S=A(3)+A(I-1):B$(2)=\"Q\":END\n"},
    {"subscripts",
     u"[P0]\n10 FOR I=0 TO 5:Z(I)=I:B$(I)=\"Q\":NEXT I:A=Z(2)+Z(Z(3))*Z(1+1)\n"
     u"20 C$=B$(2)+B$(3):D=A(1)(2):E=Z(3:F=Z(2.9999999)\n30 G=Z(-1)\n"},
    {"elements in every place",
     u"[P0]\n10 Z(1)=30:Z(2)=2:A$=\"S\":Y(Z(2)+5)=Z(1)/Z(2)+Z(Z(2)-1)\n20 IF Z(2)<Z(1) THEN Z(1)\n"
     u"30 C=Z(&H2)\n40 B=Z(-25)\n"},
    {"element divided by zero", u"[P0]\n10 A=Z(1/Z(5))\n"},
    {"element beyond the magnitude", u"[P0]\n10 Z(3)=10^60:Z(3)=Z(3)*Z(3):A=Z(3)+1\n"},
    {"subscript beyond the table", u"[P0]\n10 I=200\n20 A=Z(I):I=I+1:GOTO 20\n"},
    {"subscript of a string", u"[P0]\n10 A=Z(\"X\")\n"},
    {"every comparison",
     u"[P0]\n10 FOR I=1 TO 4:IF I<3;A=A+1\n20 IF I>2;B=B+1\n30 IF I<=2;C=C+1\n"
     u"40 IF I>=3;D=D+1\n50 IF I<>2;E=E+1\n60 IF I!=2;F=F+1\n70 IF I==2;G=G+1\n"
     u"80 IF I=2;H=H+1\n90 IF I*2-1=I+I-1 THEN 110\n100 K=K+1\n110 NEXT I:END\n"},
    {"comparison of expressions",
     u"[P0]\n10 A=3:B=4\n20 IF A*B-2>=A+B+3 THEN 40\n30 C=1\n40 IF A/B<B/A THEN 60\n50 D=1\n"
     u"60 IF &H10=16 THEN 80\n70 E=1\n80 END\n"},
    {"six-decimal rounding",
     u"[P0]\n10 FOR I=0 TO 1 STEP 0.1:A=A+1:NEXT I\n20 B=0.1+0.2:IF B=0.3 THEN 40\n"
     u"30 C=1\n40 IF B==0.3;D=1\n50 END\n"},
    {"step down", u"[P0]\n10 FOR I=10 TO 1 STEP -3:A=A+I:NEXT\n20 FOR J=1 TO 0:B=1:NEXT J\n"},
    {"for and next of several loops",
     u"[P0]\n10 FOR I=1 TO 3:FOR J=1 TO 3:FOR K=1 TO 2:N=N+1:NEXT I\n20 FOR I=1 TO 2:"
     u"FOR I=1 TO 3:M=M+1:NEXT I:END\n"},
    {"for over expressions",
     u"[P0]\n10 A=2:B=10:FOR I=A*2 TO B-1 STEP A/2:N=N+I:NEXT I\n"
     u"20 Z(1)=3:FOR K=Z(1) TO 5 STEP -1+2:M=M+K:NEXT K:FOR L=-1 TO 2:NEXT L\n30 END\n"},
    {"for limits that read the counter",
     u"[P0]\n10 FOR I=5 TO I+3:N=N+1:NEXT I\n20 FOR J=J+1 TO 4 STEP J:M=M+1:NEXT J\n"
     u"30 FOR K=1 TO A(10):NEXT K\n40 END\n"},
    {"for after a condition and over functions",
     u"[P0]\n10 A=1:IF A=1;FOR I=1 TO 3:N=N+I:NEXT I\n"
     u"20 FOR J=INT 1.5 TO ABS(0-3)+SQR 4 STEP SGN 2:M=M+J:NEXT J:FOR K=&H1 TO &HA:NEXT K\n"
     u"30 END\n"},
    {"for with a string counter slot", u"[P0]\n10 I$=\"A\":FOR I=1 TO 2:NEXT I:END\n"},
    {"for with a string limit", u"[P0]\n10 A$=\"X\":FOR I=1 TO A$\n"},
    {"for with a string constant limit", u"[P0]\n10 FOR I=1 TO \"X\"\n"},
    {"for with a string start", u"[P0]\n10 FOR I=\"A\" TO 3\n"},
    {"for with a string step", u"[P0]\n10 B$=\"1\":FOR I=1 TO 3 STEP B$\n"},
    {"for over a string variable", u"[P0]\n10 FOR A$=1 TO 3\n"},
    {"for with a number slot read as a string", u"[P0]\n10 B=1:FOR I=1 TO B$\n"},
    {"for nested five deep",
     u"[P0]\n10 FOR A=1 TO 2:FOR B=1 TO 2:FOR C=1 TO 2:FOR D=1 TO 2:FOR E=1 TO 2\n"
     u"20 NEXT E:NEXT D:NEXT C:NEXT B:NEXT A\n"},
    {"for again at the depth limit",
     u"[P0]\n10 FOR A=1 TO 2:FOR B=1 TO 2:FOR C=1 TO 2:FOR D=1 TO 2:FOR B=1 TO 3\n"
     u"20 N=N+1:NEXT B:NEXT A:END\n"},
    {"for divided by zero", u"[P0]\n10 A=0:FOR I=1 TO 1/A\n"},
    {"for beyond the magnitude", u"[P0]\n10 A=10^60:A=A*A:FOR I=1 TO A\n"},
    {"for without to", u"[P0]\n10 FOR I=1:NEXT I\n"},
    {"for with trailing items", u"[P0]\n10 FOR I=1 TO 2 STEP 1 5\n"},
    {"for at a line end and on other pages",
     u"[P0]\n10 FOR I=1 TO 3\n20 N=N+I:NEXT I:GOSUB #1:END\n[P1]\n10 FOR J=1 TO 2:NEXT J\n"
     u"20 RETURN\n"},
    {"gosub nesting",
     u"[P0]\n10 GOSUB 100:A=A+1:GOSUB 200\n20 END\n100 B=B+1:GOSUB 200\n"
     u"110 RETURN\n200 C=C+1:RETURN\n"},
    {"gosub beyond the depth", u"[P0]\n10 A=A+1:GOSUB 10\n"},
    {"goto a missing line", u"[P0]\n10 FOR I=1 TO 20:NEXT I\n20 GOTO 25\n"},
    {"on gosub on the last line",
     u"[P0]\n10 FOR I=1 TO 20:NEXT I:GOTO 30\n20 RETURN\n30 ON 1 GOSUB 20\n"},
    {"a page run out at a line's end", u"[P0]\n10 FOR I=1 TO 30:A=A+I:NEXT I\n20 B=A\n"},
    {"more kept ends than a run holds",
     u"[P0]\n10 FOR I=1 TO 400\n20 NEXT I:FOR J=1 TO 3:GOSUB 100:IF J>0;\n30 NEXT J:END\n"
     u"100 RETURN\n"},
    {"on over every selector",
     u"[P0]\n10 FOR K=-1 TO 4:ON K GOTO 20,30,20\n20 ON K*0.9+0.5 GOSUB 100,100,200:NEXT K\n"
     u"30 A=A+1:NEXT K\n40 END\n100 B=B+1:RETURN\n200 C=C+1:RETURN\n"},
    {"on before statements with no compiled form",
     u"[P0]\n10 FOR J=1 TO 3:FOR K=1 TO 3:ON K GOTO 20,30,40\n20 SET N:NEXT K:NEXT J\n"
     u"30 SET N:NEXT K:NEXT J\n40 SET N:NEXT K:NEXT J\n50 END\n"},
    {"on to a missing line", u"[P0]\n10 FOR K=1 TO 3:ON K GOTO 20,20,50\n20 NEXT K\n"},
    {"on gosub beyond the depth", u"[P0]\n10 A=A+1:ON 1 GOSUB 10\n"},
    {"on over a string slot",
     u"[P0]\n10 FOR I=1 TO 20:ON 1 GOTO 20\n20 NEXT I:K$=\"X\":ON K GOTO 10\n"},
    {"gosub at a line end",
     u"[P0]\n10 GOSUB 100\n20 GOSUB 100:GOSUB 100\n30 END\n"
     u"100 A=A+1\n110 RETURN\n"},
    {"gosub too deep", u"[P0]\n10 A=A+1:GOSUB 10\n"},
    {"return without gosub", u"[P0]\n10 A=1:RETURN\n"},
    {"next without for", u"[P0]\n10 A=1:NEXT A\n"},
    {"next of another counter", u"[P0]\n10 FOR I=1 TO 2:NEXT J\n"},
    {"division by zero", u"[P0]\n10 A=5:B=0:C=A/B\n"},
    {"division by zero in a comparison", u"[P0]\n10 A=0:IF 1/A<1 THEN 10\n"},
    {"magnitude of a variable", u"[P0]\n10 A=10^50:A=A*A*A\n20 B=1\n30 C=A+1\n"},
    {"magnitude of a tiny variable", u"[P0]\n10 A=10^-50:A=A*A*A\n20 B=1\n30 C=A+1\n"},
    {"magnitudes at the bounds", u"[P0]\n10 A=10^99*9.99999:B=A+1:C=10^-99:D=C*1:E=C/10:F=E+1\n"},
    {"magnitude in a comparison", u"[P0]\n10 A=10^60:A=A*A\n20 IF A>1 THEN 10\n"},
    {"magnitude of the target", u"[P0]\n10 A=10^60:A=A*A\n20 A=1\n"},
    {"overlong constant",
     u"[P0]\n10 A=1000000000000000000000000000000000000000000000000000000000000000000000"
     u"0000000000000000000000000000000000000\n"},
    {"string slot in a sum", u"[P0]\n10 A$=\"X\":B=A+1\n"},
    {"string slot assigned a number", u"[P0]\n10 A$=\"X\":A=2:B=A+1\n"},
    {"string slot compared", u"[P0]\n10 A$=\"X\":IF A=1 THEN 10\n20 END\n"},
    {"string counter", u"[P0]\n10 FOR I=1 TO 3:I$=\"A\":NEXT I\n"},
    {"string counter without its name",
     u"[P0]\n10 FOR I=1 TO 3:I$=\"A\":N=N+1:IF N>4 THEN 30\n20 NEXT\n30 END\n"},
    {"number into a string variable", u"[P0]\n10 A$=1\n"},
    {"string into a number variable", u"[P0]\n10 A=\"X\"\n"},
    {"number assigned", u"[P0]\n10 1=2\n"},
    {"unknown word", u"[P0]\n10 A=1:FOO=2\n"},
    {"hexadecimal without H", u"[P0]\n10 A=12\n20 &G\n"},
    {"hexadecimal without H after a name", u"[P0]\n10 A=12:BC$=&G\n"},
    {"two decimal points", u"[P0]\n10 A=.5:B=5.:C=1.2.3\n"},
    {"missing line", u"[P0]\n10 GOTO 15\n"},
    {"missing line after THEN", u"[P0]\n10 A=1:IF A=1 THEN 99\n"},
    {"missing line of GOSUB", u"[P0]\n10 GOSUB 5+5*2\n20 END\n"},
    {"computed jumps", u"[P0]\n10 A=2:GOTO A*10\n20 END\n30 GOSUB A*20+0.5\n40 END\n"},
    {"jump rounding", u"[P0]\n10 GOTO 19.9999999\n20 A=1:GOSUB 39.9999999\n30 END\n40 END\n"},
    {"pages", u"[P0]\n10 A=1:GOTO #1\n[P1]\n10 B=2:GOSUB #2\n20 C=3:END\n[P2]\n10 D=4:RETURN\n"},
    {"unused page", u"[P0]\n10 GOTO #5\n"},
    {"page jumps in a loop",
     u"[P0]\n10 FOR K=1 TO 30:GOSUB #1:GOSUB #K-INT(K/2)*2+1\n20 GOSUB #2:NEXT K:GOTO #3\n"
     u"[P1]\n10 A=A+1:RETURN\n[P2]\n10 B=B+1:GOSUB #1\n20 RETURN\n[P3]\n10 C=1:GOTO #(C+3)/2\n"},
    {"page jumps with a fraction, a sign and a bracket",
     u"[P0]\n10 P=1.9:GOSUB #P:GOSUB #+1:GOSUB #(P-0.9):GOTO #P*2\n[P1]\n10 A=A+1:RETURN\n"
     u"[P3]\n10 END\n"},
    {"page jump after a print, to the end of its page",
     u"[P0]\n10 PRINT \"A\":GOTO #1\n[P1]\n10 A=1\n"},
    {"page jump out of range", u"[P0]\n10 A=10:GOTO #A\n"},
    {"page jump below 0", u"[P0]\n10 A=-0.5:GOSUB #A\n"},
    {"page jump to a page without lines", u"[P0]\n10 GOSUB #1:A=1\n[P1]\n"},
    {"page jump to a string", u"[P0]\n10 A$=\"1\":GOTO #A$\n[P1]\n10 END\n"},
    {"page jump to a string slot", u"[P0]\n10 A$=\"1\":GOSUB #A\n[P1]\n10 RETURN\n"},
    {"page jump by zero", u"[P0]\n10 A=0:GOTO #1/A\n[P1]\n10 END\n"},
    {"page gosub too deep", u"[P0]\n10 A=A+1:GOSUB #0\n"},
    {"page gosub at a line end",
     u"[P0]\n10 GOSUB #1\n20 GOSUB #1:GOSUB #1\n30 END\n[P1]\n10 A=A+1\n20 RETURN\n"},
    {"print waits", u"[P0]\n10 FOR I=1 TO 3:PRINT I;\"X\";I*2:NEXT I\n20 PRINT \"END\"\n"},
    {"print scroll", u"[P0]\n10 PRINT \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\";A\n20 A=A+1:IF A<3 THEN 10\n"},
    {"stop and go on", u"[P0]\n10 A=1:STOP:B=2\n20 END\n"},
    {"if with then and a statement", u"[P0]\n10 A=1:IF A=1 THEN PRINT \"Y\"\n20 END\n"},
    {"if without a comparison", u"[P0]\n10 A=2:IF A THEN 30\n20 B=1\n30 IF A-2;C=1\n40 END\n"},
    {"if with strings", u"[P0]\n10 A$=\"B\":IF A$>\"A\" THEN 30\n20 B=1\n30 IF \"X\"=\"X\";C=1\n"},
    {"signs and brackets",
     u"[P0]\n10 A=-3:B=+4:C=(A+B)*2:D=-(A*B):E=A*-B:F=(A)\n20 G=2^3^2:H=3EX2:K=1EM2:END\n"},
    {"functions",
     u"[P0]\n10 A=SIN 30+COS 60:B=INT 2.5+ABS -3:C=LEN \"ABC\":D=RAN#\n"
     u"20 E=SQR 16*2:END\n"},
    {"functions of a plain operand",
     u"[P0]\n10 A=-2.5:B=INT A:C=ABS A+FRAC A*2:D=SGN A-SGN 0+SGN 3:E=SQR 2*SQR 2\n"
     u"20 F=INT 7.9999999:G=FRAC -0.25:H=ABS &H10:K=INT B+INT(B):Z(2)=9:L=SQR Z(2)\n"
     u"30 IF INT A<A THEN 50\n40 M=1\n50 IF SQR 16=4;N=1\n60 GOTO INT 70.5\n70 END\n"},
    {"functions of a sum in brackets",
     u"[P0]\n10 A=7:B=2:C=INT(A/B):D=FRAC(A/B)+ABS(B-A):E=SGN(B-A)*SQR(A+B)\n"
     u"20 F=INT(SQR(A*B)):G=INT(A):H=ABS(INT(-A/B)-1):Z(INT(A/B))=5:K=Z(INT(A/B))\n"
     u"30 L=INT(0.1+0.2)-FRAC(0.1+0.2):M=INT(-0.0000001):N=FRAC(-2):END\n"},
    {"functions and rounding",
     u"[P0]\n10 A=0.9999999:B=INT A:C=FRAC A:D=SGN A:E=SGN -0.0000001:F=ABS -0.0000001\n"
     u"20 G=INT 1E-50:H=FRAC -1E-50:K=SGN 1E-50:L=SQR 1E-98:END\n"},
    {"sqr of a negative", u"[P0]\n10 A=-4:B=SQR 4:C=SQR A\n"},
    {"sqr of a negative sum", u"[P0]\n10 A=4:B=SQR(A-5)\n"},
    {"int of a string variable", u"[P0]\n10 A$=\"X\":B=INT A$\n"},
    {"int of a string constant", u"[P0]\n10 B=INT \"X\"\n"},
    {"int of a string slot", u"[P0]\n10 A$=\"X\":B=INT A\n"},
    {"int of nothing", u"[P0]\n10 B=INT\n"},
    {"abs of a sum in brackets without its end", u"[P0]\n10 A=3:B=ABS(A-5:C=ABS(A\n"},
    {"function divided by zero", u"[P0]\n10 A=0:B=INT(1/A)\n"},
    {"function beyond the magnitude", u"[P0]\n10 A=10^60:B=INT(A*A)\n"},
    {"function result beyond the magnitude", u"[P0]\n10 A=1E-60:B=SQR(A*A*A*A)\n"},
    {"function then a power", u"[P0]\n10 A=3:B=ABS A^2:C=INT(A)^2\n"},
    {"function of a power in brackets", u"[P0]\n10 A=3:B=INT(A^2)+FRAC(A^0.5)+SQR((A))\n"},
    {"short function assignments",
     u"[P0]\n10 FOR I=1 TO 9:A=SIN I:B=INT(I/3):C=FRAC(I*0.3):D=LN I:E=SQR(I+1):F=ABS(I-5)\n"
     u"20 A=INT A:G=INT(G+1):H=SIN(30-I):K=COS 60:L=SGN(I-I):NEXT I:END\n"},
    {"short function of a quotient by zero", u"[P0]\n10 A=0:B=INT(1/A)\n"},
    {"short function out of its range", u"[P0]\n10 A=0:B=LN A\n"},
    {"short function beyond the magnitude", u"[P0]\n10 A=230:B=EXP A:C=EXP(A+0.1)\n"},
    {"short function of a string slot", u"[P0]\n10 A$=\"X\":B=SIN A\n"},
    {"short function into a string slot", u"[P0]\n10 B$=\"X\":B=SIN 30\n"},
    {"function of a power beyond the magnitude", u"[P0]\n10 A=10^60:B=INT(A^2)\n"},
    {"function of a lone bracket beyond the magnitude", u"[P0]\n10 A=10^60:B=ABS((A*A))\n"},
    {"functions at six-decimal ties and signs",
     u"[P0]\n10 A=-2.0000005:B=INT A+FRAC A:C=INT(A/3)+FRAC((A-1)/7):D=ABS -0.0000005\n"
     u"20 E=INT(-1/3)+FRAC(-1/3)+INT 1E15+FRAC -4503599627370495.5:F=SGN(A+2)+INT(A+2)\n"},
    {"brackets, signs, powers and PI in every place",
     u"[P0]\n10 A=3:B=-A:C=(A+1)*2:D=-(A*B)+-B:E=A*-B:F=((A)):G=2^3^2:H=-A^2:K=PI*A\n"
     u"20 L=A^-1:M=(A-B)^(1/2):N=FRAC((A+B)/7):P=-0:Q=--A:R=+A*+2:S=-PI:T=PI:U=2^A*A\n"
     u"30 FOR I=5 TO 1 STEP -2:V=V+I:NEXT I:Z(-B-1)=(A):W=Z(-(B+1))^2:X=SIN -A+SIN(-A)\n"
     u"40 IF -A<(B);Y=1\n50 IF (A+1)*2=8 THEN 70\n60 Y=2\n70 GOTO (A+7)*10\n80 END\n"
     u"100 A=(A:B=(A+(B\n"},
    {"bracket divided by zero", u"[P0]\n10 A=0:B=(1/A)+1\n"},
    {"bracket beyond the magnitude", u"[P0]\n10 A=10^60:B=(A*A)+1\n"},
    {"negated beyond the magnitude", u"[P0]\n10 A=10^60:B=-(A*A)\n"},
    {"power of a string", u"[P0]\n10 A$=\"X\":B=A$^2\n"},
    {"power beyond the magnitude", u"[P0]\n10 A=10^99*9:B=A^2:C=B+1\n"},
    {"power of an element and of a bracket", u"[P0]\n10 Z(1)=3:A=Z(1)^2:B=(A+1)^2:C=SIN 30^2\n"},
    {"every numeric function",
     u"[P0]\n10 A=SIN 30+COS 60+TAN 45:B=ASN 0.5+ACS 0.5+ATN 1:C=LN 2+LOG 100+EXP 1\n"
     u"20 D=HYPSIN 1+HYPCOS 1+HYPTAN 1+HYPASN 1+HYPACS 2+HYPATN 0.5:MODE 5:E=SIN PI/2\n"
     u"30 F=COS(PI/3)+SIN -(PI/6):MODE 6:G=SIN 100:MODE 4:H=EXP(A/1000)+SQR SIN 30\n"
     u"40 FOR I=1 TO 20:S=S+SIN I+COS I+SQR I+LN I+EXP(I/10):NEXT I:END\n"},
    {"sine out of range", u"[P0]\n10 A=1439:B=SIN A:A=A+1:B=SIN A\n"},
    {"logarithm of zero", u"[P0]\n10 A=1:B=LN A:A=0:B=LN A\n"},
    {"exponent out of range", u"[P0]\n10 A=230:B=EXP A:A=231:B=EXP(A)\n"},
    {"function of a function", u"[P0]\n10 A=4:B=SQR SQR A+INT -A+ABS SGN -A\n"},
    {"let and the dollar", u"[P0]\n10 LET A=5:$=\"HELLO\":A$=$:B$=\"\\PI\"\n20 VAC:B=A\n"},
    {"let of every target",
     u"[P0]\n10 FOR K=1 TO 3:LET A=B+K:LET A$=\"XY\":LET $=A$+\"Z\":LET Z(K)=A*2:LET B$=$\n"
     u"20 LET C$=MID$(K,2):LET D=LEN(B$):let e=-a:NEXT K:END\n"},
    {"let of a number", u"[P0]\n10 LET 5=1\n"},
    {"let without its value", u"[P0]\n10 A=1:LET A\n"},
    {"let of a string into a number", u"[P0]\n10 LET A=\"X\"\n"},
    {"let of an element beyond the table", u"[P0]\n10 LET Z(300)=1\n"},
    {"if on a number alone",
     u"[P0]\n10 FOR K=-2 TO 2:IF K;A=A+1\n20 IF K+2 THEN 40\n30 B=B+1\n40 IF Z(K+2);C=C+1\n"
     u"50 IF 0.0000001;D=D+1\n60 Z(K+3)=K:IF -K THEN 80\n70 E=E+1\n80 NEXT K:END\n"},
    {"if on a number alone then a computed target",
     u"[P0]\n10 A=2:IF A THEN A*10\n20 B=1:IF A-2 THEN 10\n30 END\n"},
    {"if on a string alone", u"[P0]\n10 A$=\"X\":IF A$;B=1\n20 IF \"\" THEN 10\n30 END\n"},
    {"if on a string slot alone", u"[P0]\n10 A$=\"X\":IF A;B=1\n"},
    {"if on a quotient by zero", u"[P0]\n10 A=0:IF 1/A;B=1\n"},
    {"if on a number without its end", u"[P0]\n10 A=1:IF A:B=1\n"},
    {"escapes and long strings",
     u"[P0]\n10 A$=\"\\PI\\CS\\\\\\\"\":B$=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\":C$=B$+B$+B$\n"},
    {"empty statements", u"[P0]\n10 A=1::B=2:\n20 :C=3\n30 \n40 END\n"},
    {"blanks, tabs and carriage returns",
     u"[P0]\r\n10  A = 1 :\tB=A + 2\r\n20 FOR I = 1 TO 3 : C = C + I : NEXT I \r\n"
     u"30 IF C < 10 THEN 20\r\n40 GOSUB 60\r\n50 END\r\n60 D=D+1\r\n70 RETURN\r\n"},
    {"lower case", u"[P0]\n10 for i=1 to 3:s=s+i:next i\n20 if s=6 then 40\n30 a=1\n40 end\n"},
    {"trailing items", u"[P0]\n10 A=1)\n20 END\n"},
    {"many operands", u"[P0]\n10 A=1+2+3+4+5+6+7+8+9+10+11+12+13+14+15:B=A*2/3-1+A/7*3\n"},
    {"beyond the compiled sizes",
     u"[P0]\n10 A=1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20\n"
     u"20 B=Z(1)+Z(2)+Z(3)+Z(4)+Z(5):C=Z(Z(Z(Z(Z(Z(0))))))\n"
     u"30 D$=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"+\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"+\"ABCDEFGHIJKLMN\"\n"},
    {"clear item after", u"[P0]\n10 A=B:B=A+1:C=B*B:D=C-A*B+C/B:E=D\n20 IF E<>D THEN 10\n"},
    {"break keyword", u"[P0]\n10 A=1:BREAK:B=2\n20 END\n"},
    {"run again", u"[P0]\n10 A=A+1:IF A<3 THEN RUN\n20 END\n"},
    {"a string constant that cannot be read, compiled ahead",
     u"[P0]\n10 FOR I=1 TO 3:A=I\n20 NEXT I\n30 $=\"AB\u00ff\u00ff\":B=1\n"},
    // The shapes with runners of their own, and where each hands over to the normal path.
    {"short assignments",
     u"[P0]\n10 A=5:B=A:C=A+B:D=C-A:E=D*B:F=E/B:G=G+1:H=-0+0:I=0.1+0.2:J=I-0.3\n"
     u"20 K=3:K=K*K:L=K/K:C=0:M=F/C\n"},
    {"three operands, every pair of operators",
     u"[P0]\n10 A=7:B=2:C=3:D=A+B+C:E=A+B-C:F=A+B*C:G=A+B/C:H=A-B+C:I=A-B-C:J=A-B*C\n"
     u"20 K=A-B/C:L=A*B+C:M=A*B-C:N=A*B*C:O=A*B/C:P=A/B+C:Q=A/B-C:R=A/B*C:S=A/B/C\n"
     u"30 IF A-B*C<0;T=A/C-B\n40 Z=0:U=A+B/Z\n"},
    {"short assignment into a string slot", u"[P0]\n10 A$=\"X\":A=5\n"},
    {"short assignment from a string slot", u"[P0]\n10 A$=\"X\":B=A+1\n"},
    {"short assignments past the magnitude", u"[P0]\n10 A=1E99:B=A*A:C=B+1\n"},
    {"short IFs",
     u"[P0]\n10 A=1:B=2:IF A<B;N=N+1\n20 IF A>B;N=N+2\n30 IF A<=B;N=N+4\n40 IF A>=B;N=N+8\n"
     u"50 IF A<>B;N=N+16\n60 IF A=B;N=N+32\n70 IF A;N=N+64\n80 IF 0;N=N+128\n"
     u"90 IF A=1 THEN 110\n100 N=N+256\n110 IF B THEN 130\n120 N=N+512\n"
     u"130 C=0.1+0.2:IF C=0.3;N=N+1024\n140 IF N<2000 THEN 999\n150 END\n"},
    {"short IF on a string slot", u"[P0]\n10 A$=\"X\":IF A>1;B=1\n"},
    {"jumps to constant lines",
     u"[P0]\n10 FOR I=1 TO 30:GOSUB 100:GOTO 30\n20 A=0\n30 NEXT I:GOTO 200\n"
     u"100 B=B+I:RETURN\n200 GOSUB 200\n"},
    {"a jump to a missing line", u"[P0]\n10 A=1:GOTO 50\n"},
    {"NEXT with its loop below the top",
     u"[P0]\n10 FOR I=1 TO 3:FOR J=1 TO 2:A=A+J:NEXT I\n20 FOR K=1 TO 3:NEXT:B=K\n"
     u"30 FOR L=1 TO 2:L$=\"X\":NEXT L\n"},
    {"NEXT without its loop", u"[P0]\n10 FOR I=1 TO 2:NEXT J\n"},
    {"subscripted variables",
     u"[P0]\n10 FOR K=0 TO 8:Z(K+1)=Z(K)+K:A(K)=Z(K+1)-A(K):NEXT K:C=Z(9)\n"
     u"20 B$=\"X\":D=A(1)\n"},
    {"a subscript out of the slots", u"[P0]\n10 K=500:Z(K)=1\n"},
    // Bracketed sums leave items whose kinds the normal path compares, and refuses.
    {"a sum of two bracketed differences", u"[P0]\n10 Q=5:S=2:N=3:D=(Q-S)+N:D=((Q-S)+(N-1))\n"},
    {"a comparison of two bracketed differences",
     u"[P0]\n10 Q=5:S=2:N=3:IF (Q)=(N);D=1\n20 IF (Q-S)=(N-1);D=2\n"},
    {"a comparison of two bracketed sums", u"[P0]\n10 Q=5:S=2:N=3:IF (Q+S)>(N+1);D=1\n"},
    {"a command word as a subscript", u"[P0]\n10 Z(COMMAND 1\n"},
    {"a command word as a subscript, then a control", u"[P0]10 Z(COMMAND\u0011"},
    {"skipped statements passed again",
     u"[P0]\n10 A=A+1:DATA 1,XY,$,Z(1/0),&Q:CLEAR $:LIST B(A=2),\"\\Q\"\n"
     u"20 IF A<3 THEN 10\n"},
    {"on goto and gosub over every selector",
     u"[P0]\n10 FOR K=-1 TO 5:ON K GOSUB 100,200,300:ON K/2 GOTO 20,30\n20 N=N+1\n"
     u"30 ON K GOTO 40:M=M+1\n40 NEXT K:ON 1.9999999 GOTO 60,50\n50 END\n60 ON 2 GOSUB 50,100\n"
     u"70 END\n100 A=A+K:RETURN\n200 B=B+K:RETURN\n300 C=C+K:RETURN\n"},
    {"on over variables, elements and functions",
     u"[P0]\n10 L=100:Z(2)=200:FOR K=1 TO 4:ON K GOSUB L,Z(2),INT 300.5,(L)\n"
     u"20 ON K-2 GOTO 30\n30 NEXT K:END\n100 A=A+1:RETURN\n200 B=B+1:RETURN\n"
     u"300 C=C+1:RETURN\n"},
    {"on gosub on the last line of its page",
     u"[P0]\n10 A=A+1:IF A<3 THEN 20\n15 END\n20 ON 1 GOSUB 30\n30 B=B+1:RETURN\n"},
    {"on gosub too deep", u"[P0]\n10 A=A+1:ON 1 GOSUB 10\n"},
    {"on gosub too deep below 1",
     u"[P0]\n10 GOSUB 20\n20 A=A+1:IF A<7 THEN 10\n30 ON 0 GOSUB 10:B=1\n40 ON 1 GOSUB 10\n"},
    {"on to a missing line", u"[P0]\n10 FOR K=1 TO 3:ON K GOTO 20,20,99\n20 NEXT K\n"},
    {"on with a string target", u"[P0]\n10 FOR K=1 TO 2:ON K GOTO 20,\"X\"\n20 NEXT K\n"},
    {"on with a string slot target", u"[P0]\n10 A$=\"X\":FOR K=1 TO 2:ON K GOTO 20,A\n20 NEXT K\n"},
    {"on with a string selector", u"[P0]\n10 A$=\"X\":ON A$ GOTO 10\n"},
    {"on with a string slot selector", u"[P0]\n10 A$=\"X\":ON A GOTO 10\n"},
    {"on divided by zero", u"[P0]\n10 A=0:ON 1/A GOTO 10\n"},
    {"on without goto", u"[P0]\n10 ON 1 PRINT 5\n"},
    {"on with a page target",
     u"[P0]\n10 FOR K=1 TO 2:ON K GOSUB 100,#1\n20 NEXT K:END\n100 RETURN\n[P1]\n10 RETURN\n"},
    {"on with a list that ends badly", u"[P0]\n10 FOR K=1 TO 3:ON K GOTO 20,20 5\n20 NEXT K\n"},
    {"on beyond the magnitude", u"[P0]\n10 A=10^60:A=A*A:ON 1 GOTO 20,A\n20 END\n"},
    {"end in a loop and after a statement", u"[P0]\n10 FOR I=1 TO 5:A=A+I:IF A>6;END\n20 NEXT I\n"},
    {"end with items after it", u"[P0]\n10 A=1:END 5:A=2\n"},
    {"end in a subroutine", u"[P0]\n10 GOSUB 100:A=1\n100 B=2:END\n"},
    {"print columns and numbers",
     u"[P0]\n10 FOR I=1 TO 30:PRINT CSR I-INT(I/12)*12;I;:NEXT I\n20 PRINT CSR 2;-I*3;\n"
     u"30 PRINT CSR 1;CSR Z(1)+3;I/4;:END\n"},
    {"print steps after semicolons",
     u"[P0]\n10 FOR I=1 TO 5:PRINT I;I*2;CSR 0;I+1;:NEXT I\n20 PRINT 7;CSR 9;\n30 PRINT 8;CSR 1\n"
     u"40 END\n"},
    {"print waits and resumes",
     u"[P0]\n10 FOR I=1 TO 3:PRINT I,I*2:PRINT CSR 1;I:PRINT CSR 4,:NEXT I\n"},
    {"print waits at the end of a line", u"[P0]\n10 FOR I=1 TO 3:PRINT I;:PRINT I\n20 NEXT I\n"},
    {"bare print", u"[P0]\n10 PRINT 1;:PRINT:PRINT 2;:PRINT:PRINT:PRINT CSR 3;4;:END\n"},
    {"print past the line", u"[P0]\n10 FOR I=1 TO 12:PRINT I*1111;:NEXT I:PRINT 1;2\n"},
    {"print column out of range", u"[P0]\n10 A=11:PRINT CSR A;1;:A=12:PRINT CSR A;1\n"},
    {"print column below 0", u"[P0]\n10 A=-0.5:PRINT CSR A;1;:A=-1:PRINT CSR A;1\n"},
    {"print column of a string", u"[P0]\n10 A$=\"X\":PRINT CSR A$;1\n"},
    {"print column of a string slot", u"[P0]\n10 A$=\"X\":PRINT CSR A;1\n"},
    {"print of a string slot", u"[P0]\n10 A$=\"X\":PRINT A;\n"},
    {"print of strings",
     u"[P0]\n10 A$=\"AB\":$=\"XYZ\":FOR I=1 TO 4:PRINT CSR 0;A$;:PRINT CSR 3;\"CD\";:PRINT CSR "
     u"6;$;\n"
     u"20 PRINT \"\";:PRINT CSR 10;A$;:IF I=2;A$=\"Q\"\n30 IF I=3;A=5\n40 NEXT I:PRINT "
     u"\"E\",\"F\"\n"
     u"50 PRINT A$:PRINT CSR 11;\"GH\";:PRINT \"ABCDEFGHIJKLMNOP\";:PRINT 1;\"Z\";:END\n"},
    {"print of one text at a column that moves",
     u"[P0]\n10 A$=\"ABC\":$=\"\":FOR K=0 TO 11:PRINT CSR K;A$;:PRINT CSR K;$;:PRINT CSR "
     u"11-K;\"Q\";\n20 IF K=5;$=\"XY\":PRINT \"Z\"\n30 NEXT K:PRINT CSR 2;A$;:END\n"},
    {"print of a string slot that turns into a number",
     u"[P0]\n10 A$=\"AB\":FOR I=1 TO 4:PRINT CSR 1;A$;:IF I=2;A=1\n20 NEXT I:PRINT A$;\"C\"\n"},
    {"print in every number format",
     u"[P0]\n10 FOR I=1 TO 3:SET F2:PRINT CSR 0;1.5;:SET E3:PRINT CSR 0;1.5;:SET N\n"
     u"20 PRINT CSR 0;1.5;:A=0:B=A*-1:PRINT CSR 0;B;:PRINT CSR 0;A;:PRINT CSR 0;1E20;:NEXT I\n"},
    {"print of a quotient by zero", u"[P0]\n10 A=0:PRINT CSR 0;1/A;\n"},
    {"print of a comparison", u"[P0]\n10 A=1:PRINT A=1;\n"},
    {"print of two semicolons", u"[P0]\n10 PRINT CSR 0;;1\n"},
    {"print ending with a comma", u"[P0]\n10 PRINT 1,\n"},
    {"print then a statement", u"[P0]\n10 FOR I=1 TO 4:PRINT CSR 0;I;:A=A+I:NEXT I:PRINT A;:END\n"},
    {"int and frac near whole numbers and ties",
     u"[P0]\n10 FOR I=-4 TO 4:A=I/7:B=INT(A*7+0.0000004):C=FRAC(I+0.0000005):D=INT(I-0.00001)\n"
     u"20 E=FRAC(-I/3):F=INT(1E9+I/2):G=FRAC(I*0.9999995):H=INT -(I/8):IF FRAC((I+9)/7)=0;K=K+1\n"
     u"30 IF N-INT(N/3)*3=0;M=M+1\n40 N=N+I:NEXT I:A=INT(1E99):B=FRAC(-1E-99):END\n"},
    {"int of a string slot", u"[P0]\n10 A$=\"X\":B=INT(A/2)\n"},
    {"frac beyond the magnitude", u"[P0]\n10 A=10^60:A=A*A:B=FRAC(A/2)\n"},
    {"a variable read twice",
     u"[P0]\n10 FOR I=1 TO 5:A=I:B=A*A+A:C=B-INT(B/A)*A:IF A-INT(A/2)*2=0;D=D+A\n"
     u"20 A=A+A:NEXT I:END\n"},
    {"a variable read twice beyond the magnitude", u"[P0]\n10 A=10^60:A=A*A:B=A-A\n"},
    {"the target read twice beyond the magnitude", u"[P0]\n10 A=10^60:A=A*A:A=A+A\n"},
    {"a variable read twice holding a string", u"[P0]\n10 A$=\"X\":B=A*A\n"},
    {"signs and powers of one or two operands",
     u"[P0]\n10 FOR I=-3 TO 3:B=I/2:C=I:A=-B:D=-(B-C):E=-(C*0):F=-0:G=B^2:H=C^3:K=C^0\n"
     u"20 L=B^C:M=2^C:N=C^16:P=C^17:Q=(-3)^C:R=C^0.5:S=94906267^2:NEXT I:END\n"},
    {"a sign of a quotient by zero", u"[P0]\n10 B=1:C=0:A=-(B/C)\n"},
    {"a sign beyond the magnitude", u"[P0]\n10 A=10^60:A=A*A:B=-A\n"},
    {"a power beyond the magnitude", u"[P0]\n10 A=10^60:A=A*A:B=A^2\n"},
    {"a power of a string slot", u"[P0]\n10 A$=\"X\":B=A^2\n"},
    {"a sign of a string slot", u"[P0]\n10 A$=\"X\":B=-A\n"},
    {"brackets beyond the magnitude in a function", u"[P0]\n10 A=10^50:B=INT((A*A)/2)\n"},
    {"brackets divided by zero in a function", u"[P0]\n10 A=1:IF FRAC((A+1)/0)=0;B=1\n"},
    {"brackets of two operands before and after one, every operator",
     u"[P0]\n10 FOR I=-2 TO 2:B=I/2:C=I:D=3:A=(B+1)*2:E=(B-C)/D:F=(C*B)+D:G=(C/D)-B\n"
     u"20 H=B*(C+D):K=1-(B*C):L=B/(C-D):M=B+(C/3):N=(B*2)*C:P=(B+C)+(C+D):A=(A+1)*A\n"
     u"30 Q=A-(2*A):NEXT I:END\n"},
    {"brackets divided by zero inside and around", u"[P0]\n10 B=1:C=0:A=(B+1)/C\n"},
    {"brackets around a quotient by zero", u"[P0]\n10 B=1:C=0:A=2*(B/C)\n"},
    {"brackets beyond the magnitude", u"[P0]\n10 B=10^60:C=B*B:A=(C*B)-C\n"},
    {"a product of brackets beyond the magnitude", u"[P0]\n10 B=10^60:A=(B*B)*B:C=2*(A+1)\n"},
    {"brackets of a string slot", u"[P0]\n10 B=1:C$=\"X\":A=B*(C+1)\n"},
    {"brackets beside a string slot", u"[P0]\n10 B=1:C$=\"X\":A=(B+1)*C\n"},
    {"brackets stored into a string slot", u"[P0]\n10 A$=\"X\":A=(2+1)*3\n"},
    {"chains of three and four operands, every operator in each place",
     u"[P0]\n10 FOR I=-2 TO 2:B=I/2:C=I:D=3:A=B*C-D/2:E=B+C*D:F=B-C-D:G=B/D*C:H=2-B+C\n"
     u"20 K=B*C*D:L=B+C+D+1:M=B-C*D/2:N=B/D-C*2:P=B*2+C-D:Q=1/D/D/D:R=B-C-D-1:A=A+A*A\n"
     u"30 S=B+C-D*2+1:NEXT I:END\n"},
    {"a chain divided by zero", u"[P0]\n10 B=1:C=0:A=B-1+B/C\n"},
    {"a chain divided by zero last", u"[P0]\n10 B=1:C=0:A=B*2-B/C\n"},
    {"a chain beyond the magnitude", u"[P0]\n10 B=10^60:C=B*B:A=1+B-C\n"},
    {"a chain over a string slot last", u"[P0]\n10 B=1:C$=\"X\":A=B+B*2-C\n"},
    {"one subscripted variable read or stored",
     u"[P0]\n10 FOR I=-2 TO 2:K=I+3:B=I/2:Z(K)=B:A=Z(K):Z(1)=7:C=Z(1):Z(K+1)=K:D=Z(K+1)*2\n"
     u"20 Z(K)=3:E=Z(2.9999999):A(K)=B:F=A(K):Z(K)=Z(K):NEXT I:END\n"},
    {"a subscript below the first slot", u"[P0]\n10 K=-30:A=Z(K)\n"},
    {"a subscript beyond the last slot", u"[P0]\n10 K=1000:Z(K)=1\n"},
    {"a subscript of a string slot", u"[P0]\n10 K$=\"X\":A=Z(K)\n"},
    {"a subscripted string slot read", u"[P0]\n10 K=1:Z$(K)=\"X\":A=Z(K)\n"},
    {"a subscripted string slot stored", u"[P0]\n10 K=1:Z$(K)=\"X\":Z(K)=2\n"},
    {"a string slot stored into a subscripted one", u"[P0]\n10 K=1:B$=\"X\":Z(K)=B\n"},
    {"a number read into a string slot", u"[P0]\n10 K=1:A$=\"X\":A=Z(K)\n"},
    {"a subscripted variable beyond the magnitude",
     u"[P0]\n10 K=1:B=10^60:Z(K)=B*B:A=Z(K):Z(K)=1\n"},
    {"a function of brackets and an operand, every operator",
     u"[P0]\n10 FOR I=-2 TO 2:B=I/2:C=I:A=FRAC((B+C)/7):D=INT((B-C)*3):E=SIN((C*B)+1)\n"
     u"20 F=FRAC((C/3)-B):G=ABS((B+1)*C):H=INT((B*C)/C):K=FRAC((K+1)/3):NEXT I:END\n"},
    {"a function of brackets divided by zero", u"[P0]\n10 B=1:C=0:A=FRAC((B+1)/C)\n"},
    {"a function of brackets beyond the magnitude", u"[P0]\n10 B=10^60:A=INT((B*B)-1)\n"},
    {"a function of brackets out of its range", u"[P0]\n10 B=-2:A=SQR((B+1)*2)\n"},
    {"a function of brackets of a string slot", u"[P0]\n10 B$=\"X\":A=FRAC((B+1)/7)\n"},
    {"a function of brackets of a function",
     u"[P0]\n10 FOR I=1 TO 9:A=FRAC((INT(I/2)+0.5)/3):IF INT((I+1)/2)*2=I+1;B=B+A\n"
     u"20 NEXT I:END\n"},
};

TEST(FastPathTest, EveryTickLeavesTheSameMachine) {
  for (const Case& c : kCases) {
    // New machines are made for each case, so variables, tables or an error left by one program
    // cannot reach the next.
    Side slow(false), fast(true);
    RunBoth(c, slow, fast);
    // With the flag off no table may have been built at the end. Otherwise the slow machine would
    // not have stood for the normal path, and the comparison would have set the fast paths against
    // themselves.
    EXPECT_EQ(slow.m->fast.text, nullptr) << c.name;
  }
}

// Without this the comparison above could pass with the fast paths never taken: every
// statement of the benchmark loops is compiled.
TEST(FastPathTest, TheLoopsRunCompiled) {
  // Each pair is an index into kCases and the number of statements compiled there. The five of the
  // first loop are S=0, FOR, S=S+I*2, NEXT and END. An IF and the statement after its semicolon
  // count as two, which gives the string loop at index 4 its seven: FOR, two string stores, IF,
  // C=C+1, NEXT and END.
  const std::pair<int, unsigned> kCompiled[] = {{0, 5}, {1, 4}, {2, 6},  {3, 6},
                                                {4, 7}, {5, 9}, {6, 11}, {7, 13}};
  for (auto [index, statements] : kCompiled) {
    const Case& c = kCases[index];
    Side slow(false), fast(true);
    int ticks = RunBoth(c, slow, fast);
    // A loop cut so short that it ends within 100 ticks would prove little about the compiled
    // path, so the length is checked too.
    EXPECT_GT(ticks, 100) << c.name;
    // This stops the test if no table stands for the listing, since the count below would then say
    // nothing about this program.
    ASSERT_NE(fast.m->fast.text, nullptr) << c.name;
    // The count must match exactly. A statement that falls back to the normal path still gives the
    // right result, so RunBoth would pass, and only a number that is too low gives it away.
    EXPECT_EQ(fast.m->fast.statement_count, statements) << c.name;
  }
}

// Brackets, signs, powers, PI and every numeric function have the compiled form.
TEST(FastPathTest, ExpressionShapesRunCompiled) {
  const char16_t* kShapes[] = {u"A=(B+1)*2",       u"A=-B",
                               u"A=B^2^C",         u"A=PI*B",
                               u"A=SIN B+COS B",   u"A=LN B-LOG(B*B)",
                               u"A=FRAC((I+J)/7)", u"A=EXP(I/1000)",
                               u"A=-(B*-C)+(B)",   u"IF -B<(C+1)^2;A=1",
                               u"A=ABS -SQR B",    u"LET A=B",
                               u"LET A$=\"XY\"",   u"LET Z(I)=-B",
                               u"IF B-2;",         u"IF B-2 THEN 10",
                               u"A$=\"X\"+\"Y\"",  u"IF \"A\">\"B\";",
                               u"A=LEN(\"XY\")",   u"$=MID$(1)"};
  for (const char16_t* shape : kShapes) {
    // Four assignments come before the shape and END comes after it, which is where the six in the
    // check below come from: for A=(B+1)*2 they are B, C, I, J, the shape and END.
    std::u16string listing = u"[P0]\n10 B=2:C=3:I=4:J=5:";
    listing += shape;
    listing += u"\n20 END\n";
    Side slow(false), fast(true);
    // The temporary Case only points into the listing string, which lives until the end of this
    // pass of the loop and so outlasts the run.
    RunBoth({"shape", listing.c_str()}, slow, fast);
    EXPECT_EQ(fast.m->fast.statement_count, 6u) << ToUtf8(shape);
    // A shape that both paths refuse with the same error would pass RunBoth, so the run must also
    // be free of errors.
    EXPECT_EQ(fast.m->engine.ErrorCode, 0) << ToUtf8(shape);
  }
}

// The runner takes the ticks of compiled statements in runs between full ticks: the
// machine after each full tick is the one ticks taken one by one leave.
TEST(FastPathTest, CompiledTicksInRunsLeaveTheSameMachine) {
  for (const Case& c : kCases) {
    // Both machines have the fast paths on here. EveryTickLeavesTheSameMachine ties single ticks
    // of a fast machine to the normal path, and this test ties runs of ticks to single ones.
    Side one(true), runs(true);
    for (Side* s : {&one, &runs}) {
      ASSERT_EQ(store::LoadListingText(*s->m, c.listing), 1) << c.name;
      s->m->engine.SelectedPage = c.page;
      engine::StartRun(*s->m);
    }
    long long ticks = 0;
    std::string d;
    // Each pass takes one full tick on both machines, then as many compiled ticks as the runs
    // machine can do in one go. The full tick is what guarantees progress: when RunCompiledTicks
    // can do nothing and returns 0, the next full tick carries out the statement it stopped at.
    while (ticks < 20000 && d.empty() && !Done(*one.m)) {
      const bool press = engine::WaitsForKey(*one.m);
      for (Side* s : {&one, &runs}) {
        if (press) s->m->input.EnterPressed = 1;
        engine::EngineTick(*s->m);
      }
      ++ticks;
      // The front ends look at the LCD between runs: a run leaves it as it found it.
      const std::string lcd = State(*runs.m)[3].second;
      // The limit passed is what is left of the 20000 ticks, so the run cannot go beyond the bound
      // of the loop. The return value is the number of ticks really taken, which may be less.
      const long long ran = engine::RunCompiledTicks(*runs.m, 20000 - ticks);
      EXPECT_EQ(State(*runs.m)[3].second, lcd) << c.name << " after tick " << ticks + ran;
      // The other machine catches up with exactly as many single ticks. After a full tick and a
      // run of 37, both stand at tick 38 and can be compared again.
      for (long long k = 0; k < ran; ++k) engine::EngineTick(*one.m);
      ticks += ran;
      d = FirstDifference(*one.m, *runs.m);
      EXPECT_EQ(d, "") << c.name << " after tick " << ticks;
      // A run may not end on a machine that waits for a key. The caller would have had no chance
      // to press Enter at the tick where the wait began. With ran at 0 the wait may come from the
      // full tick before, which is allowed.
      EXPECT_FALSE(ran > 0 && engine::WaitsForKey(*runs.m)) << c.name;
    }
  }
}

// Runs a case on the normal path tick by tick and compiled in runs of compiled ticks of
// the lengths `runs` gives in turn, a full tick before each, under the blink period; fails
// where the two machines first differ, inner state too. The longest run.
long long CompareRuns(const Case& c, const std::vector<long long>& runs, int blink_period = 13) {
  // Unlike the test above, this sets the normal path against the runs directly, and it looks at
  // the evaluator's and engine's inner state as well as at what a user sees.
  Side slow(false), fast(true);
  for (Side* s : {&slow, &fast}) {
    EXPECT_EQ(store::LoadListingText(*s->m, c.listing), 1) << c.name;
    // The period is set on both machines before the run starts, so their blink counters begin
    // alike and stay comparable tick for tick.
    s->m->input.BlinkPeriod = blink_period;
    s->m->engine.SelectedPage = c.page;
    engine::StartRun(*s->m);
  }
  long long ticks = 0, longest = 0;
  std::size_t run = 0;
  std::string d;
  // The check for an end is made only here, after both machines have been brought to the same
  // tick. A run that went on past the end of the program would therefore show as a difference
  // below.
  while (ticks < 20000 && d.empty() && !Done(*slow.m)) {
    const bool press = engine::WaitsForKey(*slow.m);
    for (Side* s : {&slow, &fast}) {
      if (press) s->m->input.EnterPressed = 1;
      engine::EngineTick(*s->m);
    }
    ++ticks;
    // The inner state is compared after the full tick too, and not only after the run. A full tick
    // that starts from what a run left behind must find tokens, items and stacks as the normal
    // path has them.
    d = FirstInnerDifference(*slow.m, *fast.m);
    EXPECT_EQ(d, "") << c.name << " after the full tick " << ticks;
    // Without this break a run would follow on machines that already differ, and d would be
    // overwritten by the comparison after it.
    if (!d.empty()) break;
    // The lengths are used in turn and start over at the end: {1, 2, 3} asks for 1, 2, 3, 1 and so
    // on. The list must not be empty, as its size is the divisor. What is asked for is only an
    // upper bound, and ran tells how many ticks were taken.
    const long long ran = engine::RunCompiledTicks(*fast.m, runs[run++ % runs.size()]);
    for (long long k = 0; k < ran; ++k) engine::EngineTick(*slow.m);
    ticks += ran;
    longest = std::max(longest, ran);
    d = FirstDifference(*slow.m, *fast.m);
    // The visible state comes first, so a fault that a user could see is named before the inner
    // one that goes with it.
    if (d.empty()) d = FirstInnerDifference(*slow.m, *fast.m);
    EXPECT_EQ(d, "") << c.name << ", blink period " << blink_period << ", after " << ran
                     << " compiled ticks, at tick " << ticks;
  }
  // The caller needs this to know that long runs really took place. A path that always returned 0
  // ticks would pass every comparison above.
  return longest;
}

// A run of compiled ticks keeps the items, tokens and positions of its statements and
// writes them when it ends: whatever run length, the evaluator then stands as the normal
// path leaves it, tick for tick. Runs of 1, 2, 3 ... 13 ticks end after every kind of
// statement and at every place in a run of kept ends.
TEST(FastPathTest, CompiledTicksRebuildTheNormalPathsState) {
  // A full tick comes before each run, so a whole round of the list moves a program on by up to 13
  // full and 91 compiled ticks. Since 13 lengths seldom fit evenly into a loop, the stops fall on
  // other statements from one pass of the loop to the next.
  const std::vector<long long> runs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  for (const Case& c : kCases) CompareRuns(c, runs);
}

// Long runs of compiled ticks, whatever the cursor's blink period: a run counts and flips
// the blink as the full ticks do, keeps more ends than it holds at once, and ends at a halt
// or at a statement with no compiled form; the machine then stands as the normal path's.
TEST(FastPathTest, LongRunsCountTheBlinkAndRebuildTheNormalPathsState) {
  // The ten lengths go from a single tick to 5000, with some close neighbours among them so that a
  // boundary is met from both sides. Short ones stay in the list because they move the point where
  // the next long run begins.
  const std::vector<long long> runs = {1, 14, 15, 16, 31, 127, 128, 129, 300, 5000};
  long long longest = 0;
  // Every case runs once for each period, including 0 and 1 as the smallest. The longest run is
  // kept over all of them, since only some programs have loops that can stay compiled for long.
  for (const int period : {0, 1, 13, 200})
    for (const Case& c : kCases) longest = std::max(longest, CompareRuns(c, runs, period));
  // At least one run has to be longer than the number of ends kept at once. Only then has the step
  // been taken that makes room in the middle of a run, and the comparisons above have covered it.
  EXPECT_GT(longest, FastPathState::kPendingEnds);
}

// The readers outside the runs of compiled ticks, through the session as a front end
// drives it: the trace texts, the error detail, STOP, the command line and the state.
// Each program runs compiled through RunFor and on the normal path tick by tick to the
// same tick, then both are read alike.
TEST(FastPathTest, ReadersAfterCompiledRunsSeeTheNormalPathsState) {
  // A program and the number of ticks after which it is read. The number chooses where in the
  // program the compiled run breaks off, and so which item, word and position the readers find.
  struct Reading {
    const char* name;
    const char16_t* listing;
    int ticks;
  };
  // The two string loops have the same listing and stop one tick apart, so the readers find them
  // at neighbouring points of the same program. The programs with 2000 ticks are short enough to
  // have come to rest before that, and there the readers look at an error or an end instead of a
  // loop under way.
  const Reading kReadings[] = {
      {"a loop stopped",
       u"[P0]\n10 FOR I=1 TO 5000:A=A+I:B$=\"X\":IF A>B;B=A+I*2\n20 C=FRAC(A/7):NEXT I\n", 3001},
      {"an error after a loop", u"[P0]\n10 FOR I=1 TO 300:A=A+I:NEXT I:B=A/0\n", 2000},
      {"a string loop stopped after a join",
       u"[P0]\n10 $=\"ABCDEFGHIJ\":FOR I=1 TO 5000:K=I-INT(I/8)*8+1:A$=MID$(K,3)\n"
       u"20 B$=A$+\"-\"+A$:IF B$>\"DEF-DEF\";C=C+1\n30 L=L+LEN(B$):D$=\"XY\":NEXT I\n",
       3001},
      {"a string loop stopped after a comparison",
       u"[P0]\n10 $=\"ABCDEFGHIJ\":FOR I=1 TO 5000:K=I-INT(I/8)*8+1:A$=MID$(K,3)\n"
       u"20 B$=A$+\"-\"+A$:IF B$>\"DEF-DEF\";C=C+1\n30 L=L+LEN(B$):D$=\"XY\":NEXT I\n",
       3002},
      {"a subroutine stopped", u"[P0]\n10 GOSUB 100:GOTO 10\n100 C=C+1:RETURN\n", 777},
      {"a page run out", u"[P0]\n10 FOR I=1 TO 50:A=A+I:NEXT I\n20 B=A\n", 2000},
      {"a selection stopped",
       u"[P0]\n10 FOR I=1 TO 5000\n20 ON I-INT(I/2)*2+1 GOSUB 100,200\n30 NEXT I\n"
       u"100 A=A+1:RETURN\n200 ON 3 GOTO 10:RETURN\n",
       1501},
      {"an end", u"[P0]\n10 FOR I=1 TO 50:A=A+I:NEXT I:END\n", 2000},
      {"a print loop stopped", u"[P0]\n10 FOR I=1 TO 5000:PRINT CSR 1;I;I*2;:NEXT I\n", 2001},
      {"a print loop of texts stopped",
       u"[P0]\n10 A$=\"AB\":FOR I=1 TO 5000:PRINT CSR 1;A$;:PRINT CSR 4;\"C\";:NEXT I\n", 2001},
  };
  for (const Reading& r : kReadings) {
    FakeHost normal_host, compiled_host;
    Session normal(normal_host), compiled(compiled_host);
    // Only the normal session changes its setting. The other keeps the default of Session, and the
    // check of statement_count further down makes sure that this default does compile.
    normal.SetCompiledStatements(false);
    for (Session* s : {&normal, &compiled}) {
      ASSERT_TRUE(s->OpenText(r.listing, u"reading.bas")) << r.name;
      s->Run();
    }
    // The minute is only a generous upper bound. The tick count is meant to end the call, so that
    // the point reached does not depend on the speed of the computer.
    compiled.RunFor(std::chrono::seconds(60), r.ticks);
    while (normal.TicksRun() < compiled.TicksRun()) normal.Tick();
    // Without compiled statements both sessions would have taken the normal path, and the readings
    // below would agree without having tested anything.
    ASSERT_GT(SessionAccess::MachineOf(compiled).fast.statement_count, 0u) << r.name;
    // Joins all that the trace window, the error detail and the error code show into one text. The
    // trace object is made anew and cleared for each reading, so nothing from an earlier one can
    // hide a text that was not refreshed.
    auto read = [](Session& s) {
      TraceWindowTexts trace;
      trace.Clear();
      RefreshTraceTexts(trace, SessionAccess::MachineOf(s));
      std::string texts = ToUtf8(trace.next) + "|" + ToUtf8(trace.last) + "|" +
                          ToUtf8(trace.dollar) + "|" + ToUtf8(trace.context);
      for (const auto& v : trace.variables) texts += "|" + ToUtf8(v);
      texts += "|" + ToUtf8(ErrorDetailText(SessionAccess::MachineOf(s))) + "|" +
               std::to_string(s.ErrorCode());
      return texts;
    };
    // This reading must come before FirstInnerDifference. That function writes the word on both
    // machines, and afterwards a reader that forgot to do so itself would go unnoticed.
    EXPECT_EQ(read(normal), read(compiled)) << r.name;
    // The word is written as its readers write it.
    Machine& a = const_cast<Machine&>(SessionAccess::MachineOf(normal));
    // The casts are needed because MachineOf gives a const machine, while InnerState has to write
    // the word into it. Both references are used again after the typed line.
    Machine& b = const_cast<Machine&>(SessionAccess::MachineOf(compiled));
    EXPECT_EQ(FirstInnerDifference(a, b), "") << r.name << ", as it stands";
    // STOP, Home for the command line, then a typed line that reads the variables.
    for (Session* s : {&normal, &compiled}) {
      // Both sessions get the same calls in the same order with the same ticks between them. A
      // tick more on one side would already show in the blink counter, which the inner state
      // includes.
      s->Stop();
      s->Tick();
      s->PressKey(engine::kVkHome, {});
      s->Tick();
      s->ReleaseKey(engine::kVkHome, {});
      // Each key gets a tick while it is down and another after its release, so the engine sees
      // the two keys as separate presses.
      for (std::uint32_t key : {65u, 13u}) {  // A, Enter
        s->PressKey(key, {});
        s->Tick();
        s->ReleaseKey(key, {});
        s->Tick();
      }
    }
    // What was compared before STOP is compared again here, because the typed line is the first
    // thing to work on from the state that the compiled run rebuilt. An item or stack entry left
    // wrong there can come to light only now.
    EXPECT_EQ(FirstDifference(a, b), "") << r.name << ", after STOP and a typed line";
    EXPECT_EQ(FirstInnerDifference(a, b), "") << r.name << ", after STOP and a typed line";
    EXPECT_EQ(read(normal), read(compiled)) << r.name << ", after STOP and a typed line";
  }
}

// GOTO # and GOSUB # run compiled, as their page's statements do.
TEST(FastPathTest, PageJumpsRunCompiled) {
  // RunBoth already shows that both paths agree; the checks after it make sure that the program
  // did what it should and that its page jumps had a compiled form.
  Side slow(false), fast(true);
  RunBoth({"page jumps",
           u"[P0]\n10 FOR K=1 TO 20:GOSUB #1:NEXT K:GOTO #2\n[P1]\n10 A=A+K:RETURN\n"
           u"[P2]\n10 END\n"},
          slow, fast);
  EXPECT_EQ(fast.m->engine.ErrorCode, 0);
  // Page 1 adds K to A on each of the twenty calls, and 1+2+...+20 is 210. A GOSUB that went
  // astray on both machines alike would pass the comparison and fail here.
  EXPECT_EQ(fast.m->eval.Variables[0].number, 210);
  // FOR, GOSUB #1, NEXT, GOTO #2, A=A+K, RETURN and END.
  EXPECT_EQ(fast.m->fast.statement_count, 7u);
}

// Whether a statement of the kind was compiled.
bool HasCompiled(const Machine& m, std::uint8_t kind) {
  // Only the first statement_count entries are looked at, as these are the ones that belong to the
  // present program.
  for (std::uint32_t i = 0; i < m.fast.statement_count; ++i)
    if (m.fast.statements[i].kind == kind) return true;
  return false;
}

// ON ... GOSUB, ON ... GOTO and END run compiled, in runs of compiled ticks too.
TEST(FastPathTest, OnAndEndRunCompiled) {
  const char16_t* listing =
      u"[P0]\n10 FOR K=1 TO 30\n20 ON K-INT(K/3)*3+1 GOSUB 100,100,200\n30 ON K GOTO 40\n"
      u"40 NEXT K:END\n100 A=A+1:RETURN\n200 B=B+1:RETURN\n";
  Side slow(false), fast(true);
  RunBoth({"on", listing}, slow, fast);
  EXPECT_EQ(fast.m->engine.ErrorCode, 0);
  EXPECT_EQ(fast.m->eval.Variables[0].number, 20);
  EXPECT_EQ(fast.m->eval.Variables[1].number, 10);
  // The results alone do not tell which path made them, so the table is searched for both kinds of
  // statement.
  EXPECT_TRUE(HasCompiled(*fast.m, fast::kOn));
  EXPECT_TRUE(HasCompiled(*fast.m, fast::kEnd));
  // A third machine takes the same program in one long run, with no full tick before it.
  Side runs(true);
  ASSERT_EQ(engine::LoadProgram(*runs.m, listing), 1);
  engine::StartRun(*runs.m);
  // The END halts in a full tick: a run of compiled ticks never ends waiting for a key.
  EXPECT_GT(engine::RunCompiledTicks(*runs.m, 100000), 150);
  // Before END the program passes 151 statements: the FOR and thirty rounds of five, namely ON, an
  // addition, RETURN, ON and NEXT. The single call above therefore has to cover the loop, and it
  // must stop in front of END with the machine still running.
  EXPECT_EQ(runs.m->engine.RunState, run::kRunning);
  engine::EngineTick(*runs.m);
  EXPECT_EQ(runs.m->engine.RunState, run::kHalted);
  // The machine that ran tick by tick has halted at the same END after the same number of ticks,
  // so even the blink counters must agree.
  EXPECT_EQ(FirstDifference(*fast.m, *runs.m), "");
  EXPECT_EQ(FirstInnerDifference(*fast.m, *runs.m), "");
}

// A loop that prints the same column and number, or text, stays in runs of compiled ticks: the
// step, the step after its ';' and the NEXT. Only the statement under way at the end of a
// run (the blink's tick comes between) takes a full tick; a step that changes the LCD
// is a full tick's too, as the front ends look at the LCD between runs.
void ExpectPrintLoopRunsCompiled(const char16_t* listing) {
  // The listing is first run on both paths to see that its output is right, and only then timed in
  // ticks on a machine of its own. Its PRINT items should end with a semicolon, because the loop
  // below presses no Enter.
  Side slow(false), fast(true);
  RunBoth({"print", listing}, slow, fast);
  EXPECT_TRUE(HasCompiled(*fast.m, fast::kPrint));
  Side runs(true);
  ASSERT_EQ(engine::LoadProgram(*runs.m, listing), 1);
  engine::StartRun(*runs.m);
  long long compiled = 0, full = 0;
  // Here the compiled run comes first and the full tick after it, so that each full tick counted
  // is one the runs could not take. The bound of 10000 ends the loop if the program does not.
  while (runs.m->engine.RunState == run::kRunning && compiled + full < 10000) {
    const long long ran = engine::RunCompiledTicks(*runs.m, 100000);
    compiled += ran;
    engine::EngineTick(*runs.m);
    ++full;
  }
  // Of every 21 ticks more than 20 must have been compiled ones. A PRINT that dropped to a full
  // tick on each pass of the loop would miss this by far, though its output would still be right.
  EXPECT_GT(compiled, 20 * full);
  // The slow machine stands at its own END since RunBoth, and the runs machine has just reached
  // the same one. The whole print state is compared, with the output line and the wait and resume
  // fields.
  EXPECT_EQ(FirstDifference(*slow.m, *runs.m), "");
  EXPECT_EQ(FirstInnerDifference(*slow.m, *runs.m), "");
}

// The three listings print a number variable, a string variable and a string constant, each at a
// fixed column and with a value that does not change in the loop. The LCD therefore changes at the
// start and then stays the same, which is what lets the steps remain in the runs.
TEST(FastPathTest, PrintLoopsRunCompiled) {
  for (const char16_t* listing :
       {u"[P0]\n10 B=7:FOR I=1 TO 300:PRINT CSR 0;B;:NEXT I\n20 END\n",
        u"[P0]\n10 B$=\"AB\":FOR I=1 TO 300:PRINT CSR 0;B$;:NEXT I\n20 END\n",
        u"[P0]\n10 FOR I=1 TO 300:PRINT CSR 3;\"CD\";:NEXT I\n20 END\n"})
    ExpectPrintLoopRunsCompiled(listing);
}

// Typed lines run from the CommandBuffer, never from the tables, but can jump into the
// program and return into the typed line; both machines get the same keys.
TEST(FastPathTest, TypedLinesLeaveTheSameMachine) {
  // The program gives the typed lines something to jump into: a subroutine at 100, a loop that
  // ends in END at 200, a start for RUN at 300 that calls the subroutine in turn, and a subroutine
  // that prints at 400.
  const char16_t* listing =
      u"[P0]\n100 A=A+1\n110 RETURN\n200 D=D+1:IF D<3 THEN 200\n210 END\n"
      u"300 E=5:GOSUB 100:PRINT E\n310 END\n400 PRINT CSR 1;A;:PRINT -A;:RETURN\n";
  const char16_t* lines[] = {u"GOSUB 100:B=2",
                             u"A*3+B",
                             u"GOTO 200",
                             u"RUN 300",
                             u"FOR I=1 TO 3:N=N+I:NEXT I",
                             u"C=A/0",
                             u"GOSUB 100:GOSUB 100",
                             u"X$=\"AB\":Y$=X$+X$:IF Y$=\"ABAB\";B=7",
                             u"GOSUB 400:PRINT A;"};
  Side slow(false), fast(true);
  for (Side* s : {&slow, &fast}) {
    ASSERT_EQ(engine::LoadProgram(*s->m, listing), 1);
    // The machines go to the command line instead of starting a run, so the program's statements
    // are reached only through what is typed.
    engine::EnterReady(*s->m);
  }
  std::size_t next = 0;
  for (int tick = 0; tick < 2000; ++tick) {
    const Machine& a = *slow.m;
    // A new line may go in only when the machine is at the command line, the edit line is empty
    // and no typed line is still running. The last condition matters because a typed line can go
    // on over many ticks. As in RunBoth, the slow machine answers for both.
    const bool at_prompt = a.engine.RunState == run::kCommandLine && a.input.Edit.text[0] == 0 &&
                           !input::TypedLineRunning(a);
    // The loop ends only when the prompt is back after the last line, so that this line has been
    // run to its end and compared as well.
    if (at_prompt && next == std::size(lines)) break;
    for (Side* s : {&slow, &fast}) {
      auto& in = s->m->input;
      // The order of the branches counts. With an error or an end showing, Home is held and
      // nothing is typed, even if at_prompt is true. C=A/0 among the lines and the END reached by
      // GOTO 200 lead here.
      if (a.engine.ErrorCode != 0 || a.engine.RunState == run::kHalted) {
        in.HeldKey = engine::kVkHome;  // Home leaves an error or an end for the command line
      } else if (at_prompt) {
        // The text is put into the edit line directly instead of key by key, and Enter is set for
        // the same tick. The test is about running the line, not about editing it.
        CopyText(in.Edit.text, kEditLineUnits + 1, lines[next]);
        in.EnterPressed = 1;
      } else if (engine::WaitsForKey(a)) {
        in.EnterPressed = 1;
      }
    }
    // The index moves on only after both machines have been given the line, or the second would
    // get the next one. It stays put when an error was showing, because then Home was held and the
    // line was not typed; the same line comes at the next prompt.
    if (at_prompt && a.engine.ErrorCode == 0) ++next;
    for (Side* s : {&slow, &fast}) engine::EngineTick(*s->m);
    std::string d = FirstDifference(*slow.m, *fast.m);
    // A difference ends the whole test, since every later line builds on the variables left by the
    // ones before it.
    ASSERT_EQ(d, "") << "after tick " << tick + 1 << ", typing line " << next;
  }
  // If a line never came back to the prompt, the 2000 ticks would run out with no difference
  // found. This check reports that lines were left untyped.
  EXPECT_EQ(next, std::size(lines));
  // One pass comes from GOSUB 100:B=2, one from RUN 300 through its GOSUB, and two from GOSUB
  // 100:GOSUB 100. The sum is 4 only if A keeps its value over RUN 300 and over the error of
  // C=A/0.
  EXPECT_EQ(fast.m->eval.Variables[0].number, 4);  // A: line 100 ran four times
  EXPECT_GE(fast.m->fast.statement_count, 4u);     // A=A+1, RETURN, D=D+1, IF
}

// A reload drops the tables with the text; the word a replayed item left survives it,
// for the error detail of the next run to name.
TEST(FastPathTest, AReloadDropsTheTablesAndKeepsTheWord) {
  // The same two machines are used for both programs here, unlike in the other tests, because the
  // subject is what one program leaves to the next.
  Side slow(false), fast(true);
  RunBoth({"first", u"[P0]\n10 A=12:B=A+1\n20 END\n"}, slow, fast);
  // The first program must have built a table, or finding none after the reload would prove
  // nothing.
  ASSERT_NE(fast.m->fast.text, nullptr);
  // The new listing is loaded once by itself, so that the tables can be looked at before a run has
  // had the chance to build new ones. RunBoth then loads the same listing again.
  for (Side* s : {&slow, &fast}) ASSERT_EQ(engine::LoadProgram(*s->m, u"[P0]\n10 &G\n"), 1);
  // The tables describe positions in the old text. If they outlived it, the new program could be
  // run from statements that are no longer there.
  EXPECT_EQ(fast.m->fast.text, nullptr);
  // RunBoth compares ErrorDetail after every tick, and that is where a word that was lost or
  // differs on the fast machine would show.
  RunBoth({"second", u"[P0]\n10 &G\n"}, slow, fast);
  // The second program has to end in the syntax error, as only then has the error detail been put
  // together and compared.
  EXPECT_EQ(fast.m->engine.ErrorCode, error::kSyntax);
}

}  // namespace
}  // namespace ks700::test
