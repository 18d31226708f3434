// Screen capture: the free-name search, the file image and the current-folder files.
#include "screen/capture.hpp"

#include <cstdio>
#include <filesystem>

#include "machine/messages.hpp"
#include "machine/text.hpp"
#include "screen/bmp-format.hpp"

namespace ks700::screen {

namespace {

// Builds a whole BMP of the composed LCD in memory and stores it under the lowest free number.
// Capture asks the CaptureFolder about each name in ascending order, encodes the picture once it
// finds a free one, and shows a message through the Host when none is left. CurrentFolder carries
// out both folder calls in the process's current folder.
constexpr std::size_t kImageBytes = std::size_t{BackBuffer::kStride} * BackBuffer::kHeight;
constexpr std::size_t kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes;
static_assert(kPixelOffset + kImageBytes == 103542);

}  // namespace

std::u16string CaptureName(int number) {
  char16_t name[32];
  FormatMessage(name, std::size(name), u"kssnap_%03d.bmp", {number});
  return std::u16string(View(name));
}

std::vector<std::uint8_t> EncodeCapture(const BackBuffer& buffer) {
  std::vector<std::uint8_t> file(kPixelOffset + kImageBytes);
  std::span<std::uint8_t> out(file);
  BmpFileHeader fh;
  fh.file_size = kPixelOffset + kImageBytes;
  fh.pixel_offset = kPixelOffset;
  WriteFileHeader(fh, out.first<kFileHeaderBytes>());
  BmpInfoHeader ih;
  ih.width = BackBuffer::kWidth;
  ih.height = BackBuffer::kHeight;
  ih.bit_count = BackBuffer::kBitsPerPixel;
  ih.image_size = kImageBytes;
  WriteInfoHeader(ih, out.subspan<kFileHeaderBytes, kInfoHeaderBytes>());
  for (int row = 0; row < BackBuffer::kHeight; ++row) {
    auto line = buffer.pixels.begin() + row * BackBuffer::kStride;
    // The buffer holds the top row first and a positive height means bottom row first, so row 0
    // goes to slot kHeight - 1.
    std::copy(line, line + BackBuffer::kStride,
              file.begin() + kPixelOffset + (BackBuffer::kHeight - 1 - row) * BackBuffer::kStride);
  }
  return file;
}

int Capture(const ScreenState& s, CaptureFolder& folder, Host& host) {
  for (int n = 0; n < kCaptureNames; ++n) {
    std::u16string name = CaptureName(n);
    if (folder.Exists(name)) continue;
    // A failed write ends the search with -1 and no message; later numbers are not tried.
    return folder.WriteNew(name, EncodeCapture(s.back_buffer)) ? n : -1;
  }
  ShowMessage(host, msg::kCaptureNamesTaken);
  return -1;
}

bool CurrentFolder::Exists(std::u16string_view name) {
  std::error_code error;
  // The error_code overload does not throw; on an error the name counts as free and WriteNew
  // decides.
  return std::filesystem::exists(std::filesystem::path(ToUtf8(name)), error);
}

bool CurrentFolder::WriteNew(std::u16string_view name, std::span<const std::uint8_t> bytes) {
  std::FILE* f = std::fopen(ToUtf8(name).c_str(), "wbx");  // x: never replace a file
  if (f == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose flushes buffered bytes and can fail too, so it runs first, even after a short write.
  return std::fclose(f) == 0 && written;
}

}  // namespace ks700::screen
