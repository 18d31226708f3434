// Keyword dispatch: one table entry per token code, in code order; a dispatch is an
// index and a call. Functions leave their result in the CurrentItem; statements read
// the rest of their statement themselves.
#include "keywords/dispatch.hpp"

#include <array>

#include "builtins/data.hpp"
#include "builtins/numeric-functions.hpp"
#include "builtins/other-functions.hpp"
#include "builtins/sound.hpp"
#include "builtins/string-functions.hpp"
#include "engine/jumps.hpp"
#include "engine/loops.hpp"
#include "engine/mode-set.hpp"
#include "eval/evaluator.hpp"
#include "eval/number-format.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"

namespace ks700::keywords {

using namespace eval;

namespace {

// Turns a keyword's token code into the call that carries it out, then settles the evaluator state
// shared with the caller. BuildTable fills an array indexed by code while compiling and pairs each
// handler with a Kind. DispatchKeyword looks the code up, runs the handler and lets the Kind
// decide what is saved, whether the next item is read and which number goes back. Small wrappers
// adapt engine and evaluator functions to the one handler signature. SkipStatement serves the
// statements that are read over without effect.
enum class Kind : std::uint8_t {
  kNone,        // unexpected item
  kNumber,      // numeric function: its result, magnitude tested
  kString,      // string function: returns 0
  kStatement,   // no value
  kCsr,         // leaves the CSR item; reads no next item
  kKey,         // KEY$: a string, then the next item is read here
  kItemNumber,  // DEG: the CurrentItem's number after the handler, tested
};

using Handler = double (*)(Machine&);

// The defaults carry meaning: a code that BuildTable does not set keeps kNone, which
// DispatchKeyword tests before the call, so the null handler is not reached.
struct Entry {
  Kind kind = Kind::kNone;
  Handler handler = nullptr;
};

// The target is a template argument, so each instantiation is a plain function that fits Handler
// and can stand in a constexpr table.
template <void (*F)(Machine&)>
double Statement(Machine& m) {
  F(m);
  return 0;
}

// ---- statements whose whole effect is here or in the engine ----------------------

double InputKeyword(Machine& m) {
  // Marks the context and reads nothing. In a typed line StatementWaits tests for this value, and
  // the rest of the line then runs as in a program.
  m.engine.StatementContext = context::kInput;
  return 0;
}

double PrintKeyword(Machine& m) {
  m.engine.StatementContext = context::kPrint;
  return 0;
}

double StopKeyword(Machine& m) {
  // Copied before RunState changes; in the other order PreviousState would hold kStopped.
  m.engine.PreviousState = m.engine.RunState;
  m.engine.RunState = run::kStopped;
  return 0;
}

double EndKeyword(Machine& m) {
  m.engine.PreviousState = m.engine.RunState;
  m.engine.RunState = run::kHalted;
  return 0;
}

double SkipKeyword(Machine& m) {
  SkipStatement(m);
  return 0;
}

double RemKeyword(Machine& m) {
  // Sets the token without scanning the remark. Through SkipStatement, REM A:B would end at the
  // ':' and leave B as a statement of its own.
  m.eval.CurrentToken = token::kEndOfLine;
  return 0;
}

double VacKeyword(Machine& m) {
  ClearVariables(m);
  if (m.engine.TraceOn) m.host->NotifyTrace(TraceNotice::kReload);
  NextItem(m);
  return 0;
}

double CommandKeyword(Machine& m) {
  m.engine.PreviousState = m.engine.RunState;
  // BaseState moves too, because CommandLineStep returns to it when Enter is pressed on an empty
  // line.
  m.engine.BaseState = run::kCommandLine;
  m.engine.RunState = run::kCommandLine;
  m.eval.CurrentToken = token::kEnd;  // level 1 ends the step quietly
  return 0;
}

double BeepWaitKeyword(Machine& m) {
  // The flag is raised only while SoundTicks is above 0; at 0 the keyword just goes on to the next
  // item.
  if (m.builtins.SoundTicks > 0) m.builtins.BeepWait = 1;
  NextItem(m);
  return 0;
}

double LetKeyword(Machine& m) {
  int t = NextItem(m);
  if (!IsVariable(m, t)) {
    ReportError(m, error::kSyntax, u"例外アイテム出現:';'");
    return 0;
  }
  // Saved before the next NextItem moves on, so the variable is in SavedItem while the token after
  // it is current. That token is not tested here.
  CopyItem(m.eval.SavedItem, m.eval.CurrentItem);
  NextItem(m);
  return 0;
}

double JumpContext(Machine& m, void (*handler)(Machine&)) {
  // Set before the handler runs, so a context that the handler itself chooses stays in force.
  m.engine.StatementContext = context::kJump;
  handler(m);
  return 0;
}

double GotoKeyword(Machine& m) {
  return JumpContext(m, engine::GotoStatement);
}
double GosubKeyword(Machine& m) {
  return JumpContext(m, engine::GosubStatement);
}
double OnKeyword(Machine& m) {
  return JumpContext(m, engine::OnStatement);
}

double ForKeyword(Machine& m) {
  m.engine.StatementContext = context::kFor;
  engine::ForStatement(m);
  return 0;
}

double IfKeyword(Machine& m) {
  m.engine.StatementContext = context::kIf;
  engine::IfStatement(m);
  return 0;
}

// READ#, RESTORE# and WRITE#: nothing; the keyword stays the CurrentToken, so level 1
// reports it.
double NothingKeyword(Machine&) {
  return 0;
}

double KeyFunction(Machine& m) {
  KeyItem(m);
  return 0;
}

double RanFunction(Machine& m) {
  // Unlike the wrappers that return 0, this result counts: the kind is kNumber, so DispatchKeyword
  // passes it to CheckMagnitude.
  return RanItem(m);
}

double StrKeyword(Machine& m) {
  StrFunction(m);
  return 0;
}

// ---- the table -----------------------------------------------------------------------

using Table = std::array<Entry, token::kLastToken + 1>;

// Runs while compiling. Setting a code twice would keep the later entry without a message, and a
// code above kLastToken would stop the build, since a constant expression may not index outside
// the array.
constexpr Table BuildTable() {
  Table t{};
  auto set = [&t](int code, Kind kind, Handler h) { t[code] = Entry{kind, h}; };
  using namespace builtins;
  set(token::kSin, Kind::kNumber, SinFunction);
  set(token::kCos, Kind::kNumber, CosFunction);
  set(token::kTan, Kind::kNumber, TanFunction);
  set(token::kAsn, Kind::kNumber, AsnFunction);
  set(token::kAcs, Kind::kNumber, AcsFunction);
  set(token::kAtn, Kind::kNumber, AtnFunction);
  set(token::kSqr, Kind::kNumber, SqrFunction);
  set(token::kExp, Kind::kNumber, ExpFunction);
  set(token::kLn, Kind::kNumber, LnFunction);
  set(token::kLog, Kind::kNumber, LogFunction);
  set(token::kInt, Kind::kNumber, IntFunction);
  set(token::kFrac, Kind::kNumber, FracFunction);
  set(token::kAbs, Kind::kNumber, AbsFunction);
  set(token::kSgn, Kind::kNumber, SgnFunction);
  set(291, Kind::kNumber, HypSinFunction);
  set(292, Kind::kNumber, HypCosFunction);
  set(293, Kind::kNumber, HypTanFunction);
  set(294, Kind::kNumber, HypAsnFunction);
  set(295, Kind::kNumber, HypAcsFunction);
  set(296, Kind::kNumber, HypAtnFunction);
  set(token::kCsr, Kind::kCsr, CsrFunction);
  set(token::kKey, Kind::kKey, KeyFunction);
  set(token::kLen, Kind::kNumber, LenFunction);
  set(token::kMid, Kind::kString, MidFunction);
  set(token::kVal, Kind::kNumber, ValFunction);
  set(token::kRnd, Kind::kNumber, RndFunction);
  set(token::kRan, Kind::kNumber, RanFunction);
  set(token::kStr, Kind::kString, StrKeyword);
  set(token::kDeg, Kind::kItemNumber, DegFunction);
  set(token::kDms, Kind::kString, DmsFunction);
  set(token::kHex, Kind::kString, HexFunction);
  set(token::kRec, Kind::kNumber, RecFunction);
  set(token::kPol, Kind::kNumber, PolFunction);
  set(token::kFact, Kind::kNumber, FactFunction);
  set(token::kNpr, Kind::kNumber, NprFunction);
  set(token::kNcr, Kind::kNumber, NcrFunction);
  set(token::kEox, Kind::kNumber, EoxFunction);
  set(token::kEoy, Kind::kNumber, EoyFunction);
  set(token::kCur, Kind::kNumber, CurFunction);

  set(token::kInput, Kind::kStatement, InputKeyword);
  set(token::kPrint, Kind::kStatement, PrintKeyword);
  set(token::kGoto, Kind::kStatement, GotoKeyword);
  set(token::kFor, Kind::kStatement, ForKeyword);
  set(token::kNext, Kind::kStatement, Statement<engine::NextStatement>);
  set(token::kIf, Kind::kStatement, IfKeyword);
  set(token::kGosub, Kind::kStatement, GosubKeyword);
  set(token::kReturn, Kind::kStatement, Statement<engine::ReturnStatement>);
  set(token::kStop, Kind::kStatement, StopKeyword);
  set(token::kEnd, Kind::kStatement, EndKeyword);
  set(token::kRun, Kind::kStatement, Statement<engine::RunStatement>);
  set(token::kList, Kind::kStatement, SkipKeyword);
  set(token::kMode, Kind::kStatement, Statement<engine::ModeStatement>);
  set(token::kSet, Kind::kStatement, Statement<engine::SetStatement>);
  set(token::kVac, Kind::kStatement, VacKeyword);
  set(token::kClear, Kind::kStatement, SkipKeyword);
  set(token::kDefm, Kind::kStatement, SkipKeyword);
  set(token::kSave, Kind::kStatement, SkipKeyword);
  set(token::kLoad, Kind::kStatement, SkipKeyword);
  set(token::kPut, Kind::kStatement, SkipKeyword);
  set(token::kGet, Kind::kStatement, SkipKeyword);
  set(token::kVer, Kind::kStatement, SkipKeyword);
  set(token::kRem, Kind::kStatement, RemKeyword);
  set(token::kBeep, Kind::kStatement, Statement<BeepStatement>);
  set(token::kCommand, Kind::kStatement, CommandKeyword);
  set(token::kBeepWait, Kind::kStatement, BeepWaitKeyword);
  set(token::kBeeps, Kind::kStatement, Statement<BeepsStatement>);
  set(token::kPass, Kind::kStatement, SkipKeyword);
  set(token::kLet, Kind::kStatement, LetKeyword);
  set(token::kOn, Kind::kStatement, OnKeyword);
  set(token::kData, Kind::kStatement, SkipKeyword);
  set(token::kRead, Kind::kStatement, Statement<ReadStatement>);
  set(token::kRestore, Kind::kStatement, Statement<RestoreStatement>);
  set(token::kReadHash, Kind::kStatement, NothingKeyword);
  set(token::kRestoreHash, Kind::kStatement, NothingKeyword);
  set(token::kWriteHash, Kind::kStatement, NothingKeyword);
  set(token::kGload, Kind::kStatement, Statement<GloadStatement>);
  return t;
}

constexpr Table kDispatch = BuildTable();

}  // namespace

// The current token is tested before anything is read, so a statement already at the line's end
// does not run on into what follows. A ':' counts only when it is read here, not when it is
// current on entry.
void SkipStatement(Machine& m) {
  ScanOnlyScope scope(m);  // the items read on the way have no effect
  while (m.eval.CurrentToken != token::kEndOfLine) {
    if (NextItem(m) == token::kEndOfStatement) break;
  }
}

// The caller gets a number only from numeric kinds. Statements, strings, KEY and CSR return 0, and
// their effect lies in the machine state.
double DispatchKeyword(Machine& m, int t) {
  // The range test comes before the index, because t may be a code with no cell. The array has
  // kLastToken + 1 cells, so kLastToken itself is valid.
  const Entry* e = (t >= 0 && t <= token::kLastToken) ? &kDispatch[t] : nullptr;
  if (e == nullptr || e->kind == Kind::kNone) {
    ReportUnexpected(m, t);
    return 0;
  }
  auto& ev = m.eval;
  double v = e->handler(m);
  switch (e->kind) {
    // Clearing the flag keeps FinishTypedLine from showing a value or changing LastAnswer after a
    // statement. Statements leave here, before the error test below.
    case Kind::kStatement: ev.ValueProduced = 0; return 0;
    case Kind::kCsr: ev.CurrentItem.type = item::kCsr; return 0;
    case Kind::kKey:
      ev.CurrentItem.computed = 1;
      // The copy has to precede NextItem, which goes on to the item after KEY.
      CopyItem(ev.SavedItem, ev.CurrentItem);
      NextItem(m);
      ev.ValueProduced = 1;
      return 0;
    default: break;
  }
  // After a failed function neither SavedItem nor ValueProduced is touched, so no result is
  // announced.
  if (ErrorPending(m)) return 0;
  ev.CurrentItem.computed = 1;
  CopyItem(ev.SavedItem, ev.CurrentItem);
  ev.ValueProduced = 1;
  if (e->kind == Kind::kString) return 0;
  // The handler's own return value is dropped for this kind; the number it left in the item is
  // what gets tested and returned.
  if (e->kind == Kind::kItemNumber) v = ev.CurrentItem.number;
  return CheckMagnitude(m, v);
}

}  // namespace ks700::keywords
