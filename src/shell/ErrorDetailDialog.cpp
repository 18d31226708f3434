// The error-detail dialog: one multi-line box 8 pixels in from the edges, no buttons.
#include "shell/ErrorDetailDialog.hpp"

#include <QPlainTextEdit>

#include "session/trace-texts.hpp"
#include "shell/DialogUnits.hpp"

namespace ks700::shell {

namespace {
constexpr int kDetailUnits = 1024;
}

ErrorDetailDialog::ErrorDetailDialog(const QString& detail, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf16(kErrorDetailCaption));
  setFont(DialogUnits::DialogFont(font()));
  DialogUnits du(font());
  resize(du.X(kErrorDetailWidth), du.Y(kErrorDetailHeight));
  m_edit = new QPlainTextEdit(this);
  m_edit->setObjectName(QStringLiteral("detail"));
  m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_edit->setPlainText(detail.left(kDetailUnits));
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
