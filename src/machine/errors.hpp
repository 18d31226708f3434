// Error reporting: the pending ErrorCode, the device's error text on the display and
// the detailed report in the ErrorDetail. Errors are values, never exceptions: every
// caller tests ErrorPending after a call that can raise and returns at once.
#pragma once

#include <initializer_list>
#include <string>

#include "machine/machine.hpp"
#include "machine/messages.hpp"
#include "machine/text.hpp"

namespace ks700 {

void RaiseError(Machine& m, int code);
void AppendDetailReport(Machine& m);

// The usual sequence of a raiser: message into the ErrorDetail, report, raise.
void ReportError(Machine& m, int code, msg::Id id, std::initializer_list<FormatArg> args = {});
// Message and report without raising (the page-not-in-use halts, DATA notes).
void NoteError(Machine& m, msg::Id id, std::initializer_list<FormatArg> args = {});
// The message alone, replacing what the ErrorDetail held (a raise without a report).
void WriteErrorMessage(Machine& m, msg::Id id, std::initializer_list<FormatArg> args = {});
// An empty ErrorDetail (a run start, READY).
void ClearErrorDetail(Machine& m);

// The English of the ErrorDetail: its message and its report from the values they were
// written with; the listing's excerpt stays as it is.
std::u16string ErrorDetailEnglish(const Machine& m, TokenNamer name_token);

inline bool ErrorPending(const Machine& m) {
  return m.engine.ErrorCode != 0;
}

}  // namespace ks700
