// The error-detail dialog: one multi-line box 8 pixels in from the edges, no buttons,
// first sized to show the text's widest line where the screen allows.
#include "ErrorDetailDialog.hpp"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "Fonts.hpp"
#include "ks700/trace-view.hpp"

namespace ks700::shell {

namespace {
constexpr int kDetailUnits = 1024;
constexpr int kLeastChars = 48, kLeastLines = 14;
constexpr int kLeft = 8, kTop = 8, kRight = 4, kBottom = 4;  // the box 8 in, 12 less wide
}  // namespace

ErrorDetailDialog::ErrorDetailDialog(const QString& detail, const QString& english, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf16(kErrorDetailCaption));
  setFont(Fonts::Dialog(font()));
  m_edit = new QPlainTextEdit(this);
  m_edit->setObjectName(QStringLiteral("detail"));
  m_edit->setFont(Fonts::ListingText(font()));
  m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QString shown = detail.left(kDetailUnits);
  // The device's text is Japanese; its English follows below it, away from the report.
  if (!detail.isEmpty() && !english.isEmpty() && english != detail)
    shown += QStringLiteral("\n\n--- English ---\n") + english;
  m_edit->setPlainText(shown);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kLeft, kTop, kRight, kBottom);
  layout->addWidget(m_edit);

  QFontMetrics metrics(m_edit->font());
  int widest = metrics.horizontalAdvance(QString(kLeastChars, QLatin1Char('0')));
  for (const QString& line : shown.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  int lines = std::max<int>(kLeastLines, static_cast<int>(shown.count(QLatin1Char('\n'))) + 1);
  int frame = 2 * m_edit->frameWidth() + 2 * static_cast<int>(m_edit->document()->documentMargin());
  int bar = m_edit->verticalScrollBar()->sizeHint().width();
  // Both scroll bars stay; a character to spare after the widest line.
  QSize want(widest + metrics.averageCharWidth() + frame + bar + kLeft + kRight,
             lines * metrics.lineSpacing() + frame + bar + kTop + kBottom);
  QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) want = want.boundedTo(screen->availableGeometry().size() * 3 / 4);
  resize(want);
}

QString ErrorDetailDialog::Text() const {
  return m_edit->toPlainText();
}

}  // namespace ks700::shell
