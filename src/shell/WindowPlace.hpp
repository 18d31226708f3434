// WindowPlace: putting a window's frame where it belongs before the window is shown.
// Until then its frame is not known (on X the window manager adds it on mapping), so
// the frame of the main window, from the same window manager, stands in for it.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace ks700::shell {

// The frame around a shown window: its frame geometry less its client geometry.
inline QMargins FrameOf(const QWidget& shown) {
  QRect frame = shown.frameGeometry(), client = shown.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// `window`, at its laid-out size, with its frame's top-left corner at `frame_at`.
inline void PlaceFrame(QWidget& window, QPoint frame_at, const QMargins& frame) {
  window.adjustSize();
  window.setGeometry(QRect(frame_at + QPoint(frame.left(), frame.top()), window.size()));
}

}  // namespace ks700::shell
