// ks700-cli examples: the example programs by name, each with its description line.
#include "examples-command.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "examples.hpp"
#include "ks700/text.hpp"

namespace ks700::cli {

namespace fs = std::filesystem;

namespace {

// Starts every place on a new indented line. The paths are tidied as text only, without touching
// the disk, so places that do not exist can be listed too.
std::string NoFolder() {
  std::string where;
  for (const fs::path& p : ExampleSearchPlaces()) where += "\n  " + p.lexically_normal().string();
  return "no examples folder found; looked in:" + where;
}

}  // namespace

// Sets `listing` on success and `error` on failure, never both.
bool FindExample(const std::string& name, fs::path& listing, std::string& error) {
  fs::path folder = ExamplesFolder();
  if (folder.empty()) {
    error = NoFolder();
    return false;
  }
  std::string stem = name;
  // `maze.bas` and `maze` find the same example. The ending is matched in lower case only, and a
  // bare `.bas` is left whole.
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".bas") == 0)
    stem.resize(stem.size() - 4);
  std::vector<Example> examples = ListExamples(folder);
  // Collected during the search, so a miss has the full list ready for its message.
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

// The count includes the program and the command itself, so 2 means nothing was added.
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
  // The longest name sets the column for the descriptions. It is counted in bytes, as printf pads,
  // and cast below because `*` takes an int.
  std::size_t width = 0;
  for (const Example& e : examples) width = std::max(width, e.name.size());
  for (const Example& e : examples) {
    std::string description = ToUtf8(e.description);
    std::printf("%-*s  %s\n", static_cast<int>(width), e.name.c_str(),
                description.empty() ? "-" : description.c_str());
  }
  std::printf("\n%zu examples in %s; open one with: ks700-cli play --example NAME\n",
              examples.size(), folder.string().c_str());
  return 0;
}

}  // namespace ks700::cli
