// The window's command numbers, shared by the menu, the toolbar and the keys.
#pragma once

namespace ks700::shell::command {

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

}  // namespace ks700::shell::command
