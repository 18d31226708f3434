// Statement-text scanner: reads one item at the ScanCursor into the CurrentToken (and
// the CurrentItem for constants and variables). It reads statement text in place and
// never writes the program area.
#pragma once

#include "machine/machine.hpp"

namespace ks700::eval {

int NextItem(Machine& m);
// Where level 1 drops the items that follow a complete value instead of reporting them:
// a line typed on the command line. There NextItem keeps the CurrentItem from before
// and after each reading (EvalState::item_before_read, item_after_read).
inline bool DropsTrailingItems(const Machine& m) {
  return m.engine.RunState == run::kCommandLine;
}
// NextItem without the memo: the scanner proper.
int ReadItem(Machine& m);
// Writes the WordBuffer from the word_source a replayed item left, if any.
void MaterialiseWord(Machine& m);
// The memo kind of the item at `at`, from the text alone (memo::kOther when reading it
// can fail or cut). For memo::kSubscript it also fills `subscript`'s start, next, slot
// and length, as offsets into the memo's text.
std::uint8_t ClassifyItem(const Machine& m, TextPos at, ScanMemo* subscript);
TextPos SkipBlanks(TextPos p);
// True when the item just read is a variable: its code says so and it has a slot. A
// character without a meaning is its own code, so the characters 3 and 5 give the
// variable codes with no slot behind them.
inline bool IsNumericVariable(const Machine& m, int t) {
  return t == token::kNumericVariable && m.eval.CurrentItem.slot != nullptr;
}
inline bool IsVariable(const Machine& m, int t) {
  return (t == token::kNumericVariable || t == token::kStringVariable) &&
         m.eval.CurrentItem.slot != nullptr;
}
int ReadStringConstant(Machine& m);
char16_t DecodeEscape(Machine& m);

// While DATA is collected at load time, and while a statement's rest is skipped, the
// scanner only reads: subscripts are passed over without being evaluated, '$' changes
// no slot and no message is formatted or written.
struct ScanOnlyScope {
  explicit ScanOnlyScope(Machine& m) : m_(m) { m_.eval.scan_only = true; }
  ~ScanOnlyScope() { m_.eval.scan_only = false; }
  ScanOnlyScope(const ScanOnlyScope&) = delete;
  ScanOnlyScope& operator=(const ScanOnlyScope&) = delete;

 private:
  Machine& m_;
};

}  // namespace ks700::eval
