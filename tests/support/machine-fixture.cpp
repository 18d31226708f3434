// The machine fixture of the unit tests.
#include "support/machine-fixture.hpp"

#include "engine/program-load.hpp"
#include "engine/run-state.hpp"
#include "eval/evaluator.hpp"
#include "keywords/keywords.hpp"
#include "machine/display-line.hpp"
#include "machine/text.hpp"
#include "store/listing-loader.hpp"

namespace ks700::test {

// Drives a machine tick by tick for the tests: a listing is loaded, its page started and
// EngineTick called until a wanted state, after which the display buffer or error detail is read
// back as text. The helpers all work on the one machine m.
std::string PathName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Compiled" : "NormalPath";
}

// m refers into owner, and owner is built on host, so the members must stay declared in the order
// host, owner, m.
MachineTest::MachineTest() : owner(std::make_unique<Machine>(host)), m(*owner) {
  m.compiled_statements = GetParam();
  keywords::BuildKeywordTable(m);
}

int MachineTest::Load(std::u16string_view text) {
  return engine::LoadProgram(m, text);
}

void MachineTest::LoadAndRun(std::u16string_view text, int page) {
  ASSERT_EQ(Load(text), 1) << ToUtf8(View(m.store.LoadMessage));
  m.engine.SelectedPage = page;
  engine::StartRun(m);
}

void MachineTest::Tick(int n) {
  for (int i = 0; i < n; ++i) engine::EngineTick(m);
}

// The check comes after the tick, so with a positive limit at least one tick runs even when the
// machine already waits.
int MachineTest::RunUntilWaiting(int limit) {
  int n = 0;
  while (n < limit) {
    engine::EngineTick(m);
    ++n;
    if (engine::WaitsForKey(m)) break;
  }
  return n;
}

void MachineTest::RunToEnd(std::u16string_view listing, int page) {
  eval::ClearVariables(m);
  LoadAndRun(listing, page);
  for (int i = 0; i < 20000; ++i) {
    engine::EngineTick(m);
    if (m.engine.ErrorCode != 0 || m.engine.RunState == run::kHalted ||
        m.engine.RunState == run::kCommandLine || m.engine.RunState == run::kStopped)
      return;
    // Without this answer a program could sit in the output wait until the 20000 ticks ran out.
    if (m.engine.RunState == run::kOutputWait) m.input.EnterPressed = 1;
  }
  FAIL() << "did not stop";
}

void MachineTest::ExpectErrors(std::span<const ListingErrorCase> cases,
                               const std::function<void()>& after) {
  for (const ListingErrorCase& c : cases) {
    RunToEnd(c.listing);
    EXPECT_EQ(m.engine.ErrorCode, c.code) << ToUtf8(c.listing);
    EXPECT_EQ(DetailMessage(), c.message) << ToUtf8(c.listing);
    if (after) after();
  }
}

void MachineTest::PressEnter() {
  m.input.EnterPressed = 1;
}

std::u16string MachineTest::Lcd() const {
  int first = FirstVisibleColumn(m);
  return std::u16string(m.eval.DisplayBuffer + first, kLcdColumns);
}

std::u16string MachineTest::DisplayText(int n) const {
  return std::u16string(m.eval.DisplayBuffer, n);
}

std::u16string MachineTest::Detail() const {
  return std::u16string(View(m.engine.ErrorDetail));
}

std::u16string MachineTest::DetailMessage() const {
  std::u16string d = Detail();
  // With no line break find gives npos, and substr then returns the whole text.
  return d.substr(0, d.find(u"\r\n"));
}

double MachineTest::Eval(std::u16string_view statement) {
  scratch.assign(1, u'\0');
  scratch.append(statement);
  scratch.push_back(0);
  // Taken after the last append, which may move the buffer. The + 1 skips the leading null, so a
  // readable unit stands before the statement.
  m.eval.ScanCursor = scratch.data() + 1;
  m.eval.CurrentItem.computed = 0;
  return eval::EvaluateRelation(m);
}

}  // namespace ks700::test
