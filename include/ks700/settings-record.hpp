// The settings record: the fixed 592-byte record the program keeps between runs, as
// numbers, and the listing path it holds. Its file I/O is the front-end kit's
// (settings-file.hpp); the session takes a record over and gives one back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ks700/settings.hpp"

namespace ks700 {

inline constexpr std::size_t kSettingsRecordBytes = 592;
inline constexpr int kSettingsPathUnits = 260;  // ListingPath, 0-terminated when shorter
inline constexpr char16_t kSettingsFileName[] = u"KS700CE.ini";

// Byte offsets of the record's fields; every number is a signed 32-bit value.
namespace settings_offset {
inline constexpr std::size_t kListingPath = 0;
inline constexpr std::size_t kOpenFilterIndex = 520;
inline constexpr std::size_t kAngleMode = 524;
inline constexpr std::size_t kSelectedPage = 528;
inline constexpr std::size_t kTickInterval = 532;
inline constexpr std::size_t kZoom = 536;
inline constexpr std::size_t kInitialScrollWait = 540;
inline constexpr std::size_t kScrollWait = 544;
inline constexpr std::size_t kBlinkPeriod = 548;
inline constexpr std::size_t kTextColour = 552;
inline constexpr std::size_t kTextShadowColour = 556;
inline constexpr std::size_t kBackgroundColour = 560;
inline constexpr std::size_t kAsciiMode = 564;
inline constexpr std::size_t kSoundOutput = 568;
inline constexpr std::size_t kExponentDigits = 572;
inline constexpr std::size_t kFixedDecimals = 576;
inline constexpr std::size_t kFixedPointDigits = 580;
inline constexpr std::size_t kStartMode = 584;
inline constexpr std::size_t kBeepVolume = 588;
}  // namespace settings_offset
static_assert(settings_offset::kOpenFilterIndex ==
              settings_offset::kListingPath + kSettingsPathUnits * sizeof(char16_t));
static_assert(settings_offset::kBeepVolume + 4 == kSettingsRecordBytes);

// The record as numbers; its byte image is made only by Encode/DecodeSettingsRecord.
struct SettingsRecord {
  char16_t ListingPath[kSettingsPathUnits] = {};
  std::int32_t OpenFilterIndex = 0;
  std::int32_t AngleMode = 0;
  std::int32_t SelectedPage = 0;
  std::int32_t TickInterval = 0;
  std::int32_t Zoom = 0;
  std::int32_t InitialScrollWait = 0;
  std::int32_t ScrollWait = 0;
  std::int32_t BlinkPeriod = 0;  // as it was at the write; not used when reading
  std::int32_t TextColour = 0;   // 0xRRGGBB
  std::int32_t TextShadowColour = 0;
  std::int32_t BackgroundColour = 0;
  std::int32_t AsciiMode = 0;
  std::int32_t SoundOutput = 0;  // always 1
  std::int32_t ExponentDigits = 0;
  std::int32_t FixedDecimals = 0;
  std::int32_t FixedPointDigits = 0;
  std::int32_t StartMode = 0;
  std::int32_t BeepVolume = 0;
};

inline constexpr std::int32_t kBlinkTicksTimesInterval = 417;  // BlinkPeriod = 417 / interval

// The values of a first start without a settings file.
SettingsRecord DefaultSettingsRecord();

// The listing path: the units up to the first 0, all 260 when there is none.
std::u16string ListingPathOf(const SettingsRecord& r);
// Stores a path of at most 260 units (a longer one cannot be kept: the path is emptied);
// the units after the terminator keep what the record held.
void SetListingPath(SettingsRecord& r, std::u16string_view path);

}  // namespace ks700
