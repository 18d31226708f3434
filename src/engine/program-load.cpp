// The engine's load step around the store's parse.
#include "engine/program-load.hpp"

#include "builtins/data.hpp"
#include "engine/run-state.hpp"
#include "eval/scan-memo.hpp"
#include "machine/errors.hpp"
#include "store/listing-loader.hpp"

namespace ks700::engine {

namespace {

int FinishLoad(Machine& m, int parsed) {
  if (parsed == 0) return 0;
  builtins::CollectData(m);
  if (ErrorPending(m)) {
    int code = m.engine.ErrorCode;
    store::ReleaseListing(m);
    m.engine.ErrorCode = code;  // the load error stays pending on the display
    return 0;
  }
  ResetEngine(m);
  return 1;
}

}  // namespace

int LoadProgramFile(Machine& m, std::u16string_view file_name) {
  eval::DropFastPaths(m);  // its memos point into the text about to go
  return FinishLoad(m, store::LoadListing(m, file_name));
}

int LoadProgram(Machine& m, std::u16string_view text) {
  eval::DropFastPaths(m);
  return FinishLoad(m, store::LoadListingText(m, text));
}

}  // namespace ks700::engine
