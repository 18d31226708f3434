// ExtendedTraceWindow: TRACE2, the extended variables A(26) to A(221) in one box,
// placed under the main window.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace ks700 {
class Session;
}

namespace ks700::shell {

class ExtendedTraceWindow : public QWidget {
  Q_OBJECT
 public:
  ExtendedTraceWindow(Session& session, QWidget* owner);

  // Shown with its frame's top 1 pixel below the main window's frame, left edges level.
  void Open(const QRect& main_frame, const QMargins& frame = {});
  void Clear();
  void Refresh();
  QString Text() const;

 Q_SIGNALS:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Session& m_session;
  QPlainTextEdit* m_text = nullptr;
};

}  // namespace ks700::shell
