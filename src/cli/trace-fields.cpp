// Changed trace fields for the runner's trace and the player's trace view.
#include "trace-fields.hpp"

namespace ks700::cli {

namespace {

// The writable twin of FieldText: 0 is $, and 1 to 26 map to variables[0] to variables[25], so
// `field` must stay within 0 to 26.
std::u16string& Field(TraceWindowTexts& texts, int field) {
  return field == 0 ? texts.dollar : texts.variables[field - 1];
}

}  // namespace

const std::u16string& FieldText(const TraceWindowTexts& texts, int field) {
  return field == 0 ? texts.dollar : texts.variables[field - 1];
}

std::u16string FieldLabel(int field) {
  return field == 0 ? std::u16string(kTraceDollarLabel) : TraceVariableLabel(field - 1);
}

std::vector<int> TakeChangedFields(TraceWindowTexts& shown, const TraceWindowTexts& now) {
  std::vector<int> changed;
  for (int field = 0; field <= 26; ++field) {
    if (FieldText(now, field) == FieldText(shown, field)) continue;
    // Taking the new text here makes a second call with the same `now` return nothing. If only B
    // differs, the result is {2}.
    Field(shown, field) = FieldText(now, field);
    changed.push_back(field);
  }
  return changed;
}

}  // namespace ks700::cli
