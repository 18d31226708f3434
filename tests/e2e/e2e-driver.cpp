// End-to-end driver: runs ks700-cli on one case file and compares what it prints.
// A case file holds the runner arguments, the expected exit status, the listing and
// the expected standard output (and optionally standard error), all written by hand.
//
//   # what the case shows
//   args: run LISTING --keys "{enter}"
//   exit: 0
//   --- listing            (or: --- listing-utf16, written with an FF FE mark)
//   [P0]
//   10 PRINT 5
//   --- stdout
//   | 5          |
//   --- stderr             (optional)
//   --- hex TMP/NAME       (optional, any number) a binary file in the case's folder:
//   00*520 2c010000        hexadecimal bytes; HH*N repeats a byte N times
//
// An argument EXAMPLES/NAME.bas names a bundled example (the folder given as the
// driver's third argument), so that a case runs the example file itself.
//
// A case may also name runs that must print, joined, the same standard output (a run
// cut in two by a save state), their exit statuses, and WAV files whose samples must
// join into those of another:
//   also: run LISTING --max-ticks 40 --state-out TMP/s | run --state-in TMP/s
//   also-exit: 4 0
//   same-wav: TMP/whole.wav = TMP/first.wav TMP/second.wav
// An argument FILE:TMP/NAME is the text of that file, as a shell's "$(cat FILE)".
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Case {
  std::string args;
  int exit_status = 0;
  std::string listing;
  bool listing_utf16 = false;
  std::string stdout_text;
  std::string stderr_text;
  bool has_stderr = false;
  std::vector<std::pair<std::string, std::string>> files;  // name under TMP/, bytes
  std::vector<std::string> also;                           // runs joined, split at " | "
  std::vector<int> also_exit;
  std::vector<std::string> same_wav;
};

std::vector<std::string> SplitAt(const std::string& s, const std::string& cut) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(cut, from)) != std::string::npos; from = at + cut.size())
    parts.push_back(s.substr(from, at - from));
  parts.push_back(s.substr(from));
  return parts;
}

// Hexadecimal bytes separated by blanks; "HH*N" repeats a byte N times.
bool AppendHex(const std::string& line, std::string& bytes) {
  std::istringstream in(line);
  std::string token;
  while (in >> token) {
    std::size_t star = token.find('*');
    std::string digits = token.substr(0, star);
    if (digits.empty() || digits.size() % 2 != 0) return false;
    std::string run;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      char* end = nullptr;
      std::string pair = digits.substr(i, 2);
      long v = std::strtol(pair.c_str(), &end, 16);
      if (*end != 0) return false;
      run += static_cast<char>(v);
    }
    long count = star == std::string::npos ? 1 : std::atol(token.c_str() + star + 1);
    if (count < 1) return false;
    for (long k = 0; k < count; ++k) bytes += run;
  }
  return true;
}

bool ReadCase(const std::string& path, Case& c, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string line, section;
  bool has_listing = false;
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) == 0) {
      section = line.substr(4);
      if (section == "listing" || section == "listing-utf16") {
        has_listing = true;
        c.listing_utf16 = section == "listing-utf16";
        section = "listing";
      }
      if (section == "stderr") c.has_stderr = true;
      if (section.rfind("hex TMP/", 0) == 0) {
        c.files.emplace_back(section.substr(8), "");
        section = "hex";
      }
      continue;
    }
    if (section.empty()) {
      if (line.empty() || line[0] == '#') continue;
      if (line.rfind("args:", 0) == 0)
        c.args = line.substr(5);
      else if (line.rfind("exit:", 0) == 0)
        c.exit_status = std::atoi(line.c_str() + 5);
      else if (line.rfind("also:", 0) == 0)
        c.also = SplitAt(line.substr(5), " | ");
      else if (line.rfind("also-exit:", 0) == 0) {
        std::istringstream statuses(line.substr(10));
        for (int v; statuses >> v;) c.also_exit.push_back(v);
      } else if (line.rfind("same-wav:", 0) == 0)
        c.same_wav.push_back(line.substr(9));
      else {
        error = "unknown header line: " + line;
        return false;
      }
    } else if (section == "listing") {
      c.listing += line + "\n";
    } else if (section == "stdout") {
      c.stdout_text += line + "\n";
    } else if (section == "stderr") {
      c.stderr_text += line + "\n";
    } else if (section == "hex") {
      if (!AppendHex(line, c.files.back().second)) {
        error = "bad hexadecimal line: " + line;
        return false;
      }
    } else {
      error = "unknown section: " + section;
      return false;
    }
  }
  if (!has_listing) c.listing.clear();
  return true;
}

// Splits arguments at blanks; double quotes group, and inside them \" and \\ escape.
std::vector<std::string> SplitArgs(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
        cur += s[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ' ' || c == '\t') {
      if (any || !cur.empty()) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any || !cur.empty()) out.push_back(cur);
  return out;
}

std::string Utf16Bytes(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char b = utf8[i];
    unsigned cp;
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
    cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += len;
    out += static_cast<char>(cp & 0xFF);
    out += static_cast<char>((cp >> 8) & 0xFF);
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int Run(const std::string& program, const std::vector<std::string>& args,
        const std::string& out_path, const std::string& err_path) {
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen(out_path.c_str(), "w", stdout);
    std::freopen(err_path.c_str(), "w", stderr);
    std::freopen("/dev/null", "r", stdin);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ShowDifference(const char* what, const std::string& expected, const std::string& actual) {
  std::cerr << "--- " << what << " differs\n--- expected:\n"
            << expected << "--- actual:\n"
            << actual << "---\n";
}

// Runs the case once; on a difference tells what differed, `label` naming the run.
bool RunAndCompare(const std::string& program, const std::vector<std::string>& args, const Case& c,
                   const std::string& base, const char* label) {
  std::string out_path = base + "/stdout", err_path = base + "/stderr";
  int status = Run(program, args, out_path, err_path);
  std::string out = ReadFile(out_path), err = ReadFile(err_path);
  // The case's folder is named TMP in what a case expects, as in its arguments.
  for (std::string* text : {&out, &err})
    for (std::size_t at = text->find(base); at != std::string::npos; at = text->find(base, at))
      text->replace(at, base.size(), "TMP");
  bool ok = true;
  if (status != c.exit_status) {
    std::cerr << "exit status " << status << ", expected " << c.exit_status << label << "\n";
    ok = false;
  }
  if (out != c.stdout_text) {
    ShowDifference(("stdout" + std::string(label)).c_str(), c.stdout_text, out);
    ok = false;
  }
  if (c.has_stderr && err != c.stderr_text) {
    ShowDifference(("stderr" + std::string(label)).c_str(), c.stderr_text, err);
    ok = false;
  }
  if (!ok && !err.empty() && !c.has_stderr) std::cerr << "stderr was:\n" << err;
  return ok;
}

// The runs one after the other, their standard output joined, against the case's.
bool RunJoined(const std::string& program, const std::vector<std::vector<std::string>>& runs,
               const Case& c, const std::string& base, const char* label) {
  std::string joined, errors;
  bool ok = true;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::string out_path = base + "/stdout", err_path = base + "/stderr";
    int status = Run(program, runs[i], out_path, err_path);
    joined += ReadFile(out_path);
    errors += ReadFile(err_path);
    int expected = i < c.also_exit.size() ? c.also_exit[i] : 0;
    if (status != expected) {
      std::cerr << "joined run " << i + 1 << ": exit status " << status << ", expected " << expected
                << label << "\n";
      ok = false;
    }
  }
  for (std::size_t at = joined.find(base); at != std::string::npos; at = joined.find(base, at))
    joined.replace(at, base.size(), "TMP");
  if (joined != c.stdout_text) {
    ShowDifference(("joined stdout" + std::string(label)).c_str(), c.stdout_text, joined);
    ok = false;
  }
  if (!ok && !errors.empty()) std::cerr << "stderr was:\n" << errors;
  return ok;
}

// "WHOLE = PART PART...": the samples after each 44-byte header, joined, are the whole's.
bool SameWav(const std::vector<std::string>& words, const char* label) {
  if (words.size() < 3 || words[1] != "=") {
    std::cerr << "same-wav needs WHOLE = PART...\n";
    return false;
  }
  auto samples = [](const std::string& path) {
    std::string bytes = ReadFile(path);
    return bytes.size() < 44 ? std::string() : bytes.substr(44);
  };
  std::string whole = samples(words[0]), joined;
  for (std::size_t i = 2; i < words.size(); ++i) joined += samples(words[i]);
  if (whole.empty() || whole != joined) {
    std::cerr << "same-wav" << label << ": " << whole.size() << " samples in the whole, "
              << joined.size() << " joined" << (whole.size() == joined.size() ? ", differing" : "")
              << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: e2e-driver KS700-CLI CASE-FILE [EXAMPLES-FOLDER]\n";
    return 2;
  }
  std::string program = argv[1], case_path = argv[2];
  std::string examples = argc == 4 ? argv[3] : "";
  Case c;
  std::string error;
  if (!ReadCase(case_path, c, error)) {
    std::cerr << error << "\n";
    return 2;
  }
  char dir_template[] = "/tmp/ks700-e2e-XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (dir == nullptr) {
    std::cerr << "cannot make a temporary folder\n";
    return 2;
  }
  std::string base = dir;
  std::string listing_path = base + "/listing.bas";
  {
    std::ofstream out(listing_path, std::ios::binary);
    out << (c.listing_utf16 ? Utf16Bytes(c.listing) : c.listing);
  }
  for (const auto& [name, bytes] : c.files) {
    std::ofstream out(base + "/" + name, std::ios::binary);
    out << bytes;
  }
  if (examples.empty() && (c.args + " ").find("EXAMPLES/") != std::string::npos) {
    std::cerr << "the case runs an example, but no examples folder was given\n";
    return 2;
  }
  auto arguments = [&](const std::string& line) {
    std::vector<std::string> args = SplitArgs(line);
    for (auto& a : args) {
      if (a == "LISTING") a = listing_path;
      if (a.rfind("TMP/", 0) == 0) a = base + a.substr(3);
      if (a.rfind("EXAMPLES/", 0) == 0) a = examples + a.substr(8);
      // FILE:TMP/NAME: the text a run before it wrote there, as "$(cat FILE)" gives it.
      if (a.rfind("FILE:", 0) == 0) {
        a = ReadFile(base + a.substr(8));
        while (!a.empty() && a.back() == '\n') a.pop_back();
      }
    }
    return args;
  };
  // A run is checked twice: as it stands and with every statement on the normal path.
  bool ok = true;
  for (bool plain : {false, true}) {
    std::vector<std::string> args = arguments(c.args);
    if (plain && (args.empty() || args[0] != "run")) break;
    if (plain) args.push_back("--no-compile");
    const char* label = plain ? " (with --no-compile)" : "";
    ok = RunAndCompare(program, args, c, base, label) && ok;
    if (!c.also.empty()) {
      std::vector<std::vector<std::string>> runs;
      for (const auto& line : c.also) {
        runs.push_back(arguments(line));
        if (plain) runs.back().push_back("--no-compile");
      }
      ok = RunJoined(program, runs, c, base, label) && ok;
    }
    for (const auto& line : c.same_wav) ok = SameWav(arguments(line), label) && ok;
  }
  std::string cleanup = "rm -rf '" + base + "'";
  if (std::system(cleanup.c_str()) != 0) std::cerr << "could not remove " << base << "\n";
  return ok ? 0 : 1;
}
