// Error reporting: the pending ErrorCode, the device's error text on the display and
// the detailed report in the ErrorDetail. Errors are values, never exceptions: every
// caller tests ErrorPending after a call that can raise and returns at once.
#pragma once

#include <initializer_list>

#include "machine/machine.hpp"
#include "machine/text.hpp"

namespace ks700 {

void RaiseError(Machine& m, int code);
void AppendDetailReport(Machine& m);

// The usual sequence of a raiser: message into the ErrorDetail, report, raise.
void ReportError(Machine& m, int code, const char16_t* format,
                 std::initializer_list<FormatArg> args = {});
// Message and report without raising (the page-not-in-use halts, DATA notes).
void NoteError(Machine& m, const char16_t* format, std::initializer_list<FormatArg> args = {});

inline bool ErrorPending(const Machine& m) {
  return m.engine.ErrorCode != 0;
}

}  // namespace ks700
