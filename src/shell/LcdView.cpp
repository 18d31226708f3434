// LCD painting: the BackBuffer's 24-bit rows wrapped in a QImage without a copy.
#include "shell/LcdView.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "session/session.hpp"

namespace ks700::shell {

namespace {

using screen::BackBuffer;

QImage Wrap(const BackBuffer& buffer) {
  return QImage(buffer.pixels.data(), BackBuffer::kWidth, BackBuffer::kHeight, BackBuffer::kStride,
                QImage::Format_BGR888);
}

}  // namespace

LcdView::LcdView(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setMinimumSize(BackBuffer::kWidth / 4, BackBuffer::kHeight / 4);
}

QSize LcdView::sizeHint() const {
  int zoom = m_session.Zoom();
  return {BackBuffer::kWidth * zoom, BackBuffer::kHeight * zoom};
}

QImage LcdView::Picture() const {
  return Wrap(m_session.Lcd()).copy();
}

void LcdView::paintEvent(QPaintEvent*) {
  ++m_paints;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect(), Wrap(m_session.Lcd()));
}

void LcdView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    Q_EMIT Clicked(event->position().toPoint().x(), event->position().toPoint().y(), false);
}

void LcdView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Q_EMIT Clicked(event->position().toPoint().x(), event->position().toPoint().y(), true);
}

}  // namespace ks700::shell
