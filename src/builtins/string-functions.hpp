// String and conversion functions: CSR, LEN, MID$, VAL, DEG, DMS$, HEX$.
#pragma once

#include "machine/machine.hpp"
#include "machine/text.hpp"

namespace ks700::builtins {

double CsrFunction(Machine& m);
double LenFunction(Machine& m);
double MidFunction(Machine& m);
double ValFunction(Machine& m);
double DegFunction(Machine& m);
double DmsFunction(Machine& m);
double HexFunction(Machine& m);

enum class MidFault { kNone, kStart, kEnd };
// What MID(start, count) takes of $ into out (kSlotTextUnits units), count -1 for the
// rest, with the warning it calls for; length is $'s. Inline: compiled statements take it
// at every run.
inline MidFault MidPart(const Machine& m, long long start, long long count, char16_t* out,
                        long long& length) {
  const char16_t* whole = m.eval.Variables[kDollarSlot].text;
  // Within the slot's 31 characters: a 0 in its last unit or none ends it there.
  length = static_cast<long long>(BufferTextLength(whole, kSlotTextUnits));
  if (length > kSlotTextUnits - 1) length = kSlotTextUnits - 1;
  out[0] = 0;
  if (start == 0 || start > length + 1) return MidFault::kStart;
  MidFault fault = MidFault::kNone;
  long long end = length;  // one past the last character taken, counted from 0
  if (count != -1) {
    if (start + count > length + 1) fault = MidFault::kEnd;
    if (count <= 0) return fault;
    if (start - 1 + count < end) end = start - 1 + count;
  }
  long long n = 0;
  for (long long i = start - 1; i < end; ++i) out[n++] = whole[i];
  out[n] = 0;
  return fault;
}
// What LEN gives for a string argument's text.
double LenOf(const char16_t* text);

}  // namespace ks700::builtins
