// Sheet files: the BMP reader with its bounds checks and the writer of `ks700-cli sheet`.
// A file may carry a longer information header (as many painting programs write) and
// a shorter colour table; both are read where the headers say they are.
#include "screen/sheet-file.hpp"

#include <algorithm>

#include "screen/bmp-format.hpp"

namespace ks700::screen {

namespace {

// Decodes and encodes a sheet as an uncompressed 8-bit BMP. Decoding has two phases: ReadHeaders
// vets the headers and passes them to CheckLayout, which fills a Layout with offsets that fit the
// file, and only then does DecodeSheetFile copy colours and pixels. EncodeSheetFile puts headers,
// a full colour table and pixels back to back. Both directions flip the rows, since BMP stores the
// bottom row first and the sheet keeps the top row first.
constexpr std::uint32_t kNoCompression = 0;
constexpr std::size_t kColourTableBytes = kPaletteEntries * kColourEntryBytes;
constexpr std::size_t kSheetFileBytes =
    kFileHeaderBytes + kInfoHeaderBytes + kColourTableBytes + kSheetPixelBytes;

// Offsets and sizes of one file, all checked to lie inside it.
struct Layout {
  std::size_t table_start = 0;
  std::size_t table_entries = 0;
  std::size_t pixel_start = 0;
};

SheetFault CheckLayout(std::span<const std::uint8_t> file, const BmpFileHeader& fh,
                       const BmpInfoHeader& ih, Layout& layout) {
  if (ih.compression != kNoCompression || ih.colours_used > kPaletteEntries)
    return SheetFault::kNotBmp;
  // 64-bit sums: no header value can wrap them round.
  std::uint64_t table_start = kFileHeaderBytes + std::uint64_t{ih.header_size};
  // A count of 0 is the BMP way to say a full table, here 256 entries; a count of 16 gives a table
  // of 16 entries.
  std::uint64_t entries = ih.colours_used == 0 ? kPaletteEntries : ih.colours_used;
  std::uint64_t table_end = table_start + entries * kColourEntryBytes;
  std::uint64_t pixel_end = std::uint64_t{fh.pixel_offset} + kSheetPixelBytes;
  // A gap between table and pixels is accepted, an overlap is not. Bytes after the last pixel row
  // are ignored.
  if (table_end > fh.pixel_offset || pixel_end > file.size()) return SheetFault::kNotBmp;
  layout = {static_cast<std::size_t>(table_start), static_cast<std::size_t>(entries),
            fh.pixel_offset};
  return SheetFault::kNone;
}

SheetFault ReadHeaders(std::span<const std::uint8_t> file, Layout& layout) {
  if (file.size() < kFileHeaderBytes) return SheetFault::kNotBmp;
  BmpFileHeader fh = ReadFileHeader(file.first<kFileHeaderBytes>());
  if (fh.type != kBmpType) return SheetFault::kNotBmp;
  if (file.size() < kFileHeaderBytes + kInfoHeaderBytes) return SheetFault::kNotBmp;
  BmpInfoHeader ih = ReadInfoHeader(file.subspan<kFileHeaderBytes, kInfoHeaderBytes>());
  // The size test above keeps this subtraction from wrapping below zero.
  if (ih.header_size < kInfoHeaderBytes || ih.header_size > file.size() - kFileHeaderBytes)
    return SheetFault::kNotBmp;
  // Depth is tested before size, so a 24-bit picture of the wrong size reports kNot256Colours.
  if (ih.bit_count != 8) return SheetFault::kNot256Colours;
  if (ih.width != kSheetWidth || ih.height != kSheetHeight) return SheetFault::kNot512x480;
  return CheckLayout(file, fh, ih, layout);
}

}  // namespace

SheetFault DecodeSheetFile(std::span<const std::uint8_t> file,
                           std::span<std::uint8_t, kSheetPixelBytes> sheet, ColourTable& colours) {
  Layout layout;
  SheetFault fault = ReadHeaders(file, layout);
  if (fault != SheetFault::kNone) return fault;
  // With a table of fewer than 256 entries the rest stay 0, so a pixel index past its end does not
  // pick up a colour of the sheet loaded before.
  colours.fill(0);
  for (std::size_t i = 0; i < layout.table_entries; ++i) {
    auto entry =
        file.subspan(layout.table_start + i * kColourEntryBytes).first<kColourEntryBytes>();
    colours[i] = ReadColourEntry(entry);
  }
  // Sheet row 0 comes from stored row 479, and row 479 from stored row 0. No padding is skipped,
  // because 512 is already a multiple of the 4 bytes to which BMP aligns rows.
  for (int row = 0; row < kSheetHeight; ++row) {
    auto stored = file.subspan(
        layout.pixel_start + static_cast<std::size_t>(kSheetHeight - 1 - row) * kSheetWidth,
        kSheetWidth);
    std::copy(stored.begin(), stored.end(), sheet.begin() + row * kSheetWidth);
  }
  return SheetFault::kNone;
}

std::vector<std::uint8_t> EncodeSheetFile(std::span<const std::uint8_t, kSheetPixelBytes> sheet,
                                          const ColourTable& colours) {
  std::vector<std::uint8_t> file(kSheetFileBytes);
  std::span<std::uint8_t> out(file);
  BmpFileHeader fh;
  fh.file_size = kSheetFileBytes;
  fh.pixel_offset = kFileHeaderBytes + kInfoHeaderBytes + kColourTableBytes;
  WriteFileHeader(fh, out.first<kFileHeaderBytes>());
  BmpInfoHeader ih;
  ih.width = kSheetWidth;
  ih.height = kSheetHeight;
  ih.bit_count = 8;
  ih.image_size = kSheetPixelBytes;
  WriteInfoHeader(ih, out.subspan<kFileHeaderBytes, kInfoHeaderBytes>());
  std::size_t table = kFileHeaderBytes + kInfoHeaderBytes;
  for (std::size_t i = 0; i < kPaletteEntries; ++i)
    WriteColourEntry(colours[i],
                     out.subspan(table + i * kColourEntryBytes).first<kColourEntryBytes>());
  // The mirror of the read loop: sheet row 0 lands 479 * 512 = 245248 bytes past the pixel offset.
  for (int row = 0; row < kSheetHeight; ++row) {
    auto line = sheet.subspan(std::size_t(row) * kSheetWidth, kSheetWidth);
    std::copy(line.begin(), line.end(),
              file.begin() + fh.pixel_offset + (kSheetHeight - 1 - row) * kSheetWidth);
  }
  return file;
}

}  // namespace ks700::screen
