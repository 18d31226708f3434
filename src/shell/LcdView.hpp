// LcdView: the simulated LCD under the toolbar. Paints the session's composed LCD,
// enlarged nearest-neighbour to the view's size, and reports clicks in its own pixels.
#pragma once

#include <QWidget>
#include <vector>

namespace ks700 {
class Session;
}

namespace ks700::shell {

class LcdView : public QWidget {
  Q_OBJECT
 public:
  LcdView(Session& session, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  // The picture as painted last, at 392 x 88 (the tests compare it).
  QImage Picture() const;
  int PaintCount() const { return m_paints; }
  // The session said the LCD changed: only the part whose pixels differ from the ones
  // painted is painted again (a blinking cursor is one cell, not the whole LCD).
  void ShowChanges();

 Q_SIGNALS:
  // A left or right button released, or a left double click, at (x, y) of the view.
  void Clicked(int x, int y, bool double_click);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Session& m_session;
  int m_paints = 0;
  std::vector<unsigned char> m_shown;  // the BackBuffer's pixels as last asked for
};

}  // namespace ks700::shell
