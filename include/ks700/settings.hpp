// The settings a front end shows and sets, and their limits, defined here only.
#pragma once

#include <cstdint>

namespace ks700 {

// The timer period in milliseconds; Overdrive runs at the shortest.
inline constexpr std::int32_t kMinTickInterval = 5;
inline constexpr std::int32_t kMaxTickInterval = 210;
inline constexpr std::int32_t kDefaultTickInterval = 30;
inline constexpr std::int32_t kOverdriveInterval = kMinTickInterval;
// The LCD's magnification.
inline constexpr int kMinZoom = 1, kMaxZoom = 12;
// BEEP's loudness; 0 is silent.
inline constexpr std::int32_t kMinBeepVolume = 0, kMaxBeepVolume = 10;
inline constexpr std::int32_t kDefaultTextColour = 0x001900;
inline constexpr std::int32_t kDefaultTextShadowColour = 0x90B068;
inline constexpr std::int32_t kDefaultBackgroundColour = 0xB0C86E;

struct Settings {
  std::int32_t TickInterval = kDefaultTickInterval;
  std::int32_t BeepVolume = kMaxBeepVolume;
  std::int32_t ExponentDigits = -1;   // SET E, -1 off
  std::int32_t FixedDecimals = -1;    // SET F, -1 off
  std::int32_t FixedPointDigits = 0;  // SET G
  std::int32_t ScrollWait = 24;
  std::int32_t InitialScrollWait = 64;
  std::int32_t AngleMode = 0;  // DEG 0, RAD 1, GRA 2
  std::int32_t Zoom = kMinZoom;
  std::int32_t StartMode = 0;  // 0 the page line, 1 READY
  // LCD colours of the built-in character sheet, 0xRRGGBB.
  std::uint32_t TextColour = kDefaultTextColour;
  std::uint32_t TextShadowColour = kDefaultTextShadowColour;
  std::uint32_t BackgroundColour = kDefaultBackgroundColour;
};

}  // namespace ks700
