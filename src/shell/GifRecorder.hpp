// GifRecorder: the View menu's "Record GIF…" / "Stop recording", the LCD recorded to an
// animated GIF between two clicks at the device's timing and the window's zoom. The
// window tells it about its ticks and what each session call changed.
#pragma once

#include <QAction>
#include <QDir>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "gif-recording.hpp"
#include "ks700/session.hpp"

namespace ks700::shell {

class GifRecorder : public QObject {
  Q_OBJECT
 public:
  // `warn` shows a message; the dialog is skipped when `no_modal_dialogs` (the tests).
  GifRecorder(Session& session, QWidget* parent, std::function<void(const QString&)> warn,
              bool no_modal_dialogs);
  ~GifRecorder() override;

  // The checkable menu action: the first click asks for a file and starts, the second
  // finishes the file.
  QAction* Action() const { return m_action; }
  bool Recording() const { return m_recording != nullptr; }
  QString Path() const { return m_path; }

  // Starts recording into `path` at the session's zoom; false, with the message, when
  // the file cannot be written.
  bool Start(const QString& path);
  // Finishes the file; false, with the message, when a write failed.
  bool Stop();

  // The first free ks700-NNN.gif in `folder`.
  static QString DefaultName(const QDir& folder);

  // The window's hooks: before the calls that run ticks, and after every session call.
  void BeforeTicks();
  void Apply(const Changes& changes);

 private:
  void Clicked(bool checked);
  void ShowState();

  Session& m_session;
  QWidget* m_parent;
  std::function<void(const QString&)> m_warn;
  bool m_noModalDialogs;
  QAction* m_action;
  std::unique_ptr<gif::GifRecording> m_recording;
  QString m_path;
};

}  // namespace ks700::shell
