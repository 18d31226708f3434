// The bundled example programs: the search places and the listing of a folder.
#include "examples.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "ks700/text.hpp"
#include "listing-description.hpp"

namespace ks700 {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened yields no bytes, so the description is then made from an empty
// listing and no error is raised.
std::u16string Description(const fs::path& listing) {
  std::ifstream in(listing, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return ListingDescription(DecodeListingBytes(bytes));
}

}  // namespace

std::vector<fs::path> ExampleSearchPlaces() {
  std::vector<fs::path> out;
  std::error_code ec;
  // Where this link cannot be read, the place relative to the program is left out. The order
  // matters, since ExamplesFolder takes the first place that is a folder.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) out.push_back(self.parent_path() / KS700_EXAMPLES_FROM_BIN);
  out.push_back(KS700_SOURCE_EXAMPLES);
  out.push_back(KS700_INSTALLED_EXAMPLES);
  return out;
}

fs::path ExamplesFolder() {
  std::error_code ec;
  for (const fs::path& p : ExampleSearchPlaces())
    if (fs::is_directory(p, ec)) return p.lexically_normal();
  return {};
}

std::vector<Example> ListExamples(const fs::path& folder) {
  std::vector<Example> out;
  std::error_code ec;
  // A folder that cannot be opened gives an end iterator, so the list comes back empty.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& p = entry.path();
    // The extension is compared with case, so "A.BAS" is passed over.
    if (p.extension() != ".bas" || !entry.is_regular_file(ec)) continue;
    out.push_back({p.stem().string(), p, Description(p)});
  }
  // Directory iteration has no set order, so sorting keeps the list the same from run to run.
  std::sort(out.begin(), out.end(),
            [](const Example& a, const Example& b) { return a.name < b.name; });
  return out;
}

}  // namespace ks700
