// The keywords: one row per spelling with its code, kind and handler, in code order.
// The hash buckets and the dispatch table are built from the rows while compiling; a
// dispatch is an index and a call. Functions leave their result in the CurrentItem;
// statements read the rest of their statement themselves.
#include "keywords/keywords.hpp"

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
#include "machine/state-change.hpp"
#include "store/keyword-table.hpp"

namespace ks700::keywords {

using namespace eval;

namespace {

// Keeps the keyword rows as the one source from which the lookup data is derived. While compiling,
// the rows give kDispatch, indexed by code, kBuckets, indexed by name hash, and kDisplaced, which
// lists words that lost their bucket. BuildKeywordTable copies the last two into the machine's
// store, while the spelling functions walk the rows directly. At run time DispatchKeyword takes a
// code, calls its handler and uses the Kind to settle the evaluator state for the caller. Static
// assertions stop the build when the rows break the order or the displaced count.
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

// The name points to a string literal, which lasts for the whole run, so the displaced list and
// the returned views can refer to it without copying. Rows of kind kNone carry a null handler.
struct Keyword {
  const char16_t* name;
  int code;
  Kind kind;
  Handler handler;
};

// Gives a void statement function the Handler signature. The 0 is a filler, as DispatchKeyword
// returns 0 for kStatement whatever comes back.
template <void (*F)(Machine&)>
double Statement(Machine& m) {
  F(m);
  return 0;
}

// ---- statements whose whole effect is here or in the engine ----------------------

double InputKeyword(Machine& m) {
  m.engine.StatementContext = context::kInput;
  return 0;
}

double PrintKeyword(Machine& m) {
  // The output itself is not made here. After a typed PRINT, StatementWaits sees this context and
  // TypedLineStep sets the resume point for what is left of the line.
  m.engine.StatementContext = context::kPrint;
  return 0;
}

double StopKeyword(Machine& m) {
  // Leaving kCommandLine is also what makes StatementWaits true for a typed STOP, so the typed
  // line does not simply go on to its next statement.
  SetRunState(m.engine, run::kStopped);
  return 0;
}

double EndKeyword(Machine& m) {
  SetRunState(m.engine, run::kHalted);
  return 0;
}

double SkipKeyword(Machine& m) {
  SkipStatement(m);
  return 0;
}

double RemKeyword(Machine& m) {
  // Nothing after REM is scanned, so a ':' inside the remark does not start a new statement as it
  // would after SkipStatement.
  m.eval.CurrentToken = token::kEndOfLine;
  return 0;
}

double VacKeyword(Machine& m) {
  ClearVariables(m);
  if (m.engine.TraceOn) m.host->NotifyTrace(TraceNotice::kReload);
  // The item after VAC is read here so that the caller finds it as the current one; the handler
  // would otherwise leave VAC itself current.
  NextItem(m);
  return 0;
}

double CommandKeyword(Machine& m) {
  // An empty Enter sends CommandLineStep back to BaseState, so without this line it could leave
  // the command line for the earlier base state.
  m.engine.BaseState = run::kCommandLine;
  SetRunState(m.engine, run::kCommandLine);
  m.eval.CurrentToken = token::kEnd;  // level 1 ends the step quietly
  return 0;
}

double BeepWaitKeyword(Machine& m) {
  // With SoundTicks at 0 no wait is asked for, and the statement has no effect beyond reading on.
  if (m.builtins.SoundTicks > 0) m.builtins.BeepWait = 1;
  NextItem(m);
  return 0;
}

double LetKeyword(Machine& m) {
  int t = NextItem(m);
  // LET must be followed by a variable. Otherwise a syntax error is reported and SavedItem stays
  // as it was.
  if (!IsVariable(m, t)) {
    ReportError(m, error::kSyntax, msg::kUnexpectedSemicolon);
    return 0;
  }
  // Keeps the variable before the scan moves on. The next token becomes current without being
  // checked.
  CopyItem(m.eval.SavedItem, m.eval.CurrentItem);
  NextItem(m);
  return 0;
}

double JumpContext(Machine& m, void (*handler)(Machine&)) {
  // The context goes in first so that the handler can replace it; set afterwards, it would
  // overwrite the handler's choice.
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
  // KeyItem works on the machine, so the 0 returned here carries nothing; the kKey branch of
  // DispatchKeyword finishes the item.
  KeyItem(m);
  return 0;
}

double RanFunction(Machine& m) {
  // The number is passed on, because kNumber hands the handler's return value to CheckMagnitude.
  return RanItem(m);
}

double StrKeyword(Machine& m) {
  StrFunction(m);
  return 0;
}

// ---- the table -----------------------------------------------------------------------

// Every spelling in code order, a second spelling right after the first. Operators,
// PI, TO, STEP, THEN and the BREAK codes have no handler: the evaluator and the
// statements read them where they stand. Two words share a bucket with the word after
// them (CLEAR with CLEAR_A, SAVE_A with BEEPS) and are told apart by their text.
constexpr Keyword kKeywords[] = {
    {u"-", token::kMinusSign, Kind::kNone, nullptr},
    {u"+", token::kPlusSign, Kind::kNone, nullptr},
    {u"*", token::kTimesSign, Kind::kNone, nullptr},
    {u"/", token::kDivideSign, Kind::kNone, nullptr},
    {u"MOD", token::kMod, Kind::kNone, nullptr},
    {u"&", token::kAmpersand, Kind::kNone, nullptr},
    {u"|", token::kBar, Kind::kNone, nullptr},
    {u"^", token::kCaret, Kind::kNone, nullptr},
    {u"~", token::kTilde, Kind::kNone, nullptr},
    {u"PI", token::kPi, Kind::kNone, nullptr},
    {u"\u0087", token::kPi, Kind::kNone, nullptr},
    {u"=", token::kEqualSign, Kind::kNone, nullptr},
    {u"SIN", token::kSin, Kind::kNumber, builtins::SinFunction},
    {u"COS", token::kCos, Kind::kNumber, builtins::CosFunction},
    {u"TAN", token::kTan, Kind::kNumber, builtins::TanFunction},
    {u"ASN", token::kAsn, Kind::kNumber, builtins::AsnFunction},
    {u"ACS", token::kAcs, Kind::kNumber, builtins::AcsFunction},
    {u"ATN", token::kAtn, Kind::kNumber, builtins::AtnFunction},
    {u"SQR", token::kSqr, Kind::kNumber, builtins::SqrFunction},
    {u"EXP", token::kExp, Kind::kNumber, builtins::ExpFunction},
    {u"LN", token::kLn, Kind::kNumber, builtins::LnFunction},
    {u"LOG", token::kLog, Kind::kNumber, builtins::LogFunction},
    {u"INT", token::kInt, Kind::kNumber, builtins::IntFunction},
    {u"FRAC", token::kFrac, Kind::kNumber, builtins::FracFunction},
    {u"ABS", token::kAbs, Kind::kNumber, builtins::AbsFunction},
    {u"CSR", token::kCsr, Kind::kCsr, builtins::CsrFunction},
    {u"KEY", token::kKey, Kind::kKey, KeyFunction},
    {u"KEY$", token::kKey, Kind::kKey, KeyFunction},
    {u"LEN", token::kLen, Kind::kNumber, builtins::LenFunction},
    {u"MID", token::kMid, Kind::kString, builtins::MidFunction},
    {u"MID$", token::kMid, Kind::kString, builtins::MidFunction},
    {u"VAL", token::kVal, Kind::kNumber, builtins::ValFunction},
    {u"RND", token::kRnd, Kind::kNumber, builtins::RndFunction},
    {u"RAN#", token::kRan, Kind::kNumber, RanFunction},
    {u"EX", token::kEx, Kind::kNone, nullptr},
    {u"\u008D", token::kEx, Kind::kNone, nullptr},
    {u"SGN", token::kSgn, Kind::kNumber, builtins::SgnFunction},
    {u"EM", token::kEm, Kind::kNone, nullptr},
    {u"\u009C", token::kEm, Kind::kNone, nullptr},
    {u"STR$", token::kStr, Kind::kString, StrKeyword},
    {u"DEG", token::kDeg, Kind::kItemNumber, builtins::DegFunction},
    {u"DMS$", token::kDms, Kind::kString, builtins::DmsFunction},
    {u"HEX$", token::kHex, Kind::kString, builtins::HexFunction},
    {u"HYPSIN", token::kHypSin, Kind::kNumber, builtins::HypSinFunction},
    {u"HYPCOS", token::kHypCos, Kind::kNumber, builtins::HypCosFunction},
    {u"HYPTAN", token::kHypTan, Kind::kNumber, builtins::HypTanFunction},
    {u"HYPASN", token::kHypAsn, Kind::kNumber, builtins::HypAsnFunction},
    {u"HYPACS", token::kHypAcs, Kind::kNumber, builtins::HypAcsFunction},
    {u"HYPATN", token::kHypAtn, Kind::kNumber, builtins::HypAtnFunction},
    {u"REC", token::kRec, Kind::kNumber, builtins::RecFunction},
    {u"POL", token::kPol, Kind::kNumber, builtins::PolFunction},
    {u"FACT", token::kFact, Kind::kNumber, builtins::FactFunction},
    {u"NPR", token::kNpr, Kind::kNumber, builtins::NprFunction},
    {u"NCR", token::kNcr, Kind::kNumber, builtins::NcrFunction},
    {u"EOX", token::kEox, Kind::kNumber, builtins::EoxFunction},
    {u"EOY", token::kEoy, Kind::kNumber, builtins::EoyFunction},
    {u"CUR", token::kCur, Kind::kNumber, builtins::CurFunction},
    {u"BREAKA", token::kBreakA, Kind::kNone, nullptr},
    {u"BREAK", token::kBreak, Kind::kNone, nullptr},
    {u"INPUT", token::kInput, Kind::kStatement, InputKeyword},
    {u"PRINT", token::kPrint, Kind::kStatement, PrintKeyword},
    {u"GOTO", token::kGoto, Kind::kStatement, GotoKeyword},
    {u"FOR", token::kFor, Kind::kStatement, ForKeyword},
    {u"NEXT", token::kNext, Kind::kStatement, Statement<engine::NextStatement>},
    {u"IF", token::kIf, Kind::kStatement, IfKeyword},
    {u"THEN", token::kThen, Kind::kNone, nullptr},
    {u"GOSUB", token::kGosub, Kind::kStatement, GosubKeyword},
    {u"RETURN", token::kReturn, Kind::kStatement, Statement<engine::ReturnStatement>},
    {u"STOP", token::kStop, Kind::kStatement, StopKeyword},
    {u"END", token::kEnd, Kind::kStatement, EndKeyword},
    {u"RUN", token::kRun, Kind::kStatement, Statement<engine::RunStatement>},
    {u"LIST", token::kList, Kind::kStatement, SkipKeyword},
    {u"LIST_A", token::kListA, Kind::kNone, nullptr},
    {u"MODE", token::kMode, Kind::kStatement, Statement<engine::ModeStatement>},
    {u"SET", token::kSet, Kind::kStatement, Statement<engine::SetStatement>},
    {u"VAC", token::kVac, Kind::kStatement, VacKeyword},
    {u"CLEAR", token::kClear, Kind::kStatement, SkipKeyword},
    {u"CLEAR_A", token::kClearA, Kind::kNone, nullptr},
    {u"DEFM", token::kDefm, Kind::kStatement, SkipKeyword},
    {u"SAVE", token::kSave, Kind::kStatement, SkipKeyword},
    {u"SAVE_A", token::kSaveA, Kind::kNone, nullptr},
    {u"LOAD", token::kLoad, Kind::kStatement, SkipKeyword},
    {u"LOAD_A", token::kLoadA, Kind::kNone, nullptr},
    {u"PUT", token::kPut, Kind::kStatement, SkipKeyword},
    {u"GET", token::kGet, Kind::kStatement, SkipKeyword},
    {u"VER", token::kVer, Kind::kStatement, SkipKeyword},
    {u"VERIFY", token::kVer, Kind::kStatement, SkipKeyword},
    {u"TO", token::kTo, Kind::kNone, nullptr},
    {u"STEP", token::kStep, Kind::kNone, nullptr},
    {u"REM", token::kRem, Kind::kStatement, RemKeyword},
    {u"BEEP", token::kBeep, Kind::kStatement, Statement<builtins::BeepStatement>},
    {u"COMMAND", token::kCommand, Kind::kStatement, CommandKeyword},
    {u"BEEPWAIT", token::kBeepWait, Kind::kStatement, BeepWaitKeyword},
    {u"BEEPS", token::kBeeps, Kind::kStatement, Statement<builtins::BeepsStatement>},
    {u"PASS", token::kPass, Kind::kStatement, SkipKeyword},
    {u"LET", token::kLet, Kind::kStatement, LetKeyword},
    {u"ON", token::kOn, Kind::kStatement, OnKeyword},
    {u"DATA", token::kData, Kind::kStatement, SkipKeyword},
    {u"READ", token::kRead, Kind::kStatement, Statement<builtins::ReadStatement>},
    {u"RESTORE", token::kRestore, Kind::kStatement, Statement<builtins::RestoreStatement>},
    {u"DIM", token::kDim, Kind::kNone, nullptr},
    {u"READ#", token::kReadHash, Kind::kStatement, NothingKeyword},
    {u"RESTORE#", token::kRestoreHash, Kind::kStatement, NothingKeyword},
    {u"WRITE#", token::kWriteHash, Kind::kStatement, NothingKeyword},
    {u"GLOAD", token::kGload, Kind::kStatement, Statement<builtins::GloadStatement>},
};

// Equal neighbours pass, since only a smaller code fails: KEY and KEY$ share one code and stand
// side by side. Codes 5, 5, 6 would pass and 5, 6, 5 would not.
constexpr bool InCodeOrder() {
  for (std::size_t i = 1; i < std::size(kKeywords); ++i)
    if (kKeywords[i].code < kKeywords[i - 1].code) return false;
  return true;
}
static_assert(InCodeOrder());

// A default entry stands for a code without a row and ends in the unexpected-item error, just as a
// kNone row does.
struct Entry {
  Kind kind = Kind::kNone;
  Handler handler = nullptr;
};
using Table = std::array<Entry, token::kLastToken + 1>;

constexpr Table BuildDispatch() {
  Table t{};
  // Two spellings of one code write the same cell, and the later row stays. Their kind and handler
  // must therefore agree, as they do for MID and MID$.
  for (const Keyword& k : kKeywords) t[k.code] = Entry{k.kind, k.handler};
  return t;
}
constexpr Table kDispatch = BuildDispatch();

using Buckets = std::array<std::int32_t, kKeywordBuckets>;

// Later rows overwrite earlier ones in a shared bucket, as the device registers them.
constexpr Buckets BuildBuckets() {
  Buckets b{};
  // A bucket holds just the code, not the name, so a hit does not prove the spelling. Buckets that
  // no row reaches stay 0.
  for (const Keyword& k : kKeywords) b[store::KeywordBucket(store::KeywordHash(k.name))] = k.code;
  return b;
}
constexpr Buckets kBuckets = BuildBuckets();

constexpr bool IsWord(const Keyword& k) {
  return k.name[0] >= u'A' && k.name[0] <= u'Z';
}

// The words a later word pushed out of their bucket. Operators are read from their
// characters, never by name, so the '-' that KEY displaces stays displaced.
constexpr bool IsDisplaced(const Keyword& k) {
  // Codes are compared, not names, so a second spelling that falls into the same bucket as the
  // first is not taken for displaced.
  return IsWord(k) && kBuckets[store::KeywordBucket(store::KeywordHash(k.name))] != k.code;
}

constexpr std::size_t CountDisplaced() {
  std::size_t n = 0;
  for (const Keyword& k : kKeywords) n += IsDisplaced(k) ? 1 : 0;
  return n;
}
// Ties the array size to the rows. With fewer displaced words FindDisplaced would leave blank
// entries, and with more it would run past the end. A new or renamed keyword can change the count.
static_assert(CountDisplaced() == kDisplacedKeywords);

using Displaced = std::array<DisplacedKeyword, kDisplacedKeywords>;
// Records the bucket with the name and code, so a word can still be found where the bucket holds
// another word's code. If CLEAR and CLEAR_A share a bucket, the later CLEAR_A keeps it and CLEAR
// is listed here.
constexpr Displaced FindDisplaced() {
  Displaced d{};
  std::size_t n = 0;
  for (const Keyword& k : kKeywords)
    if (IsDisplaced(k))
      d[n++] = DisplacedKeyword{store::KeywordBucket(store::KeywordHash(k.name)), k.name, k.code};
  return d;
}
constexpr Displaced kDisplaced = FindDisplaced();

}  // namespace

void BuildKeywordTable(Machine& m) {
  // Empty buckets are copied as well, so 0 replaces whatever those cells held before.
  for (std::size_t b = 0; b < kBuckets.size(); ++b) m.store.KeywordTable[b] = kBuckets[b];
  for (std::size_t i = 0; i < kDisplaced.size(); ++i) m.store.DisplacedKeywords[i] = kDisplaced[i];
}

// Returns the first row's name where a code has two spellings, so the code of VER and VERIFY gives
// VER. A code without a row gives null, which the caller has to allow for.
const char16_t* KeywordName(std::int32_t code) {
  for (const Keyword& k : kKeywords)
    if (k.code == code) return k.name;
  return nullptr;
}

// The search goes on after a row whose code fits but whose text does not: KEY$ fails on the KEY
// row and matches the one after it.
bool IsKeywordSpelling(std::u16string_view word, std::int32_t code) {
  for (const Keyword& k : kKeywords)
    if (k.code == code && store::SameSpelling(word, k.name)) return true;
  return false;
}

// Second spellings such as VERIFY are listed too. The views point into the literals of the rows
// and stay valid after the vector is gone.
std::vector<std::u16string_view> KeywordSpellings() {
  std::vector<std::u16string_view> out;
  for (const Keyword& k : kKeywords)
    if (IsWord(k)) out.emplace_back(k.name);
  return out;
}

void SkipStatement(Machine& m) {
  ScanOnlyScope scope(m);  // the items read on the way have no effect
  // Testing the current token first means that nothing is read when the line has already ended.
  while (m.eval.CurrentToken != token::kEndOfLine) {
    if (NextItem(m) == token::kEndOfStatement) break;
  }
}

// Precondition: t is the current keyword and the scan stands just after it, since the handlers
// read what follows by themselves.
double DispatchKeyword(Machine& m, int t) {
  // Any int may come in; a code below 0 or above kLastToken gives a null entry and takes the same
  // error path as a kNone cell.
  const Entry* e = (t >= 0 && t <= token::kLastToken) ? &kDispatch[t] : nullptr;
  if (e == nullptr || e->kind == Kind::kNone) {
    ReportUnexpected(m, t);
    return 0;
  }
  auto& ev = m.eval;
  double v = e->handler(m);
  switch (e->kind) {
    // FinishTypedLine shows an item and stores LastAnswer only when this flag is 1, so a statement
    // leaves the last answer alone.
    case Kind::kStatement: ev.ValueProduced = 0; return 0;
    case Kind::kCsr: ev.CurrentItem.type = item::kCsr; return 0;
    case Kind::kKey:
      ev.CurrentItem.computed = 1;
      // KEY saves its item and then reads on; with the two steps swapped, SavedItem would receive
      // the item after it.
      CopyItem(ev.SavedItem, ev.CurrentItem);
      NextItem(m);
      ev.ValueProduced = 1;
      return 0;
    default: break;
  }
  // Reached by the numeric, string and DEG kinds. On an error they return 0 before the item is
  // marked as computed or saved.
  if (ErrorPending(m)) return 0;
  ev.CurrentItem.computed = 1;
  CopyItem(ev.SavedItem, ev.CurrentItem);
  ev.ValueProduced = 1;
  // The text is already in the item, so a string skips the magnitude test.
  if (e->kind == Kind::kString) return 0;
  // DEG's result is taken from the item: if the handler leaves 12.5 there, 12.5 goes to
  // CheckMagnitude whatever the handler returned.
  if (e->kind == Kind::kItemNumber) v = ev.CurrentItem.number;
  return CheckMagnitude(m, v);
}

}  // namespace ks700::keywords
