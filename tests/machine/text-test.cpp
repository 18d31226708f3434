// The text helpers a slot's buffer is measured with.
#include <gtest/gtest.h>

#include "machine/limits.hpp"
#include "machine/text.hpp"

namespace ks700::test {
namespace {

// Four units a step must find the first 0 as one unit a step does, whatever the units
// around it: 1 and 0x8000 and 0xFFFF are where a borrow or a sign bit could mislead it.
TEST(BufferTextLength, FindsTheFirstZeroAsTextLengthDoes) {
  for (char16_t fill : {u'A', char16_t{1}, char16_t{0x8000}, char16_t{0xFFFF}}) {
    for (int zero = 0; zero <= kSlotTextUnits; ++zero) {
      char16_t units[kSlotTextUnits];
      for (auto& u : units) u = fill;
      if (zero < kSlotTextUnits) units[zero] = 0;
      // A later 0 must not count, nor units after the first.
      if (zero + 2 < kSlotTextUnits) units[zero + 2] = 0;
      EXPECT_EQ(BufferTextLength(units, kSlotTextUnits), TextLength(units, kSlotTextUnits))
          << "fill " << static_cast<int>(fill) << ", 0 at " << zero;
    }
  }
}

}  // namespace
}  // namespace ks700::test
