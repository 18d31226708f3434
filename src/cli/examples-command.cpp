// ks700-cli examples: the example programs by name, each with its description line.
#include "examples-command.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "ks700/text.hpp"
#include "listing-description.hpp"

namespace ks700::cli {

namespace fs = std::filesystem;

namespace {

struct Example {
  std::string name;  // the file name without .bas
  fs::path path;
};

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

std::vector<fs::path> Candidates() {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) out.push_back(self.parent_path() / KS700_EXAMPLES_FROM_BIN);
  out.push_back(KS700_SOURCE_EXAMPLES);
  out.push_back(KS700_INSTALLED_EXAMPLES);
  return out;
}

std::vector<Example> ListExamples(const fs::path& folder) {
  std::vector<Example> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& p = entry.path();
    if (p.extension() != ".bas" || !entry.is_regular_file(ec)) continue;
    out.push_back({p.stem().string(), p});
  }
  std::sort(out.begin(), out.end(),
            [](const Example& a, const Example& b) { return a.name < b.name; });
  return out;
}

std::string Description(const fs::path& listing) {
  std::ifstream in(listing, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return ToUtf8(ListingDescription(DecodeListingBytes(bytes)));
}

std::string NoFolder() {
  std::string where;
  for (const fs::path& p : Candidates()) where += "\n  " + p.lexically_normal().string();
  return "no examples folder found; looked in:" + where;
}

}  // namespace

fs::path ExamplesFolder() {
  for (const fs::path& p : Candidates())
    if (IsFolder(p)) return p.lexically_normal();
  return {};
}

bool FindExample(const std::string& name, fs::path& listing, std::string& error) {
  fs::path folder = ExamplesFolder();
  if (folder.empty()) {
    error = NoFolder();
    return false;
  }
  std::string stem = name;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".bas") == 0)
    stem.resize(stem.size() - 4);
  std::vector<Example> examples = ListExamples(folder);
  std::string names;
  for (const Example& e : examples) {
    if (e.name == stem) {
      listing = e.path;
      return true;
    }
    names += (names.empty() ? "" : ", ") + e.name;
  }
  error = "no example named " + name + "; the examples are: " + names +
          " (ks700-cli examples describes them)";
  return false;
}

int ExamplesCommand(int argc, char** /*argv*/) {
  if (argc != 2) {
    std::fprintf(stderr, "ks700-cli: examples takes no arguments\n");
    return 2;
  }
  fs::path folder = ExamplesFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "ks700-cli: %s\n", NoFolder().c_str());
    return 1;
  }
  std::vector<Example> examples = ListExamples(folder);
  std::size_t width = 0;
  for (const Example& e : examples) width = std::max(width, e.name.size());
  for (const Example& e : examples) {
    std::string description = Description(e.path);
    std::printf("%-*s  %s\n", static_cast<int>(width), e.name.c_str(),
                description.empty() ? "-" : description.c_str());
  }
  std::printf("\n%zu examples in %s; open one with: ks700-cli play --example NAME\n",
              examples.size(), folder.string().c_str());
  return 0;
}

}  // namespace ks700::cli
