// The quiet platform's files: the local file system, as the core's quiet host reads it.
#include "ks700/platform.hpp"

#include "machine/host.hpp"

namespace ks700 {

bool QuietPlatform::ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) {
  return ReadLocalFile(path, bytes);
}

std::u16string QuietPlatform::FullPath(std::u16string_view path) {
  return LocalFullPath(path);
}

}  // namespace ks700
