// The error-detail dialog: one multi-line box 8 pixels in from the edges, no buttons.
#include "shell/ErrorDetailDialog.hpp"

#include <QPlainTextEdit>

#include "session/trace-texts.hpp"
#include "shell/DialogUnits.hpp"

namespace ks700::shell {

namespace {
constexpr int kDetailUnits = 1024;
}

ErrorDetailDialog::ErrorDetailDialog(const QString& detail, const QString& english, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf16(kErrorDetailCaption));
  setFont(DialogUnits::DialogFont(font()));
  DialogUnits du(font());
  resize(du.X(kErrorDetailWidth), du.Y(kErrorDetailHeight));
  m_edit = new QPlainTextEdit(this);
  m_edit->setObjectName(QStringLiteral("detail"));
  m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QString shown = detail.left(kDetailUnits);
  // The device's text is Japanese; its English follows below it, away from the report.
  if (!detail.isEmpty() && !english.isEmpty() && english != detail)
    shown += QStringLiteral("\n\n--- English ---\n") + english;
  m_edit->setPlainText(shown);
  m_edit->setGeometry(8, 8, width() - 12, height() - 12);
}

QString ErrorDetailDialog::Text() const {
  return m_edit->toPlainText();
}

void ErrorDetailDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  m_edit->setGeometry(8, 8, width() - 12, height() - 12);
}

}  // namespace ks700::shell
