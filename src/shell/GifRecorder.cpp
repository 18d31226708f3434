// The window's GIF recording: the file dialog, the menu action's text and check, and
// the hooks into the kit the runner records with.
#include "GifRecorder.hpp"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace ks700::shell {

namespace {

constexpr int kGifNames = 1000;  // ks700-000.gif to ks700-999.gif

}  // namespace

GifRecorder::GifRecorder(Session& session, QWidget* parent,
                         std::function<void(const QString&)> warn, bool no_modal_dialogs)
    : QObject(parent),
      m_session(session),
      m_parent(parent),
      m_warn(std::move(warn)),
      m_noModalDialogs(no_modal_dialogs),
      m_action(new QAction(this)) {
  m_action->setCheckable(true);
  connect(m_action, &QAction::triggered, this, &GifRecorder::Clicked);
  ShowState();
}

// The window stops a recording as it shuts down; this only makes sure the file is whole.
GifRecorder::~GifRecorder() {
  if (m_recording) m_recording->Finish();
}

QString GifRecorder::DefaultName(const QDir& folder) {
  for (int n = 0; n < kGifNames; ++n) {
    QString name = QStringLiteral("ks700-%1.gif").arg(n, 3, 10, QLatin1Char('0'));
    if (!folder.exists(name)) return folder.filePath(name);
  }
  return folder.filePath(QStringLiteral("ks700.gif"));
}

void GifRecorder::Clicked(bool checked) {
  if (!checked) {
    Stop();
    return;
  }
  // The captures' folder: the current one, as F5 writes there.
  QFileDialog dialog(m_parent, QStringLiteral("Record GIF"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("GIF (*.gif)"));
  dialog.setDefaultSuffix(QStringLiteral("gif"));
  QString suggested = DefaultName(QDir::current());
  dialog.setDirectory(QFileInfo(suggested).absolutePath());
  dialog.selectFile(QFileInfo(suggested).fileName());
  bool chosen =
      !m_noModalDialogs && dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (!chosen || !Start(dialog.selectedFiles().first())) ShowState();
}

bool GifRecorder::Start(const QString& path) {
  if (Recording()) Stop();
  auto recording = std::make_unique<gif::GifRecording>();
  if (!recording->Open(QFile::encodeName(path).toStdString(), m_session.Zoom(), m_session)) {
    m_warn(QStringLiteral("Cannot write %1").arg(path));
    ShowState();
    return false;
  }
  m_recording = std::move(recording);
  m_path = path;
  ShowState();
  return true;
}

bool GifRecorder::Stop() {
  if (!Recording()) return false;
  bool written = m_recording->Finish();
  m_recording.reset();
  if (!written) m_warn(QStringLiteral("Cannot write %1").arg(m_path));
  ShowState();
  return written;
}

void GifRecorder::BeforeTicks() {
  if (m_recording) m_recording->BeforeTicks(m_session);
}

void GifRecorder::Apply(const Changes& changes) {
  if (m_recording) m_recording->AfterTicks(m_session, changes);
}

void GifRecorder::ShowState() {
  m_action->setChecked(Recording());
  m_action->setText(Recording() ? QStringLiteral("Stop recording")
                                : QStringLiteral("Record GIF\u2026"));
}

}  // namespace ks700::shell
