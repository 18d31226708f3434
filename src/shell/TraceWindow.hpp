// TraceWindow: the TRACE window beside the main window: the last and the next
// statement, $ and A to Z, and the statement context; TRACE2 lists the extended
// variables. The texts are the core's; this class only shows them.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "ExtendedTraceWindow.hpp"
#include "ks700/trace-view.hpp"

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace ks700 {
class Session;
}

namespace ks700::shell {

class TraceWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TraceWindow(Session& session, QWidget* parent = nullptr);
  ~TraceWindow() override;

  // Shown 2 pixels right of the main window's frame, top edges level; cleared, refreshed.
  // `frame` is the main window's frame, which this window's will match.
  void Open(const QRect& main_frame, const QMargins& frame = {});
  void Clear();
  void Refresh();
  void ToggleExtended();

  QString LastText() const;
  QString NextText() const;
  QString VariableText(int slot) const;  // 0 to 25, A to Z
  QString ContextText() const;
  ExtendedTraceWindow* Extended() const { return m_extended; }
  // A panel of the front end's own under the fields (the debugging tools).
  void AddPanel(QWidget* panel);

 Q_SIGNALS:
  // A click on LAST (`next` false) or NEXT: the line it shows.
  void StatementClicked(bool next, const QString& text);

  void Closed();
  void ActivateMain();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();

  Session& m_session;
  QRect m_mainFrame;
  QMargins m_frame;
  QLineEdit* m_last = nullptr;
  QLineEdit* m_next = nullptr;
  QLineEdit* m_dollar = nullptr;
  std::array<QLineEdit*, 26> m_variables = {};
  QLineEdit* m_context = nullptr;
  QPointer<ExtendedTraceWindow> m_extended;
  QVBoxLayout* m_layout = nullptr;
};

}  // namespace ks700::shell
