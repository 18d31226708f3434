// Writes the binary seeds the shell script cannot: a settings record of the defaults
// and one with every field at an edge, and a variables file with numbers and strings.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "machine/machine.hpp"
#include "session/variables-file.hpp"
#include "settings-file.hpp"

namespace {

using namespace ks700;

// The folder must already exist, as the stream creates only the file. A failed open leaves the
// stream in a failed state, so it gives false just as a failed write does.
bool Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-seeds SETTINGS_DIR VARIABLES_DIR\n");
    // Exit status 2 marks wrong arguments; 1 is kept for a seed that could not be written.
    return 2;
  }
  const std::string settings = argv[1], variables = argv[2];
  SettingsRecord r = DefaultSettingsRecord();
  SetListingPath(r, u"/tmp/demo.bas");
  auto image = EncodeSettingsRecord(r);
  bool ok = Write(settings + "/defaults", image.data(), image.size());
  // The same record is changed in place, so the edge seed keeps the listing path set above. The
  // first image was encoded before these changes and is not affected by them.
  r.AngleMode = 2;
  r.SelectedPage = 9;
  r.TickInterval = kMaxTickInterval;
  r.Zoom = 12;
  r.ExponentDigits = 9;
  r.FixedDecimals = 9;
  r.StartMode = 1;
  r.BeepVolume = 100;
  image = EncodeSettingsRecord(r);
  ok = ok && Write(settings + "/edges", image.data(), image.size());

  std::vector<std::uint8_t> file;
  for (int i = 0; i < kVariableFileRecords; ++i) {
    // Value-initialised, so name units and fields not set below stay zero.
    VariableSlot slot{};
    std::u16string name = i < 26 ? std::u16string(1, char16_t(u'A' + i))
                                 : std::u16string(u"") + char16_t(u'0' + i % 10);
    for (std::size_t k = 0; k < name.size() && k < 3; ++k) slot.name[k] = name[k];
    // The kinds take turns: i = 3 holds the number 4.5, i = 4 the text AB, and i = 5 type -1 with
    // neither set.
    if (i % 3 == 0) {
      slot.type = 0;
      slot.number = i * 1.5;
    } else if (i % 3 == 1) {
      slot.type = 1;
      slot.text[0] = u'A';
      slot.text[1] = u'B';
    } else {
      slot.type = -1;
    }
    auto rec = EncodeVariableRecord(slot);
    file.insert(file.end(), rec.begin(), rec.end());
  }
  ok = ok && Write(variables + "/mixed", file.data(), file.size());
  return ok ? 0 : 1;
}
