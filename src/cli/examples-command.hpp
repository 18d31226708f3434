// The bundled example programs: where they are, `ks700-cli examples`, and the names
// `play --example NAME` opens.
#pragma once

#include <filesystem>
#include <string>

namespace ks700::cli {

// The listing of example NAME (with or without .bas). On failure `error` says why and
// lists the names there are.
bool FindExample(const std::string& name, std::filesystem::path& listing, std::string& error);

// ks700-cli examples: each example's name and the description line at its top.
int ExamplesCommand(int argc, char** argv);

}  // namespace ks700::cli
