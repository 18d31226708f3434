// The TRACE window's variable fields on a terminal, where they are printed or listed
// rather than kept in edit fields: which of them changed since they were last shown.
// Works on the window's texts only.
#pragma once

#include <vector>

#include "ks700/trace-view.hpp"

namespace ks700::cli {

// A field of $ (0) or of A to Z (1 to 26), as TraceWindowTexts holds them.
const std::u16string& FieldText(const TraceWindowTexts& texts, int field);
// The label of a field: "$：", "A：" to "Z：".
std::u16string FieldLabel(int field);

// The fields of `now` (the window refreshed from the machine) whose text differs from
// `shown`, in the order $, A to Z; `shown` takes their new texts (its LAST, NEXT and
// context stay).
std::vector<int> TakeChangedFields(TraceWindowTexts& shown, const TraceWindowTexts& now);

}  // namespace ks700::cli
