// The check's record of a line: every item the scanner read in it, in order, with where
// it stands, so that statement shapes can be judged after the words. Built by the word
// check while it reads; read only by the shape check.
#pragma once

#include <string>
#include <vector>

#include "machine/machine.hpp"

namespace ks700 {

struct LineItem {
  int code = 0;  // the token code the scanner gave
  TextPos start = nullptr;
  TextPos end = nullptr;
  int depth = 0;       // parentheses around it: a subscript's or a call's contents are deeper
  double number = 0;   // a numeric constant's value
  int characters = 0;  // a string constant's characters, escapes counted as one
  TextPos cut7 = nullptr, cut30 = nullptr;  // where a constant's 7th and 30th end
};

struct CheckedLine {
  int page = 0;
  int line = 0;  // the slot
  const char16_t* label = u"";
  std::vector<LineItem> items;  // ':' included; skipped statements hold their keyword only
};

}  // namespace ks700
