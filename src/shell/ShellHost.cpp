// The desktop's side of the Host calls.
#include "ShellHost.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "QtText.hpp"
#include "SoundPlayer.hpp"
#include "ks700/session.hpp"

namespace ks700::shell {

namespace {

bool ContinuesSentence(QChar before, QChar after) {
  return (before.isLower() || before == QLatin1Char(',')) && after.isLower();
}

}  // namespace

// The English follows the Japanese text's line breaks; where a break falls inside a
// sentence ("so" / "the standard value") the box's own wrapping does better.
QString ShellHost::EnglishOf(const Message& message) {
  if (!message.EnglishDiffers()) return {};
  QString english = ToQString(message.english);
  english.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (qsizetype at = 1; at + 1 < english.size(); ++at)
    if (english.at(at) == QLatin1Char('\n') &&
        ContinuesSentence(english.at(at - 1), english.at(at + 1)))
      english[at] = QLatin1Char(' ');
  return english;
}

std::unique_ptr<QMessageBox> ShellHost::MessageBox(const Message& message, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Error."),
                                           ToQString(message.japanese), QMessageBox::Ok, parent);
  // The system's messages are Japanese; the English stands under them, each of its lines
  // whole where the screen is wide enough (the box would wrap it at the Japanese width).
  QString english = EnglishOf(message);
  if (english.isEmpty()) return box;
  box->setInformativeText(english);
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
    int widest = 0;
    for (const QString& line : english.split(QLatin1Char('\n')))
      widest = std::max(widest, label->fontMetrics().horizontalAdvance(line) + 1);
    QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    constexpr int kBeside = 120;  // the icon and the box's margins
    if (screen != nullptr) widest = std::min(widest, screen->availableGeometry().width() - kBeside);
    label->setMinimumWidth(widest);
  }
  return box;
}

void ShellHost::Warn(const Message& message) {
  if (m_sink) {
    m_sink(ToQString(message.japanese));
    return;
  }
  MessageBox(message, m_parent)->exec();
}

void ShellHost::PlaySound(std::span<const std::uint8_t> wav_image) {
  m_sound.Play(wav_image);
}

void ShellHost::StopSound() {
  m_sound.Stop();
}

// The line editor copies at most 512 units; the clipboard takes them as they are.
int ShellHost::CopyToClipboard(std::u16string_view text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return -2;
  clipboard->setText(ToQString(text.substr(0, 512)));
  return 1;
}

bool ShellHost::PasteFromClipboard(std::u16string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  QString got = clipboard->text();
  if (got.isEmpty()) return false;
  text = ToU16(got);
  return true;
}

void ShellHost::ShowMessage(const Message& message) {
  Warn(message);
}

}  // namespace ks700::shell
