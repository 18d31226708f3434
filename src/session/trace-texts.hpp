// Trace texts: the trace view built from the machine as it stands (read only).
#pragma once

#include <string>

#include "ks700/trace-view.hpp"
#include "machine/machine.hpp"

namespace ks700 {

// A variable's field: "%g" of a number, a string between quotation marks and escaped;
// empty for a slot never assigned (the field then keeps what it showed).
std::u16string TraceValueText(const VariableSlot& slot);
// The NEXT text: the current line's label, a blank, then its statement text up to the
// line's end, with the black diamond just before the unit where the next step starts:
// the ResumePoint, or the ScanCursor when only that stands in the line (no diamond when
// neither does); cut to 1023 units. Empty without a listing.
std::u16string TraceNextText(const Machine& m);

// TRACE2's table of the slots 26 to 221: "%03d : " and the value ("---" when never
// assigned), a blank, and a line break (CR LF) after every fifth slot.
std::u16string Trace2Text(const Machine& m);

// Refresh (before a traced statement, after a command-line or INPUT entry): the old NEXT
// becomes LAST, or on the command line the typed line does; then the new NEXT, $, the
// assigned variables among A to Z and the context.
void RefreshTraceTexts(TraceWindowTexts& texts, const Machine& m);

std::u16string ErrorDetailText(const Machine& m);

}  // namespace ks700
