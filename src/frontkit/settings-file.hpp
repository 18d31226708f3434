// Settings file: the settings record read and written field by field (little-endian),
// checked with its messages and applied to a Session. Reading goes through
// Platform::ReadFile; only the writer touches the file system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ks700/platform.hpp"
#include "ks700/settings-record.hpp"

namespace ks700 {

class Session;

// Up to 592 bytes; a shorter image leaves the rest 0, a longer one is read no further.
SettingsRecord DecodeSettingsRecord(std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, kSettingsRecordBytes> EncodeSettingsRecord(const SettingsRecord& r);

// Takes over the fields in the record's order: a value out of range becomes its default,
// with the message the field has (through platform.ShowMessage) or silently; then the sound
// switch 1 and BlinkPeriod from the interval.
void CheckSettingsRecord(SettingsRecord& r, Platform& platform);

// `ParseColourText`: hexadecimal digits of either case up to 0xFFFFFF; empty is black.
// False for any other unit or a larger value.
bool ParseColourText(std::u16string_view text, std::uint32_t& value);

// Reads the settings file at `path` through platform.ReadFile (defaults when it cannot be
// read or the path is empty), checks it and applies it to the session. The listing path
// is left to the caller to open (ListingPathOf of the result).
SettingsRecord ReadSettings(Session& session, Platform& platform, std::u16string_view path);

// Writes the session's settings (Session::SettingsRecordForExit) to `path`, making its
// folder when needed and replacing an old file only once the new one is complete. On
// failure platform.ShowMessage says "INIファイル出力エラー" and false is returned.
bool WriteSettings(const Session& session, Platform& platform, std::u16string_view path);
// The bytes alone; false when the file cannot be written.
bool WriteSettingsFile(std::u16string_view path, const SettingsRecord& r);

// Where the desktop keeps the settings file: $XDG_CONFIG_HOME/ks700/KS700CE.ini, or
// $HOME/.config/ks700/KS700CE.ini when XDG_CONFIG_HOME is unset, empty or relative;
// empty when neither gives a folder.
std::u16string DesktopSettingsPath();
std::u16string DesktopSettingsPath(const char* xdg_config_home, const char* home);

}  // namespace ks700
