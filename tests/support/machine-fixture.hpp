// A fresh machine over a fake host, with helpers to load listings, evaluate text and
// read the display. Every test runs twice: with the compiled statements (and the scan
// memo) and with every statement on the normal path, so that neither hides the other.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "machine/machine.hpp"
#include "support/fake-host.hpp"

namespace ks700::test {

// A listing that ends in an error: the code and the message it gives.
struct ListingErrorCase {
  std::u16string listing;
  int code;
  std::u16string message;
};

class MachineTest : public ::testing::TestWithParam<bool> {
 protected:
  MachineTest();

  // Loads listing text (UTF-16 units after the byte-order mark); 1 on success.
  int Load(std::u16string_view text);
  // Loads and starts page `page` as the RUN command does.
  void LoadAndRun(std::u16string_view text, int page = 0);
  // Runs n ticks.
  void Tick(int n = 1);
  // Ticks until the machine waits for a key (or the limit); returns the ticks run.
  int RunUntilWaiting(int limit = 100000);
  // Runs a listing, variables cleared, until it stops (an error, the end, STOP or the
  // command line), answering output waits with Enter; a failure when it never stops.
  void RunToEnd(std::u16string_view listing, int page = 0);
  // Each case run to its end, expecting its error; `after` checks more of each.
  void ExpectErrors(std::span<const ListingErrorCase> cases,
                    const std::function<void()>& after = {});
  void PressEnter();
  // The 12 cells the LCD shows, as text.
  std::u16string Lcd() const;
  // The first n columns of the display buffer.
  std::u16string DisplayText(int n = 24) const;
  std::u16string Detail() const;
  // The ErrorDetail's message, without the report appended to it.
  std::u16string DetailMessage() const;
  double Var(char letter) const { return m.eval.Variables[letter - 'A'].number; }
  // Evaluates a statement on a scratch buffer as a command-line-free program step.
  double Eval(std::u16string_view statement);

  FakeHost host;
  std::unique_ptr<Machine> owner;
  Machine& m;
  std::u16string scratch;
};

// The parameter of the fixtures: compiled statements on, then off.
inline auto BothPaths() {
  return ::testing::Values(true, false);
}
std::string PathName(const ::testing::TestParamInfo<bool>& info);

}  // namespace ks700::test
