// The TRACE window's fields in their dialog-unit places, and its clear and refresh.
#include "shell/TraceWindow.hpp"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "session/session.hpp"
#include "session/trace-texts.hpp"
#include "shell/DialogUnits.hpp"
#include "shell/ExtendedTraceWindow.hpp"
#include "shell/QtText.hpp"

namespace ks700::shell {

namespace {

QLineEdit* Field(QWidget* parent, const DialogUnits& du, const QString& label,
                 const TraceFieldPlace& at, int label_width) {
  QRect place = du.Rect(at.x, at.y, at.width, at.height);
  auto* text = new QLabel(label, parent);
  text->setGeometry(place.x() - du.X(label_width), place.y() + du.Y(2), du.X(label_width), du.Y(9));
  text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(place);
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

TraceWindow::TraceWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf16(kTraceCaption));
  setFont(DialogUnits::DialogFont(font()));
  DialogUnits du(font());
  setFixedSize(du.X(kTraceWidth), du.Y(kTraceHeight));

  auto* position = new QLabel(QString::fromUtf16(kTracePositionHeading), this);
  position->setGeometry(du.Rect(2, 2, 128, 8));
  m_last = Field(this, du, QString::fromUtf16(kTraceLastLabel), kTraceLastField, 25);
  m_next = Field(this, du, QString::fromUtf16(kTraceNextLabel), kTraceNextField, 25);
  auto* variables = new QLabel(QString::fromUtf16(kTraceVariableHeading), this);
  variables->setGeometry(du.Rect(0, 54, 113, 9));
  m_dollar = Field(this, du, QString::fromUtf16(kTraceDollarLabel), kTraceDollarField, 12);
  for (int slot = 0; slot < 26; ++slot)
    m_variables[static_cast<std::size_t>(slot)] =
        Field(this, du, ToQString(TraceVariableLabel(slot)), TraceVariableField(slot), 12);
  m_context = Field(this, du, QString::fromUtf16(kTraceContextLabel), kTraceContextField, 12);
  auto* extended = new QPushButton(QString::fromUtf16(kTraceExtendedButton), this);
  extended->setDefault(true);
  const TraceFieldPlace& b = kTraceExtendedField;
  extended->setGeometry(du.Rect(b.x, b.y, b.width, b.height));
  connect(extended, &QPushButton::clicked, this, &TraceWindow::ToggleExtended);
}

TraceWindow::~TraceWindow() {
  delete m_extended;
}

void TraceWindow::Open(const QRect& main_frame) {
  m_mainFrame = main_frame;
  Clear();
  move(main_frame.right() + 1 + 2, main_frame.top());
  show();
  Refresh();
}

void TraceWindow::Clear() {
  m_texts.Clear();
  Show();
  if (m_extended) m_extended->Clear();
}

void TraceWindow::Refresh() {
  m_texts.Refresh(m_session.State());
  Show();
  if (m_extended) m_extended->Refresh();
  Q_EMIT ActivateMain();
}

void TraceWindow::Show() {
  m_last->setText(ToQString(m_texts.last));
  m_next->setText(ToQString(m_texts.next));
  m_dollar->setText(ToQString(m_texts.dollar));
  for (std::size_t i = 0; i < m_variables.size(); ++i)
    m_variables[i]->setText(ToQString(m_texts.variables[i]));
  m_context->setText(ToQString(m_texts.context));
}

void TraceWindow::ToggleExtended() {
  if (m_extended) {
    m_extended->close();
  } else {
    m_extended = new ExtendedTraceWindow(m_session, this);
    m_extended->Open(m_mainFrame);
    m_extended->Refresh();
  }
  Q_EMIT ActivateMain();
}

QString TraceWindow::LastText() const {
  return m_last->text();
}
QString TraceWindow::NextText() const {
  return m_next->text();
}
QString TraceWindow::DollarText() const {
  return m_dollar->text();
}
QString TraceWindow::VariableText(int slot) const {
  return slot >= 0 && slot < 26 ? m_variables[static_cast<std::size_t>(slot)]->text() : QString();
}
QString TraceWindow::ContextText() const {
  return m_context->text();
}

void TraceWindow::closeEvent(QCloseEvent* event) {
  if (m_extended) m_extended->close();
  Q_EMIT Closed();
  event->accept();
}

// A click on the window itself (not on a field) lets the next statement run.
void TraceWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    m_session.RequestStep();
}

}  // namespace ks700::shell
