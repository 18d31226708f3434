// EditorPane: the listing's text beside the LCD, with the file's line numbers, the
// keywords, strings, numbers, labels and page markers highlighted, the check's findings
// underlined (their English as tooltips and in the pane's status line), Save and Run.
// The pane holds its own copy: Run hands the window what it holds, saved or not.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "ListingFile.hpp"
#include "ks700/session.hpp"

class QLabel;
class QPushButton;

namespace ks700::shell {

class ListingHighlighter;

// The text area: keys stay here (the LCD's keys are the window's), with a gutter of
// line numbers.
class ListingEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit ListingEdit(QWidget* parent);
  int GutterWidth() const;
  void PaintGutter(QPaintEvent* event);

 Q_SIGNALS:
  void EscapePressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* m_gutter;
};

class EditorPane : public QWidget {
  Q_OBJECT
 public:
  explicit EditorPane(QWidget* parent = nullptr);

  // The file read into the pane; false (the pane emptied, the path kept for Save) when
  // it cannot be read.
  bool LoadFile(const QString& path);
  // The file read again with the cursor and the scroll where they were; unsaved edits
  // are kept instead, and the status line says that the file changed.
  bool ReloadFile();
  // Whether the file on disk holds something else than what the pane last read or wrote.
  bool DiffersFromDisk() const;
  QString Path() const { return m_path; }
  // What the pane holds, with the file's own line ends.
  QString Text() const;
  bool Modified() const;
  // Written through a new file and a rename, in the file's encoding; without a path the
  // save dialog asks for one (unless dialogs are off). False with the status saying why.
  bool Save();
  void SetDialogsAllowed(bool allowed) { m_dialogs = allowed; }
  ListingFile::Encoding Encoding() const { return m_file.encoding; }

  // The check of what the pane holds, now (it also runs a moment after each edit).
  void Recheck();
  const std::vector<Session::TextFinding>& Findings() const { return m_findings; }
  // The English of the findings at a position of the text, empty where there are none.
  QString FindingsAt(int position) const;
  QString Status() const;
  // The error a run ended in, in the status line; with a line (from 1) the cursor goes
  // to it, at the column where known, for the fix.
  void ShowRunError(const QString& summary, int line, int column);
  ListingEdit* Edit() const { return m_edit; }
  QSize sizeHint() const override { return {392, 260}; }

 Q_SIGNALS:
  void RunRequested(const QString& text);
  void LeaveRequested();  // Esc: the keys go to the device again
  void SavedTo(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetStatus(const QString& text);
  void ShowFindingAtCursor();

  ListingEdit* m_edit;
  ListingHighlighter* m_highlighter;
  QLabel* m_status;
  QPushButton* m_run;
  QPushButton* m_save;
  QTimer m_checkTimer;
  QString m_path;
  ListingFile m_file;      // the encoding and line ends of the file
  QByteArray m_diskBytes;  // what the pane last read or wrote
  std::vector<Session::TextFinding> m_findings;
  QString m_note;  // the status line's note (saved, changed on disk), before the findings
  bool m_dialogs = true;
};

}  // namespace ks700::shell
