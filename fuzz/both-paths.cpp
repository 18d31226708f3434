// A listing run twice, with the compiled statements and on the normal path alone, the
// same keys arriving at the same ticks; the compiled side takes its runs of compiled
// ticks as the runner does. After every step the two machines must agree on what is
// shown, on the variables and on the evaluator's items, tokens and positions; a
// difference aborts. The input is the listing target's: a head byte, keys, the file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "eval/scanner.hpp"
#include "fuzz/fuzz-support.hpp"
#include "machine/text.hpp"
#include "session/session-access.hpp"

using namespace ks700;

namespace {

// A position as its offset in the buffer it lies in, so that two machines compare.
long long Offset(const Machine& m, TextPos p) {
  if (p == nullptr) return -1;
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  auto in = [at](const char16_t* begin, std::size_t size) {
    const auto b = reinterpret_cast<std::uintptr_t>(begin);
    return at >= b && at < b + size * sizeof(char16_t);
  };
  const auto& text = m.store.ListingText;
  if (in(text.data(), text.size())) return p - text.data();
  if (in(m.input.CommandBuffer, kCommandBufferUnits)) return 1000000 + (p - m.input.CommandBuffer);
  if (in(m.input.AnswerBuffer, kCommandBufferUnits)) return 2000000 + (p - m.input.AnswerBuffer);
  return -2;
}

bool SameItem(const Machine& a, const Item& x, const Machine& b, const Item& y) {
  const long long xs = x.slot == nullptr ? -1 : x.slot - a.eval.Variables;
  const long long ys = y.slot == nullptr ? -1 : y.slot - b.eval.Variables;
  return std::memcmp(&x.number, &y.number, sizeof x.number) == 0 && xs == ys && x.type == y.type &&
         x.computed == y.computed && View(x.text) == View(y.text);
}

void Check(bool same, const char* what) {
  if (same) return;
  std::fprintf(stderr, "both-paths: the paths differ in %s\n", what);
  std::abort();
}

void Compare(Session& normal, Session& compiled) {
  Machine& a = SessionAccess::MachineOf(normal);
  Machine& b = SessionAccess::MachineOf(compiled);
  // The word as its readers write it.
  eval::MaterialiseWord(a);
  eval::MaterialiseWord(b);
  char16_t cells_a[kLcdColumns], cells_b[kLcdColumns];
  normal.VisibleCells(cells_a);
  compiled.VisibleCells(cells_b);
  Check(std::memcmp(cells_a, cells_b, sizeof cells_a) == 0, "the LCD");
  Check(a.engine.RunState == b.engine.RunState, "the run state");
  Check(a.engine.ErrorCode == b.engine.ErrorCode, "the error code");
  Check(View(a.engine.ErrorDetail) == View(b.engine.ErrorDetail), "the error detail");
  Check(std::memcmp(a.eval.Variables, b.eval.Variables, sizeof a.eval.Variables) == 0,
        "the variables");
  Check(SameItem(a, a.eval.CurrentItem, b, b.eval.CurrentItem), "the CurrentItem");
  Check(SameItem(a, a.eval.SavedItem, b, b.eval.SavedItem), "the SavedItem");
  Check(a.eval.CurrentToken == b.eval.CurrentToken && a.eval.PreviousToken == b.eval.PreviousToken,
        "the tokens");
  Check(Offset(a, a.eval.TokenStart) == Offset(b, b.eval.TokenStart), "the TokenStart");
  Check(Offset(a, a.eval.ScanCursor) == Offset(b, b.eval.ScanCursor), "the ScanCursor");
  Check(Offset(a, a.engine.ResumePoint) == Offset(b, b.engine.ResumePoint), "the ResumePoint");
  Check(View(a.eval.WordBuffer) == View(b.eval.WordBuffer), "the word");
  Check(a.eval.ValueProduced == b.eval.ValueProduced, "ValueProduced");
  Check(a.engine.StatementContext == b.engine.StatementContext, "the StatementContext");
  Check(
      a.engine.CurrentPage == b.engine.CurrentPage && a.engine.CurrentLine == b.engine.CurrentLine,
      "the line");
  Check(a.engine.ForDepth == b.engine.ForDepth && a.engine.GosubDepth == b.engine.GosubDepth,
        "the stacks");
  // What PRINT leaves besides the LCD: the whole line, the wait it starts, the resume.
  Check(
      a.eval.DisplayColumn == b.eval.DisplayColumn &&
          a.eval.ClearBeforePrint == b.eval.ClearBeforePrint &&
          std::memcmp(a.eval.DisplayBuffer, b.eval.DisplayBuffer, sizeof a.eval.DisplayBuffer) == 0,
      "the display line");
  Check(View(a.eval.FormattedText) == View(b.eval.FormattedText), "the FormattedText");
  Check(a.engine.PreviousState == b.engine.PreviousState &&
            a.engine.ResumeToken == b.engine.ResumeToken &&
            a.engine.ResumeContext == b.engine.ResumeContext &&
            a.engine.WaitCounter == b.engine.WaitCounter &&
            a.engine.StateAfterScroll == b.engine.StateAfterScroll &&
            a.eval.SavedContext == b.eval.SavedContext,
        "the PRINT state");
  Check(a.input.BlinkCounter == b.input.BlinkCounter &&
            a.input.CursorVisible == b.input.CursorVisible,
        "the blink");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t head = data[0];
  const std::size_t key_count = std::min<std::size_t>(head & 31, size - 1);
  std::vector<fuzz::Press> keys;
  for (std::size_t i = 0; i < key_count; ++i) keys.push_back(fuzz::KeyOfByte(data[1 + i]));
  fuzz::MemoryHost normal_host, compiled_host;
  Session normal(normal_host), compiled(compiled_host);
  normal.SetCompiledStatements(false);
  for (auto* host : {&normal_host, &compiled_host})
    host->files[u"F.BAS"].assign(data + 1 + key_count, data + size);
  for (Session* s : {&normal, &compiled}) {
    if (!s->Open(u"F.BAS")) return 0;
    s->SelectPage((head >> 6) & 3);
    if (head & 32)
      s->CommandLine();
    else
      s->Run();
  }
  Compare(normal, compiled);
  std::size_t next = 0;
  std::uint32_t down = 0;
  // Keys as fuzz::Drive presses them, on both sides at once.
  for (int step = 0; step < 4000 && normal.TicksRun() < 20000; ++step) {
    if (down != 0) {
      for (Session* s : {&normal, &compiled}) {
        s->ReleaseKey(down, {});
        s->SetModifiers({});
      }
      down = 0;
    } else if (next < keys.size() && (normal.WaitsForKey() || step % 5 == 0)) {
      const fuzz::Press& p = keys[next++];
      for (Session* s : {&normal, &compiled}) {
        s->SetModifiers(p.held);
        s->PressKey(p.virtual_key, p.held);
      }
      down = p.virtual_key;
    } else if (next >= keys.size() && normal.WaitsForKey()) {
      break;
    }
    for (Session* s : {&normal, &compiled}) s->Tick();
    Compare(normal, compiled);
    long long ran = 0;
    compiled.TickCompiled(1 + step % 61, ran);
    for (long long k = 0; k < ran; ++k) normal.Tick();
    Compare(normal, compiled);
  }
  return 0;
}
