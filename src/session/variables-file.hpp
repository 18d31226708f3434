// Variables file: the image of 225 records of 88 bytes laid out as VariableSlot, read
// field by field (little-endian) into the variable table. The program never writes it;
// the encoder is there for tools and tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ks700/variables-file.hpp"
#include "machine/machine.hpp"

namespace ks700 {

inline constexpr std::size_t kVariableRecordBytes = 88;
inline constexpr int kVariableFileRecords = 225;  // 223 slots, then two read and dropped
inline constexpr std::size_t kVariablesFileBytes = 19800;
static_assert(kVariableRecordBytes * kVariableFileRecords == kVariablesFileBytes);
static_assert(kVariableRecordBytes == sizeof(VariableSlot));
static_assert(kVariableFileRecords >= kVariableSlots);

// One record; fewer than 88 bytes leave the rest 0. The record is made safe to use: the
// name and the text end with a 0 within their fields, a type other than -1, 0 and 1
// leaves the slot unassigned, and a number that is not finite becomes 0.
VariableSlot DecodeVariableRecord(std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, kVariableRecordBytes> EncodeVariableRecord(const VariableSlot& slot);

// Up to 19800 bytes into the slots: every slot is zeroed (a number 0 with an empty
// name), then filled from the records the bytes cover; what lies beyond is not read.
void DecodeVariablesFile(std::span<const std::uint8_t> bytes, std::span<VariableSlot> slots);

}  // namespace ks700
