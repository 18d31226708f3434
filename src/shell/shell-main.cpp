// ks700: the desktop simulator. `ks700 [LISTING]`; one window per user.
#include <QApplication>
#include <QMessageBox>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "AppIcon.hpp"
#include "Fonts.hpp"
#include "MainWindow.hpp"
#include "SingleInstance.hpp"
#include "program-pages.hpp"

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(ks700::help::HelpText(ks700::help::WindowPage()).c_str(), stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("ks700 %s\n", KS700_VERSION);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ks700"));
  QApplication::setApplicationVersion(QStringLiteral(KS700_VERSION));
  // The desktop entry's name lets a Wayland compositor find the installed icon too.
  QGuiApplication::setDesktopFileName(QStringLiteral("ks700"));
  QApplication::setWindowIcon(ks700::shell::AppIcon::Icon());
  // Japanese messages need a Japanese face; IPA P Gothic is the one the set-up installs.
  ks700::shell::Fonts::UseJapaneseFace(app);

  using ks700::shell::SingleInstance;
  SingleInstance instance;
  if (!instance.Acquire()) {
    QApplication::beep();
    QMessageBox box(QMessageBox::NoIcon, SingleInstance::AlreadyRunningCaption(),
                    SingleInstance::AlreadyRunningText(), QMessageBox::Ok);
    box.exec();
    return -1;
  }

  ks700::shell::MainWindow::Options options;
  QStringList args = QApplication::arguments();
  if (args.size() > 1) options.listing = args.at(1);
  ks700::shell::MainWindow window(options);
  window.CurrentSession().SeedFromClockAtEveryLoad();
  window.show();
  return QApplication::exec();
}
