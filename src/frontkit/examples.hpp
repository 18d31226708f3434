// The bundled example programs: where a front end finds them and what each is, by its
// file name and the description line at its top. Shared by the runner and the window.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ks700 {

struct Example {
  std::string name;  // the file name without .bas
  std::filesystem::path path;
  std::u16string description;  // empty when the listing carries none
};

// The folders searched, in order: the installed share folder beside the program's own
// bin folder, the source tree's examples/ of the build, the configured prefix's.
std::vector<std::filesystem::path> ExampleSearchPlaces();
// The first of them that exists; empty when none does.
std::filesystem::path ExamplesFolder();
// The folder's .bas files by name, each with its description.
std::vector<Example> ListExamples(const std::filesystem::path& folder);

}  // namespace ks700
