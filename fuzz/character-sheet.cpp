// An external character sheet: the input is the picture file that GLOAD names, loaded
// from a running program and drawn on the LCD.
#include "fuzz/fuzz-support.hpp"

using namespace ks700;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryHost host;
  host.files[u"S.BMP"].assign(data, data + size);
  Session session(host);
  fuzz::MemoryFolder folder;
  session.SetCaptureFolder(&folder);
  session.OpenText(u"[P0]\n10 GLOAD \"S.BMP\":PRINT \"AB\\PI\\EX\";:MODE 7\n20 PRINT \"\\DG12\"\n",
                   u"F.BAS");
  session.Run();
  const fuzz::Press enter{13, {}};
  fuzz::Drive(session, {&enter, 1}, 40, 10);
  session.Capture();
  return 0;
}
