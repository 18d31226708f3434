// The key codes and window command numbers the front ends and the session share: the
// host's virtual-key codes the key handler reads, and the window's command numbers (the
// menu, the toolbar and the keys ask for the same commands by these).
#pragma once

#include <cstdint>

namespace ks700 {

// Virtual-key codes in the host platform's published numbering.
namespace vk {
inline constexpr std::uint32_t kBack = 8, kTab = 9, kReturn = 13, kPause = 19, kEscape = 27;
inline constexpr std::uint32_t kSpace = 32, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38;
inline constexpr std::uint32_t kRight = 39, kDown = 40, kInsert = 45, kDelete = 46;
inline constexpr std::uint32_t kNumpad0 = 96, kNumpad9 = 105, kMultiply = 106, kAdd = 107;
inline constexpr std::uint32_t kSubtract = 109, kDecimal = 110, kDivide = 111;
inline constexpr std::uint32_t kF1 = 112, kF2 = 113, kF3 = 114, kF4 = 115, kF5 = 116;
inline constexpr std::uint32_t kF6 = 117, kF7 = 118, kF8 = 119, kF9 = 120, kF10 = 121;
inline constexpr std::uint32_t kF11 = 122, kF12 = 123;
inline constexpr std::uint32_t kOem1 = 186, kOemPlus = 187, kOemComma = 188;
inline constexpr std::uint32_t kOemMinus = 189, kOemPeriod = 190, kOem2 = 191, kOem3 = 192;
inline constexpr std::uint32_t kOem4 = 219, kOem5 = 220, kOem6 = 221, kOem7 = 222;
inline constexpr std::uint32_t kOem102 = 226;
}  // namespace vk

// The window's command numbers, shared by the menu, the toolbar and the keys.
namespace command {

inline constexpr int kOpenList = 40001, kQuit = 40002, kRun = 40003, kStop = 40004;
inline constexpr int kEditList = 40005, kAbout = 40006, kSettings = 40013;
inline constexpr int kReloadList = 40015, kZoom1 = 40016, kZoom2 = 40017;
inline constexpr int kErrorDetail = 40024, kPage0 = 40027, kPage9 = 40036, kTrace = 40037;
inline constexpr int kDeg = 40040, kRad = 40041, kGra = 40042, kAsciiMode = 40043;
inline constexpr int kCommandLine = 40045, kOverdrive = 40047;

// The toolbar's own numbers, each standing for a menu command.
inline constexpr int kOpenButton = 40007, kEditButton = 40008, kRunButton = 40009;
inline constexpr int kStopButton = 40010, kAboutButton = 40011, kConfigButton = 40012;
inline constexpr int kReloadButton = 40014, kErrInfoButton = 40025, kTraceButton = 40026;
inline constexpr int kCommandLineButton = 40044;

// The window's own: fast-forward latched on or off (the view menu; Tab held does it too).
inline constexpr int kFastForward = 40100;

}  // namespace command

// The names the key scripts give the host keys that type no character ({enter}, {run}),
// shared by the runner's script reader and the session's key recorder.
struct NamedKey {
  const char* name;
  std::uint32_t virtual_key;
  bool ctrl;
};

inline constexpr NamedKey kNamedKeys[] = {
    {"enter", vk::kReturn, false}, {"home", vk::kHome, false},    {"end", vk::kEnd, false},
    {"up", vk::kUp, false},        {"down", vk::kDown, false},    {"left", vk::kLeft, false},
    {"right", vk::kRight, false},  {"del", vk::kDelete, false},   {"bs", vk::kBack, false},
    {"ins", vk::kInsert, false},   {"tab", vk::kTab, false},      {"stop", vk::kEscape, false},
    {"run", vk::kF8, false},       {"ready", vk::kF9, false},     {"pi", vk::kF4, false},
    {"ex", vk::kF3, false},        {"copy", 'C', true},           {"paste", 'V', true},
    {"kp+", vk::kAdd, false},      {"kp-", vk::kSubtract, false}, {"kp*", vk::kMultiply, false},
    {"kp/", vk::kDivide, false},   {"kp.", vk::kDecimal, false},
};

}  // namespace ks700
