/*
 * Stands in for the platform in the fuzz targets and turns fuzz bytes into key presses. A target
 * fills the host's file map before it opens a listing, and the session's reads are answered from
 * that map by bare name. Copied text stays in the host, so a later paste in the same run gets it
 * back. The capture folder remembers names only. The driver alternates key events with ticks,
 * pressing or releasing at most one key before each tick, so the same input gives the same
 * sequence of calls.
 */
#include "fuzz/fuzz-support.hpp"

#include "input/key-handler.hpp"

namespace ks700::fuzz {

int MemoryHost::CopyToClipboard(std::u16string_view text) {
  clipboard.assign(text);
  return 1;
}

// An empty clipboard counts as nothing to paste: the result is false, and text is left empty.
bool MemoryHost::PasteFromClipboard(std::u16string& text) {
  text = clipboard;
  return !clipboard.empty();
}

bool MemoryHost::ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) {
  // Both separators count, so "dir/F.BAS" and "dir\F.BAS" each look up F.BAS; a path without one
  // is looked up whole. On a miss, bytes keeps what it held.
  std::size_t cut = path.find_last_of(u"/\\");
  if (cut != std::u16string_view::npos) path.remove_prefix(cut + 1);
  auto it = files.find(std::u16string(path));
  if (it == files.end()) return false;
  bytes = it->second;
  return true;
}

bool MemoryFolder::Exists(std::u16string_view name) {
  return names_.count(std::u16string(name)) != 0;
}

// The insertion itself is the test for a duplicate: a name already present gives false and changes
// nothing. The contents are dropped, since only the name matters to a later Exists.
bool MemoryFolder::WriteNew(std::u16string_view name, std::span<const std::uint8_t>) {
  return names_.insert(std::u16string(name)).second;
}

namespace {

// F3 and F4 type EX and pi, F5 captures into the memory folder, F7 reloads through the
// memory host, F8 runs, F9 opens the command line.
constexpr std::uint32_t kKeys[64] = {'A',
                                     'B',
                                     'C',
                                     'D',
                                     'E',
                                     'F',
                                     'G',
                                     'H',
                                     'I',
                                     'J',
                                     'K',
                                     'L',
                                     'M',
                                     'N',
                                     'O',
                                     'P',
                                     'Q',
                                     'R',
                                     'S',
                                     'T',
                                     'U',
                                     'V',
                                     'W',
                                     'X',
                                     'Y',
                                     'Z',
                                     '0',
                                     '1',
                                     '2',
                                     '3',
                                     '4',
                                     '5',
                                     '6',
                                     '7',
                                     '8',
                                     '9',
                                     input::vk::kReturn,
                                     input::vk::kReturn,
                                     input::vk::kF8,
                                     input::vk::kBack,
                                     input::vk::kDelete,
                                     input::vk::kInsert,
                                     input::vk::kLeft,
                                     input::vk::kRight,
                                     input::vk::kUp,
                                     input::vk::kDown,
                                     input::vk::kHome,
                                     input::vk::kEnd,
                                     input::vk::kSpace,
                                     input::vk::kEscape,
                                     input::vk::kPause,
                                     input::vk::kTab,
                                     input::vk::kOemPlus,
                                     input::vk::kOemMinus,
                                     input::vk::kOemComma,
                                     input::vk::kOemPeriod,
                                     input::vk::kOem1,
                                     input::vk::kOem2,
                                     input::vk::kOem7,
                                     input::vk::kF3,
                                     input::vk::kF4,
                                     input::vk::kF5,
                                     input::vk::kF7,
                                     input::vk::kF9};

}  // namespace

// The mask 63 matches the 64 entries of kKeys, so no byte can index past it. For example, 65 is 64
// + 1 and gives Shift with B, while 154 is 128 + 26 and gives Ctrl with 0.
Press KeyOfByte(std::uint8_t byte) {
  Press p;
  p.virtual_key = kKeys[byte & 63];
  p.held.shift = (byte & 64) != 0;
  p.held.ctrl = (byte & 128) != 0;
  return p;
}

void Drive(Session& session, std::span<const Press> keys, long long ticks, int every) {
  // A zero in down means that no key is held, so a press must carry a nonzero virtual key or it
  // would never be released.
  std::size_t next = 0;
  std::uint32_t down = 0;
  for (long long t = 1; t <= ticks; ++t) {
    // The release comes first and takes the turn, so two presses are at least two ticks apart.
    // With every at 5 and no waiting, keys go down at ticks 5 and 10 and come up at 6 and 11. A
    // value of zero for every is not allowed, as it is a divisor.
    if (down != 0) {
      session.ReleaseKey(down, {});
      session.SetModifiers({});
      down = 0;
    } else if (next < keys.size() && (session.WaitsForKey() || t % every == 0)) {
      const Press& p = keys[next++];
      session.SetModifiers(p.held);
      session.PressKey(p.virtual_key, p.held);
      down = p.virtual_key;
    } else if (next >= keys.size() && session.WaitsForKey()) {
      break;  // nothing left to press and the machine waits
    }
    Changes c = session.Tick();
    if (c.lcd && t % 64 == 0) session.Lcd();
  }
  // Reads the final state once more, since a short run may end before any tick that is a multiple
  // of 64.
  char16_t cells[kLcdColumns];
  session.VisibleCells(cells);
  session.Lcd();
}

}  // namespace ks700::fuzz
