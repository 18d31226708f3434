// Save states: the machine's records at a tick (and what a session keeps between ticks)
// as a versioned little-endian byte format, and back. Owns the format only; the listing,
// the keyword table and the derived caches are the loader's and are never written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.hpp"

namespace ks700::state {

inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr char kMagic[4] = {'K', 'S', '7', 'S'};
// A note's image is a few seconds of 8-bit samples at most; anything larger is damage.
inline constexpr std::uint32_t kMaxSoundImageBytes = 16u << 20;
inline constexpr std::uint32_t kMaxPathUnits = 4096;
inline constexpr std::uint32_t kMaxBreakpoints = 256;

// What a front end's session keeps between ticks, saved with the machine so that the
// run goes on with the same keys held and the same tick count.
struct SessionRecord {
  std::uint64_t ticks = 0;  // ticks run so far
  bool shift = false, ctrl = false, alt = false;
  // The host keys down and those pressed since the engine last asked, by virtual key.
  std::uint8_t down[32] = {}, pressed_since[32] = {};
  std::uint64_t down_since[256] = {};  // the tick count when each key went down
  bool overdrive = false;
  std::int32_t configured_interval = 30;
  bool note_on = false;  // the engine's last sound call was a PlaySound
  std::uint64_t note_tick = 0;
  std::u16string sheet_name;  // the GLOAD sheet in use, empty for the built-in one
  // The breakpoint the run stopped at and may now pass: an offset into the listing + 1.
  std::uint32_t passed_break = 0;
};

// What a state says about the listing it was saved against, read before the rest.
struct Header {
  std::uint32_t version = 0;
  bool has_listing = false;
  std::uint64_t listing_hash = 0;
  std::u16string listing_path;
};

// FNV-1a over the listing's units, as loaded (without the byte-order mark and the end).
std::uint64_t ListingHash(const Machine& m);
std::uint64_t TextHash(std::u16string_view text);
// The loaded listing's units, as LoadProgram takes them.
std::u16string_view ListingUnits(const Machine& m);

// The whole state as bytes. False, with a message, only when a position of the machine
// lies outside every text it may point into.
bool WriteState(const Machine& m, const SessionRecord& session, std::u16string_view listing_path,
                std::vector<std::uint8_t>& out, std::u16string& message);

// Writes the checksum at the end again after the bytes before it were edited (the fuzz
// target and the tests that damage a field on purpose).
void Seal(std::vector<std::uint8_t>& bytes);

// The header of a state, checking the magic, the version and the whole file's checksum.
bool ReadHeader(std::span<const std::uint8_t> bytes, Header& header, std::u16string& message);

// Reads every record into `m`, which holds the keyword table and the listing the header
// names (the hash is checked here). On failure `m` is half written and must be dropped.
bool ReadState(std::span<const std::uint8_t> bytes, Machine& m, SessionRecord& session,
               std::u16string& message);

}  // namespace ks700::state
