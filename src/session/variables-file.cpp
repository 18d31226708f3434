// Variables file: records to slots, each field read on its own.
#include "session/variables-file.hpp"

#include <cmath>
#include <cstring>
#include <vector>

#include "session/session-access.hpp"

namespace ks700 {

namespace {

// Turns the bytes of a variables file into the interpreter's variable slots and a slot back into
// bytes. ReadVariablesFile fetches the whole file, DecodeVariablesFile cuts it into records, and
// DecodeVariableRecord fills one slot and repairs values the interpreter could not use. Numbers
// are put together byte by byte, lowest byte first, so the result does not depend on the machine's
// byte order.
std::uint32_t ReadUint32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void WriteUint32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The bytes 41 30 give 0x3041: the second byte is the high one.
char16_t ReadUnit(const std::uint8_t* p) {
  return static_cast<char16_t>(p[0] | p[1] << 8);
}

void WriteUnit(std::uint8_t* p, char16_t c) {
  p[0] = static_cast<std::uint8_t>(c & 0xFF);
  p[1] = static_cast<std::uint8_t>(c >> 8);
}

// The offsets come from VariableSlot itself, so moving a member there also changes the file layout
// read here.
constexpr std::size_t kNameAt = offsetof(VariableSlot, name);
constexpr std::size_t kTypeAt = offsetof(VariableSlot, type);
constexpr std::size_t kTypeCopyAt = offsetof(VariableSlot, type_copy);
constexpr std::size_t kNumberAt = offsetof(VariableSlot, number);
constexpr std::size_t kTextAt = offsetof(VariableSlot, text);
static_assert(kTextAt + kSlotTextUnits * sizeof(char16_t) == kVariableRecordBytes);
static_assert(sizeof(double) == sizeof(std::uint64_t));

}  // namespace

VariableSlot DecodeVariableRecord(std::span<const std::uint8_t> bytes) {
  std::uint8_t image[kVariableRecordBytes] = {};
  // Copying into a zeroed image first lets the field reads below run without length checks of
  // their own.
  for (std::size_t i = 0; i < bytes.size() && i < kVariableRecordBytes; ++i) image[i] = bytes[i];
  VariableSlot s;
  for (int i = 0; i < kSlotNameUnits; ++i) s.name[i] = ReadUnit(image + kNameAt + 2 * i);
  s.type = static_cast<std::int32_t>(ReadUint32(image + kTypeAt));
  s.type_copy = static_cast<std::int32_t>(ReadUint32(image + kTypeCopyAt));
  std::uint64_t bits = ReadUint32(image + kNumberAt) |
                       static_cast<std::uint64_t>(ReadUint32(image + kNumberAt + 4)) << 32;
  std::memcpy(&s.number, &bits, sizeof bits);  // not bit_cast: the web build's library lacks it
  for (int i = 0; i < kSlotTextUnits; ++i) s.text[i] = ReadUnit(image + kTextAt + 2 * i);

  // What the interpreter relies on: terminated texts, a known type, a finite number.
  s.name[kSlotNameUnits - 1] = 0;
  // A text that fills its field loses its last unit to the terminator.
  s.text[kSlotTextUnits - 1] = 0;
  if (!std::isfinite(s.number)) s.number = 0;
  if (s.type != slot_type::kUnassigned && s.type != slot_type::kNumber &&
      s.type != slot_type::kString) {
    // The number and text go too, as their meaning hangs on the type; the name and type_copy stay
    // as read.
    s.type = slot_type::kUnassigned;
    s.number = 0;
    for (auto& c : s.text) c = 0;
  }
  return s;
}

std::array<std::uint8_t, kVariableRecordBytes> EncodeVariableRecord(const VariableSlot& s) {
  std::array<std::uint8_t, kVariableRecordBytes> image = {};
  for (int i = 0; i < kSlotNameUnits; ++i) WriteUnit(image.data() + kNameAt + 2 * i, s.name[i]);
  WriteUint32(image.data() + kTypeAt, static_cast<std::uint32_t>(s.type));
  WriteUint32(image.data() + kTypeCopyAt, static_cast<std::uint32_t>(s.type_copy));
  std::uint64_t bits;
  std::memcpy(&bits, &s.number, sizeof bits);
  WriteUint32(image.data() + kNumberAt, static_cast<std::uint32_t>(bits));
  WriteUint32(image.data() + kNumberAt + 4, static_cast<std::uint32_t>(bits >> 32));
  for (int i = 0; i < kSlotTextUnits; ++i) WriteUnit(image.data() + kTextAt + 2 * i, s.text[i]);
  return image;
}

void DecodeVariablesFile(std::span<const std::uint8_t> bytes, std::span<VariableSlot> slots) {
  if (bytes.size() > kVariablesFileBytes) bytes = bytes.first(kVariablesFileBytes);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    std::size_t at = i * kVariableRecordBytes;
    // Each record gets the whole tail and takes its first 88 bytes. With 100 bytes, slot 0 takes
    // 88, slot 1 the last 12 and zeros, and slot 2 an empty span. The test comes first because
    // subspan must not start past the end.
    slots[i] = DecodeVariableRecord(at < bytes.size() ? bytes.subspan(at)
                                                      : std::span<const std::uint8_t>());
  }
}

bool ReadVariablesFile(Session& session, Platform& host, std::u16string_view path) {
  std::vector<std::uint8_t> bytes;
  if (!host.ReadFile(path, bytes)) return false;
  // Reached only after a successful read, so a failed one leaves the variables as they were.
  DecodeVariablesFile(bytes, SessionAccess::EditMachine(session).eval.Variables);
  return true;
}

}  // namespace ks700
