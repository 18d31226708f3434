// Two arrow buttons stacked at the height of the field, repeating while held.
#include "SpinControl.hpp"

#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ks700::shell {

namespace {

QToolButton* Arrow(Qt::ArrowType type, const QString& name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setArrowType(type);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  // With their own size hints ignored, the two arrows share whatever height sizeHint takes from
  // the field.
  button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  return button;
}

}  // namespace

// The buddy is not owned and must not be null: Step and sizeHint use it unchecked.
SpinControl::SpinControl(int low, int high, bool wrapping, QLineEdit* buddy, QWidget* parent)
    : QWidget(parent),
      m_low(low),
      m_high(high),
      m_wrapping(wrapping),
      m_value(low),
      m_buddy(buddy) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_up = Arrow(Qt::UpArrow, QStringLiteral("up"), this);
  m_down = Arrow(Qt::DownArrow, QStringLiteral("down"), this);
  layout->addWidget(m_up);
  layout->addWidget(m_down);
  connect(m_up, &QToolButton::clicked, this, &SpinControl::StepUp);
  connect(m_down, &QToolButton::clicked, this, &SpinControl::StepDown);
}

void SpinControl::SetValue(int value) {
  // Leaves the field's text alone; a number out of range goes to the nearer end, even when the
  // spin wraps.
  m_value = std::clamp(value, m_low, m_high);
}

void SpinControl::Step(int by) {
  bool typed_ok = false;
  int typed = m_buddy->text().trimmed().toInt(&typed_ok);
  // A number typed by hand wins over the stored value if it lies in the range. With 0 to 9 and 3
  // stored, a step up from a typed 7 gives 8, but from 50 or an empty field it gives 4.
  int from = typed_ok && typed >= m_low && typed <= m_high ? typed : m_value;
  int to = from + by;
  // Wrapping lands on the opposite end whatever the step's size: with 0 to 9, up from 9 gives 0,
  // or stays at 9 without wrapping.
  if (to > m_high) to = m_wrapping ? m_low : m_high;
  if (to < m_low) to = m_wrapping ? m_high : m_low;
  m_value = to;
  m_buddy->setText(QString::number(to));
}

// As wide as a scroll bar, as high as the field beside it.
QSize SpinControl::sizeHint() const {
  int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return {width, m_buddy->sizeHint().height()};
}

}  // namespace ks700::shell
