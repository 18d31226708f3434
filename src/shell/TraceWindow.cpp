// The TRACE window's fields in their dialog-unit places, and its clear and refresh.
#include "shell/TraceWindow.hpp"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "session/session.hpp"
#include "shell/DialogUnits.hpp"
#include "shell/ExtendedTraceWindow.hpp"
#include "shell/QtText.hpp"

namespace ks700::shell {

namespace {

const QString kUnassigned = QStringLiteral("-------");

QLineEdit* Field(QWidget* parent, const DialogUnits& du, const QString& label, QRect place,
                 int label_width) {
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
  setWindowTitle(QString::fromUtf16(u"■TRACE"));
  setFont(DialogUnits::DialogFont(font()));
  DialogUnits du(font());
  setFixedSize(du.X(214), du.Y(203));

  auto* position = new QLabel(QString::fromUtf16(u"▼リスト実行位置 ( execution position )"), this);
  position->setGeometry(du.Rect(2, 2, 128, 8));
  m_last = Field(this, du, QString::fromUtf16(u"LAST："), du.Rect(27, 12, 171, 18), 25);
  m_next = Field(this, du, QString::fromUtf16(u"NEXT："), du.Rect(27, 31, 171, 18), 25);
  auto* variables = new QLabel(QString::fromUtf16(u"▼変数領域 ( variable )"), this);
  variables->setGeometry(du.Rect(0, 54, 113, 9));
  m_dollar = Field(this, du, QString::fromUtf16(u"$："), du.Rect(16, 65, 183, 14), 12);
  constexpr int kColumns[] = {16, 56, 96, 136, 176};
  constexpr int kRows[] = {82, 98, 114, 130, 146, 162};
  for (int slot = 0; slot < 26; ++slot) {
    QString label = QString(QChar(u'A' + slot)) + QString::fromUtf16(u"：");
    m_variables[static_cast<std::size_t>(slot)] =
        Field(this, du, label, du.Rect(kColumns[slot / 6], kRows[slot % 6], 24, 14), 12);
  }
  m_context = Field(this, du, QString::fromUtf16(u"★"), du.Rect(176, 162, 24, 14), 12);
  auto* extended = new QPushButton(QString::fromUtf16(u"拡張変数 ( extended variable )"), this);
  extended->setDefault(true);
  extended->setGeometry(du.Rect(16, 184, 183, 14));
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
  m_last->clear();
  m_next->clear();
  m_dollar->clear();
  for (QLineEdit* v : m_variables) v->setText(kUnassigned);
  if (m_extended) m_extended->Clear();
}

void TraceWindow::Refresh() {
  m_last->setText(m_next->text());
  if (m_extended) m_extended->Refresh();
  Q_EMIT ActivateMain();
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
