// ks700-cli sheet: the built-in character sheet as a file.
#include "sheet-command.hpp"

#include "ks700/session.hpp"

#include <cstdio>
#include <fstream>
#include <span>

namespace ks700::cli {

namespace {

// Open, write and close errors all stay in the stream's state until the return tests it; an
// existing file is overwritten.
bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace

int SheetCommand(int argc, char** argv) {
  // argv[0] is the program and argv[1] the command word, so one FILE makes 3.
  if (argc != 3) {
    std::fprintf(stderr, "ks700-cli: sheet needs one FILE\n");
    return 2;
  }
  if (!WriteBytes(argv[2], Session::BuiltinSheetFile())) {
    std::fprintf(stderr, "ks700-cli: cannot write %s\n", argv[2]);
    // 1 stands for a failed write, 2 for a wrong call.
    return 1;
  }
  return 0;
}

}  // namespace ks700::cli
