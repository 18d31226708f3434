// The runner's screen and the `sheet` command.
#include "cli/screen-output.hpp"

#include <cstdio>
#include <fstream>
#include <span>

#include "screen/builtin-sheet.hpp"
#include "screen/capture.hpp"
#include "screen/lcd-compose.hpp"
#include "screen/sheet-file.hpp"
#include "screen/sheet-loader.hpp"

namespace ks700::cli {

namespace {

// A failed open leaves the stream failed, so the write does nothing and the test at the end
// catches it.
bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a disk that fills up only then still makes the
  // result false.
  out.close();
  return !out.fail();
}

}  // namespace

// The machine and host are kept by reference and must outlive this object; the path is copied.
RunnerScreen::RunnerScreen(const Machine& m, Host& host, std::u16string_view listing_path)
    : m_(m), host_(host), listing_path_(listing_path) {}

void RunnerScreen::Start() {
  Reset();
}

void RunnerScreen::LoadSheet(std::u16string_view name) {
  screen::LoadNamedSkin(state_, {m_.settings, host_, listing_path_}, name);
}

void RunnerScreen::Reset() {
  screen::LoadBuiltinSkin(state_, {m_.settings, host_, listing_path_});
}

bool RunnerScreen::WriteSnap(const std::string& path, std::ostream& err) {
  // The encoder reads the back buffer, so the LCD has to be composed into it first.
  screen::ComposeLcd(state_, m_);
  if (WriteBytes(path, screen::EncodeCapture(state_.back_buffer))) return true;
  err << "ks700-cli: cannot write " << path << "\n";
  return false;
}

int SheetCommand(int argc, char** argv) {
  // `ks700-cli sheet FILE` makes argc 3, with FILE in argv[2].
  if (argc != 3) {
    std::fprintf(stderr, "ks700-cli: sheet needs one FILE\n");
    return 2;
  }
  Settings settings;
  std::vector<std::uint8_t> sheet(screen::kSheetPixelBytes);
  // The span's extent is fixed, so the vector must hold exactly kSheetPixelBytes.
  std::span<std::uint8_t, screen::kSheetPixelBytes> pixels(sheet.data(), sheet.size());
  screen::DrawBuiltinSheet(pixels);
  screen::ColourTable colours;
  screen::BuildBuiltinColours(settings, colours);
  if (!WriteBytes(argv[2], screen::EncodeSheetFile(pixels, colours))) {
    std::fprintf(stderr, "ks700-cli: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

}  // namespace ks700::cli
