// The settings record: any bytes as the settings file, checked and applied to a session
// that then starts and runs; what is kept must survive writing and reading back.
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz-support.hpp"
#include "settings-file.hpp"

using namespace ks700;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryHost host;
  host.files[kSettingsFileName].assign(data, data + size);
  Session session(host);
  SettingsRecord r = ReadSettings(session, host, kSettingsFileName);
  const auto image = EncodeSettingsRecord(r);
  const SettingsRecord back = DecodeSettingsRecord(image);
  if (EncodeSettingsRecord(back) != image) std::abort();
  session.OpenText(u"[P0]\n10 PRINT SIN 30;1/3:BEEP 1\n20 PRINT \"AB\"\n", u"F.BAS");
  session.Start();
  session.Run();
  const fuzz::Press enter{13, {}};
  fuzz::Drive(session, {&enter, 1}, 200, 20);
  return 0;
}
