// Screen capture: the BackBuffer as a 24-bit BMP file, under the first free name
// kssnap_000.bmp to kssnap_255.bmp. Never overwrites a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ks700/platform.hpp"
#include "machine/host.hpp"
#include "screen/screen-state.hpp"

namespace ks700::screen {

inline constexpr int kCaptureNames = 256;

using CaptureFolder = ks700::CaptureFolder;

// Captures into the current folder of the process.
class CurrentFolder : public CaptureFolder {
 public:
  bool Exists(std::u16string_view name) override;
  bool WriteNew(std::u16string_view name, std::span<const std::uint8_t> bytes) override;
};

std::u16string CaptureName(int number);

// The whole file: both headers, then the rows bottom row first.
std::vector<std::uint8_t> EncodeCapture(const BackBuffer& buffer);

// F5: writes the capture under the first free name and answers its number; -1 when
// all 256 names are taken (with the message) or the file could not be made.
int Capture(const ScreenState& s, CaptureFolder& folder, Host& host);

}  // namespace ks700::screen
