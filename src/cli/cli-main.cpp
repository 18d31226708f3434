// ks700-cli: runs a listing headless and prints what the LCD shows, frame by frame.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "examples-command.hpp"
#include "frame-timeline.hpp"
#include "ks700/session.hpp"
#include "ks700/text.hpp"
#include "play/player.hpp"
#include "program-pages.hpp"
#include "runner.hpp"
#include "sheet-command.hpp"

namespace {

using namespace ks700;

// The result is the exit status for bad usage, so a caller can write `return Usage(...)` and main
// hands the 2 on to the shell. Both the problem and the usage text go to stderr, which keeps
// stdout free for a command's real output.
int Usage(const std::string& problem) {
  std::string usage = help::UsageText(help::CliPage());
  std::fprintf(stderr, "ks700-cli: %s\n%s", problem.c_str(), usage.c_str());
  return 2;
}

// Takes the whole text or nothing: `12` passes, while `12x` and an empty text fail. strtoll clamps
// a number too big for it to the end of its range, so the bounds refuse that too as long as `low`
// and `high` lie inside those ends. `value` is written only on success.
bool ParseNumber(const char* text, long long low, long long high, long long& value) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != 0 || v < low || v > high) return false;
  value = v;
  return true;
}

// The run command's options: each with the message its missing or wrong value gets, and
// what it sets. A value may be empty only where `empty_ok`.
struct RunOption {
  const char* name;
  // A flag's `apply` gets an empty string, not null, and an argument after the flag is left for
  // the loop in RunCommand.
  bool takes_value;
  bool empty_ok;
  std::string needs;  // the usage message for a missing or wrong value
  // False when the value is wrong; `error` then says why, or stays empty for `needs`.
  bool (*apply)(cli::RunOptions& o, const char* value, std::string& error);
};

// RunCommand looks options up here by exact name, so a new option needs only an entry. The lambdas
// must capture nothing, or they would not convert to the plain function pointer in `apply`.
const RunOption kRunOptions[] = {
    {"--page", true, false, "--page needs a page from 0 to 9",
     [](cli::RunOptions& o, const char* v, std::string&) {
       long long n;
       if (!ParseNumber(v, 0, 9, n)) return false;
       o.page = static_cast<int>(n);
       // Tells an explicit `--page 0` from no --page at all.
       o.page_given = true;
       return true;
     }},
    {"--command", false, false, "",
     [](cli::RunOptions& o, const char*, std::string&) { return o.command_line = true; }},
    {"--keys", true, true, "--keys needs a script",
     [](cli::RunOptions& o, const char* v, std::string& error) {
       // A message the parser puts in `error` is shown instead of `needs`.
       return cli::ParseKeyScript(FromUtf8(v), o.keys, error);
     }},
    {"--max-ticks", true, false, "--max-ticks needs a count",
     [](cli::RunOptions& o, const char* v, std::string&) {
       // Parsed straight into the option, which stays as it was when the count is refused. The
       // upper bound is below the value strtoll clamps to, so an overflowing count fails.
       return ParseNumber(v, 1, 1LL << 62, o.max_ticks);
     }},
    {"--show-ticks", false, false, "",
     [](cli::RunOptions& o, const char*, std::string&) { return o.show_ticks = true; }},
    {"--detail", false, false, "",
     [](cli::RunOptions& o, const char*, std::string&) {
       // Shares its field with --detail=line, so the later of the two on the command line wins.
       o.detail = cli::RunOptions::Detail::kReport;
       return true;
     }},
    {"--detail=line", false, false, "",
     [](cli::RunOptions& o, const char*, std::string&) {
       o.detail = cli::RunOptions::Detail::kLine;
       return true;
     }},
    {"--show-time", false, false, "",
     [](cli::RunOptions& o, const char*, std::string&) { return o.show_time = true; }},
    {"--vars", false, false, "",
     [](cli::RunOptions& o, const char*, std::string&) { return o.vars = true; }},
    {"--glyphs", false, false, "",
     [](cli::RunOptions& o, const char*, std::string&) { return o.glyphs = true; }},
    {"--seed", true, false, "--seed needs a number from 0 to 4294967295",
     [](cli::RunOptions& o, const char* v, std::string&) {
       long long n;
       if (!ParseNumber(v, 0, 4294967295LL, n)) return false;
       // The range check above keeps the number within 32 bits, so the cast loses nothing. The
       // flag set next lets 0 be a seed like any other.
       o.seed = static_cast<std::uint32_t>(n);
       o.has_seed = true;
       return true;
     }},
    {"--no-compile", false, false, "",
     [](cli::RunOptions& o, const char*, std::string&) {
       // Set apart from the return, unlike in the flags that turn something on: `return o.compile
       // = false` would report the value as wrong.
       o.compile = false;
       return true;
     }},
    {"--auto-enter", false, false, "",
     [](cli::RunOptions& o, const char*, std::string&) { return o.auto_enter = true; }},
    {"--key-mode", true, true, "--key-mode needs device or ascii",
     [](cli::RunOptions& o, const char* v, std::string&) {
       const std::string mode = v;
       // An empty value is let through by `empty_ok` but fails here, and ends in the same message.
       if (mode != "device" && mode != "ascii") return false;
       o.ascii_mode = mode == "ascii";
       o.key_mode_given = true;
       return true;
     }},
    {"--settings", true, false, "--settings needs a FILE",
     [](cli::RunOptions& o, const char* v, std::string&) {
       o.settings_path = FromUtf8(v);
       return true;
     }},
    {"--var-file", true, false, "--var-file needs a FILE",
     [](cli::RunOptions& o, const char* v, std::string&) {
       o.var_file = FromUtf8(v);
       return true;
     }},
    {"--break", true, false, "--break needs a line such as P0-30",
     [](cli::RunOptions& o, const char* v, std::string&) {
       // Repeated options add up here, where most others overwrite. The text is not checked at
       // this point.
       o.breaks.push_back(FromUtf8(v));
       return true;
     }},
    {"--record", true, false, "--record needs a FILE",
     [](cli::RunOptions& o, const char* v, std::string&) {
       o.record_path = v;
       return true;
     }},
    {"--state-in", true, false, "--state-in needs a FILE",
     [](cli::RunOptions& o, const char* v, std::string&) {
       o.state_in = FromUtf8(v);
       return true;
     }},
    {"--state-out", true, false, "--state-out needs a FILE",
     [](cli::RunOptions& o, const char* v, std::string&) {
       o.state_out = FromUtf8(v);
       return true;
     }},
    {"--trace", false, false, "",
     [](cli::RunOptions& o, const char*, std::string&) { return o.trace = true; }},
    {"--clipboard", true, true, "--clipboard needs a text",
     [](cli::RunOptions& o, const char* v, std::string&) {
       o.clipboard = FromUtf8(v);
       return true;
     }},
    {"--snap", true, false, "--snap needs a FILE",
     [](cli::RunOptions& o, const char* v, std::string&) {
       o.snap_path = v;
       return true;
     }},
    {"--wav", true, false, "--wav needs a file",
     [](cli::RunOptions& o, const char* v, std::string&) {
       o.wav_path = v;
       return true;
     }},
    {"--gif", true, false, "--gif needs a FILE",
     [](cli::RunOptions& o, const char* v, std::string&) {
       o.gif_path = v;
       return true;
     }},
    {"--gif-scale", true, false,
     "--gif-scale needs a scale from 1 to " + std::to_string(gif::kGifMaxScale),
     [](cli::RunOptions& o, const char* v, std::string&) {
       long long n;
       if (!ParseNumber(v, 1, gif::kGifMaxScale, n)) return false;
       o.gif_scale = static_cast<int>(n);
       return true;
     }},
};

int RunCommand(int argc, char** argv) {
  cli::RunOptions o;
  // Options and the listing may come in any order; the arguments before index 2 are the program
  // and the command `run`.
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // An option's value never looks like the next option: `--snap --max-ticks 5` lacks
    // the FILE rather than writing a picture named --max-ticks.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) return nullptr;
      const char* next = argv[i + 1];
      // Two dashes and a letter mark an option, so `-5` still counts as a value and gets its
      // option's own message. The tests run left to right and stop at the end of a short text; the
      // cast is needed because isalpha is undefined for negative chars.
      if (next[0] == '-' && next[1] == '-' && std::isalpha(static_cast<unsigned char>(next[2])))
        return nullptr;
      // Moves the loop's index on, so that the value is not read again as an option or a listing.
      return argv[++i];
    };
    const RunOption* option = nullptr;
    for (const RunOption& r : kRunOptions)
      if (a == r.name) option = &r;
    if (option != nullptr) {
      // Null stands for a missing value, which the next test must catch before `*v` is read.
      const char* v = option->takes_value ? value() : "";
      std::string error;
      if (v == nullptr || (!option->empty_ok && option->takes_value && *v == 0) ||
          !option->apply(o, v, error))
        return Usage(error.empty() ? option->needs : error);
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (!o.has_listing) {
      o.listing = FromUtf8(a);
      o.has_listing = true;
    } else {
      return Usage("more than one listing given");
    }
  }
  // One source is enough: `run --command` passes without a listing, while `run --page 3` alone is
  // refused.
  if (!o.has_listing && !o.command_line && o.settings_path.empty() && o.state_in.empty())
    return Usage("run needs a LISTING, --settings, --command or --state-in");
  return cli::RunListing(o, std::cout, std::cerr);
}

int CheckCommand(int argc, char** argv) {
  if (argc != 3) return Usage("check needs one LISTING");
  // Declared before the session so that it is destroyed after it.
  QuietPlatform platform;
  auto session = std::make_unique<Session>(platform);
  if (!session->Open(FromUtf8(argv[2]))) {
    std::fputs(cli::LoadMessageLines(*session).c_str(), stderr);
    return 1;
  }
  const ListingSummary summary = session->Summary();
  std::string pages;
  // Each page brings its own leading space, so pages 0 and 3 give ` P0 P3`, which follows `pages`
  // directly in the summary line.
  for (const PageSummary& p : summary.pages) pages += " P" + std::to_string(p.page);
  const int lines = summary.lines;
  const int items = summary.data_items;
  std::vector<WordFinding> found = session->CheckWords();
  for (const auto& f : found) {
    // With page 0, label 30 and the word CLS the line starts `P0 30: CLS: ` and goes on with the
    // problem; the advice follows after a semicolon only if there is some.
    std::string line = "P" + std::to_string(f.page) + " " + ToUtf8(f.label) + ": " +
                       ToUtf8(f.word) + ": " + ToUtf8(f.problem);
    if (!f.advice.empty()) line += "; " + ToUtf8(f.advice);
    std::printf("%s\n", line.c_str());
  }
  // The temporary string behind `c_str()` lives until the whole printf call is done.
  std::printf("%s: pages%s; %d lines; %d DATA items\n",
              found.empty() ? "ok" : ("found " + std::to_string(found.size())).c_str(),
              pages.c_str(), lines, items);
  // Findings get 3, so a script can tell them from a listing that did not load (1) and from wrong
  // usage (2).
  return found.empty() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command given");
  std::string command = argv[1];
  // Looked for only in the command's place: `run --help` ends as an unknown option. Help that was
  // asked for goes to stdout with status 0.
  if (command == "--help" || command == "-h") {
    std::fputs(help::HelpText(help::CliPage()).c_str(), stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("ks700-cli %s\n", KS700_VERSION);
    return 0;
  }
  // The commands get the full argument list, so their own arguments start at index 2.
  if (command == "run") return RunCommand(argc, argv);
  if (command == "check") return CheckCommand(argc, argv);
  if (command == "play") return cli::play::PlayCommand(argc, argv);
  if (command == "sheet") return cli::SheetCommand(argc, argv);
  if (command == "examples") return cli::ExamplesCommand(argc, argv);
  return Usage("unknown command " + command);
}
