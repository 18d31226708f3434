// MainWindow: the toolbar, the menu bar and the simulated LCD over one Session. It owns
// the timer that drives the engine, turns key and mouse events into session calls and
// shows what each call changed. No interpreter logic lives here.
#pragma once

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

#include "ShellHost.hpp"
#include "SoundPlayer.hpp"
#include "TraceWindow.hpp"
#include "ks700/pacing.hpp"
#include "ks700/session.hpp"

class QAction;
class QMenu;
class QActionGroup;
class QDockWidget;
class QToolBar;

namespace ks700::shell {

class DebugTools;
class EditorPane;
class GifRecorder;
class LcdView;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  struct Options {
    QString listing;        // opened at creation instead of the one the settings name
    QString settings_file;  // empty: the desktop's place, $XDG_CONFIG_HOME/ks700/KS700CE.ini
    // Messages go here instead of message boxes when set (the tests).
    std::function<void(const QString&)> message_sink;
    // Modal dialogs are not run when set: the tests drive them themselves.
    bool no_modal_dialogs = false;
  };

  explicit MainWindow(const Options& options);
  ~MainWindow() override;

  static QString ProductTitle() { return QString::fromUtf16(kProductTitle); }
  static QString DefaultSettingsFile();

  // The command numbers of the menu, the toolbar and the keys.
  void Command(int number);
  // Opens a listing as Open-LIST does after its dialog.
  bool OpenListing(const QString& path);

  Session& CurrentSession() { return m_session; }
  ShellHost& Host() { return m_host; }
  SoundPlayer& Sound() { return m_sound; }
  LcdView* Lcd() const { return m_lcd; }
  QToolBar* ToolBar() const { return m_toolbar; }
  const QTimer& Timer() const { return m_timer; }
  // The period the ticks are due at, in milliseconds, while the timer runs; else 0. The
  // timer itself wakes less often while the machine waits for a key (several ticks a
  // wake-up, on time) and at once in fast-forward.
  int TickPeriod() const { return m_timer.isActive() ? m_tickPeriod : 0; }
  TraceWindow* Trace() const { return m_trace; }
  GifRecorder* Gif() const { return m_gif; }
  DebugTools* Debug() const { return m_debug; }
  // Fast-forward: on while Tab is held (the trace window closed) or while the view menu
  // latches it. Ticks then run back to back between the window's events, the LCD drawn
  // after each batch, the sound muted; the title shows the speed.
  bool FastForward() const { return m_fastHeld || m_fastLatched; }
  // Ticks a second times the tick interval over 1000, as last measured; 0 before.
  double FastForwardSpeed() const { return m_meter.Speed(); }
  // Height of everything above the LCD: the LCD starts this many pixels down.
  int ToolbarHeight() const;
  QAction* ToolbarAction(int command) const;
  // After the settings dialog ended with OK.
  void SettingsAccepted();
  // Runs the destruction steps now (stop, write the settings); also done when closing.
  void Shutdown();

  // The editor pane below the LCD (EditorWindow.cpp): hidden until the view menu shows
  // it, the choice kept in the window's own store beside the settings file.
  EditorPane* Editor() const { return m_editor; }
  QDockWidget* EditorDock() const { return m_editorDock; }
  void ShowEditor(bool shown);
  // The listing read again when its file changes on disk; on unless turned off.
  bool AutoReload() const { return m_autoReload; }
  void SetAutoReload(bool on);
  // The pane's text loaded under the listing's path and run.
  void RunEditorText(const QString& text);
  // What the watcher's signal does, a moment after the file changed.
  void ListingChangedOnDisk();
  // An error that a run just ended in is shown in the pane, at its line when the pane
  // holds the listing that ran.
  void NoteRunError();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }  // TAB is a device key
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildToolbar();
  void BuildMenus();
  void BuildExamplesMenu(QMenu* menu);
  void Tick();
  void Click(int x, int y, bool double_click);
  void Apply(const Changes& changes);
  void UpdateTitle();
  void UpdateChecks();
  void StartTimer();
  void PaceTimer();
  bool Idle() const;
  void IdleTicks();
  void FastForwardChanged();
  void MeasureSpeed();
  void SizeForZoom();
  void PlaceWindow();
  void StopSoundForLoad();
  bool LoadAndShow(const QString& path);
  void OpenWithDialog();
  void Reload();
  void LaunchEditor();
  void ToggleTrace();
  void ShowAbout();
  void ShowSettings();
  void ShowErrorDetail();
  void Warn(const Message& message) { m_host.Warn(message); }
  void BuildEditor(QMenu* view);
  void SizeForEditor(bool shown);
  void ListingOpened();
  void WatchListing();
  QString WindowStorePath() const;

  Options m_options;
  SoundPlayer m_sound;
  ShellHost m_host{m_sound};
  Session m_session{m_host};  // after the host, which it calls
  QTimer m_timer;
  bool m_tickBusy = false;
  int m_tickPeriod = 0;
  bool m_idlePace = false;        // the timer wakes at kIdleWake, the ticks caught up
  bool m_inputSinceTick = false;  // a key, click or command the next tick reads
  TickClock m_clock;              // the ticks due while idle
  bool m_fastHeld = false;        // Tab is down
  bool m_fastLatched = false;     // the view menu's check
  QAction* m_fastAction = nullptr;
  GifRecorder* m_gif = nullptr;   // View > Record GIF…
  DebugTools* m_debug = nullptr;  // the File menu's states and the Debug menu
  SpeedMeter m_meter;
  bool m_shutDown = false;
  LcdView* m_lcd = nullptr;
  QToolBar* m_toolbar = nullptr;
  std::map<int, QAction*> m_buttons;
  std::map<quint32, std::uint32_t>
      m_down;  // keys held: the virtual key each went in as  // by the command the button sends
  QActionGroup* m_pageGroup = nullptr;
  QActionGroup* m_angleGroup = nullptr;
  QPointer<TraceWindow> m_trace;
  EditorPane* m_editor = nullptr;
  QDockWidget* m_editorDock = nullptr;
  QAction* m_autoReloadAction = nullptr;
  bool m_autoReload = true;
  QFileSystemWatcher m_watcher;
  QTimer m_changeTimer;  // the change read once the writer is done
  int m_shownError = 0;  // the error code the pane was last told of
};

}  // namespace ks700::shell
