// The main window: creation and destruction in their fixed order, the command table,
// the timer, keys, mouse, zoom and the listing's title.
#include "MainWindow.hpp"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QToolBar>

#include "AboutDialog.hpp"
#include "AppIcon.hpp"
#include "Commands.hpp"
#include "DebugTools.hpp"
#include "EditorPane.hpp"
#include "ErrorDetailDialog.hpp"
#include "GifRecorder.hpp"
#include "KeyMap.hpp"
#include "LcdView.hpp"
#include "QtText.hpp"
#include "SettingsDialog.hpp"
#include "ToolbarArt.hpp"
#include "TraceWindow.hpp"
#include "WindowPlace.hpp"
#include "examples.hpp"
#include "ks700/keys.hpp"
#include "ks700/trace-view.hpp"
#include "ks700/variables-file.hpp"
#include "settings-file.hpp"

namespace ks700::shell {

namespace {

struct ButtonSpec {
  int image;
  const char* name;
  int command;
  bool check;
  const char16_t* tooltip;
  const char16_t* tooltip_english;
};

// In button order; a separator follows the buttons marked by kSeparatorAfter.
constexpr ButtonSpec kButtons[] = {
    {0, "Open-LIST", command::kOpenButton, false, u"Open-LIST ...リストを開く",
     u"Open-LIST ...open a listing"},
    {1, "Config", command::kConfigButton, false, u"Config ...設定", u"Config ...settings"},
    {2, "ASCII-InputMode", command::kAsciiMode, true, u"ASCII-InputMode ...ASCII入力モード",
     u"ASCII-InputMode ...ASCII input mode"},
    {3, "Overdrive", command::kOverdrive, true, u"Overdrive ...高速実行モード",
     u"Overdrive ...fast run mode"},
    {4, "Edit-LIST", command::kEditButton, false, u"Edit-LIST ...エディターを起動する",
     u"Edit-LIST ...start the editor"},
    {5, "Reload-LIST", command::kReloadButton, false, u"Reload-LIST ...リストの再読込を行う",
     u"Reload-LIST ...read the listing again"},
    {6, "RUN", command::kRunButton, false, u"RUN ...リストを実行する", u"RUN ...run the listing"},
    {7, "COMMAND-LINE", command::kCommandLineButton, false, u"COMMAND-LINE ...コマンドラインモード",
     u"COMMAND-LINE ...command-line mode"},
    {8, "STOP", command::kStopButton, false, u"STOP ...実行を停止/再開する",
     u"STOP ...stop/resume the run"},
    {9, "TRACE", command::kTraceButton, false, u"TRACE ...トレースモード", u"TRACE ...trace mode"},
    {10, "ErrInfo", command::kErrInfoButton, false, u"ErrInfo ...エラー詳細情報",
     u"ErrInfo ...error details"},
    {11, "About", command::kAboutButton, false, u"About ...バージョン情報",
     u"About ...version information"},
};
constexpr int kSeparatorAfter[] = {3, 5, 10};

// A fast-forward batch: long enough that the ticks dominate, short enough that keys
// and the LCD (one repaint a batch, some 60 a second) keep up.
constexpr auto kBatchBudget = std::chrono::milliseconds(15);
constexpr int kBatchTicks = 1 << 30;
// Waiting for a key the machine only counts its blink down: waking every 30 ms for the
// ticks then due costs the same at 5 ms ticks as at 30, and the blink moves at most
// that late.
constexpr int kIdleWake = 30;

QString Q(const char16_t* text) {
  return QString::fromUtf16(text);
}
// The window's own Japanese texts carry their English beside them; the window shows the
// Japanese, as the device's program did.
QString Q(const char16_t* japanese, const char16_t* english) {
  static_cast<void>(english);
  return QString::fromUtf16(japanese);
}

Modifiers Held(Qt::KeyboardModifiers m) {
  return {(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0, (m & Qt::AltModifier) != 0};
}

// Modifier keys report the state before the press (X11) or after it; the key itself
// decides its own bit.
Modifiers HeldAfter(const QKeyEvent& e, bool down) {
  Modifiers held = Held(e.modifiers());
  switch (e.key()) {
    case Qt::Key_Shift: held.shift = down; break;
    case Qt::Key_Control: held.ctrl = down; break;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: held.alt = down; break;
    default: break;
  }
  return held;
}

}  // namespace

QString MainWindow::DefaultSettingsFile() {
  return ToQString(DesktopSettingsPath());
}

// ---- creation and destruction --------------------------------------------------------

MainWindow::MainWindow(const Options& options) : m_options(options) {
  m_host.SetMessageParent(this);
  if (m_options.message_sink) m_host.SetMessageSink(m_options.message_sink);
  if (m_options.settings_file.isEmpty()) m_options.settings_file = DefaultSettingsFile();
  setAttribute(Qt::WA_QuitOnClose);
  setWindowIcon(AppIcon::Icon());
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);

  // The session has built the keyword table and the engine's start state.
  m_session.SetEditorPath(u"xdg-open");
  SettingsRecord record = ReadSettings(m_session, m_host, ToU16(m_options.settings_file));
  ReadVariablesFile(m_session, m_host);
  QString listing = m_options.listing;
  if (listing.isEmpty()) listing = ToQString(ListingPathOf(record));
  BuildToolbar();
  BuildMenus();
  m_lcd = new LcdView(m_session, this);
  setCentralWidget(m_lcd);
  connect(m_lcd, &LcdView::Clicked, this, &MainWindow::Click);
  connect(m_lcd, &LcdView::Clicked, this, [this] { setFocus(); });  // from the editor pane
  UpdateChecks();

  if (!listing.isEmpty()) LoadAndShow(listing);
  UpdateTitle();
  m_session.Start();
  SizeForZoom();
  PlaceWindow();
  m_lcd->ShowChanges();

  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, &MainWindow::Tick);
  StartTimer();
}

MainWindow::~MainWindow() {
  Shutdown();
  delete m_trace;
}

void MainWindow::Shutdown() {
  if (m_shutDown) return;
  m_shutDown = true;
  m_timer.stop();
  // The dock hides as the window closes: that is no choice to keep.
  if (m_editorDock != nullptr) m_editorDock->toggleViewAction()->disconnect(this);
  if (m_gif) m_gif->Stop();
  if (m_trace) m_trace->close();
  if (!m_session.SoundImage().empty()) m_sound.Stop();
  WriteSettings(m_session, m_host, ToU16(m_options.settings_file));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Shutdown();
  event->accept();
}

// ---- toolbar and menus ---------------------------------------------------------------

void MainWindow::BuildToolbar() {
  m_toolbar = new QToolBar(QStringLiteral("toolbar"), this);
  m_toolbar->setMovable(false);
  m_toolbar->setFloatable(false);
  m_toolbar->setIconSize(QSize(ToolbarArt::kWidth, ToolbarArt::kHeight));
  m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  m_toolbar->toggleViewAction()->setVisible(false);
  int index = 0;
  for (const ButtonSpec& b : kButtons) {
    QAction* action = m_toolbar->addAction(ToolbarArt::Icon(b.image), QString::fromLatin1(b.name));
    action->setToolTip(Q(b.tooltip));
    action->setCheckable(b.check);
    int number = b.command;
    connect(action, &QAction::triggered, this, [this, number] { Command(number); });
    m_buttons[b.command] = action;
    for (int after : kSeparatorAfter)
      if (after == index) m_toolbar->addSeparator();
    ++index;
  }
  addToolBar(Qt::TopToolBarArea, m_toolbar);
}

void MainWindow::BuildMenus() {
  auto item = [this](QMenu* menu, const QString& text, int number) {
    QAction* action = menu->addAction(text);
    connect(action, &QAction::triggered, this, [this, number] { Command(number); });
    return action;
  };
  QMenu* file = menuBar()->addMenu(Q(u"ﾌｧｲﾙ(&F)", u"File(&F)"));
  item(file, Q(u"ﾘｽﾄを開く(&O)", u"Open listing(&O)"), command::kOpenList);
  item(file, Q(u"設定(&C)", u"Settings(&C)"), command::kSettings);
  file->addSeparator();
  item(file, Q(u"ｴﾃﾞｨﾀｰ起動(&E)", u"Start editor(&E)"), command::kEditList);
  item(file, Q(u"ﾘｽﾄ再読込(&L)", u"Reload listing(&L)"), command::kReloadList);
  BuildExamplesMenu(file->addMenu(Q(u"サンプル(&X)", u"Examples(&X)")));
  file->addSeparator();
  item(file, Q(u"終了(&Q)", u"Quit(&Q)"), command::kQuit);

  QMenu* commands = menuBar()->addMenu(Q(u"ｺﾏﾝﾄﾞ(&C)", u"Command(&C)"));
  item(commands, Q(u"RUN(&R)"), command::kRun);
  item(commands, Q(u"STOP(&S)"), command::kStop);
  item(commands, Q(u"TRACE(&T)"), command::kTrace);
  QMenu* pages = commands->addMenu(Q(u"ページ選択", u"Page selection"));
  m_pageGroup = new QActionGroup(this);
  for (int p = 0; p <= 9; ++p) {
    QAction* a = item(pages, QStringLiteral("P%1").arg(p), command::kPage0 + p);
    a->setCheckable(true);
    m_pageGroup->addAction(a);
  }
  QMenu* angles = commands->addMenu(Q(u"角度単位", u"Angle unit"));
  m_angleGroup = new QActionGroup(this);
  const char16_t* angle_names[] = {u"DEG", u"RAD", u"GRA"};
  for (int i = 0; i < 3; ++i) {
    QAction* a = item(angles, Q(angle_names[i]), command::kDeg + i);
    a->setCheckable(true);
    m_angleGroup->addAction(a);
  }
  // The marks show the page and the unit as they are when the menu opens.
  connect(commands, &QMenu::aboutToShow, this, [this] {
    m_pageGroup->actions().at(m_session.SelectedPage())->setChecked(true);
    m_angleGroup->actions().at(m_session.CurrentSettings().AngleMode)->setChecked(true);
  });

  QMenu* view = menuBar()->addMenu(Q(u"表示(&V)", u"View(&V)"));
  QMenu* zoom = view->addMenu(Q(u"表示倍率", u"Zoom"));
  item(zoom, Q(u"x1"), command::kZoom1);
  item(zoom, Q(u"x2"), command::kZoom2);
  view->addSeparator();
  BuildEditor(view);
  view->addSeparator();
  m_fastAction = item(
      view, Q(u"早送り(&W) ...Tabを押している間も", u"Fast-forward(&W) ...also while Tab is held"),
      command::kFastForward);
  m_fastAction->setCheckable(true);
  m_gif = new GifRecorder(
      m_session, this,
      // The recorder's own texts have no other English.
      [this](const QString& text) {
        Warn({ToU16(text), ToU16(text)});
      },
      m_options.no_modal_dialogs);
  view->addAction(m_gif->Action());
  m_debug = new DebugTools(
      m_session, this, [this](const Changes& c) { Apply(c); },
      // The debugging tools' own texts have no other English.
      [this](const QString& text) {
        Warn({ToU16(text), ToU16(text)});
      },
      m_options.no_modal_dialogs);
  m_debug->AddMenus(file, menuBar());

  QMenu* help = menuBar()->addMenu(Q(u"ﾍﾙﾌﾟ(&H)", u"Help(&H)"));
  item(help, Q(u"エラー詳細情報(&E)", u"Error details(&E)"), command::kErrorDetail);
  item(help, Q(u"About.(&A)"), command::kAbout);
}

QAction* MainWindow::ToolbarAction(int number) const {
  auto it = m_buttons.find(number);
  return it == m_buttons.end() ? nullptr : it->second;
}

void MainWindow::UpdateChecks() {
  m_buttons[command::kAsciiMode]->setChecked(m_session.AsciiMode());
  m_buttons[command::kOverdrive]->setChecked(m_session.Overdrive());
  m_fastAction->setChecked(m_fastLatched);
}

// ---- commands ------------------------------------------------------------------------

void MainWindow::Command(int number) {
  using namespace command;
  m_inputSinceTick = true;
  switch (number) {
    case kOpenList: OpenWithDialog(); return;
    case kQuit: close(); return;
    case kRun: Apply(m_session.Run()); return;
    case kStop: Apply(m_session.Stop()); return;
    case kEditList: LaunchEditor(); return;
    case kAbout: ShowAbout(); return;
    case kSettings: ShowSettings(); return;
    case kReloadList: Reload(); return;
    case kZoom1:
    case kZoom2:
      m_session.SetZoom(number == kZoom1 ? 1 : 2);
      SizeForZoom();
      return;
    case kErrorDetail: ShowErrorDetail(); return;
    case kTrace: ToggleTrace(); return;
    case kDeg:
    case kRad:
    case kGra:
      m_session.SetAngleMode(number - kDeg);
      Apply(m_session.TakeChanges());
      return;
    case kAsciiMode:
      m_session.SetAsciiMode(!m_session.AsciiMode());
      UpdateChecks();
      return;
    case kCommandLine: Apply(m_session.CommandLine()); return;
    case kOverdrive: Apply(m_session.ToggleOverdrive()); return;
    case kFastForward:
      m_fastLatched = !m_fastLatched;
      FastForwardChanged();
      return;
    case kOpenButton: Command(kOpenList); return;
    case kEditButton: Command(kEditList); return;
    case kRunButton: Command(kRun); return;
    case kStopButton: Command(kStop); return;
    case kAboutButton: Command(kAbout); return;
    case kConfigButton: Command(kSettings); return;
    case kReloadButton: Command(kReloadList); return;
    case kErrInfoButton: Command(kErrorDetail); return;
    case kTraceButton: Command(kTrace); return;
    case kCommandLineButton: Command(kCommandLine); return;
    default:
      if (number >= kPage0 && number <= kPage9) {
        m_session.SelectPage(number - kPage0);
        Apply(m_session.TakeChanges());
      }
      return;
  }
}

// What a session call changed, shown: the LCD, the title, the timer, the trace window.
void MainWindow::Apply(const Changes& c) {
  if (m_gif) m_gif->Apply(c);
  if (m_debug) {
    m_debug->Apply(c);
    if (m_debug->TitleNoteChanged()) UpdateTitle();
  }
  if (c.lcd) m_lcd->ShowChanges();
  if (c.lcd && m_editor != nullptr) NoteRunError();
  if (c.listing) UpdateTitle();
  if (c.zoom) SizeForZoom();
  if (c.interval) {
    StartTimer();
    UpdateChecks();
  }
  if (c.trace_toggle) ToggleTrace();
  if (m_trace) {
    if (c.trace_reload) m_trace->Clear();
    if (c.trace_refresh) m_trace->Refresh();
  }
  PaceTimer();
}

void MainWindow::StartTimer() {
  m_tickPeriod = m_session.TickInterval();
  m_idlePace = false;
  m_timer.start(m_tickPeriod);
  if (!m_timer.isActive()) Warn(Session::NoticeText(Session::Notice::kTimerFailed));
  PaceTimer();
}

// Fast-forward runs its batches from a zero timer, which fires whenever the window's
// events are done. A machine that waits for a key has nothing to run ahead: it ticks at
// the device's pace, so the cursor blinks as usual, and the timer wakes at most every
// kIdleWake for the ticks due by then.
void MainWindow::PaceTimer() {
  if (m_shutDown || !m_timer.isActive()) return;
  bool racing = FastForward() && !m_session.WaitsForKey() && !m_session.WaitsForStep();
  bool coalesce = !racing && m_tickPeriod < kIdleWake && Idle();
  int interval = racing ? 0 : (coalesce ? kIdleWake : m_tickPeriod);
  if (coalesce && !m_idlePace) m_clock.Start(std::chrono::steady_clock::now(), m_tickPeriod);
  m_idlePace = coalesce;
  if (m_timer.interval() != interval) m_timer.start(interval);
}

bool MainWindow::Idle() const {
  return (m_session.WaitsForKey() || m_session.WaitsForStep()) && !m_session.Sounding() &&
         m_down.empty() && !m_inputSinceTick;
}

// The ticks due since the last wake-up, one after another, until one finds the machine
// no longer idle: the timer then runs each tick on its own again.
void MainWindow::IdleTicks() {
  auto now = std::chrono::steady_clock::now();
  Changes changes;
  while (m_clock.Due(now)) {
    changes |= m_session.Tick();
    m_clock.Ran();
    if (!Idle()) break;
  }
  Apply(changes);
}

void MainWindow::FastForwardChanged() {
  m_session.SetMuted(FastForward());
  m_meter.Start(std::chrono::steady_clock::now(), m_session.TicksRun());
  UpdateChecks();
  UpdateTitle();
  Apply(m_session.TakeChanges());
}

void MainWindow::MeasureSpeed() {
  if (m_meter.Measure(std::chrono::steady_clock::now(), m_session.TicksRun(),
                      m_session.TickInterval()))
    UpdateTitle();
}

// ---- the timer, keys and the mouse ---------------------------------------------------

void MainWindow::Tick() {
  if (m_tickBusy) return;  // a message box inside a tick runs the event loop
  m_tickBusy = true;
  m_inputSinceTick = false;
  if (m_gif) m_gif->BeforeTicks();
  if (FastForward() && !m_session.WaitsForKey() && !m_session.WaitsForStep())
    Apply(m_session.RunFor(kBatchBudget, kBatchTicks));
  else if (m_idlePace)
    IdleTicks();
  else
    Apply(m_session.Tick());
  if (FastForward()) MeasureSpeed();
  m_tickBusy = false;
}

bool MainWindow::event(QEvent* event) {
  // In device mode ALT with a letter types the key's ALT text; the menu's mnemonics
  // must not take it first. ALT alone never opens the menu.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & Qt::AltModifier) && !m_session.AsciiMode()) {
      event->accept();
      return true;
    }
  }
  return QMainWindow::event(event);
}

namespace {

// The physical key of an event, to pair a release with its press when the symbol
// changed in between (SHIFT let go first).
quint32 PhysicalKey(const QKeyEvent& e) {
  return e.nativeScanCode() != 0 ? e.nativeScanCode() : static_cast<quint32>(e.key()) | 1u << 31;
}

}  // namespace

// In ASCII mode a symbol types what the host key shows: it goes in as the device key
// (and SHIFT) that types that symbol. Letters, named keys and everything in device
// mode go in as the key itself with the modifiers held.
void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Tab held is fast-forward, except while the trace window is open: there it steps.
  if (event->key() == Qt::Key_Tab && !m_trace) {
    if (!event->isAutoRepeat() && !m_fastHeld) {
      m_fastHeld = true;
      FastForwardChanged();
    }
    return;
  }
  Modifiers held = HeldAfter(*event, true);
  if (KeyMap::IsModifierKey(event->key())) {
    m_session.SetModifiers(held);
    return;
  }
  std::uint32_t vk = 0;
  Modifiers sent = held;
  QString text = event->text();
  bool letter = event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z;
  if (m_session.AsciiMode() && !held.ctrl && !held.alt && !letter && text.size() == 1 &&
      text.at(0).unicode() > 32 && text.at(0).unicode() < 127) {
    const Session::TypedKey choice = Session::KeyForCharacter(text.at(0).unicode(), true);
    if (choice.virtual_key != 0) {
      vk = choice.virtual_key;
      sent = choice.held;
    }
  }
  if (vk == 0) vk = KeyMap::VirtualKey(*event);
  if (vk == 0) return;
  m_down[PhysicalKey(*event)] = vk;
  m_inputSinceTick = true;
  Changes changes = m_session.PressKey(vk, sent, event->isAutoRepeat());
  m_session.SetModifiers(held);
  Apply(changes);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
  Modifiers held = HeldAfter(*event, false);
  if (KeyMap::IsModifierKey(event->key())) {
    m_session.SetModifiers(held);
    return;
  }
  if (event->isAutoRepeat()) return;  // the key is still down
  if (event->key() == Qt::Key_Tab && m_fastHeld) {
    m_fastHeld = false;
    FastForwardChanged();
    return;
  }
  auto it = m_down.find(PhysicalKey(*event));
  std::uint32_t vk = it != m_down.end() ? it->second : KeyMap::VirtualKey(*event);
  if (it != m_down.end()) m_down.erase(it);
  if (vk != 0) m_session.ReleaseKey(vk, held);
}

// Keys released while another window has the focus never come back: drop the modifiers.
void MainWindow::focusOutEvent(QFocusEvent* event) {
  for (const auto& [physical, vk] : m_down) m_session.ReleaseKey(vk, {});
  m_down.clear();
  m_session.SetModifiers({});
  if (m_fastHeld) {
    m_fastHeld = false;
    FastForwardChanged();
  }
  QMainWindow::focusOutEvent(event);
}

void MainWindow::Click(int x, int y, bool double_click) {
  m_inputSinceTick = true;
  Apply(m_session.Click(x, y, double_click));
}

// ---- window size and place -----------------------------------------------------------

int MainWindow::ToolbarHeight() const {
  return m_lcd->geometry().top();
}

// The LCD gets Zoom times its natural size; the window keeps its position.
void MainWindow::SizeForZoom() {
  int zoom = m_session.Zoom();
  QSize lcd(LcdPicture::kWidth * zoom, LcdPicture::kHeight * zoom);
  if (layout() != nullptr) layout()->activate();
  int above = menuBar()->sizeHint().height() + m_toolbar->sizeHint().height();
  QSize frame(0, above);
  if (m_lcd->isVisible()) frame = size() - m_lcd->size();
  resize(lcd + frame);
  m_lcd->ShowChanges();
  m_lcd->update();
}

void MainWindow::PlaceWindow() {
  QScreen* screen = this->screen();
  if (screen == nullptr) return;
  QRect free = screen->availableGeometry();
  QSize outer = frameGeometry().size();
  move(free.x() + (free.width() - outer.width()) / 4,
       free.y() + (free.height() - outer.height()) / 8);
}

// ---- listings ------------------------------------------------------------------------

void MainWindow::UpdateTitle() {
  QString title = ProductTitle();
  if (!m_session.ListingName().empty())
    title += QStringLiteral(" [") + ToQString(m_session.ListingName()) + QStringLiteral("]");
  if (FastForward()) {
    title += QStringLiteral(" \u2014 fast-forward");
    if (m_meter.Speed() > 0) title += QStringLiteral(" \u00d7") + ToQString(m_meter.Text());
  }
  if (m_debug) title += m_debug->TitleNote();
  setWindowTitle(title);
}

// A note still sounding is stopped before any load; the player gets a moment to let go.
void MainWindow::StopSoundForLoad() {
  if (m_session.SoundImage().empty()) return;
  m_sound.Stop();
  QThread::msleep(50);
}

bool MainWindow::LoadAndShow(const QString& path) {
  StopSoundForLoad();
  bool loaded = m_session.Open(ToU16(path));
  if (!loaded) Warn(m_session.LoadMessageWithEnglish());
  if (m_editor != nullptr) ListingOpened();
  UpdateTitle();
  m_lcd->ShowChanges();
  return loaded;
}

// The bundled programs by name and description; a click opens one like Open-LIST.
void MainWindow::BuildExamplesMenu(QMenu* menu) {
  for (const Example& e : ListExamples(ExamplesFolder())) {
    QString text = QString::fromStdString(e.name);
    if (!e.description.empty()) text += QStringLiteral(" \u2014 ") + ToQString(e.description);
    QString path = QString::fromStdString(e.path.string());
    connect(menu->addAction(text), &QAction::triggered, this, [this, path] { OpenListing(path); });
  }
  menu->setEnabled(!menu->isEmpty());
}

bool MainWindow::OpenListing(const QString& path) {
  bool loaded = LoadAndShow(path);
  Apply(m_session.TakeChanges());
  return loaded;
}

void MainWindow::OpenWithDialog() {
  static const QString filters[] = {Q(u"すべてのﾌｧｲﾙ(*.*)", u"All files(*.*)"),
                                    Q(u"BASﾌｧｲﾙ(*.BAS)", u"BAS files(*.BAS)"),
                                    Q(u"TXTﾌｧｲﾙ(*.TXT)", u"TXT files(*.TXT)")};
  QFileDialog dialog(this, Q(u"■ファイルを開く", u"■Open a file"));
  // Qt's own dialog matches the patterns in either case, as *.BAS must match demo.bas.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({filters[0], filters[1], filters[2]});
  // The index counts the first filter as 1; anything else starts with the first.
  int stored = m_session.OpenFilterIndex();
  int index = (stored >= 1 && stored <= 3) ? stored - 1 : 0;
  dialog.selectNameFilter(filters[index]);
  QString current = ToQString(m_session.ListingPath());
  if (!current.isEmpty()) {
    dialog.setDirectory(QFileInfo(current).absolutePath());
    dialog.selectFile(current);
  }
  if (m_options.no_modal_dialogs || dialog.exec() != QDialog::Accepted) return;
  for (int i = 0; i < 3; ++i)
    if (dialog.selectedNameFilter() == filters[i]) m_session.SetOpenFilterIndex(i + 1);
  QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;
  OpenListing(chosen.first());
}

void MainWindow::Reload() {
  StopSoundForLoad();
  const Changes changes = m_session.ReloadAndTell();
  if (m_editor != nullptr && m_editor->Path() == ToQString(m_session.ListingPath()))
    m_editor->ReloadFile();
  UpdateTitle();
  Apply(changes);
}

// The editor gets the listing's path as its one argument; no shell reads it.
void MainWindow::LaunchEditor() {
  QString editor = ToQString(m_session.EditorPath());
  if (editor.isEmpty()) {
    Warn(Session::NoticeText(Session::Notice::kNoEditorSet));
    return;
  }
  QString listing = ToQString(m_session.ListingPath());
  if (listing.isEmpty()) {
    Warn(Session::NoticeText(Session::Notice::kNoListingFileSet));
    return;
  }
  if (!QProcess::startDetached(editor, {listing}))
    Warn(Session::NoticeText(Session::Notice::kEditorNotStarted));
}

// ---- dialogs and the trace window ----------------------------------------------------

void MainWindow::ToggleTrace() {
  if (m_trace) {
    m_trace->close();
    return;
  }
  m_trace = new TraceWindow(m_session);
  connect(m_trace, &TraceWindow::ActivateMain, this, [this] { activateWindow(); });
  connect(m_trace, &TraceWindow::Closed, this, [this] {
    m_session.SetTraceOpen(false);
    m_lcd->ShowChanges();
  });
  m_session.SetTraceOpen(true);
  if (m_debug) m_debug->TraceOpened(m_trace);
  m_trace->Open(frameGeometry(), FrameOf(*this));
  m_lcd->ShowChanges();
  activateWindow();
}

void MainWindow::ShowAbout() {
  AboutDialog dialog(this);
  if (!m_options.no_modal_dialogs) dialog.exec();
  activateWindow();
}

void MainWindow::ShowErrorDetail() {
  Message detail = m_session.ErrorDetailMessage();
  std::erase(detail.english, u'\r');
  ErrorDetailDialog dialog(ToQString(detail.japanese), ToQString(detail.english), this);
  if (!m_options.no_modal_dialogs) dialog.exec();
  activateWindow();
}

// OK restarts the timer with the interval in force and shows the key mode on its button.
void MainWindow::ShowSettings() {
  SettingsDialog dialog(m_session, m_host, this);
  if (m_options.no_modal_dialogs || dialog.exec() != QDialog::Accepted) return;
  SettingsAccepted();
}

void MainWindow::SettingsAccepted() {
  m_timer.stop();
  activateWindow();
  setFocus();
  UpdateChecks();
  StartTimer();
}

// ---- drag and drop -------------------------------------------------------------------

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!data->hasUrls() || data->urls().isEmpty()) return;
  QString path = data->urls().first().toLocalFile();
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  OpenListing(path);
}

}  // namespace ks700::shell
