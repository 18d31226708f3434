// MainWindow's side of the editor pane: the dock, the view menu's two items, Run of
// the pane's text and the watch on the listing's file.
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QToolBar>
#include <algorithm>

#include "EditorPane.hpp"
#include "LcdView.hpp"
#include "MainWindow.hpp"
#include "QtText.hpp"

namespace ks700::shell {

namespace {

const QString kVisibleKey = QStringLiteral("editor/visible");
const QString kAutoReloadKey = QStringLiteral("editor/autoReload");
constexpr int kChangeDelay = 150;  // ms: editors write in steps (a new file, a rename)

}  // namespace

// The window's own choices, beside the device's settings file but not in its record.
QString MainWindow::WindowStorePath() const {
  return QFileInfo(m_options.settings_file).dir().filePath(QStringLiteral("ks700-window.ini"));
}

void MainWindow::BuildEditor(QMenu* view) {
  QSettings store(WindowStorePath(), QSettings::IniFormat);
  m_autoReload = store.value(kAutoReloadKey, true).toBool();

  m_editor = new EditorPane(this);
  m_editor->SetDialogsAllowed(!m_options.no_modal_dialogs);
  m_editorDock = new QDockWidget(QStringLiteral("Editor"), this);
  m_editorDock->setObjectName(QStringLiteral("editorDock"));
  m_editorDock->setFeatures(QDockWidget::DockWidgetClosable);
  m_editorDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
  m_editorDock->setWidget(m_editor);
  addDockWidget(Qt::BottomDockWidgetArea, m_editorDock);
  m_editorDock->hide();
  connect(m_editor, &EditorPane::RunRequested, this, &MainWindow::RunEditorText);
  connect(m_editor, &EditorPane::LeaveRequested, this, [this] { setFocus(); });
  // A new listing saved under a name of its own becomes the window's listing.
  connect(m_editor, &EditorPane::SavedTo, this, [this](const QString& path) {
    if (path != ToQString(m_session.ListingPath()))
      OpenListing(path);
    else
      WatchListing();
  });

  QAction* toggle = m_editorDock->toggleViewAction();
  toggle->setText(QStringLiteral("エディタ(&E) Editor"));
  toggle->setShortcut(QKeySequence(Qt::Key_F12));  // the one key the device leaves free
  view->addAction(toggle);
  m_autoReloadAction =
      view->addAction(QStringLiteral("変更時に再読込 Reload the listing when its file changes"));
  m_autoReloadAction->setCheckable(true);
  m_autoReloadAction->setChecked(m_autoReload);
  connect(m_autoReloadAction, &QAction::triggered, this, &MainWindow::SetAutoReload);

  m_changeTimer.setSingleShot(true);
  m_changeTimer.setInterval(kChangeDelay);
  connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_changeTimer.start(); });
  connect(&m_changeTimer, &QTimer::timeout, this, &MainWindow::ListingChangedOnDisk);
  if (store.value(kVisibleKey, false).toBool()) {
    m_editorDock->show();
    // once the LCD is made and the window sized for it
    QTimer::singleShot(0, this, [this] { SizeForEditor(true); });
  }
  // From here on each show and hide is the user's (F12, the menu, the dock's close
  // button), kept for the next start; Shutdown lets go before the window closes.
  connect(toggle, &QAction::toggled, this, [this](bool shown) {
    QSettings(WindowStorePath(), QSettings::IniFormat).setValue(kVisibleKey, shown);
    SizeForEditor(shown);
    if (shown)
      m_editor->Edit()->setFocus();
    else
      setFocus();
  });
}

// The LCD keeps its size: the window grows by the pane's height, or shrinks by it.
void MainWindow::SizeForEditor(bool shown) {
  int zoom = m_session.Zoom();
  int above = menuBar()->sizeHint().height() + ToolBar()->sizeHint().height();
  int below = shown ? m_editorDock->sizeHint().height() : 0;
  int lcd = LcdPicture::kHeight * zoom;
  resize(std::max(width(), LcdPicture::kWidth * zoom), above + lcd + below);
  // The dock's title and handle are only known once it is laid out: what the LCD still
  // lacks then is added.
  QTimer::singleShot(0, this, [this, lcd] {
    if (layout() != nullptr) layout()->activate();
    if (Lcd()->height() != lcd) resize(width(), height() + lcd - Lcd()->height());
  });
}

void MainWindow::ShowEditor(bool shown) {
  QAction* toggle = m_editorDock->toggleViewAction();
  if (toggle->isChecked() != shown) toggle->trigger();
}

void MainWindow::SetAutoReload(bool on) {
  m_autoReload = on;
  m_autoReloadAction->setChecked(on);
  QSettings(WindowStorePath(), QSettings::IniFormat).setValue(kAutoReloadKey, on);
  WatchListing();
}

// After every open and reload of a file: the pane shows it, the watcher follows it.
void MainWindow::ListingOpened() {
  QString path = ToQString(m_session.ListingPath());
  if (path.isEmpty()) return;
  if (m_editor->Path() != path && m_editor->Modified() && !m_options.no_modal_dialogs) {
    // Another listing takes the pane's place: unsaved edits are not dropped unasked.
    auto answer = QMessageBox::question(
        this, ProductTitle(),
        QStringLiteral("The editor holds unsaved changes to %1. Save them before it shows %2?")
            .arg(m_editor->Path().isEmpty() ? QStringLiteral("a new listing") : m_editor->Path(),
                 path),
        QMessageBox::Save | QMessageBox::Discard, QMessageBox::Save);
    if (answer == QMessageBox::Save) m_editor->Save();
  }
  if (m_editor->Path() != path || !m_editor->Modified()) m_editor->LoadFile(path);
  WatchListing();
}

void MainWindow::WatchListing() {
  if (!m_watcher.files().isEmpty()) m_watcher.removePaths(m_watcher.files());
  QString path = ToQString(m_session.ListingPath());
  if (m_autoReload && !path.isEmpty() && QFileInfo::exists(path)) m_watcher.addPath(path);
}

// The page chosen stays chosen; the pane keeps its cursor and scroll (or its unsaved
// edits). A change that only repeats what the pane wrote is no change.
void MainWindow::ListingChangedOnDisk() {
  WatchListing();  // a rename over the file drops it from the watch
  QString path = ToQString(m_session.ListingPath());
  if (!m_autoReload || path.isEmpty() || !QFileInfo::exists(path)) return;
  if (m_editor->Path() == path && !m_editor->DiffersFromDisk()) return;
  int page = m_session.SelectedPage();
  StopSoundForLoad();
  if (!m_session.Open(ToU16(path))) Warn(m_session.LoadMessageWithEnglish());
  m_session.SelectPage(page);
  if (m_editor->Path() == path)
    m_editor->ReloadFile();
  else
    m_editor->LoadFile(path);
  UpdateTitle();
  Apply(m_session.TakeChanges());
}

// The pane's text goes in as a pasted listing would, under the file's path: Save and
// Edit-LIST still reach the file, and the page chosen stays chosen.
void MainWindow::RunEditorText(const QString& text) {
  m_inputSinceTick = true;
  QString name = m_editor->Path().isEmpty() ? QStringLiteral("untitled.bas") : m_editor->Path();
  int page = m_session.SelectedPage();
  StopSoundForLoad();
  bool loaded = m_session.OpenText(ToU16(text), ToU16(name));
  m_session.SelectPage(page);
  UpdateTitle();
  if (!loaded) {
    Warn(m_session.LoadMessageWithEnglish());
    Apply(m_session.TakeChanges());
    return;
  }
  Apply(m_session.Run());
}

void MainWindow::NoteRunError() {
  int code = m_session.ErrorCode();
  if (code == m_shownError) return;
  m_shownError = code;
  if (code == 0) return;
  Session::EditorError e = m_session.ErrorForEditor();
  bool here = m_editor->Path() == ToQString(m_session.ListingPath());
  m_editor->ShowRunError(ToQString(e.summary), here ? e.file_line : 0, e.column);
}

}  // namespace ks700::shell
