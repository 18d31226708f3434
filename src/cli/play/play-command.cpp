// `ks700-cli play`: the arguments, then the player.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "examples-command.hpp"
#include "ks700/text.hpp"
#include "play/player.hpp"

namespace ks700::cli::play {

namespace {

// Returns the exit status for wrong arguments, so callers can return its result directly.
int Usage(const std::string& problem) {
  std::fprintf(stderr,
               "ks700-cli: %s\n"
               "usage: ks700-cli play [LISTING | --example NAME] [--page N]\n"
               "                      [--key-mode device|ascii] [--settings FILE] [--text]\n",
               problem.c_str());
  return 2;
}

}  // namespace

int PlayCommand(int argc, char** argv) {
  PlayOptions o;
  std::string example;
  // Starts at 2, behind the program name and the word play.
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Null when the option is the last argument; each option that takes a value tests for that
    // before using it, then skips it with ++i.
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--page") {
      // The length test comes before the digit test, so "12" is refused and not read as page 1.
      if (v == nullptr || std::string(v).size() != 1 || v[0] < '0' || v[0] > '9')
        return Usage("--page needs a page from 0 to 9");
      o.page = v[0] - '0';
      o.page_given = true;
      ++i;
    } else if (a == "--key-mode") {
      // A missing value becomes an empty mode, which the next test refuses like any wrong word.
      std::string mode = v ? v : "";
      if (mode != "device" && mode != "ascii") return Usage("--key-mode needs device or ascii");
      o.ascii_mode = mode == "ascii";
      o.key_mode_given = true;
      ++i;
    } else if (a == "--settings") {
      if (v == nullptr || *v == 0) return Usage("--settings needs a FILE");
      o.settings_path = v;
      ++i;
    } else if (a == "--example") {
      if (v == nullptr || *v == 0)
        return Usage("--example needs a NAME (ks700-cli examples lists them)");
      example = v;
      ++i;
    } else if (a == "--text") {
      o.text_view = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (!o.has_listing) {
      o.listing = FromUtf8(a);
      o.has_listing = true;
    } else {
      return Usage("more than one listing given");
    }
  }
  // Checked after the loop, so the clash is found whichever of the two came first.
  if (!example.empty()) {
    if (o.has_listing) return Usage("give a LISTING or --example NAME, not both");
    std::filesystem::path listing;
    std::string error;
    if (!FindExample(example, listing, error)) {
      std::fprintf(stderr, "ks700-cli: %s\n", error.c_str());
      return 1;
    }
    o.listing = FromUtf8(listing.string());
    o.has_listing = true;
  }
  // Comes after the argument checks, so a wrong option is reported even when input or output is a
  // pipe.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr,
                 "ks700-cli: play needs a terminal; for a scripted run use: ks700-cli run "
                 "LISTING --keys ...\n");
    return 2;
  }
  // Must run before the player: it compares nl_langinfo(CODESET) with UTF-8 and ncurses takes its
  // character set from the locale. Without this call the program stays in the C locale.
  std::setlocale(LC_ALL, "");
  return RunPlayer(o);
}

}  // namespace ks700::cli::play
