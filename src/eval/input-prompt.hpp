// INPUT's prompt step; the answer's entry and storing it are the engine's.
#pragma once

#include "machine/machine.hpp"

namespace ks700::eval {

// After the INPUT keyword and each ',': a prompt text and a variable, or the end.
void InputStep(Machine& m);
// Keeps the token and context the statement resumes with once the answer is in.
void SaveInputResume(Machine& m);

}  // namespace ks700::eval
