// TRACE2: one read-only box with the extended variables, five to a line, in a monospace
// face so that the entries stand in columns.
#include "ExtendedTraceWindow.hpp"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Fonts.hpp"
#include "QtText.hpp"
#include "WindowPlace.hpp"
#include "ks700/session.hpp"
#include "ks700/trace-view.hpp"

namespace ks700::shell {

namespace {
// Five entries as a clear table shows them ("026 : --- "); the window stays about as
// wide as the main window at zoom 1, under which it stands.
constexpr int kLineChars = 5 * 10;
constexpr int kShownLines = 12;
}  // namespace

ExtendedTraceWindow::ExtendedTraceWindow(Session& session, QWidget* owner)
    : QWidget(owner, Qt::Window), m_session(session) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf16(kTrace2Caption));
  setFont(Fonts::Dialog(font()));
  m_text = new QPlainTextEdit(this);
  m_text->setReadOnly(true);
  m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_text->setFont(Fonts::Columns(font()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(m_text);
  // A line of five entries whole, the vertical scroll bar beside it; the box grows with
  // the window, for longer values.
  QFontMetrics metrics(m_text->font());
  int line = metrics.horizontalAdvance(QString(kLineChars, QLatin1Char('0')));
  int frame = 2 * m_text->frameWidth() + 2 * static_cast<int>(m_text->document()->documentMargin());
  m_text->setMinimumSize(line + frame + m_text->verticalScrollBar()->sizeHint().width(),
                         kShownLines * metrics.lineSpacing() + frame);
}

void ExtendedTraceWindow::Open(const QRect& main_frame, const QMargins& frame) {
  Clear();
  PlaceFrame(*this, QPoint(main_frame.left(), main_frame.bottom() + 1 + 1), frame);
  show();
}

void ExtendedTraceWindow::Clear() {
  m_text->clear();
}

void ExtendedTraceWindow::Refresh() {
  QString text = ToQString(m_session.ExtendedTraceText());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_text->setPlainText(text);
}

QString ExtendedTraceWindow::Text() const {
  return m_text->toPlainText();
}

void ExtendedTraceWindow::closeEvent(QCloseEvent* event) {
  Q_EMIT Closed();
  event->accept();
}

}  // namespace ks700::shell
