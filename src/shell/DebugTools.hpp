// DebugTools: save states, stepping back, breakpoints, watches and recorded keys in the
// window: File menu items for the quick slot and named state files, a Debug menu with
// its keys (F10 back, held it rewinds; F11 quick save; Shift+F11 quick load), and a panel in
// the trace window. Everything goes through session calls; the window applies the
// changes they return.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>

#include "debug-marks.hpp"
#include "ks700/session.hpp"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QWidget;

namespace ks700::shell {

class TraceWindow;

class DebugTools : public QObject {
  Q_OBJECT
 public:
  // `apply` shows what a session call changed; `warn` shows a message; the file dialogs
  // are skipped when `no_modal_dialogs` (the tests call the path forms).
  DebugTools(Session& session, QWidget* window, std::function<void(const Changes&)> apply,
             std::function<void(const QString&)> warn, bool no_modal_dialogs);

  // The File menu's state items, and the Debug menu on the bar.
  void AddMenus(QMenu* file, QMenuBar* bar);
  // The trace window opened: its panel, and a click on LAST or NEXT toggles a breakpoint.
  void TraceOpened(TraceWindow* trace);
  // After every session call: the watches and the breakpoint line follow the machine.
  void Apply(const Changes& changes);

  // The menu's commands.
  void Back();  // with the trace open one statement; closed (or held) it rewinds
  bool QuickSave();
  bool QuickLoad();
  void SetSlot(int slot);  // 1 to 9
  int Slot() const { return m_slot; }
  QString SlotPath(int slot) const;
  // Where the quick slots lie: the user's state folder unless set (the tests).
  void SetStateFolder(const QString& folder) { m_folder = folder; }
  bool SaveStateAs(const QString& path);
  bool OpenState(const QString& path);
  // "P0-30" or "P0-30 if A>5": set, or with no condition cleared when set (a toggle).
  bool ToggleBreakpoint(const QString& breakpoint);
  void ToggleAtLine(const QString& trace_line);  // a line as LAST or NEXT shows it
  void ClearBreakpoints();
  void AddWatch(const QString& expression);
  void StartRecording();
  bool SaveRecording(const QString& path);  // the keys since StartRecording as a script
  const DebugMarks& Marks() const { return m_marks; }
  QString PanelText() const;  // the panel's breakpoints and watches, as shown
  QString LastMessage() const { return m_lastMessage; }
  // What the title adds: " — at a breakpoint: NEXT's line", " — recording keys"; and
  // whether that changed since the last call (the window then sets its title again).
  QString TitleNote() const;
  bool TitleNoteChanged();
  QAction* BackAction() const { return m_back; }
  QAction* RecordAction() const { return m_record; }

 private:
  void Say(const QString& text);
  void ShowPanel();
  void RecordToggled(bool on);
  QString AskFile(bool save, const QString& title, const QString& filter);

  Session& m_session;
  QWidget* m_window;
  std::function<void(const Changes&)> m_apply;
  std::function<void(const QString&)> m_warn;
  bool m_noModalDialogs;
  DebugMarks m_marks;
  int m_slot = 1;
  QString m_folder;
  QAction* m_back = nullptr;
  QAction* m_record = nullptr;
  QList<QAction*> m_slotActions;
  std::chrono::steady_clock::time_point m_lastBack;
  int m_backRun = 0;
  QPointer<QWidget> m_panel;
  QPointer<QLabel> m_marksLabel;
  QPointer<QLabel> m_status;
  QString m_lastMessage;
  QString m_titleNote;
};

}  // namespace ks700::shell
