// Jumps and subroutines: RUN, GOTO, GOSUB, RETURN and ON ... GOTO/GOSUB.
#pragma once

#include "eval/values.hpp"
#include "machine/machine.hpp"

namespace ks700::engine {

void RunStatement(Machine& m);
void GotoStatement(Machine& m);
void GosubStatement(Machine& m);
void ReturnStatement(Machine& m);
void OnStatement(Machine& m);

}  // namespace ks700::engine

namespace ks700::engine {

// GOTO as IF's THEN calls it: no target after THEN ends it without an error.
void GotoFromThen(Machine& m);

// The line number a jump's value names: GOTO (with THEN and ON) rounds to six decimals
// before it truncates; GOSUB only truncates.
inline long long GotoLineNumber(double v) {
  return eval::TruncateRounded(v);
}
inline long long GosubLineNumber(double v) {
  return eval::TruncateToward0(v);
}

// The GOSUB stack, as GOSUB and RETURN use it (the compiled statements too). A push
// records where RETURN goes on, the pop goes there.
inline void PushGosub(Machine& m, int page, int line, TextPos return_pos) {
  auto& e = m.engine;
  e.GosubStack[e.GosubDepth] = GosubEntry{page, line, return_pos};
  ++e.GosubDepth;
}

// The return point of ON ... GOSUB: the start of the line after the current one.
void PushNextLine(Machine& m);

inline const GosubEntry& PopGosub(Machine& m) {
  auto& e = m.engine;
  const GosubEntry& g = e.GosubStack[--e.GosubDepth];
  e.CurrentLine = g.line;
  e.CurrentPage = g.page;
  m.eval.ScanCursor = g.return_pos;
  return g;
}

}  // namespace ks700::engine
