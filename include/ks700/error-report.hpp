// What a front end tells a person about how a run stands: the error's place and its
// English first line, the report as the error-detail dialog shows it with the file's
// own line and the spot marked, and what a machine that waits is waiting for. Texts
// only; nothing here changes the machine.
#pragma once

#include <string>

namespace ks700 {

class Session;

// "ERR2 at P0-10 (INPUT): <the English message's first line>"; empty with no error.
std::u16string ErrorSummary(const Session& session);
// The place, the detail and its English on their own lines, then where the error stands
// in the file: the page, the line number, the file's line and column from 1, the line's
// text and a mark under the spot. Empty when there is no detail.
std::u16string ErrorReport(const Session& session);
// "INPUT at P0-20", "a PRINT wait at P0-20", ...: what the machine waits for, when a
// key would make a program go on or a typed line waits for Enter; empty otherwise.
std::u16string WaitingFor(const Session& session);
// The same for a run stopped by its tick limit inside a loop that reads KEY$.
std::u16string KeyLoopAt(const Session& session);

}  // namespace ks700
