// BMP headers: one field list per header, shared by the writer and the reader. The
// lists are checked against the header sizes while compiling.
#include "screen/bmp-format.hpp"

#include <array>
#include <type_traits>

namespace ks700::screen {

namespace {

// A little-endian cursor over a fixed span; it counts what it would have passed, so
// that a field list that does not fill its header exactly fails a static_assert.
template <typename Byte>
class Cursor {
 public:
  constexpr explicit Cursor(std::span<Byte> bytes) : bytes_(bytes) {}

  template <typename T>
  constexpr void Field(T& value) {
    constexpr std::size_t width = sizeof(T);
    if (pos_ + width <= bytes_.size()) {
      if constexpr (std::is_const_v<Byte>) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < width; ++i) v |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
        value = static_cast<T>(v);
      } else {
        auto v = static_cast<std::uint32_t>(value);
        for (std::size_t i = 0; i < width; ++i)
          bytes_[pos_ + i] = static_cast<std::uint8_t>(v >> (8 * i));
      }
    }
    pos_ += width;
  }

  constexpr std::size_t Passed() const { return pos_; }

 private:
  std::span<Byte> bytes_;
  std::size_t pos_ = 0;
};

// The fields in file order. H is the header, possibly const for writing.
template <typename H, typename C>
constexpr std::size_t FileHeaderFields(H& h, C& c) {
  c.Field(h.type);
  c.Field(h.file_size);
  c.Field(h.reserved1);
  c.Field(h.reserved2);
  c.Field(h.pixel_offset);
  return c.Passed();
}

template <typename H, typename C>
constexpr std::size_t InfoHeaderFields(H& h, C& c) {
  c.Field(h.header_size);
  c.Field(h.width);
  c.Field(h.height);
  c.Field(h.planes);
  c.Field(h.bit_count);
  c.Field(h.compression);
  c.Field(h.image_size);
  c.Field(h.x_pixels_per_metre);
  c.Field(h.y_pixels_per_metre);
  c.Field(h.colours_used);
  c.Field(h.colours_important);
  return c.Passed();
}

constexpr std::size_t FileHeaderLength() {
  std::array<std::uint8_t, kFileHeaderBytes> bytes{};
  BmpFileHeader h;
  Cursor<std::uint8_t> c{std::span<std::uint8_t>(bytes)};
  return FileHeaderFields(h, c);
}

constexpr std::size_t InfoHeaderLength() {
  std::array<std::uint8_t, kInfoHeaderBytes> bytes{};
  BmpInfoHeader h;
  Cursor<std::uint8_t> c{std::span<std::uint8_t>(bytes)};
  return InfoHeaderFields(h, c);
}

static_assert(FileHeaderLength() == kFileHeaderBytes);
static_assert(InfoHeaderLength() == kInfoHeaderBytes);

}  // namespace

void WriteFileHeader(const BmpFileHeader& h, std::span<std::uint8_t, kFileHeaderBytes> out) {
  BmpFileHeader copy = h;
  Cursor<std::uint8_t> c{std::span<std::uint8_t>(out)};
  FileHeaderFields(copy, c);
}

void WriteInfoHeader(const BmpInfoHeader& h, std::span<std::uint8_t, kInfoHeaderBytes> out) {
  BmpInfoHeader copy = h;
  Cursor<std::uint8_t> c{std::span<std::uint8_t>(out)};
  InfoHeaderFields(copy, c);
}

BmpFileHeader ReadFileHeader(std::span<const std::uint8_t, kFileHeaderBytes> in) {
  BmpFileHeader h;
  Cursor<const std::uint8_t> c{std::span<const std::uint8_t>(in)};
  FileHeaderFields(h, c);
  return h;
}

BmpInfoHeader ReadInfoHeader(std::span<const std::uint8_t, kInfoHeaderBytes> in) {
  BmpInfoHeader h;
  Cursor<const std::uint8_t> c{std::span<const std::uint8_t>(in)};
  InfoHeaderFields(h, c);
  return h;
}

std::uint32_t ReadColourEntry(std::span<const std::uint8_t, kColourEntryBytes> in) {
  return std::uint32_t{in[2]} << 16 | std::uint32_t{in[1]} << 8 | in[0];
}

void WriteColourEntry(std::uint32_t colour, std::span<std::uint8_t, kColourEntryBytes> out) {
  out[0] = static_cast<std::uint8_t>(colour);
  out[1] = static_cast<std::uint8_t>(colour >> 8);
  out[2] = static_cast<std::uint8_t>(colour >> 16);
  out[3] = 0;
}

}  // namespace ks700::screen
