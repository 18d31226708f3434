// Settings file: the fixed 592-byte record the program keeps between runs, read and
// written field by field (little-endian), checked with its messages and applied to a
// Session. Reading goes through Host::ReadFile; only the writer touches the file system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine/host.hpp"

namespace ks700 {

class Session;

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

inline constexpr std::int32_t kDefaultTextColour = 0x001900;
inline constexpr std::int32_t kDefaultTextShadowColour = 0x90B068;
inline constexpr std::int32_t kDefaultBackgroundColour = 0xB0C86E;
inline constexpr std::int32_t kDefaultTickInterval = 30;
inline constexpr std::int32_t kMinTickInterval = 5;
inline constexpr std::int32_t kMaxTickInterval = 210;
inline constexpr std::int32_t kBlinkTicksTimesInterval = 417;  // BlinkPeriod = 417 / interval

// The values of a first start without a settings file.
SettingsRecord DefaultSettingsRecord();

// Up to 592 bytes; a shorter image leaves the rest 0, a longer one is read no further.
SettingsRecord DecodeSettingsRecord(std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, kSettingsRecordBytes> EncodeSettingsRecord(const SettingsRecord& r);

// Takes over the fields in the record's order: a value out of range becomes its default,
// with the message the field has (through host.ShowMessage) or silently; then the sound
// switch 1 and BlinkPeriod from the interval.
void CheckSettingsRecord(SettingsRecord& r, Host& host);

// The listing path: the units up to the first 0, all 260 when there is none.
std::u16string ListingPathOf(const SettingsRecord& r);
// Stores a path of at most 260 units (a longer one cannot be kept: the path is emptied);
// the units after the terminator keep what the record held.
void SetListingPath(SettingsRecord& r, std::u16string_view path);

// `ParseColourText`: hexadecimal digits of either case up to 0xFFFFFF; empty is black.
// False for any other unit or a larger value.
bool ParseColourText(std::u16string_view text, std::uint32_t& value);

// Reads the settings file at `path` through host.ReadFile (defaults when it cannot be
// read or the path is empty), checks it and applies it to the session. The listing path
// is left to the caller to open (ListingPathOf of the result).
SettingsRecord ReadSettings(Session& session, Host& host, std::u16string_view path);

// Writes the session's settings (Session::SettingsRecordForExit) to `path`, making its
// folder when needed and replacing an old file only once the new one is complete. On
// failure host.ShowMessage says "INIファイル出力エラー" and false is returned.
bool WriteSettings(const Session& session, Host& host, std::u16string_view path);
// The bytes alone; false when the file cannot be written.
bool WriteSettingsFile(std::u16string_view path, const SettingsRecord& r);

// Where the desktop keeps the settings file: $XDG_CONFIG_HOME/ks700/KS700CE.ini, or
// $HOME/.config/ks700/KS700CE.ini when XDG_CONFIG_HOME is unset, empty or relative;
// empty when neither gives a folder.
std::u16string DesktopSettingsPath();
std::u16string DesktopSettingsPath(const char* xdg_config_home, const char* home);

}  // namespace ks700
