// A message the system shows: the Japanese text the device shows, with its English.
#pragma once

#include <string>

namespace ks700 {

struct Message {
  std::u16string japanese;
  std::u16string english;  // the same text when there is no other

  // Whether a front end shows the English beside the Japanese: only where it says more.
  bool EnglishDiffers() const { return !english.empty() && english != japanese; }
};

}  // namespace ks700
