// BMP headers: the 14-byte file header and the 40-byte information header as records,
// written and read field by field, little-endian, whatever the host's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ks700::screen {

inline constexpr std::size_t kFileHeaderBytes = 14;
inline constexpr std::size_t kInfoHeaderBytes = 40;
inline constexpr std::size_t kColourEntryBytes = 4;  // blue, green, red, 0
inline constexpr std::uint16_t kBmpType = 0x4D42;    // "BM"

struct BmpFileHeader {
  std::uint16_t type = kBmpType;
  std::uint32_t file_size = 0;
  std::uint16_t reserved1 = 0;
  std::uint16_t reserved2 = 0;
  std::uint32_t pixel_offset = 0;
};

struct BmpInfoHeader {
  std::uint32_t header_size = kInfoHeaderBytes;
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive: the bottom row is stored first
  std::uint16_t planes = 1;
  std::uint16_t bit_count = 0;
  std::uint32_t compression = 0;
  std::uint32_t image_size = 0;
  std::int32_t x_pixels_per_metre = 0;
  std::int32_t y_pixels_per_metre = 0;
  std::uint32_t colours_used = 0;
  std::uint32_t colours_important = 0;
};

void WriteFileHeader(const BmpFileHeader& h, std::span<std::uint8_t, kFileHeaderBytes> out);
void WriteInfoHeader(const BmpInfoHeader& h, std::span<std::uint8_t, kInfoHeaderBytes> out);
BmpFileHeader ReadFileHeader(std::span<const std::uint8_t, kFileHeaderBytes> in);
BmpInfoHeader ReadInfoHeader(std::span<const std::uint8_t, kInfoHeaderBytes> in);

// A colour-table entry at `in` (blue, green, red, reserved) as 0xRRGGBB, and back.
std::uint32_t ReadColourEntry(std::span<const std::uint8_t, kColourEntryBytes> in);
void WriteColourEntry(std::uint32_t colour, std::span<std::uint8_t, kColourEntryBytes> out);

}  // namespace ks700::screen
