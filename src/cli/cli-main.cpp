// ks700-cli: runs a listing headless and prints what the LCD shows, frame by frame.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "cli/examples-command.hpp"
#include "cli/play/player.hpp"
#include "cli/runner.hpp"
#include "cli/sheet-command.hpp"
#include "gif/frame-timeline.hpp"
#include "help/program-pages.hpp"
#include "machine/text.hpp"
#include "session/session.hpp"

namespace {

using namespace ks700;

int Usage(const std::string& problem) {
  std::string usage = help::UsageText(help::CliPage());
  std::fprintf(stderr, "ks700-cli: %s\n%s", problem.c_str(), usage.c_str());
  return 2;
}

bool ParseNumber(const char* text, long long low, long long high, long long& value) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != 0 || v < low || v > high) return false;
  value = v;
  return true;
}

int RunCommand(int argc, char** argv) {
  cli::RunOptions o;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // An option's value never looks like the next option: `--snap --max-ticks 5` lacks
    // the FILE rather than writing a picture named --max-ticks.
    auto value = [&](const char* name) -> const char* {
      (void)name;
      if (i + 1 >= argc) return nullptr;
      const char* next = argv[i + 1];
      if (next[0] == '-' && next[1] == '-' && std::isalpha(static_cast<unsigned char>(next[2])))
        return nullptr;
      return argv[++i];
    };
    if (a == "--page") {
      const char* v = value("--page");
      long long n;
      if (!v || !ParseNumber(v, 0, 9, n)) return Usage("--page needs a page from 0 to 9");
      o.page = static_cast<int>(n);
      o.page_given = true;
    } else if (a == "--command") {
      o.command_line = true;
    } else if (a == "--keys") {
      const char* v = value("--keys");
      if (!v) return Usage("--keys needs a script");
      std::string error;
      if (!cli::ParseKeyScript(FromUtf8(v), o.keys, error)) return Usage(error);
    } else if (a == "--max-ticks") {
      const char* v = value("--max-ticks");
      long long n;
      if (!v || !ParseNumber(v, 1, 1LL << 62, n)) return Usage("--max-ticks needs a count");
      o.max_ticks = n;
    } else if (a == "--show-ticks") {
      o.show_ticks = true;
    } else if (a == "--detail") {
      o.detail = cli::RunOptions::Detail::kReport;
    } else if (a == "--detail=line") {
      o.detail = cli::RunOptions::Detail::kLine;
    } else if (a == "--show-time") {
      o.show_time = true;
    } else if (a == "--vars") {
      o.vars = true;
    } else if (a == "--glyphs") {
      o.glyphs = true;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      long long n;
      if (!v || !ParseNumber(v, 0, 4294967295LL, n))
        return Usage("--seed needs a number from 0 to 4294967295");
      o.seed = static_cast<std::uint32_t>(n);
      o.has_seed = true;
    } else if (a == "--no-compile") {
      o.compile = false;
    } else if (a == "--auto-enter") {
      o.auto_enter = true;
    } else if (a == "--key-mode") {
      const char* v = value("--key-mode");
      std::string mode = v ? v : "";
      if (mode != "device" && mode != "ascii") return Usage("--key-mode needs device or ascii");
      o.ascii_mode = mode == "ascii";
      o.key_mode_given = true;
    } else if (a == "--settings" || a == "--var-file") {
      const char* v = value(a.c_str());
      if (!v || !*v) return Usage(a + " needs a FILE");
      (a == "--settings" ? o.settings_path : o.var_file) = FromUtf8(v);
    } else if (a == "--break") {
      const char* v = value("--break");
      if (!v || !*v) return Usage("--break needs a line such as P0-30");
      o.breaks.push_back(FromUtf8(v));
    } else if (a == "--record") {
      const char* v = value("--record");
      if (!v || !*v) return Usage("--record needs a FILE");
      o.record_path = v;
    } else if (a == "--state-in" || a == "--state-out") {
      const char* v = value(a.c_str());
      if (!v || !*v) return Usage(a + " needs a FILE");
      (a == "--state-in" ? o.state_in : o.state_out) = FromUtf8(v);
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--clipboard") {
      const char* v = value("--clipboard");
      if (!v) return Usage("--clipboard needs a text");
      o.clipboard = FromUtf8(v);
    } else if (a == "--snap") {
      const char* v = value("--snap");
      if (!v || !*v) return Usage("--snap needs a FILE");
      o.snap_path = v;
    } else if (a == "--wav") {
      const char* v = value("--wav");
      if (!v || *v == 0) return Usage("--wav needs a file");
      o.wav_path = v;
    } else if (a == "--gif") {
      const char* v = value("--gif");
      if (!v || *v == 0) return Usage("--gif needs a FILE");
      o.gif_path = v;
    } else if (a == "--gif-scale") {
      const char* v = value("--gif-scale");
      long long n;
      if (!v || !ParseNumber(v, 1, gif::kGifMaxScale, n))
        return Usage("--gif-scale needs a scale from 1 to " + std::to_string(gif::kGifMaxScale));
      o.gif_scale = static_cast<int>(n);
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (!o.has_listing) {
      o.listing = FromUtf8(a);
      o.has_listing = true;
    } else {
      return Usage("more than one listing given");
    }
  }
  if (!o.has_listing && !o.command_line && o.settings_path.empty() && o.state_in.empty())
    return Usage("run needs a LISTING, --settings, --command or --state-in");
  return cli::RunListing(o, std::cout, std::cerr);
}

int CheckCommand(int argc, char** argv) {
  if (argc != 3) return Usage("check needs one LISTING");
  QuietHost host;
  auto session = std::make_unique<Session>(host);
  if (!session->Open(FromUtf8(argv[2]))) {
    std::fputs(cli::LoadMessageLines(*session).c_str(), stderr);
    return 1;
  }
  const Machine* m = &session->State();
  std::string pages;
  int lines = 0;
  for (int p = 0; p < kPageCount; ++p) {
    const PageEntry& e = m->store.Program.entries[p];
    if (!e.used) continue;
    pages += " P" + std::to_string(p);
    lines += e.line_count;
  }
  int items = 0;
  for (const auto& r : m->builtins.DataTable) {
    if (r.kind == data::kEndMark) break;
    if (r.kind == data::kItem) ++items;
  }
  std::vector<WordFinding> found = session->CheckWords();
  for (const auto& f : found) {
    std::string line = "P" + std::to_string(f.page) + " " + ToUtf8(f.label) + ": " +
                       ToUtf8(f.word) + ": " + ToUtf8(f.problem);
    if (!f.advice.empty()) line += "; " + ToUtf8(f.advice);
    std::printf("%s\n", line.c_str());
  }
  std::printf("%s: pages%s; %d lines; %d DATA items\n",
              found.empty() ? "ok" : ("found " + std::to_string(found.size())).c_str(),
              pages.c_str(), lines, items);
  return found.empty() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command given");
  std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    std::fputs(help::HelpText(help::CliPage()).c_str(), stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("ks700-cli %s\n", KS700_VERSION);
    return 0;
  }
  if (command == "run") return RunCommand(argc, argv);
  if (command == "check") return CheckCommand(argc, argv);
  if (command == "play") return cli::play::PlayCommand(argc, argv);
  if (command == "sheet") return cli::SheetCommand(argc, argv);
  if (command == "examples") return cli::ExamplesCommand(argc, argv);
  return Usage("unknown command " + command);
}
