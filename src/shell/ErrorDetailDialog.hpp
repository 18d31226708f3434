// ErrorDetailDialog: the last error's message and source position in a scrolling box,
// followed by their English when it differs.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace ks700::shell {

class ErrorDetailDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ErrorDetailDialog(const QString& detail, const QString& english = {},
                             QWidget* parent = nullptr);
  QString Text() const;

 private:
  QPlainTextEdit* m_edit = nullptr;
};

}  // namespace ks700::shell
