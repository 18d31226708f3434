// The runner's key-script parser on any text: a clear message or well-formed tokens.
#include <cstdlib>
#include <string>
#include <vector>

#include "key-script.hpp"
#include "machine/text.hpp"

using namespace ks700;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<cli::KeyToken> tokens;
  std::string error;
  const std::u16string script =
      DecodeUtf8Lenient(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!cli::ParseKeyScript(script, tokens, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const cli::KeyToken& t : tokens) {
    if (t.kind == cli::KeyToken::Kind::kKey && (t.virtual_key == 0 || t.virtual_key > 255))
      std::abort();
    if (t.kind == cli::KeyToken::Kind::kWait && t.wait_ticks < 0) std::abort();
  }
  return 0;
}
