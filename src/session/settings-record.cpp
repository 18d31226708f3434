// The settings record's defaults and its listing path.
#include "ks700/settings-record.hpp"

#include "machine/text.hpp"

namespace ks700 {

// Gives the settings record for a start without a file, where fields not set here stay 0, and
// moves the listing path in and out of its fixed field.
SettingsRecord DefaultSettingsRecord() {
  SettingsRecord r;
  r.TickInterval = kDefaultTickInterval;
  r.Zoom = 1;
  r.InitialScrollWait = 64;
  r.ScrollWait = 24;
  r.TextColour = kDefaultTextColour;
  r.TextShadowColour = kDefaultTextShadowColour;
  r.BackgroundColour = kDefaultBackgroundColour;
  r.AsciiMode = 1;
  r.SoundOutput = 1;
  r.ExponentDigits = -1;
  r.FixedDecimals = -1;
  r.FixedPointDigits = 9;
  r.BeepVolume = 5;
  return r;
}

std::u16string ListingPathOf(const SettingsRecord& r) {
  return {r.ListingPath, TextLength(r.ListingPath, kSettingsPathUnits)};
}

void SetListingPath(SettingsRecord& r, std::u16string_view path) {
  if (path.size() > static_cast<std::size_t>(kSettingsPathUnits)) path = {};
  for (std::size_t i = 0; i < path.size(); ++i) r.ListingPath[i] = path[i];
  // A path of 5 units puts its 0 at index 5; one of 260 fills indexes 0 to 259 and gets none.
  if (path.size() < static_cast<std::size_t>(kSettingsPathUnits)) r.ListingPath[path.size()] = 0;
}

}  // namespace ks700
