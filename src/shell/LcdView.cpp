// LCD painting: the BackBuffer's 24-bit rows wrapped in a QImage without a copy.
#include "LcdView.hpp"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "ks700/session.hpp"

namespace ks700::shell {

namespace {

using BackBuffer = LcdPicture;

// The image borrows the buffer's memory, so it must not outlive the buffer or be kept across a
// change to it. The stride is passed explicitly because QImage would otherwise assume rows aligned
// to 32 bits.
QImage Wrap(const BackBuffer& buffer) {
  return QImage(buffer.pixels.data(), BackBuffer::kWidth, BackBuffer::kHeight, BackBuffer::kStride,
                QImage::Format_BGR888);
}

}  // namespace

LcdView::LcdView(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
  // Qt no longer clears the background before a paint, so paintEvent has to cover the whole area
  // it is asked for.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A click on the LCD leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setMinimumSize(BackBuffer::kWidth / 4, BackBuffer::kHeight / 4);
}

QSize LcdView::sizeHint() const {
  int zoom = m_session.Zoom();
  return {BackBuffer::kWidth * zoom, BackBuffer::kHeight * zoom};
}

// The deep copy detaches the result from the session's buffer, so it keeps its pixels when the LCD
// changes later.
QImage LcdView::Picture() const {
  return Wrap(m_session.Lcd()).copy();
}

void LcdView::ShowChanges() {
  const BackBuffer& buffer = m_session.Lcd();
  const auto& pixels = buffer.pixels;
  // On the first call m_shown is still empty, so there is nothing to compare with and the whole
  // view is repainted.
  if (m_shown.size() != pixels.size()) {
    m_shown.assign(pixels.begin(), pixels.end());
    update();
    return;
  }
  // The bounds start inside out, so the first difference sets them all; bottom stays -1 when
  // nothing differs. Left and right count bytes within a row, not pixels.
  int top = BackBuffer::kHeight, bottom = -1, left = BackBuffer::kStride, right = -1;
  for (int y = 0; y < BackBuffer::kHeight; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * BackBuffer::kStride;
    // Comparing whole rows first keeps the byte loop to the rows that changed.
    if (std::memcmp(&pixels[row], &m_shown[row], BackBuffer::kStride) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    for (int x = 0; x < BackBuffer::kStride; ++x) {
      if (pixels[row + x] == m_shown[row + x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    // m_shown must catch up here, or the next call would report the same difference again.
    std::memcpy(&m_shown[row], &pixels[row], BackBuffer::kStride);
  }
  if (bottom < 0) return;
  // Bytes to pixels, then to the view's scale, rounded outwards.
  const double sx = static_cast<double>(width()) / BackBuffer::kWidth;
  const double sy = static_cast<double>(height()) / BackBuffer::kHeight;
  // Bytes 10 to 14 lie in pixels 3 to 4; at twice the size that is x 6, width 4, which the margin
  // below widens to x 5, width 6.
  const int first_pixel = left / 3, last_pixel = right / 3;  // whole pixels of three bytes
  QRectF changed(first_pixel * sx, top * sy, (last_pixel - first_pixel + 1) * sx,
                 (bottom - top + 1) * sy);
  update(changed.toAlignedRect().adjusted(-1, -1, 1, 1));
}

// Only the part asked for is converted and drawn: the source rectangle that covers it.
void LcdView::paintEvent(QPaintEvent* event) {
  ++m_paints;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const double sx = static_cast<double>(width()) / BackBuffer::kWidth;
  const double sy = static_cast<double>(height()) / BackBuffer::kHeight;
  // A view without width or height has a scale of 0, which the divisions below could not take.
  if (sx <= 0 || sy <= 0) return;
  const QRect asked = event->rect();
  QRect source(static_cast<int>(asked.left() / sx), static_cast<int>(asked.top() / sy), 0, 0);
  // QRect's right edge is inclusive. At scale 2, an asked span of 5 to 10 gives source pixels 2 to
  // 6, drawn over 4 to 13, so the span is covered; the min keeps the last column inside the
  // picture.
  source.setRight(std::min<int>(BackBuffer::kWidth - 1, static_cast<int>(asked.right() / sx) + 1));
  source.setBottom(
      std::min<int>(BackBuffer::kHeight - 1, static_cast<int>(asked.bottom() / sy) + 1));
  // The target is computed back from whole source pixels, so a partial paint lands on the same
  // grid as a full one.
  QRectF target(source.left() * sx, source.top() * sy, source.width() * sx, source.height() * sy);
  painter.drawImage(target, Wrap(m_session.Lcd()), source);
}

// The position is in view pixels, not scaled back to the LCD. Qt also sends a release after each
// press of a double click, so a left double click arrives as false, true, false.
void LcdView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    Q_EMIT Clicked(event->position().toPoint().x(), event->position().toPoint().y(), false);
}

void LcdView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Q_EMIT Clicked(event->position().toPoint().x(), event->position().toPoint().y(), true);
}

}  // namespace ks700::shell
