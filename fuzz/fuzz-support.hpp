// What every fuzz target shares: a host that keeps its files in memory (nothing touches
// the disk), a capture folder in memory, and key presses driven through a session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "ks700/platform.hpp"
#include "ks700/session.hpp"

namespace ks700::fuzz {

class MemoryHost : public Platform {
 public:
  std::map<std::u16string, std::vector<std::uint8_t>> files;  // by name, without a folder
  std::u16string clipboard;

  void PlaySound(std::span<const std::uint8_t>) override {}
  void StopSound() override {}
  int CopyToClipboard(std::u16string_view text) override;
  bool PasteFromClipboard(std::u16string& text) override;
  void ShowMessage(const Message&) override {}
  // A file is found by its name alone, whatever folder the core puts before it.
  bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) override;
};

class MemoryFolder : public CaptureFolder {
 public:
  bool Exists(std::u16string_view name) override;
  bool WriteNew(std::u16string_view name, std::span<const std::uint8_t> bytes) override;

 private:
  std::set<std::u16string> names_;
};

// One key of the stream: a host key with its modifiers, held for `hold` ticks.
struct Press {
  std::uint32_t virtual_key = 0;
  Modifiers held;
};

// A byte as a key: the low six bits pick one of 64 keys (letters, digits, punctuation,
// editing keys, the window commands that touch no file), bit 6 adds Shift, bit 7 Ctrl.
Press KeyOfByte(std::uint8_t byte);

// Runs the session for at most `ticks` ticks: whenever the machine waits for a key (or
// every `every` ticks regardless) the next press goes down and comes up a tick later.
// The LCD is composed now and then, as a window would.
void Drive(Session& session, std::span<const Press> keys, long long ticks, int every);

}  // namespace ks700::fuzz
