// The About box: caption, two centred lines, OK, and the device picture at (44, 4).
#include "shell/AboutDialog.hpp"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "shell/DialogUnits.hpp"

namespace ks700::shell {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), m_picture(DevicePicture()) {
  setWindowTitle(QString::fromUtf16(u"■About."));
  setFont(DialogUnits::DialogFont(font()));
  DialogUnits du(font());
  setFixedSize(du.X(107), du.Y(125));

  auto* name = new QLabel(QStringLiteral("-- Kestrel RoreruvovOD --"), this);
  name->setAlignment(Qt::AlignCenter);
  name->setGeometry(du.Rect(0, 35, 106, 10));
  auto* version = new QLabel(QStringLiteral("20051001 Ver 0.10a"), this);
  version->setAlignment(Qt::AlignCenter);
  version->setGeometry(du.Rect(0, 45, 106, 11));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  ok->setGeometry(du.Rect(28, 104, 50, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // Placed like the main window: a quarter across and an eighth down the free screen.
  if (QScreen* s = parent != nullptr ? parent->screen() : screen()) {
    QRect free = s->availableGeometry();
    move(free.x() + (free.width() - width()) / 4, free.y() + (free.height() - height()) / 8);
  }
}

void AboutDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(44, 4), m_picture);
}

// A grey case with the green one-line LCD and three rows of keys.
QImage AboutDialog::DevicePicture() {
  QImage picture(90, 42, QImage::Format_RGB32);
  picture.fill(QColor(192, 192, 192));
  QPainter p(&picture);
  p.setPen(QColor(32, 32, 32));
  p.setBrush(QColor(72, 72, 80));
  p.drawRoundedRect(QRect(0, 0, 89, 41), 4, 4);
  p.setBrush(QColor(0xB0, 0xC8, 0x6E));
  p.drawRect(QRect(6, 4, 77, 11));
  p.setPen(QColor(0x00, 0x19, 0x00));
  QFont small = p.font();
  small.setPixelSize(8);
  p.setFont(small);
  p.drawText(QRect(8, 4, 73, 11), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("READY P0"));
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 10; ++col) {
      p.setBrush(row == 2 && col >= 8 ? QColor(200, 80, 40) : QColor(220, 220, 224));
      p.drawRect(QRect(6 + col * 8, 19 + row * 7, 6, 5));
    }
  }
  return picture;
}

}  // namespace ks700::shell
