// The window's debugging tools over the session's save states, stepping back,
// breakpoints, watches and recorded keys.
#include "DebugTools.hpp"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "Fonts.hpp"
#include "QtText.hpp"
#include "TraceWindow.hpp"

namespace ks700::shell {

namespace {

// Connects the window's menus and a panel in the trace window to the session's save states,
// rewind, breakpoints, watches and key recording. An action calls the session, hands the resulting
// Changes to the window through m_apply, then reports with Say and redraws the marks with
// ShowPanel; failures go to m_warn. Menus and panel may each be absent, so the methods that touch
// their widgets test for them first. The window reports its own changes back through Apply and
// asks TitleNoteChanged whether its title needs rewriting.
constexpr auto kHeldGap = std::chrono::milliseconds(150);  // the key's auto-repeat is faster
const QString kStateFilter = QStringLiteral("Save states (*.ks7s);;All files (*)");

}  // namespace

// The window is the QObject parent and so deletes these tools; the session is held by reference
// and must outlive them.
DebugTools::DebugTools(Session& session, QWidget* window, std::function<void(const Changes&)> apply,
                       std::function<void(const QString&)> warn, bool no_modal_dialogs)
    : QObject(window),
      m_session(session),
      m_window(window),
      m_apply(std::move(apply)),
      m_warn(std::move(warn)),
      m_noModalDialogs(no_modal_dialogs),
      m_folder(ToQString(StateFolder())) {
  // The history Back steps through, kept from the start.
  m_session.SetRewind(Session::kDefaultRewindBytes, Session::kInteractiveRewindTicks);
}

void DebugTools::AddMenus(QMenu* file, QMenuBar* bar) {
  // The File menu's items go before its last separator and Quit.
  QAction* before = nullptr;
  // Searched from the end, so that earlier separators are passed over. With none at all, before
  // stays null and Qt appends the new items to the menu.
  const QList<QAction*> items = file->actions();
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
    if (items[i]->isSeparator()) {
      before = items[i];
      break;
    }
  // Inserting each item before the same action keeps the items in the order of the calls; a null
  // position appends. The menu owns the action, while the connection ends with this object.
  auto add = [this](QMenu* menu, QAction* at, const QString& text, const QKeySequence& key,
                    auto slot) {
    auto* action = new QAction(text, menu);
    if (!key.isEmpty()) action->setShortcut(key);
    connect(action, &QAction::triggered, this, slot);
    menu->insertAction(at, action);
    return action;
  };
  // Open, separator, Quit becomes Open, new separator, the four state items, old separator, Quit.
  file->insertSeparator(before);
  add(file, before, QStringLiteral("Quick save"), QKeySequence(Qt::Key_F11),
      [this] { QuickSave(); });
  add(file, before, QStringLiteral("Quick load"), QKeySequence(Qt::SHIFT | Qt::Key_F11),
      [this] { QuickLoad(); });
  add(file, before, QStringLiteral("Save state as…"), {}, [this] {
    const QString path = AskFile(true, QStringLiteral("Save state"), kStateFilter);
    if (!path.isEmpty()) SaveStateAs(path);
  });
  add(file, before, QStringLiteral("Open state…"), {}, [this] {
    const QString path = AskFile(false, QStringLiteral("Open state"), kStateFilter);
    if (!path.isEmpty()) OpenState(path);
  });

  QMenu* debug = bar->addMenu(QStringLiteral("Debug(&D)"));
  m_back = add(debug, nullptr, QStringLiteral("Back one statement (hold: rewind)"),
               QKeySequence(Qt::Key_F10), [this] { Back(); });
  // Holding F10 must trigger the action again and again, as Back tells a held key by how closely
  // its calls follow each other.
  m_back->setAutoRepeat(true);
  QMenu* slots = debug->addMenu(QStringLiteral("Quick slot"));
  // An action group is exclusive by default, so checking one slot unchecks the one before.
  auto* group = new QActionGroup(this);
  for (int n = 1; n <= 9; ++n) {
    QAction* a = slots->addAction(QStringLiteral("Slot %1").arg(n));
    a->setCheckable(true);
    a->setChecked(n == m_slot);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, n] { SetSlot(n); });
    m_slotActions << a;
  }
  debug->addSeparator();
  add(debug, nullptr, QStringLiteral("Continue"), {}, [this] { m_apply(m_session.Continue()); });
  add(debug, nullptr, QStringLiteral("Step"), {}, [this] { m_apply(m_session.Step()); });
  add(debug, nullptr, QStringLiteral("Clear breakpoints"), {}, [this] { ClearBreakpoints(); });
  debug->addSeparator();
  // The triggered handler is empty because the work hangs on toggled, which carries the new state.
  // It also fires when code calls setChecked, hence the signal blockers in StartRecording and
  // SaveRecording.
  m_record = add(debug, nullptr, QStringLiteral("Record keys…"), {}, [](bool) {});
  m_record->setCheckable(true);
  connect(m_record, &QAction::toggled, this, &DebugTools::RecordToggled);
}

// An empty result means cancelled, and callers then do nothing or, for a recording, drop it.
// Without modal dialogs the answer is empty at once, so nothing waits for a user.
QString DebugTools::AskFile(bool save, const QString& title, const QString& filter) {
  if (m_noModalDialogs) return {};
  QFileDialog dialog(m_window, title, m_folder, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!save) dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

// The window has no status bar: the trace panel shows what was done.
void DebugTools::Say(const QString& text) {
  // Kept even when the trace panel, and with it the status label, does not exist yet.
  m_lastMessage = text;
  if (m_status) m_status->setText(text);
}

void DebugTools::Back() {
  const auto now = std::chrono::steady_clock::now();
  // Counts the presses of one hold: calls at 0, 40 and 80 ms give runs 0, 1 and 2, and one at 300
  // ms starts again at 0. RewindPress receives this count; stepping by statement ignores it.
  m_backRun = now - m_lastBack < kHeldGap ? m_backRun + 1 : 0;
  m_lastBack = now;
  const bool traced = m_panel != nullptr;
  // Held with the trace open it goes back a statement a press; closed it rewinds.
  const std::uint64_t gone =
      traced ? m_session.StepBackStatement() : m_session.RewindPress(m_backRun);
  // The window takes over the changed state before the message and the panel are built from the
  // session.
  m_apply(m_session.TakeChanges());
  Say(gone == 0 ? QStringLiteral("Nothing to go back to")
                : QStringLiteral("Back %1 ticks, at tick %2").arg(gone).arg(m_session.TicksRun()));
  ShowPanel();
}

// Worked out at each use, since the listing or the chosen slot may have changed in between.
QString DebugTools::SlotPath(int slot) const {
  return ToQString(QuickSlotPath(ToU16(m_folder), m_session.ListingName(), slot));
}

void DebugTools::SetSlot(int slot) {
  // Slot 0 becomes 1 and slot 12 becomes 9. The size test covers calls made before AddMenus has
  // filled the list.
  m_slot = std::clamp(slot, 1, 9);
  // setChecked does not emit triggered, so this does not call SetSlot again.
  if (m_slot - 1 < m_slotActions.size()) m_slotActions[m_slot - 1]->setChecked(true);
}

bool DebugTools::QuickSave() {
  // The result is not looked at here; the save that follows decides success and gives the message.
  MakeFolder(ToU16(m_folder));
  return SaveStateAs(SlotPath(m_slot));
}

bool DebugTools::QuickLoad() {
  return OpenState(SlotPath(m_slot));
}

bool DebugTools::SaveStateAs(const QString& path) {
  std::u16string message;
  if (!m_session.SaveStateFile(ToU16(path), message)) {
    m_warn(ToQString(message));
    return false;
  }
  Say(QStringLiteral("Saved at tick %1: %2").arg(m_session.TicksRun()).arg(path));
  return true;
}

bool DebugTools::OpenState(const QString& path) {
  std::u16string message;
  // On failure the method leaves before m_apply, so the window is not told of any change.
  if (!m_session.LoadStateFile(ToU16(path), message)) {
    m_warn(ToQString(message));
    return false;
  }
  m_apply(m_session.TakeChanges());
  Say(QStringLiteral("Loaded tick %1: %2").arg(m_session.TicksRun()).arg(path));
  ShowPanel();
  return true;
}

bool DebugTools::ToggleBreakpoint(const QString& breakpoint) {
  std::u16string message;
  const bool done = m_marks.Toggle(m_session, ToU16(breakpoint), message);
  // The session's message goes to the status label either way; a refusal is also passed to m_warn.
  Say(ToQString(message));
  if (!done) m_warn(ToQString(message));
  ShowPanel();
  return done;
}

void DebugTools::ToggleAtLine(const QString& trace_line) {
  // The clicked text is paired with the session's current page. An empty specification means there
  // is no line to mark, and the click is ignored.
  const std::u16string breakpoint = LineSpec(m_session.CurrentPage(), ToU16(trace_line));
  if (!breakpoint.empty()) ToggleBreakpoint(ToQString(breakpoint));
}

void DebugTools::ClearBreakpoints() {
  m_marks.ClearAll(m_session);
  ShowPanel();
}

void DebugTools::AddWatch(const QString& expression) {
  m_marks.AddWatch(ToU16(expression));
  ShowPanel();
}

void DebugTools::StartRecording() {
  m_session.StartRecording();
  m_apply(Changes{});
  if (m_record && !m_record->isChecked()) {
    // Blocked because setChecked would otherwise run RecordToggled, which would start the
    // recording a second time.
    const QSignalBlocker quiet(m_record);
    m_record->setChecked(true);
  }
}

bool DebugTools::SaveRecording(const QString& path) {
  QFile file(path);
  // The script is taken while the recording still runs; it is stopped only after the write has
  // succeeded. A failure therefore leaves the session recording, and the caller decides what
  // follows.
  const QByteArray script = ToQString(m_session.RecordedScript()).toUtf8();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(script) != script.size()) {
    m_warn(QStringLiteral("The keys cannot be written to %1.").arg(path));
    return false;
  }
  m_session.StopRecording();
  if (m_record && m_record->isChecked()) {
    // Without the blocker, unchecking would enter RecordToggled and ask for a file name again.
    const QSignalBlocker quiet(m_record);
    m_record->setChecked(false);
  }
  Say(QStringLiteral("The keys are in %1").arg(path));
  m_apply(Changes{});
  return true;
}

void DebugTools::RecordToggled(bool on) {
  if (on) {
    m_session.StartRecording();
    m_apply(Changes{});  // the title says so
    return;
  }
  const QString path = AskFile(true, QStringLiteral("Save the keys as a script"),
                               QStringLiteral("Key scripts (*.txt);;All files (*)"));
  // A successful save has already stopped the recording, so only a cancelled dialog or a failed
  // write needs it here. In both cases the menu item is already unchecked.
  if (path.isEmpty() || !SaveRecording(path)) m_session.StopRecording();
  m_apply(Changes{});
}

// The panel under the trace window's fields: a breakpoint or a watch typed in, the
// buttons, and what is set.
void DebugTools::TraceOpened(TraceWindow* trace) {
  // A child of the trace window, so Qt deletes the panel and its widgets together with it.
  auto* panel = new QWidget(trace);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* fields = new QGridLayout;
  auto* breakpoint = new QLineEdit(panel);
  breakpoint->setObjectName(QStringLiteral("breakpoint"));
  breakpoint->setPlaceholderText(QStringLiteral("P0-30 if A>5"));
  auto* watch = new QLineEdit(panel);
  watch->setObjectName(QStringLiteral("watch"));
  watch->setPlaceholderText(QStringLiteral("A*2"));
  fields->addWidget(new QLabel(QStringLiteral("Breakpoint:"), panel), 0, 0);
  fields->addWidget(breakpoint, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("Watch:"), panel), 1, 0);
  fields->addWidget(watch, 1, 1);
  // Conditions and watches are written in the listing's text: a backslash must not show
  // as the Japanese faces' yen sign.
  for (QLineEdit* edit : {breakpoint, watch}) edit->setFont(Fonts::ListingText(edit->font()));
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  auto button = [&](const QString& text, auto slot) {
    auto* b = new QPushButton(text, panel);
    // In a QDialog, Enter in a line edit also presses an auto-default button; switched off, Enter
    // only submits the field.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  button(QStringLiteral("Back (F10)"), [this] { Back(); });
  button(QStringLiteral("Continue"), [this] { m_apply(m_session.Continue()); });
  button(QStringLiteral("Step"), [this] { m_apply(m_session.Step()); });
  button(QStringLiteral("Clear all"), [this] { ClearBreakpoints(); });
  layout->addLayout(buttons);
  m_marksLabel = new QLabel(panel);
  m_marksLabel->setObjectName(QStringLiteral("marks"));
  // Expressions may hold < and >, which Qt's automatic format detection could take for markup.
  m_marksLabel->setTextFormat(Qt::PlainText);
  layout->addWidget(m_marksLabel);
  m_status = new QLabel(panel);
  m_status->setObjectName(QStringLiteral("status"));
  m_status->setTextFormat(Qt::PlainText);
  layout->addWidget(m_status);
  connect(breakpoint, &QLineEdit::returnPressed, this, [this, breakpoint] {
    // Text that was refused stays in the field to be corrected. A watch is cleared at once, since
    // AddWatch returns no verdict.
    if (ToggleBreakpoint(breakpoint->text())) breakpoint->clear();
  });
  connect(watch, &QLineEdit::returnPressed, this, [this, watch] {
    AddWatch(watch->text());
    watch->clear();
  });
  connect(trace, &TraceWindow::StatementClicked, this,
          [this](bool, const QString& text) { ToggleAtLine(text); });
  trace->AddPanel(panel);
  // From here on Back goes by statements instead of rewinding. ShowPanel then fills in marks that
  // were set before the panel existed.
  m_panel = panel;
  ShowPanel();
}

// Breakpoints share one line, watches follow on lines of their own, and the statement stopped at
// comes last. The text is empty when none of these apply.
QString DebugTools::PanelText() const {
  QStringList lines;
  if (!m_marks.Breakpoints().empty()) {
    QStringList breakpoints;
    for (const std::u16string& b : m_marks.Breakpoints()) breakpoints << ToQString(b);
    lines << QStringLiteral("Breakpoints: ") + breakpoints.join(QStringLiteral(", "));
  }
  for (const std::u16string& w : m_marks.WatchLines(m_session)) lines << ToQString(w);
  if (m_session.AtBreakpoint())
    lines << QStringLiteral("Stopped before ") + ToQString(m_session.NextStatementText());
  return lines.join(QLatin1Char('\n'));
}

void DebugTools::ShowPanel() {
  if (m_marksLabel) m_marksLabel->setText(PanelText());
}

QString DebugTools::TitleNote() const {
  // A stop at a breakpoint takes precedence, so the recording note is hidden while both hold.
  if (m_session.AtBreakpoint())
    return QStringLiteral(" \u2014 at a breakpoint: ") + ToQString(m_session.NextStatementText());
  if (m_session.Recording()) return QStringLiteral(" \u2014 recording keys");
  return {};
}

// Stores the new note as it compares, so a change is reported once; a second call straight after
// returns false.
bool DebugTools::TitleNoteChanged() {
  QString note = TitleNote();
  if (note == m_titleNote) return false;
  m_titleNote = std::move(note);
  return true;
}

void DebugTools::Apply(const Changes& changes) {
  // Watch lines are worked out anew in ShowPanel, so this is done only when the trace or the LCD
  // changed and a panel is there to show them.
  if (m_panel && (changes.trace_refresh || changes.lcd)) ShowPanel();
}

}  // namespace ks700::shell
