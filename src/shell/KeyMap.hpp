// KeyMap: Qt key events as the virtual-key codes the key handler takes. Keys are named
// by what they show, on the US layout, so a shifted symbol still names its key.
#pragma once

#include <QKeyEvent>
#include <cstdint>

namespace ks700::shell {

class KeyMap {
 public:
  // The virtual-key code of the key, or 0 for a key the device has no use for.
  static std::uint32_t VirtualKey(int qt_key, Qt::KeyboardModifiers modifiers);
  static std::uint32_t VirtualKey(const QKeyEvent& event) {
    return VirtualKey(event.key(), event.modifiers());
  }
  // Shift, Control and Alt (AltGr counts as Alt), which reach the session as the held
  // modifiers, not as keys.
  static bool IsModifierKey(int qt_key);
};

}  // namespace ks700::shell
