// The TRACE window's fields in the table's arrangement, laid out to fit their labels,
// and its clear and refresh.
#include "TraceWindow.hpp"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "ExtendedTraceWindow.hpp"
#include "Fonts.hpp"
#include "QtText.hpp"
#include "WindowPlace.hpp"
#include "ks700/session.hpp"
#include "ks700/trace-view.hpp"

namespace ks700::shell {

namespace {

// The widest value a variable field shows whole: a "%g" number with its exponent.
const QString kValueSample = QStringLiteral("-1.23457e-99");
constexpr int kStatementChars = 48;  // LAST and NEXT show this much of a line at once

QLineEdit* Field(QWidget* parent, const QFont& font) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  edit->setFont(font);
  return edit;
}

QLabel* Label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// The heading, LAST and NEXT; the variable heading, $, then A to Z in five columns of
// six (Y and Z alone in the fifth, with the context under them); the TRACE2 button.
TraceWindow::TraceWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf16(kTraceCaption));
  setFont(Fonts::Dialog(font()));
  QFont text = Fonts::ListingText(font());

  auto* layout = new QVBoxLayout(this);
  m_layout = layout;
  layout->addWidget(new QLabel(QString::fromUtf16(kTracePositionHeading), this));
  auto* statements = new QGridLayout;
  m_last = Field(this, text);
  m_next = Field(this, text);
  m_last->setMinimumWidth(Fonts::FieldWidth(*m_last, QString(kStatementChars, QLatin1Char('0'))));
  statements->addWidget(Label(QString::fromUtf16(kTraceLastLabel), this), 0, 0);
  statements->addWidget(m_last, 0, 1);
  statements->addWidget(Label(QString::fromUtf16(kTraceNextLabel), this), 1, 0);
  statements->addWidget(m_next, 1, 1);
  m_last->installEventFilter(this);
  m_next->installEventFilter(this);
  layout->addLayout(statements);

  layout->addWidget(new QLabel(QString::fromUtf16(kTraceVariableHeading), this));
  auto* variables = new QGridLayout;
  m_dollar = Field(this, text);
  variables->addWidget(Label(QString::fromUtf16(kTraceDollarLabel), this), 0, 0);
  variables->addWidget(m_dollar, 0, 1, 1, 9);
  for (int slot = 0; slot < 26; ++slot) {
    QLineEdit* field = Field(this, text);
    field->setFixedWidth(Fonts::FieldWidth(*field, kValueSample));
    m_variables[static_cast<std::size_t>(slot)] = field;
    int row = 1 + slot % 6, column = 2 * (slot / 6);
    variables->addWidget(Label(ToQString(TraceVariableLabel(slot)), this), row, column);
    variables->addWidget(field, row, column + 1);
  }
  m_context = Field(this, text);
  m_context->setFixedWidth(Fonts::FieldWidth(*m_context, kValueSample));
  variables->addWidget(Label(QString::fromUtf16(kTraceContextLabel), this), 6, 8);
  variables->addWidget(m_context, 6, 9);
  layout->addLayout(variables);

  auto* extended = new QPushButton(QString::fromUtf16(kTraceExtendedButton), this);
  extended->setDefault(true);
  layout->addWidget(extended);
  connect(extended, &QPushButton::clicked, this, &TraceWindow::ToggleExtended);
}

TraceWindow::~TraceWindow() {
  delete m_extended;
}

void TraceWindow::Open(const QRect& main_frame, const QMargins& frame) {
  m_mainFrame = main_frame;
  m_frame = frame;
  Clear();
  PlaceFrame(*this, QPoint(main_frame.right() + 1 + 2, main_frame.top()), frame);
  show();
  Refresh();
}

void TraceWindow::Clear() {
  Show();
  if (m_extended) m_extended->Clear();
}

void TraceWindow::Refresh() {
  Show();
  if (m_extended) m_extended->Refresh();
  Q_EMIT ActivateMain();
}

// The session's texts, taken when the engine asked for them.
void TraceWindow::Show() {
  const TraceWindowTexts& texts = m_session.TraceTexts();
  m_last->setText(ToQString(texts.last));
  m_next->setText(ToQString(texts.next));
  m_dollar->setText(ToQString(texts.dollar));
  for (std::size_t i = 0; i < m_variables.size(); ++i)
    m_variables[i]->setText(ToQString(texts.variables[i]));
  m_context->setText(ToQString(texts.context));
}

void TraceWindow::ToggleExtended() {
  if (m_extended) {
    m_extended->close();
  } else {
    m_extended = new ExtendedTraceWindow(m_session, this);
    m_extended->Open(m_mainFrame, m_frame);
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
QString TraceWindow::VariableText(int slot) const {
  return slot >= 0 && slot < 26 ? m_variables[static_cast<std::size_t>(slot)]->text() : QString();
}
QString TraceWindow::ContextText() const {
  return m_context->text();
}

void TraceWindow::AddPanel(QWidget* panel) {
  m_layout->addWidget(panel);
}

bool TraceWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      (watched == m_last || watched == m_next))
    Q_EMIT StatementClicked(watched == m_next, static_cast<QLineEdit*>(watched)->text());
  return QWidget::eventFilter(watched, event);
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
