// A machine for the function tests: runs one statement as a program step, reads back
// a value through Z or a text through $, and gives the message of the error detail.
#pragma once

#include <string>

#include "machine/text.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {

struct ErrorCase {
  std::u16string statement;
  int code;
  std::u16string message;
};

class FunctionTest : public MachineTest {
 protected:
  void Step(std::u16string_view statement) {
    m.engine.ErrorCode = 0;
    m.engine.ErrorDetail[0] = 0;
    m.engine.RunState = run::kRunning;
    m.engine.StatementContext = context::kNone;
    Eval(statement);
  }
  // The value of an expression, assigned to Z so that it passes a primary's tests.
  double ValueOf(std::u16string_view expression) {
    Step(u"Z=" + std::u16string(expression));
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(expression) << ": " << ToUtf8(Message());
    return m.eval.Variables[25].number;
  }
  // The text of a string expression, assigned to $ (which keeps 30 characters).
  std::u16string TextOf(std::u16string_view expression) {
    Step(u"$=" + std::u16string(expression));
    EXPECT_EQ(m.engine.ErrorCode, 0) << ToUtf8(expression) << ": " << ToUtf8(Message());
    return std::u16string(View(m.eval.Variables[kDollarSlot].text));
  }
  // The message part of the error detail, without the position report after it; unlike
  // DetailMessage it keeps the line breaks inside the MID$ warnings.
  std::u16string Message() const {
    std::u16string d = Detail();
    return d.substr(0, d.find(u"\r\n\r\n"));
  }
  void ExpectError(const ErrorCase& c) {
    Step(c.statement);
    EXPECT_EQ(m.engine.ErrorCode, c.code) << ToUtf8(c.statement);
    EXPECT_EQ(Message(), c.message) << ToUtf8(c.statement);
  }
  void SetAngleUnit(int unit) { m.settings.AngleMode = unit; }
};

inline constexpr int kDeg = 0, kRad = 1, kGra = 2;

}  // namespace ks700::test
