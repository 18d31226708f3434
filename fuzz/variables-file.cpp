// The variables file: any bytes read into the variable table, which a program then
// reads, joins and prints.
#include <cstdlib>

#include "fuzz/fuzz-support.hpp"
#include "session/session-access.hpp"
#include "session/variables-file.hpp"

using namespace ks700;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryHost host;
  host.files[kVariablesFileName].assign(data, data + size);
  Session session(host);
  ReadVariablesFile(session, host, kVariablesFileName);
  for (const VariableSlot& v : SessionAccess::MachineOf(session).eval.Variables) {
    bool ended = false;
    for (char16_t u : v.text) ended = ended || u == 0;
    if (!ended) std::abort();  // every text ends inside its field
  }
  session.OpenText(
      u"[P0]\n10 PRINT A;B$;Z(5);$;:C$=C$+D$:E=E+1:F$=STR$(F):G=LEN(G$)\n"
      u"20 FOR I=0 TO 221:J=A(I):NEXT I:PRINT J;K$\n",
      u"F.BAS");
  session.Run();
  const fuzz::Press enter{13, {}};
  fuzz::Drive(session, {&enter, 1}, 2000, 50);
  return 0;
}
