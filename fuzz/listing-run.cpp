// A listing file loaded and run for a bounded number of ticks, keys arriving through
// the real key handler. The first byte chooses the start (bit 5: the command line
// instead of RUN; bits 6 and 7: the page) and how many key bytes follow it (bits 0 to
// 4); the rest is the file, UTF-16 when it starts with FF FE.
#include <algorithm>
#include <vector>

#include "fuzz/fuzz-support.hpp"

using namespace ks700;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t head = data[0];
  const std::size_t key_count = std::min<std::size_t>(head & 31, size - 1);
  std::vector<fuzz::Press> keys;
  for (std::size_t i = 0; i < key_count; ++i) keys.push_back(fuzz::KeyOfByte(data[1 + i]));
  fuzz::MemoryHost host;
  host.files[u"F.BAS"].assign(data + 1 + key_count, data + size);
  fuzz::MemoryFolder folder;
  Session session(host);
  session.SetCaptureFolder(&folder);
  if (!session.Open(u"F.BAS")) return 0;
  session.SelectPage((head >> 6) & 3);
  if (head & 32)
    session.CommandLine();
  else
    session.Run();
  fuzz::Drive(session, keys, 4000, 5);
  return 0;
}
