// Writes a program's man page from the help page its --help prints, at build time:
//   ks700-man-page ks700-cli|ks700 VERSION DATE OUTPUT
#include <cstdio>
#include <string>
#include <string_view>

#include "program-pages.hpp"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: ks700-man-page ks700-cli|ks700 VERSION DATE OUTPUT\n");
    return 2;
  }
  std::string_view program = argv[1];
  const ks700::help::Page* page = nullptr;
  if (program == "ks700-cli") page = &ks700::help::CliPage();
  if (program == "ks700") page = &ks700::help::WindowPage();
  if (page == nullptr) {
    std::fprintf(stderr, "ks700-man-page: no page for %s\n", argv[1]);
    return 2;
  }
  std::string text = ks700::help::ManPage(*page, argv[2], argv[3]);
  std::FILE* out = std::fopen(argv[4], "wb");
  if (out == nullptr) {
    std::perror(argv[4]);
    return 1;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  ok = std::fclose(out) == 0 && ok;
  if (!ok) std::fprintf(stderr, "ks700-man-page: cannot write %s\n", argv[4]);
  return ok ? 0 : 1;
}
