// Jumps and subroutines: RUN, GOTO, GOSUB, RETURN and ON. A jump sets the ScanCursor,
// CurrentPage and CurrentLine and ends the statement at -2, so no AdvanceLine follows.
#include "engine/jumps.hpp"

#include "builtins/data.hpp"
#include "engine/run-state.hpp"
#include "eval/evaluator.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "machine/display-line.hpp"
#include "machine/errors.hpp"
#include "machine/state-change.hpp"
#include "store/listing-loader.hpp"

namespace ks700::engine {

namespace {

// Moves the running program to another place. EvaluateSum reads a target expression; a '#' left in
// CurrentToken marks a page target, which goes through ReadPage and PageRunnable, while a plain
// number is looked up as a line of the current page. The lookups and checks come before a jump
// changes the position or pushes on the GOSUB stack, so a failed jump leaves both as they were.
// RUN differs: it also clears the loop and subroutine stacks, and without a line number it resets
// the engine first.
struct JumpMessages {
  msg::Id page_string;    // page expression is a string constant
  msg::Id page_variable;  // page expression is a string variable
  msg::Id page_range;
  msg::Id page_unused;
  msg::Id line_missing;
  msg::Id argument;
};

// Goto uses this set for THEN as well, so a bad target there reports with the GOTO texts. The
// initializer is positional and must keep the field order of JumpMessages.
constexpr JumpMessages kGotoMessages = {
    msg::kGotoPageNumber,   msg::kGotoPageNumericVariable, msg::kGotoPageRange,
    msg::kGotoPageNotInUse, msg::kGotoLineNotFound,        msg::kGotoArgument,
};

constexpr JumpMessages kGosubMessages = {
    msg::kGosubPageNumber,   msg::kGosubPageNumericVariable, msg::kGosubPageRange,
    msg::kGosubPageNotInUse, msg::kGosubLineNotFound,        msg::kGosubArgument,
};

constexpr JumpMessages kOnMessages = {
    msg::kOnPageNumber,   msg::kOnPageNumericVariable, msg::kOnPageRange,
    msg::kOnPageNotInUse, msg::kOnLineNotFound,        msg::kOnArgument,
};

// Looks at the item's type alone. An item left at kNone fails, which is how a missing target is
// noticed; callers therefore set kNone before they evaluate.
bool IsNumeric(const Item& item) {
  return item.type == item::kNumber || item.type == item::kNumericVariable;
}

// With the context at kNone, RunningStep takes the statement step on the next tick, and that
// starts at the ScanCursor the jump has set.
void EndStatementHere(Machine& m) {
  m.eval.CurrentToken = token::kEndOfStatement;
  m.engine.StatementContext = context::kNone;
}

// The page expression after '#'; -1 when an error was raised.
int ReadPage(Machine& m, const JumpMessages& text) {
  // The item still describes the expression before '#'. Without the reset, its type could be taken
  // for the page's in the tests below.
  m.eval.CurrentItem.type = item::kNone;
  double p = eval::EvaluateSum(m);
  if (ErrorPending(m)) return -1;
  const Item& item = m.eval.CurrentItem;
  if (item.type == item::kStringConstant) {
    ReportError(m, error::kSyntax, text.page_string);
    return -1;
  }
  if (item.type == item::kStringVariable ||
      (item.type == item::kNumericVariable && eval::KindOf(m, item) == eval::kKindString)) {
    ReportError(m, error::kSyntax, text.page_variable);
    return -1;
  }
  // The range is tested before truncation: 3.7 gives page 3, but 9.5 and -0.5 are refused. The
  // negated form also refuses a NaN, for which both comparisons are false.
  if (!(p >= 0 && p <= 9)) {
    ReportError(m, error::kRange, text.page_range, {eval::TruncateToward0(p)});
    return -1;
  }
  return static_cast<int>(p);
}

// A page not in use (or in use without lines, which has nothing to run either) halts
// the program without an error; only the detail tells why.
bool PageRunnable(Machine& m, int page, const JumpMessages& text) {
  const PageEntry& e = m.store.Program.entries[page];
  if (e.used && e.line_count > 0) return true;
  NoteError(m, text.page_unused, {page});
  SetRunState(m.engine, run::kHalted);
  m.eval.CurrentToken = token::kEndOfStatement;
  return false;
}

// Callers test PageRunnable first. A caller that needs a return point must push it before this
// call, as the current position is replaced here.
void EnterPage(Machine& m, int page) {
  m.eval.CurrentItem.type = item::kNone;
  m.eval.ScanCursor = store::SelectPage(m, page);
  SetRunState(m.engine, m.engine.BaseState);
  EndStatementHere(m);
}

// The line is looked up before anything is changed, so on failure the jump statement stays
// current.
bool EnterLine(Machine& m, long long n, msg::Id missing) {
  int index = store::FindLineNumber(m, n);
  if (index < 0) {
    ReportError(m, error::kLineNotFound, missing, {n});
    return false;
  }
  m.engine.CurrentLine = index;
  m.eval.ScanCursor = store::SlotOf(m, m.engine.CurrentPage, index).text;
  m.eval.CurrentItem.type = item::kNone;
  EndStatementHere(m);
  return true;
}

// PushGosub writes to the stack without a bounds test, so this check has to come before each push.
// The last entry is still usable: only a depth already at the limit is refused.
bool GosubTooDeep(Machine& m) {
  if (m.engine.GosubDepth < kGosubDepthLimit) return false;
  ReportError(m, error::kNesting, msg::kGosubNestingLimit, {kGosubDepthLimit});
  return true;
}

// GOTO, and the THEN form of IF (which ends quietly when no target follows).
void Goto(Machine& m, bool from_then) {
  m.eval.CurrentItem.type = item::kNone;
  double v = eval::EvaluateSum(m);
  if (ErrorPending(m)) return;
  if (m.eval.CurrentToken == u'#') {
    int page = ReadPage(m, kGotoMessages);
    if (page < 0 || !PageRunnable(m, page, kGotoMessages)) return;
    EnterPage(m, page);
    return;
  }
  if (IsNumeric(m.eval.CurrentItem)) {
    EnterLine(m, GotoLineNumber(v), kGotoMessages.line_missing);
    return;
  }
  // After THEN this is no error: IfStatement sees that no jump took place and runs the text after
  // THEN as a statement.
  if (!from_then) ReportError(m, error::kSyntax, kGotoMessages.argument);
}

// Ends the RUN statement at the first statement of the run: the next step starts there,
// in a program as on the command line.
void StartAt(Machine& m) {
  auto& e = m.engine;
  // Loops and subroutines still open belong to the run being left; a NEXT or RETURN in the new run
  // must not find them.
  ClearNestStacks(m);
  m.eval.SavedContext = 0;
  e.BaseState = run::kRunning;
  SetRunState(e, run::kRunning, Previous::kClear);
  e.StatementContext = context::kNone;
  m.eval.ValueProduced = 0;
  builtins::PositionDataAtPage(m);
  e.command_restore_pos = e.ResumePoint;
  // The start is taken from the ResumePoint, not from the ScanCursor, so it must be set before
  // StartAt is called.
  m.eval.ScanCursor = e.ResumePoint;
  m.eval.CurrentToken = token::kEndOfStatement;
}

}  // namespace

// With a line number, RUN searches the current page and keeps the engine's other state. With no
// argument it resets the engine and starts at SelectedPage. Anything else is a syntax error.
void RunStatement(Machine& m) {
  auto& e = m.engine;
  TextPos before = m.eval.ScanCursor;
  int t = eval::NextItem(m);
  if (t == token::kNumber) {
    long long n = eval::TruncateToward0(m.eval.CurrentItem.number);
    int index = store::FindLineNumber(m, n);
    if (index < 0) {
      ReportError(m, error::kSyntax, msg::kRunLineNotFound, {n});
      return;
    }
    e.ResumePoint = store::SlotOf(m, e.CurrentPage, index).text;
    e.CurrentLine = index;
    StartAt(m);
    return;
  }
  if (t != token::kEndOfLine && t != token::kEndOfStatement) {
    ReportError(m, error::kSyntax, msg::kRunArgumentNumber);
    return;
  }
  ClearErrorDetail(m);
  // The reset clears the ResumePoint, sets page and line to 0 and goes to page selection, so the
  // page can only be selected after it.
  ResetEngine(m);
  m.eval.ScanCursor = store::SelectPage(m, e.SelectedPage);
  builtins::PositionDataAtPage(m);
  if (m.eval.ScanCursor == nullptr) {
    ClearDisplay(m);
    m.eval.DisplayColumn = 0;
    e.BaseState = run::kCommandLine;
    m.eval.SavedContext = 0;
    e.StatementContext = context::kNone;
    ClearErrorDetail(m);
    e.ErrorCode = 0;
    SetRunState(e, run::kCommandLine);
    // There is no start position to go to, so scanning returns to just after RUN, and the end
    // token read by NextItem is met again.
    m.eval.ScanCursor = before;
    m.eval.CurrentToken = token::kEndOfStatement;
    return;
  }
  StartAt(m);
}

void GotoStatement(Machine& m) {
  Goto(m, false);
}

void GotoFromThen(Machine& m) {
  Goto(m, true);
}

void GosubStatement(Machine& m) {
  auto& e = m.engine;
  // Tested before the argument is read, so at the limit the nesting error comes first, even if the
  // target is wrong too.
  if (GosubTooDeep(m)) return;
  m.eval.CurrentItem.type = item::kNone;
  double v = eval::EvaluateSum(m);
  if (ErrorPending(m)) return;
  if (m.eval.CurrentToken == u'#') {
    int page = ReadPage(m, kGosubMessages);
    if (page < 0 || !PageRunnable(m, page, kGosubMessages)) return;
    // The push must precede SelectPage: it records the page and line being left, and a ScanCursor
    // that already stands behind the page expression.
    PushGosub(m, e.CurrentPage, e.CurrentLine, m.eval.ScanCursor);
    m.eval.ScanCursor = store::SelectPage(m, page);
    SetRunState(e, e.BaseState, Previous::kKeep);
    EndStatementHere(m);
    return;
  }
  if (!IsNumeric(m.eval.CurrentItem)) {
    ReportError(m, error::kSyntax, kGosubMessages.argument);
    return;
  }
  long long n = GosubLineNumber(v);
  int index = store::FindLineNumber(m, n);
  if (index < 0) {
    ReportError(m, error::kLineNotFound, kGosubMessages.line_missing, {n});
    return;
  }
  PushGosub(m, e.CurrentPage, e.CurrentLine, m.eval.ScanCursor);
  e.CurrentLine = index;
  m.eval.ScanCursor = store::SlotOf(m, e.CurrentPage, index).text;
  EndStatementHere(m);
}

// ON cannot return to its own text, because the targets after the chosen one are still unread
// there: in ON 1 GOSUB 10,20 the cursor stops before 20. Statements after ON on the same line are
// therefore not run on return. If no used line follows, a null position is pushed, which
// ReturnStatement handles.
void PushNextLine(Machine& m) {
  auto& e = m.engine;
  int next = e.CurrentLine + 1;
  TextPos text = nullptr;
  if (next < kLineSlotsPerPage && store::SlotOf(m, e.CurrentPage, next).used)
    text = store::SlotOf(m, e.CurrentPage, next).text;
  PushGosub(m, e.CurrentPage, next, text);
}

void ReturnStatement(Machine& m) {
  auto& e = m.engine;
  if (e.GosubDepth == 0) {
    ReportError(m, error::kNesting, msg::kReturnOutsideNesting);
    return;
  }
  const GosubEntry& g = PopGosub(m);
  EndStatementHere(m);
  // ON ... GOSUB on a page's last line returns past the end: the program ends there, as
  // running off the end of the page does.
  if (g.return_pos == nullptr) {
    // StatementStep tests this mark before it looks at the ScanCursor, so the program halts
    // instead of leaving for the command line on the null position.
    e.StateAfterScroll = run::kHalted;
    // PushNextLine may have recorded the index one past the last slot; later slot lookups need a
    // valid one.
    if (e.CurrentLine > kLineSlotsPerPage - 1) e.CurrentLine = kLineSlotsPerPage - 1;
  }
}

namespace {

// The end-of-line token makes AfterStatement move to the next line, so whatever follows ON on this
// line is skipped too.
void SkipLine(Machine& m) {
  m.eval.CurrentToken = token::kEndOfLine;
  m.eval.CurrentItem.type = item::kEndOfLine;
  m.engine.StatementContext = context::kNone;
}

void OnSelected(Machine& m, bool gosub, double v, bool page_target) {
  auto& e = m.engine;
  if (page_target) {
    int page = ReadPage(m, kOnMessages);
    if (page < 0 || !PageRunnable(m, page, kOnMessages)) return;
    // PushNextLine works from CurrentPage and CurrentLine, so it has to run before EnterPage; the
    // line branch below keeps the same order.
    if (gosub) PushNextLine(m);
    EnterPage(m, page);
    return;
  }
  if (!IsNumeric(m.eval.CurrentItem)) {
    ReportError(m, error::kSyntax, kOnMessages.argument);
    return;
  }
  long long n = eval::TruncateToward0(v);
  int index = store::FindLineNumber(m, n);
  if (index < 0) {
    ReportError(m, error::kLineNotFound, kOnMessages.line_missing, {n});
    return;
  }
  if (gosub) PushNextLine(m);
  e.CurrentLine = index;
  m.eval.ScanCursor = store::SlotOf(m, e.CurrentPage, index).text;
  m.eval.CurrentItem.type = item::kNone;
  EndStatementHere(m);
}

}  // namespace

void OnStatement(Machine& m) {
  m.eval.CurrentItem.type = item::kNone;
  double s = eval::EvaluateSum(m);
  if (ErrorPending(m)) return;
  const int kind = m.eval.CurrentToken;
  if (kind != token::kGoto && kind != token::kGosub) {
    eval::ReportUnexpected(m, kind);
    return;
  }
  const bool gosub = kind == token::kGosub;
  // The selector is truncated: 2.9 picks the second target, and 0.5 becomes 0, which picks none.
  long long k = eval::TruncateToward0(s);
  if (k <= 0) {
    SkipLine(m);
    return;
  }
  if (gosub && GosubTooDeep(m)) return;
  // Targets before the chosen one are evaluated just to get past them, so an error in one of them
  // stops the statement. Those after it are not read.
  for (long long i = 1;; ++i) {
    m.eval.CurrentItem.type = item::kNone;
    double v = eval::EvaluateSum(m);
    if (ErrorPending(m)) return;
    bool page_target = m.eval.CurrentItem.type == item::kNone && m.eval.CurrentToken == u'#';
    if (!page_target && !IsNumeric(m.eval.CurrentItem)) {
      ReportError(m, error::kSyntax, kOnMessages.argument);
      return;
    }
    if (i == k) {
      OnSelected(m, gosub, v, page_target);
      return;
    }
    // A page target that is not chosen is read but not checked for range or use.
    if (page_target) {
      m.eval.CurrentItem.type = item::kNone;
      eval::EvaluateSum(m);
      if (ErrorPending(m)) return;
      if (!IsNumeric(m.eval.CurrentItem)) {
        ReportError(m, error::kSyntax, kOnMessages.argument);
        return;
      }
    }
    int t = m.eval.CurrentToken;
    if (t == u',') continue;
    // The list ended before target k. ON 3 GOTO 10,20 reads 10 and 20, meets the end at i = 2 and
    // goes on with the next line.
    if (t == token::kEndOfLine || t == token::kEndOfStatement) {
      SkipLine(m);
      return;
    }
    eval::ReportUnexpected(m, t);
    return;
  }
}

}  // namespace ks700::engine
