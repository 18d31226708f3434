// What the window tests share: a fresh folder a test (settings, listings, states), the
// messages the window would show in a box, and the window started on them.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "MainWindow.hpp"
#include "QtText.hpp"
#include "ks700/session.hpp"

namespace ks700::shell::testing {

// The LCD's visible characters as the session shows them.
inline QString Cells(Session& s) {
  char16_t cells[kLcdCells];
  s.VisibleCells(cells);
  return ToQString(std::u16string_view(cells, kLcdCells));
}

// Mixed into a test class (after QObject): init() calls Reset() before every test.
class WindowFixture {
 protected:
  std::unique_ptr<QTemporaryDir> m_dir;
  QStringList m_messages;

  // A new folder, no messages, and the settings looked for inside the folder.
  void Reset(bool own_config_home = true) {
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    if (own_config_home)
      qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
  }

  QString Write(const QString& name, const QByteArray& bytes) {
    QString path = m_dir->filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }

  // The window's options for a test: its settings file in the folder, messages kept, no
  // modal dialog that would wait for a person.
  MainWindow::Options Options(const QString& listing = {}) {
    MainWindow::Options o;
    o.listing = listing;
    o.settings_file = m_dir->filePath(QStringLiteral("config/KS700CE.ini"));
    o.message_sink = [this](const QString& m) { m_messages << m; };
    o.no_modal_dialogs = true;
    return o;
  }

  std::unique_ptr<MainWindow> Window(const QString& listing = {}) {
    auto w = std::make_unique<MainWindow>(Options(listing));
    w->show();
    return w;
  }
};

}  // namespace ks700::shell::testing
