// The save-state reader: any bytes offered as a state either load or are refused; a
// refused state leaves the running machine as it was, a loaded one runs on.
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz-support.hpp"
#include "state/save-state.hpp"

using namespace ks700;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryHost host;
  host.files[u"F.BAS"].assign({'[', 'P', '0', ']', '\n', '1', '0', ' ', 'A', '=', 'A', '+',
                               '1', ':', 'P', 'R', 'I',  'N', 'T', ' ', 'A', ';', '$', '\n',
                               '2', '0', ' ', 'G', 'O',  'T', 'O', ' ', '1', '0', '\n'});
  Session session(host);
  if (!session.Open(u"F.BAS")) std::abort();
  session.Run();
  for (int i = 0; i < 5; ++i) session.Tick();
  std::vector<std::uint8_t> before, after;
  std::u16string message;
  if (!session.SaveState(before, message)) std::abort();
  // Half of the inputs get a good checksum, so that the fields behind it are read.
  std::vector<std::uint8_t> bytes(data, data + size);
  if (size > 0 && (data[0] & 1) != 0) state::Seal(bytes);
  if (!session.LoadState(bytes, message)) {
    if (message.empty()) std::abort();
    if (!session.SaveState(after, message) || after != before) std::abort();
    return 0;
  }
  const fuzz::Press enter{13, {}};
  fuzz::Drive(session, {&enter, 1}, 500, 20);
  return 0;
}
