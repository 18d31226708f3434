// DialogUnits: sizes and places given in dialog units, turned into pixels from the
// dialog font (a horizontal unit is a quarter of the average character width, a
// vertical one an eighth of the font's height).
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>

namespace ks700::shell {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    m_x = metrics.averageCharWidth();
    m_y = metrics.height();
  }
  int X(int units) const { return units * m_x / 4; }
  int Y(int units) const { return units * m_y / 8; }
  QRect Rect(int x, int y, int width, int height) const {
    return {X(x), Y(y), X(width), Y(height)};
  }

  // The dialog font: the application's font at 9 points.
  static QFont DialogFont(QFont base) {
    base.setPointSize(9);
    return base;
  }

 private:
  int m_x = 6, m_y = 13;
};

}  // namespace ks700::shell
