// Machine construction and the default host's file access.
#include "machine/machine.hpp"

#include <fstream>
#include <iterator>

#include "eval/values.hpp"
#include "machine/text.hpp"

namespace ks700 {

Machine::Machine(Host& h) : host(&h) {
  for (auto& index : store.line_index)
    for (auto& k : index.key) k = -1;
  for (int i = 0; i < kDisplayColumns; ++i) eval.DisplayBuffer[i] = u' ';
  eval.DisplayBuffer[kDisplayColumns] = 0;
  eval::InitVariables(*this);
}

bool QuietHost::ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(ToUtf8(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace ks700
