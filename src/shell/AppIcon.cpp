// The icon: the device's grey case, its one-line green LCD and two rows of keys, on the
// 64 x 64 grid of the SVG, scaled to the size asked for.
#include "AppIcon.hpp"

#include <QPainter>
#include <QPixmap>

namespace ks700::shell {

QImage AppIcon::Image(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
  p.setBrush(QColor(0x48, 0x48, 0x50));
  p.drawRoundedRect(QRectF(2, 12, 60, 40), 5, 5);
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
  p.setBrush(QColor(0xB0, 0xC8, 0x6E));
  p.drawRect(QRectF(7, 17, 50, 11));
  // The LCD's READY text as a dark bar: at title-bar sizes letters would be a blur.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x00, 0x19, 0x00));
  p.drawRect(QRectF(9, 20, 36, 5));
  p.setBrush(QColor(0xDC, 0xDC, 0xE0));
  for (int row = 0; row < 2; ++row) {
    double y = row == 0 ? 32 : 41;
    for (int col = 0; col < 4; ++col) p.drawRect(QRectF(7 + col * 10, y, 7, 5));
    if (row == 1) p.setBrush(QColor(0xC8, 0x50, 0x28));
    p.drawRect(QRectF(47, y, 10, 5));
  }
  return image;
}

QIcon AppIcon::Icon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(Image(size)));
  return icon;
}

}  // namespace ks700::shell
