// Settings file: the record's byte image, its checks and messages, and the file itself.
#include "settings-file.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "ks700/session.hpp"
#include "ks700/text.hpp"

namespace ks700 {

namespace {

// Every number field with its offset, in the record's order; one list serves the
// reading and the writing.
template <class Record, class Visit>
void ForEachNumber(Record& r, Visit visit) {
  namespace o = settings_offset;
  // `Record` deduces to a const type for the writer and a mutable one for the reader, so the
  // visitor gets a matching reference. A number field left out of this list would be neither read
  // nor written.
  visit(o::kOpenFilterIndex, r.OpenFilterIndex);
  visit(o::kAngleMode, r.AngleMode);
  visit(o::kSelectedPage, r.SelectedPage);
  visit(o::kTickInterval, r.TickInterval);
  visit(o::kZoom, r.Zoom);
  visit(o::kInitialScrollWait, r.InitialScrollWait);
  visit(o::kScrollWait, r.ScrollWait);
  visit(o::kBlinkPeriod, r.BlinkPeriod);
  visit(o::kTextColour, r.TextColour);
  visit(o::kTextShadowColour, r.TextShadowColour);
  visit(o::kBackgroundColour, r.BackgroundColour);
  visit(o::kAsciiMode, r.AsciiMode);
  visit(o::kSoundOutput, r.SoundOutput);
  visit(o::kExponentDigits, r.ExponentDigits);
  visit(o::kFixedDecimals, r.FixedDecimals);
  visit(o::kFixedPointDigits, r.FixedPointDigits);
  visit(o::kStartMode, r.StartMode);
  visit(o::kBeepVolume, r.BeepVolume);
}

// Each byte is widened to unsigned before its shift, since shifting a promoted int by 24 could run
// into the sign bit. The result does not depend on the host's byte order; FF FF FF FF gives -1.
std::int32_t ReadInt32(const std::uint8_t* p) {
  std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  return static_cast<std::int32_t>(v);
}

// The lowest byte goes first, as ReadInt32 expects: 24 is stored as 18 00 00 00.
void WriteInt32(std::uint8_t* p, std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A field out of range takes its default, with its message when it has one.
void Check(std::int32_t& field, std::int32_t low, std::int32_t high, std::int32_t fallback,
           Platform& platform, std::optional<Session::Notice> message = std::nullopt) {
  // Both bounds are inclusive. A field in range is left alone and shows nothing.
  if (field >= low && field <= high) return;
  if (message) platform.ShowMessage(Session::NoticeText(*message));
  field = fallback;
}

}  // namespace

// Copying into a zeroed image of full size lets the field reads below use fixed offsets whatever
// the input length. Fields past the end of a short input read as 0, which CheckSettingsRecord may
// then replace: a Zoom of 0 becomes 1, with its message.
SettingsRecord DecodeSettingsRecord(std::span<const std::uint8_t> bytes) {
  std::uint8_t image[kSettingsRecordBytes] = {};
  std::size_t n = bytes.size() < kSettingsRecordBytes ? bytes.size() : kSettingsRecordBytes;
  for (std::size_t i = 0; i < n; ++i) image[i] = bytes[i];
  SettingsRecord r;
  for (int i = 0; i < kSettingsPathUnits; ++i) {
    const std::uint8_t* p = image + settings_offset::kListingPath + 2 * i;
    // The low byte comes first, so the bytes 41 30 give the unit 0x3041.
    r.ListingPath[i] = static_cast<char16_t>(p[0] | p[1] << 8);
  }
  ForEachNumber(r, [&](std::size_t at, std::int32_t& field) { field = ReadInt32(image + at); });
  return r;
}

// The image starts as zeros, so any byte that no field covers is written as 0. All path units are
// stored, including those after the end of the text.
std::array<std::uint8_t, kSettingsRecordBytes> EncodeSettingsRecord(const SettingsRecord& r) {
  std::array<std::uint8_t, kSettingsRecordBytes> image = {};
  for (int i = 0; i < kSettingsPathUnits; ++i) {
    std::uint8_t* p = image.data() + settings_offset::kListingPath + 2 * i;
    p[0] = static_cast<std::uint8_t>(r.ListingPath[i] & 0xFF);
    p[1] = static_cast<std::uint8_t>(r.ListingPath[i] >> 8);
  }
  ForEachNumber(
      r, [&](std::size_t at, const std::int32_t& field) { WriteInt32(image.data() + at, field); });
  return image;
}

void CheckSettingsRecord(SettingsRecord& r, Platform& host) {
  using Notice = Session::Notice;
  Check(r.OpenFilterIndex, 0, 2, 0, host);
  Check(r.AngleMode, 0, 2, 0, host);
  Check(r.SelectedPage, 0, 9, 0, host, Notice::kSettingsPageUnsuitable);
  Check(r.TickInterval, kMinTickInterval, kMaxTickInterval, kDefaultTickInterval, host,
        Notice::kSettingsIntervalUnsupported);
  Check(r.Zoom, 1, 2, 1, host, Notice::kSettingsZoomUnsuitable);
  // The waits accept 0 here, while the dialog's own check starts at 1. This is why OK must leave
  // unedited fields unchecked.
  Check(r.InitialScrollWait, 0, 100, 64, host);
  Check(r.ScrollWait, 0, 100, 24, host);
  r.SoundOutput = 1;
  Check(r.ExponentDigits, -1, 9, -1, host, Notice::kSettingsExponentUnsuitable);
  Check(r.FixedDecimals, -1, 9, -1, host, Notice::kDecimalsUnsuitable);
  Check(r.FixedPointDigits, 0, 18, 9, host, Notice::kSettingsFixedPointUnsuitable);
  Check(r.StartMode, 0, 1, 0, host);
  Check(r.BeepVolume, 0, 10, 5, host);
  // This has to follow the interval check, because the division relies on an interval already
  // brought into range. The BlinkPeriod read from the file is discarded.
  r.BlinkPeriod = kBlinkTicksTimesInterval / r.TickInterval;
}

bool ParseColourText(std::u16string_view text, std::uint32_t& value) {
  std::uint32_t v = 0;
  for (char16_t c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    std::uint32_t digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return false;
    // `v` is at most 0xFFFFFF before this step, so the result fits in 32 bits. "1900" runs through
    // 1, 0x19, 0x190 and 0x1900; leading zeros are unlimited because the value is bounded, not the
    // length.
    v = v * 16 + digit;
    if (v > 0xFFFFFF) return false;
  }
  // The output is written only on success, so the caller's variable is unchanged after a false
  // return.
  value = v;
  return true;
}

SettingsRecord ReadSettings(Session& session, Platform& host, std::u16string_view path) {
  std::vector<std::uint8_t> bytes;
  // A file that cannot be read leads to the defaults without a message. Either record then passes
  // the same checks before the session gets it, and the caller receives the checked record.
  SettingsRecord r = !path.empty() && host.ReadFile(path, bytes) ? DecodeSettingsRecord(bytes)
                                                                 : DefaultSettingsRecord();
  CheckSettingsRecord(r, host);
  session.ApplySettingsRecord(r);
  return r;
}

bool WriteSettingsFile(std::u16string_view path, const SettingsRecord& r) {
  if (path.empty()) return false;
  std::filesystem::path target(ToUtf8(path));
  std::error_code error;
  // The error is not tested here: if the folder could not be made, opening the temporary file
  // fails below and that gives the false return.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  // The new file stands in the target's own folder, which keeps the rename within one directory.
  // Until that rename the old settings file is untouched.
  std::filesystem::path temporary = target;
  temporary += ".new";
  auto image = EncodeSettingsRecord(r);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    out.close();
    // One test after close covers opening, writing and the final flush, since a failure in any of
    // them leaves the stream's fail state set.
    if (out.fail()) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

bool WriteSettings(const Session& session, Platform& platform, std::u16string_view path) {
  // An empty path also makes WriteSettingsFile return false, so it shows the same message as a
  // failed write.
  if (WriteSettingsFile(path, session.SettingsRecordForExit())) return true;
  platform.ShowMessage(Session::NoticeText(Session::Notice::kIniWriteError));
  return false;
}

std::u16string DesktopSettingsPath(const char* xdg_config_home, const char* home) {
  std::string folder;
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    folder = xdg_config_home;
  } else if (home != nullptr && home[0] != 0) {
    folder = std::string(home) + "/.config";
  } else {
    return {};
  }
  // Both branches leave `folder` non-empty, which back() requires. "/cfg" and "/cfg/" both lead to
  // "/cfg/ks700/".
  if (folder.back() != '/') folder += '/';
  return FromUtf8(folder + "ks700/") + kSettingsFileName;
}

// getenv gives a null pointer for an unset variable, a case the overload with parameters tests
// for.
std::u16string DesktopSettingsPath() {
  return DesktopSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace ks700
