// SpinControl: the up-down arrows beside a number field. ▲ raises the field's number,
// ▼ lowers it, within a range; a wrapping one jumps from one end to the other.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ks700::shell {

class SpinControl : public QWidget {
  Q_OBJECT
 public:
  SpinControl(int low, int high, bool wrapping, QLineEdit* buddy, QWidget* parent = nullptr);

  int Value() const { return m_value; }
  // The position, without writing the field (the dialog fills the field itself).
  void SetValue(int value);
  // One step, as a click on ▲ or ▼ makes it: from the field's number when it holds one
  // within the range, else from the position; the field then shows the new number.
  void StepUp() { Step(+1); }
  void StepDown() { Step(-1); }

  QToolButton* UpButton() const { return m_up; }
  QToolButton* DownButton() const { return m_down; }
  int Low() const { return m_low; }
  int High() const { return m_high; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 private:
  void Step(int by);

  int m_low, m_high;
  bool m_wrapping;
  int m_value;
  QLineEdit* m_buddy;
  QToolButton* m_up = nullptr;
  QToolButton* m_down = nullptr;
};

}  // namespace ks700::shell
