// ks700-cli: runs a listing headless and prints what the LCD shows, frame by frame.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "cli/play/player.hpp"
#include "cli/runner.hpp"
#include "cli/sheet-command.hpp"
#include "machine/text.hpp"
#include "session/session.hpp"

namespace {

using namespace ks700;

constexpr const char* kUsage =
    "usage: ks700-cli run [LISTING] [--page N] [--command] [--keys SCRIPT]\n"
    "                     [--max-ticks N] [--show-ticks] [--detail] [--vars]\n"
    "                     [--auto-enter] [--key-mode device|ascii] [--clipboard TEXT]\n"
    "                     [--snap FILE] [--wav FILE] [--no-compile]\n"
    "                     [--seed N] [--glyphs] [--settings FILE] [--var-file FILE]\n"
    "                     [--trace]\n"
    "       ks700-cli play [LISTING] [--page N] [--key-mode device|ascii]\n"
    "                      [--settings FILE] [--text]\n"
    "       ks700-cli check LISTING\n"
    "       ks700-cli sheet FILE\n"
    "       ks700-cli --help | --version\n";

constexpr const char* kHelp =
    "ks700-cli runs a BASIC listing of the pocket computer without a window.\n"
    "\n"
    "run      loads LISTING, selects --page N (0 to 9, default 0) and runs it as the\n"
    "         RUN command does; with --command it opens the command line instead.\n"
    "         After every tick it prints the 12 LCD cells as |............| whenever\n"
    "         they change. Ticks are virtual and run back to back.\n"
    "  --keys SCRIPT   keys to press, one each time the machine waits for one:\n"
    "                  a character presses the key that types it in ASCII mode (the\n"
    "                  same key in device mode); {enter} {home} {end} {up} {down}\n"
    "                  {left} {right} {del} {bs} {ins} {tab} {stop} {run} {ready}\n"
    "                  {pi} {ex} {copy} {paste} {kp+} {kp-} {kp*} {kp/} {kp.};\n"
    "                  {shift+X} {ctrl+X} {alt+X} {ctrl+shift+X} press key X (a letter,\n"
    "                  a character's key or a key name) with the modifiers held;\n"
    "                  {{ types '{'; {wait N} lets N ticks pass.\n"
    "  --key-mode M    device or ascii (default ascii)\n"
    "  --clipboard T   the clipboard's text before the run\n"
    "  --max-ticks N   stop after N ticks (default 10000000; exit status 4, and a\n"
    "                  word on stderr)\n"
    "  --seed N        RAN#'s random sequence from seed N (0 to 4294967295); without\n"
    "                  it every run starts from the same fixed sequence\n"
    "  --glyphs        print the special characters 0x80 to 0x9F (and the yen sign,\n"
    "                  the up arrow) as Unicode look-alikes, one column each, so that\n"
    "                  a frame is 12 columns wide; by default they are escapes such\n"
    "                  as \\pi and \\ex\n"
    "  --show-ticks    start each frame line with T<tick> S<run state>\n"
    "  --detail        print the error detail at the end\n"
    "  --vars          print every assigned variable at the end\n"
    "  --auto-enter    when the keys run out, answer output waits with Enter\n"
    "  --snap FILE     at the end, write the LCD as a 392 x 88 BMP picture\n"
    "  --wav FILE      record what the run sounds as a WAV file (44100 Hz, 8-bit\n"
    "                  mono): each note from the tick it starts to the tick it\n"
    "                  stops, silence elsewhere, every tick lasting the tick\n"
    "                  interval; the run goes on until a sounding note ends\n"
    "  --settings FILE read a settings record (the desktop program's KS700CE.ini) as\n"
    "                  at start, with its messages on stderr: the interval, the\n"
    "                  page and key mode (unless --page or --key-mode are given),\n"
    "                  SET E/F/G, the scrolling waits, the BEEP volume, and the\n"
    "                  listing when no LISTING is given\n"
    "  --var-file FILE read a variables file (KS700.val, 225 records of 88 bytes)\n"
    "                  into the variables before the run\n"
    "  --trace         the TRACE window open from the start: before each statement\n"
    "                  it lets run, print NEXT： with the statement (a black diamond\n"
    "                  at the scan position) and, indented, the fields of $ and A to\n"
    "                  Z that changed; at the end, under LAST： with the statement\n"
    "                  that ran last, what it changed; BREAK in a program opens and\n"
    "                  closes it too\n"
    "  --no-compile    a diagnostic switch: every statement is read and run by the\n"
    "                  plain interpreter, without the memoised scanner and the\n"
    "                  compiled statements; what the run shows does not change\n"
    "         GLOAD looks for its sheet beside LISTING; its messages go to stderr.\n"
    "play     the device, live, in the terminal: real ticks at the tick interval, the\n"
    "         LCD as 5 x 7 dots (--text: the cells as characters, as run --glyphs\n"
    "         shows them, for small terminals; NO_COLOR set: no colours), starting as\n"
    "         the desktop program does, at the page line (READY with StartMode 1).\n"
    "         Keys: F8 or Ctrl-R RUN, Esc or Ctrl-S STOP, F9 or Ctrl-K COMMAND-LINE,\n"
    "         F11 or Ctrl-T TRACE (Tab or Enter steps), F7 or Ctrl-L reload, F12 or\n"
    "         Ctrl-E error detail, F6 Overdrive, F5 capture, F10 or Ctrl-Q quit;\n"
    "         PgUp and PgDn scroll the panel below the LCD (the arrows too while the\n"
    "         error detail is open). A LISTING that cannot be read: exit status 1.\n"
    "         Tab (with the trace view closed) turns fast-forward on and off: ticks\n"
    "         back to back, the LCD drawn some 60 times a second, no bell, the title\n"
    "         showing the speed as a multiple of the device's; waiting for a key the\n"
    "         machine ticks at its own pace.\n"
    "         ASCII mode types the characters as typed; device mode takes the keys\n"
    "         as the device's: a lower-case letter is the letter, an upper-case one\n"
    "         SHIFT with it (SHIFT+A types GOSUB), Alt+letter the ALT column (SIN),\n"
    "         Ctrl+letter the CTRL column, other characters the key that types them.\n"
    "         A key counts as held for 3 ticks; the terminal's repeat repeats it.\n"
    "         A note sounds as the terminal bell when it starts. RAN# is seeded from\n"
    "         the clock. --settings FILE reads a settings record (KS700CE.ini) and\n"
    "         opens its listing when none is given; it is not written back.\n"
    "check    loads LISTING and reports its pages, lines and DATA items; it reads\n"
    "         every statement as the interpreter does, without running it, and lists\n"
    "         by page and line the words this BASIC does not know or that no statement\n"
    "         takes, string constants left open at the line's end and escapes it cannot\n"
    "         read, with what to write instead (exit status 3 when it found any).\n"
    "sheet    writes the built-in character sheet (512 x 480, 256 colours) as a BMP\n"
    "         file, to repaint and load with GLOAD.\n"
    "\n"
    "exit status: 0 done, 1 listing not loaded, 2 usage, 3 error pending, 4 tick limit,\n"
    "             5 snapshot not written, 6 the --wav file could not be written;\n"
    "             check: 0 nothing found, 1 not loaded, 2 usage, 3 words found\n"
    "\n"
    "The device's keys, by their --keys names (the desktop program's key in brackets):\n"
    "  {enter}          [Enter] runs the line, answers INPUT, goes on after a PRINT\n"
    "                   wait or a stop\n"
    "  {stop}           [Escape, Pause] STOP: stops a run; again, resumes it\n"
    "  {run} {ready}    [F8] RUN the selected page; [F9] COMMAND-LINE (READY)\n"
    "  {home} {end}     [Home] clears the line; [End] types the last answer\n"
    "  {left} {right}   [arrows] move the cursor; {up} {down} older and newer lines\n"
    "                   of the command line's history\n"
    "  {del} {bs} {ins} [Delete] deletes under the cursor, [Backspace] before it,\n"
    "                   [Insert] inserts a blank\n"
    "  {tab}            [Tab] one step while the trace window is open\n"
    "  {ex} {pi}        [F3] the exponent sign EX; [F4] pi\n"
    "  {copy} {paste}   [Ctrl+C] [Ctrl+V] in ASCII mode\n"
    "  the desktop program only: [F1] [F2] zoom, [F5] screen capture, [F6] Overdrive\n"
    "  (5 ms ticks), [F7] reload the listing\n"
    "Key modes (--key-mode):\n"
    "  ascii   a key types the keyboard's character: A types A, Shift+A types a; the\n"
    "          special characters cannot be typed\n"
    "  device  the keys act as the device's: Shift+letter types a keyword (Shift+L\n"
    "          PRINT, Shift+H GOTO, Shift+J IF, Shift+K THEN, Shift+S FOR, Shift+G\n"
    "          NEXT, Shift+M INPUT, Shift+B RUN, Shift+C END), Shift on the top row a\n"
    "          symbol (Shift+Q !, Shift+W \"), Ctrl+letter the lower-case letter,\n"
    "          Ctrl+Shift+letter a symbol or special character (Ctrl+Shift+A a circle),\n"
    "          Alt+letter a function (Alt+A SIN, Alt+Z SQR, Alt+N RAN#)\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "ks700-cli: %s\n%s", problem.c_str(), kUsage);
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
      o.detail = true;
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
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (!o.has_listing) {
      o.listing = FromUtf8(a);
      o.has_listing = true;
    } else {
      return Usage("more than one listing given");
    }
  }
  if (!o.has_listing && !o.command_line && o.settings_path.empty())
    return Usage("run needs a LISTING, --settings or --command");
  return cli::RunListing(o, std::cout, std::cerr);
}

int CheckCommand(int argc, char** argv) {
  if (argc != 3) return Usage("check needs one LISTING");
  QuietHost host;
  auto session = std::make_unique<Session>(host);
  if (!session->Open(FromUtf8(argv[2]))) {
    std::fputs(cli::MessageLines(session->LoadMessage()).c_str(), stderr);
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
    std::printf("%s\n%s", kUsage, kHelp);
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
  return Usage("unknown command " + command);
}
