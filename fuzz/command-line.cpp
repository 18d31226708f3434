// The command line with typed keys: the input is a key script (typed characters and
// {named} keys, as ks700-cli takes them) typed at READY with a small listing loaded.
#include <string>
#include <vector>

#include "fuzz/fuzz-support.hpp"
#include "key-script.hpp"
#include "machine/text.hpp"

using namespace ks700;

namespace {

constexpr char16_t kListing[] =
    u"[P0]\n10 A=A+1:PRINT A;\n20 IF A<3 THEN 10\n30 INPUT \"N\",N:PRINT N*2\n"
    u"[P1]\n10 $=\"POCKET\":PRINT MID$(2,3)\n20 GOSUB 100:END\n100 BEEP 1:RETURN\n"
    u"110 DATA 1,\"X\",3\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<cli::KeyToken> tokens;
  std::string error;
  const std::u16string script =
      DecodeUtf8Lenient(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!cli::ParseKeyScript(script, tokens, error)) return 0;
  std::vector<fuzz::Press> keys;
  for (const cli::KeyToken& t : tokens) {
    if (t.kind != cli::KeyToken::Kind::kKey) continue;
    keys.push_back({t.virtual_key, {t.shift, t.ctrl, t.alt}});
  }
  fuzz::MemoryHost host;
  fuzz::MemoryFolder folder;
  Session session(host);
  session.SetCaptureFolder(&folder);
  session.OpenText(kListing, u"F.BAS");
  session.CommandLine();
  fuzz::Drive(session, keys, 4000, 3);
  return 0;
}
