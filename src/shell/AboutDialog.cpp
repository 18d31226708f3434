// The About box: the device picture, two centred lines and OK, one under the other.
#include "AboutDialog.hpp"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Fonts.hpp"

namespace ks700::shell {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf16(u"■About."));
  setFont(Fonts::Dialog(font()));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("picture"));
  picture->setPixmap(QPixmap::fromImage(DevicePicture()));
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  for (const char* line : {"-- Kestrel RoreruvovOD --", "20051001 Ver 0.10a"}) {
    auto* text = new QLabel(QString::fromLatin1(line), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
  }
  layout->addSpacing(fontMetrics().height());
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Room for the caption in the title bar beside the frame's buttons.
  layout->addStrut(fontMetrics().horizontalAdvance(windowTitle()) * 2 + 96);

  // Placed like the main window: a quarter across and an eighth down the free screen.
  if (QScreen* s = parent != nullptr ? parent->screen() : screen()) {
    QRect free = s->availableGeometry();
    QSize size = sizeHint();
    move(free.x() + (free.width() - size.width()) / 4,
         free.y() + (free.height() - size.height()) / 8);
  }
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
