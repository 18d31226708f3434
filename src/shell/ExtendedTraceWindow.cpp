// TRACE2: one read-only box with the extended variables, five to a line.
#include "shell/ExtendedTraceWindow.hpp"

#include <QCloseEvent>
#include <QPlainTextEdit>

#include "session/session.hpp"
#include "session/trace-texts.hpp"
#include "shell/DialogUnits.hpp"
#include "shell/QtText.hpp"

namespace ks700::shell {

ExtendedTraceWindow::ExtendedTraceWindow(Session& session, QWidget* owner)
    : QWidget(owner, Qt::Window), m_session(session) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf16(kTrace2Caption));
  setFont(DialogUnits::DialogFont(font()));
  DialogUnits du(font());
  setFixedSize(du.X(kTrace2Width), du.Y(kTrace2Height));
  m_text = new QPlainTextEdit(this);
  m_text->setReadOnly(true);
  m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
  const TraceFieldPlace& f = kTrace2Field;
  m_text->setGeometry(du.Rect(f.x, f.y, f.width, f.height));
}

void ExtendedTraceWindow::Open(const QRect& main_frame) {
  Clear();
  move(main_frame.left(), main_frame.bottom() + 1 + 1);
  show();
}

void ExtendedTraceWindow::Clear() {
  m_text->clear();
}

void ExtendedTraceWindow::Refresh() {
  QString text = ToQString(Trace2Text(m_session.State()));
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
