// Scan memo: what NextItem does at each position of the loaded listing text, learnt on
// first reading and replayed afterwards. Positions in other buffers (typed lines, INPUT
// answers) are always read by the scanner itself.
#pragma once

#include <cstdint>

#include "machine/machine.hpp"

namespace ks700::eval {

// Builds the tables for the loaded listing on first use; false when there is none.
bool EnsureFastTables(Machine& m);
// Writes a pending word and frees the tables: called before the listing text goes.
void DropFastPaths(Machine& m);

// NextItem at listing offset `pos` when it has no entry yet: reads it with the scanner
// and keeps what it did if it can be replayed.
int LearnItem(Machine& m, std::uint32_t pos);
// The entry for the item NextItem would read at offset `pos`, learnt without changing
// the machine; nullptr when that item takes the normal path.
const ScanMemo* PeekItem(Machine& m, std::uint32_t pos);

// The listing offset of p, when p lies in the text the tables were built for.
// Addresses are compared as integers: p may lie in any buffer, or be null.
inline bool ListingOffset(const Machine& m, TextPos p, std::uint32_t& off) {
  std::uintptr_t d =
      (reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(m.fast.text)) /
      sizeof(char16_t);
  if (m.fast.text == nullptr || d >= m.fast.size) return false;
  off = static_cast<std::uint32_t>(d);
  return true;
}

}  // namespace ks700::eval
