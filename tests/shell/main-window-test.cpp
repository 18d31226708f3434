// The desktop window on the offscreen platform: start, listings, commands, keys, the
// mouse on the LCD, zoom, the toolbar, the dialogs and the instance lock.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include "Commands.hpp"
#include "ErrorDetailDialog.hpp"
#include "LcdView.hpp"
#include "MainWindow.hpp"
#include "QtText.hpp"
#include "SettingsDialog.hpp"
#include "SingleInstance.hpp"
#include "SpinControl.hpp"
#include "ToolbarArt.hpp"
#include "TraceWindow.hpp"
#include "ks700/session.hpp"
#include "session/session-access.hpp"
#include "session/trace-texts.hpp"
#include "settings-dialog.hpp"
#include "settings-file.hpp"
#include "window-fixture.hpp"

using namespace ks700;
using namespace ks700::shell;
using namespace ks700::shell::testing;

// Drives a MainWindow through commands, synthetic keys and mouse clicks, then checks what the
// session, title, timer, toolbar and m_messages show. A slot makes its windows with the fixture's
// Window(), often from a listing written with Write(). The machine advances on the window's timer,
// so results that need ticks are waited for with WaitForCells, QTRY_ macros or qWait, while the
// direct effects of a command are compared at once. Slots about kept settings close a first window
// in an inner scope, then open a second that reads them back. Functions ending in _data supply the
// rows for the slot of the same name.
class MainWindowTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private:
  // Waiting runs the event loop, so the window's timer goes on ticking while the text is polled.
  // The whole row is compared, blanks included: an expected string has to be padded to 12
  // characters, as " 5" is with ten spaces. Returns false once ms has passed without a match.
  bool WaitForCells(MainWindow& w, const QString& cells, int ms = 3000) {
    return QTest::qWaitFor([&] { return Cells(w.CurrentSession()) == cells; }, ms);
  }

 private Q_SLOTS:
  // QTest calls this before each test function and again before each data row. The slots compare
  // m_messages with exact lists and sizes, so they rely on starting with no messages from the slot
  // or row before.
  void init() { Reset(); }

  void StartsWithoutSettingsInThePageLine() {
    auto w = Window();
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD."));
    QCOMPARE(w->CurrentSession().Zoom(), 1);
    QCOMPARE(w->TickPeriod(), 30);
    // The timer runs even without a listing: the page line is the machine's own display and needs
    // ticks to take keys.
    QVERIFY(w->Timer().isActive());
    QCOMPARE(w->CurrentSession().RunState(), 5);
    QVERIFY(m_messages.isEmpty());
  }

  void OpensAListingAndRunsIt() {
    auto w = Window();
    // The [P0] line heads the program of page 0; further pages follow under their own heads, as
    // [P3] does in the mouse test.
    QVERIFY(w->OpenListing(Write("five.bas", "[P0]\n10 PRINT 5\n")));
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD. [five.bas]"));
    w->Command(command::kRunButton);
    QVERIFY(WaitForCells(*w, QStringLiteral(" 5          ")));
  }

  // File > Examples lists the bundled programs with their descriptions; one opens and
  // runs like a listing chosen with Open-LIST.
  void TheExamplesMenuOpensABundledProgram() {
    // The menu is looked up by its title among all the window's menus, so the string has to match
    // exactly, mnemonic "&X" included.
    auto w = Window();
    QMenu* examples = nullptr;
    for (QMenu* menu : w->findChildren<QMenu*>())
      if (menu->title() == QStringLiteral("サンプル(&X)")) examples = menu;
    QVERIFY(examples != nullptr);
    // An entry reads name, em dash, description. Matching up to and including the dash keeps
    // another program whose name merely begins the same way from being taken.
    QAction* solver = nullptr;
    for (QAction* a : examples->actions())
      if (a->text().startsWith(QStringLiteral("quadratic-solver \u2014 "))) solver = a;
    QVERIFY(solver != nullptr);
    QVERIFY(examples->actions().size() >= 12);
    solver->trigger();
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD. [quadratic-solver.bas]"));
    QVERIFY(m_messages.isEmpty());
  }

  // A listing opens first so that there is a name to lose: the failed open must drop [good.bas]
  // from the title, not keep it, and report exactly one message.
  void AListingThatFailsLeavesThePlainTitle() {
    auto w = Window(Write("good.bas", "[P0]\n10 PRINT 5\n"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD. [good.bas]"));
    QVERIFY(!w->OpenListing(m_dir->filePath(QStringLiteral("missing.bas"))));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD."));
  }

  // ks700 rel.bas from the listing's folder: the title has its name, the editor and the
  // settings its full path, so that a start from elsewhere finds it again.
  void ARelativeListingIsKeptByItsFullPath() {
    QString file = Write("rel.bas", "[P0]\n10 PRINT 5\n");
    QString before = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    // The canonical path has links resolved, so the comparison also holds where the temporary
    // folder is reached through a link.
    QString full = QFileInfo(file).canonicalFilePath();
    {
      auto w = Window(QStringLiteral("rel.bas"));
      // The working folder goes back before anything is checked or saved. From here the bare name
      // "rel.bas" no longer leads to the file, so only a path made full while the window was
      // opening can pass.
      QDir::setCurrent(before);
      QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD. [rel.bas]"));
      QCOMPARE(ToQString(w->CurrentSession().ListingPath()), full);
      // Closing writes the settings, which is where the next window gets the listing from.
      w->close();
    }
    // No listing is given this time and the working folder is a different one; the path can come
    // only from the saved settings.
    auto w = Window();
    QCOMPARE(ToQString(w->CurrentSession().ListingPath()), full);
    QVERIFY(w->CurrentSession().HasListing());
    QVERIFY(m_messages.isEmpty());
  }

  // F7 on a listing that no longer loads, then F7 after the mend: the file is read again.
  void ReloadAfterAFailedReloadReadsTheMendedFile() {
    QString file = Write("mend.bas", "[P0]\n10 PRINT 5\n");
    auto w = Window(file);
    // Line number 10 appears twice, which makes the listing fail to load although the file exists
    // and can be read.
    Write("mend.bas", "[P0]\n10 PRINT 5\n10 PRINT 6\n");
    QTest::keyClick(w.get(), Qt::Key_F7);
    QCOMPARE(m_messages.size(), 1);
    // The message has to be about the listing's content. "File open error" would mean that the
    // reload had lost the path or could not read the file.
    QVERIFY(!m_messages[0].contains(QStringLiteral("File open error")));
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD."));
    Write("mend.bas", "[P0]\n10 PRINT 7\n");
    QTest::keyClick(w.get(), Qt::Key_F7);
    // Still one message: the second F7 succeeded silently. It also shows that the path outlives a
    // failed load, even though the title had dropped the name.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD. [mend.bas]"));
    w->Command(command::kRunButton);
    QVERIFY(WaitForCells(*w, QStringLiteral(" 7          ")));
  }

  void RunWithoutAListingSaysSo() {
    auto w = Window();
    w->Command(command::kRun);
    QCOMPARE(m_messages, QStringList{QString::fromUtf16(u"リストが読み込まれていません…")});
  }

  void EditorMessages() {
    auto w = Window();
    w->Command(command::kEditButton);
    // No listing is open yet when kEditList runs, and still the message about the editor is
    // expected: an empty editor path is reported ahead of a missing listing.
    w->CurrentSession().SetEditorPath(u"");
    w->Command(command::kEditList);
    w->CurrentSession().SetEditorPath(ToU16(m_dir->filePath(QStringLiteral("no-such-editor"))));
    // With a listing open and a path set, kEditList gets as far as starting the editor, and the
    // third message is about that start failing.
    w->OpenListing(Write("five.bas", "[P0]\n10 PRINT 5\n"));
    w->Command(command::kEditList);
    QCOMPARE(m_messages, (QStringList{QString::fromUtf16(u"リストファイルが設定されていません…"),
                                      QString::fromUtf16(u"エディターが設定されていません…"),
                                      QString::fromUtf16(u"エディターが起動できません…")}));
  }

  void TypedKeysReachTheEngine() {
    auto w = Window();
    w->CurrentSession().SetAsciiMode(true);
    w->Command(command::kCommandLineButton);
    // The answer stands in the first column, unlike the output of PRINT, which the other tests
    // expect after a blank.
    for (QChar c : QStringLiteral("2*3+1")) {
      QTest::keyClick(w.get(), c.toLatin1());
      QTest::qWait(80);  // the key is read by the next tick
    }
    QTest::keyClick(w.get(), Qt::Key_Return);
    QVERIFY(WaitForCells(*w, QStringLiteral("7           ")));
  }

  void TheMouseSelectsAPageAndAnAngleUnit() {
    auto w = Window(Write("pages.bas", "[P0]\n10 PRINT 0\n[P3]\n10 PRINT 3\n"));
    QCOMPARE(w->CurrentSession().RunState(), 5);
    // Positions are LCD pixels at zoom 1. In the row at y 50 the pages lie side by side, x 165 on
    // page 3 and x 70 on page 0; in the row at y 20 the angle units do, x 120 on unit 1 and x 150
    // on unit 2.
    QTest::mouseClick(w->Lcd(), Qt::LeftButton, {}, QPoint(165, 50));
    QCOMPARE(w->CurrentSession().SelectedPage(), 3);
    QTest::mouseClick(w->Lcd(), Qt::LeftButton, {}, QPoint(70, 50));
    QCOMPARE(w->CurrentSession().SelectedPage(), 0);
    // The right button is used here and the left one below, as either must select an angle unit.
    QTest::mouseClick(w->Lcd(), Qt::RightButton, {}, QPoint(120, 20));
    QCOMPARE(w->CurrentSession().CurrentSettings().AngleMode, 1);
    QTest::mouseClick(w->Lcd(), Qt::LeftButton, {}, QPoint(150, 20));
    QCOMPARE(w->CurrentSession().CurrentSettings().AngleMode, 2);
    // A double click selects the page and also runs it. Page 0 was selected before, so both the
    // page number and the printed 3 come from this click.
    QTest::mouseDClick(w->Lcd(), Qt::LeftButton, {}, QPoint(165, 50));
    QCOMPARE(w->CurrentSession().SelectedPage(), 3);
    QVERIFY(WaitForCells(*w, QStringLiteral(" 3          ")));
  }

  void OverdriveOnAndOffRestoresTheInterval() {
    auto w = Window();
    QAction* button = w->ToolbarAction(command::kOverdrive);
    button->trigger();
    QCOMPARE(w->TickPeriod(), 5);
    QVERIFY(button->isChecked());
    // Overdrive shortens only the running period. The configured interval stays at 30, and that is
    // the value F6 brings back below.
    QCOMPARE(w->CurrentSession().ConfiguredInterval(), 30);
    QTest::keyClick(w.get(), Qt::Key_F6);
    QCOMPARE(w->TickPeriod(), 30);
    QVERIFY(!button->isChecked());
  }

  void AsciiButtonFollowsTheMode() {
    auto w = Window();
    // The mode is read first, so the test holds whichever mode a new session starts in; the button
    // has to show the mode, not just flip.
    bool before = w->CurrentSession().AsciiMode();
    w->ToolbarAction(command::kAsciiMode)->trigger();
    QCOMPARE(w->CurrentSession().AsciiMode(), !before);
    QCOMPARE(w->ToolbarAction(command::kAsciiMode)->isChecked(), !before);
  }

  void ZoomThreeSizesTheClientArea() {
    auto w = Window();
    QTest::keyClick(w.get(), Qt::Key_F2);
    QTest::keyClick(w.get(), Qt::Key_F2);
    QCOMPARE(w->CurrentSession().Zoom(), 3);
    // The LCD is 392 by 88 at zoom 1, hence 1176 by 264 at zoom 3. The size is polled because the
    // layout may settle only after further events.
    QTRY_COMPARE(w->Lcd()->size(), QSize(1176, 264));
    // Only the LCD is scaled; the toolbar adds its own height unchanged.
    QCOMPARE(w->size(), QSize(1176, 264 + w->ToolbarHeight()));
    // The same spot as (120, 20) at zoom 1. The view has to divide by the zoom, 360 / 3 = 120 and
    // 60 / 3 = 20, to find angle unit 1.
    QTest::mouseClick(w->Lcd(), Qt::LeftButton, {}, QPoint(3 * 120, 3 * 20));
    QCOMPARE(w->CurrentSession().CurrentSettings().AngleMode, 1);
  }

  void ZoomStopsAtTwelveAndOne() {
    auto w = Window();
    // Starting from 1, twelve presses would reach 13, so the last one has to be held at 12.
    for (int i = 0; i < 12; ++i) QTest::keyClick(w.get(), Qt::Key_F2);
    QCOMPARE(w->CurrentSession().Zoom(), 12);
    w->Command(command::kZoom1);
    QTest::keyClick(w.get(), Qt::Key_F1);
    QCOMPARE(w->CurrentSession().Zoom(), 1);
    QTRY_COMPARE(w->Lcd()->size(), QSize(392, 88));
  }

  void TheLcdPaintsTheComposedPicture() {
    auto w = Window();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Both pictures are brought to the same format, so that the comparison is about colours and
    // not about alpha or the way pixels are stored. No tick can run between the grab and
    // Picture(), since the event loop is not entered.
    QImage shown = w->Lcd()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    QImage composed = w->Lcd()->Picture().convertToFormat(QImage::Format_RGB888);
    QCOMPARE(shown.size(), composed.size());
    QCOMPARE(shown, composed);
  }

  void ToolbarHasTwelveButtonsInFourGroups() {
    auto w = Window();
    const QList<QAction*> actions = w->ToolBar()->actions();
    // Twelve buttons and three separators. With separators at 4, 7 and 13 the groups hold 4, 2, 5
    // and 1 buttons. The indexes used for the tool tips count the separators too.
    QCOMPARE(actions.size(), 15);
    for (int at : {4, 7, 13}) QVERIFY(actions.at(at)->isSeparator());
    QCOMPARE(actions.at(0)->toolTip(), QString::fromUtf16(u"Open-LIST ...リストを開く"));
    QCOMPARE(actions.at(14)->toolTip(), QString::fromUtf16(u"About ...バージョン情報"));
    QCOMPARE(actions.at(10)->toolTip(), QString::fromUtf16(u"STOP ...実行を停止/再開する"));
    for (int i = 0; i < ToolbarArt::kImageCount; ++i)
      QCOMPARE(ToolbarArt::Image(i).size(), QSize(16, 15));
  }

  void ErrorDetailDialogShowsTheDetail() {
    auto w = Window(Write("err.bas", "[P0]\n10 A=1/0\n"));
    w->Command(command::kRun);
    QVERIFY(QTest::qWaitFor([&] { return w->CurrentSession().ErrorCode() != 0; }, 3000));
    QString detail = ToQString(ErrorDetailText(SessionAccess::MachineOf(w->CurrentSession())));
    QVERIFY(detail.startsWith(QString::fromUtf16(u"0 で除算が行われました。\n")));
    QVERIFY(detail.contains(QStringLiteral("\"10\"")));
    ErrorDetailDialog dialog(detail);
    QCOMPARE(dialog.Text(), detail);
    QCOMPARE(dialog.windowTitle(), QString::fromUtf16(u"■エラー詳細情報 ( ERR ! for details )"));
    ErrorDetailDialog empty(QString{});
    QCOMPARE(empty.Text(), QString());
    // With its English, the dialog shows the Japanese first and the gloss under it.
    std::u16string english = w->CurrentSession().ErrorDetailEnglish();
    // The detail text breaks its lines with a plain \n; dropping each \r gives the English the
    // same line ends before it goes into the dialog.
    std::erase(english, u'\r');
    ErrorDetailDialog glossed(detail, ToQString(english));
    QVERIFY(glossed.Text().startsWith(detail + QStringLiteral("\n\n--- English ---\n")));
    QVERIFY(glossed.Text().contains(QStringLiteral("A division by 0 was made.")));
    // An English text equal to the detail adds nothing, so it must not be shown a second time
    // under the heading.
    ErrorDetailDialog same(detail, detail);
    QCOMPARE(same.Text(), detail);
  }

  // An empty message column means that no message may appear at all. The interval column is the
  // tick period expected afterwards, which stays 30 in the rows about other fields.
  void SettingsDialogChecksItsFields_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("interval");
    // Too short an interval is raised to 5 without a word, while 250 falls back to 30 and says so.
    QTest::newRow("interval 3 becomes 5") << settings_control::kTickInterval << "3"
                                          << "" << 5;
    QTest::newRow("interval 250 becomes 30")
        << settings_control::kTickInterval << "250"
        << QString::fromUtf16(u"タイマー値がシステムサポート外なので\r\n標準値(30ms)を使用します。")
        << 30;
    // The same entry, 9, is refused for SET E and taken for SET F in the next row, so the two
    // fields need limits of their own. A refused SET E ends as -1, no setting.
    QTest::newRow("SET E 9 is refused")
        << settings_control::kExponentDigits << "9"
        << QString::fromUtf16(u"有効桁が不適当なので指定解除します。") << 30;
    QTest::newRow("SET F 9 is taken") << settings_control::kFixedDecimals << "9"
                                      << "" << 30;
    QTest::newRow("volume 11") << settings_control::kBeepVolume << "11"
                               << QString::fromUtf16(
                                      u"BEEPボリュームが不適当なので標準設定(10)にします。")
                               << 30;
  }

  void SettingsDialogChecksItsFields() {
    QFETCH(int, field);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QFETCH(int, interval);
    auto w = Window();
    SettingsDialog dialog(w->CurrentSession(), w->Host(), w.get());
    QCOMPARE(dialog.windowTitle(), QString::fromUtf16(u"■設定 ( Option )"));
    dialog.Field(field)->setText(entry);
    // accept() is what OK leads to: it checks the fields, raises the messages and stores the
    // values in the session. The window's timer is not changed until SettingsAccepted() below.
    dialog.accept();
    QCOMPARE(m_messages, message.isEmpty() ? QStringList{} : QStringList{message});
    w->SettingsAccepted();
    QCOMPARE(w->TickPeriod(), interval);
    const Settings& s = w->CurrentSession().CurrentSettings();
    // Each of these looks only at the row's own field; the interval rows are covered by the tick
    // period above.
    if (field == settings_control::kFixedDecimals) QCOMPARE(s.FixedDecimals, 9);
    if (field == settings_control::kExponentDigits) QCOMPARE(s.ExponentDigits, -1);
    if (field == settings_control::kBeepVolume) QCOMPARE(s.BeepVolume, 10);
  }

  // Waits of 0 are valid in the settings file but not in the dialog's checks: OK on the
  // dialog as it opened keeps them, and the next start still has them.
  void SettingsDialogKeepsWaitsOfZeroNobodyTouched() {
    // The record has to be on disk before the first Window(), because the settings are read when a
    // window starts. The config folder is made first, as writing the file needs it.
    SettingsRecord r = DefaultSettingsRecord();
    r.InitialScrollWait = 0;
    r.ScrollWait = 0;
    QString file = m_dir->filePath(QStringLiteral("config/KS700CE.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QVERIFY(WriteSettingsFile(ToU16(file), r));
    {
      auto w = Window();
      SettingsDialog dialog(w->CurrentSession(), w->Host(), w.get());
      QCOMPARE(dialog.Field(settings_control::kScrollWait)->text(), QStringLiteral("0"));
      dialog.accept();
      QVERIFY(m_messages.isEmpty());
      // Checked without SettingsAccepted(): accept() alone decides what the session keeps, and it
      // must not replace the untouched zeros by values from the dialog's checks.
      QCOMPARE(w->CurrentSession().CurrentSettings().ScrollWait, 0);
      QCOMPARE(w->CurrentSession().CurrentSettings().InitialScrollWait, 0);
      w->close();
    }
    auto w = Window();
    QCOMPARE(w->CurrentSession().CurrentSettings().ScrollWait, 0);
    QCOMPARE(w->CurrentSession().CurrentSettings().InitialScrollWait, 0);
  }

  void SettingsDialogOkWithoutChangesKeepsEverything() {
    auto w = Window();
    // With Overdrive on, the running period (5) differs from the configured interval (30). The
    // dialog has to show 30; if it showed 5, a plain OK would make that the configured value.
    w->ToolbarAction(command::kOverdrive)->trigger();
    // A copy, not a reference: accept() works on the session's own settings, and a reference would
    // compare them with themselves.
    const Settings before = w->CurrentSession().CurrentSettings();
    SettingsDialog dialog(w->CurrentSession(), w->Host(), w.get());
    QCOMPARE(dialog.Field(settings_control::kTickInterval)->text(), QStringLiteral("30"));
    QCOMPARE(dialog.Spin(settings_control::kTickIntervalSpin)->Value(), 30);
    QCOMPARE(dialog.Field(settings_control::kBackgroundColour)->text(), QStringLiteral("B0C86E"));
    dialog.accept();
    w->SettingsAccepted();
    QVERIFY(m_messages.isEmpty());
    const Settings& after = w->CurrentSession().CurrentSettings();
    QCOMPARE(after.ScrollWait, before.ScrollWait);
    QCOMPARE(after.InitialScrollWait, before.InitialScrollWait);
    QCOMPARE(after.FixedPointDigits, before.FixedPointDigits);
    QCOMPARE(w->TickPeriod(), 5);  // Overdrive still runs
    QCOMPARE(w->CurrentSession().ConfiguredInterval(), 30);
  }

  // ▲ raises the field's number and ▼ lowers it, from what the field holds; the waits
  // and the interval wrap at the ends of their range, the others stop there.
  void SpinArrowsRaiseAndLowerTheirField_data() {
    // The wrap rows give the ranges: 1000 up to 5 and 5 down to 1000 mean an interval of 5 to
    // 1000, and 100 up to 1 means waits of 1 to 100. In the last row "abc" is no number, so the
    // step starts from the spin's position, 64, and shows 65.
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("spin");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    using namespace settings_control;
    QTest::newRow("interval up") << kTickInterval << kTickIntervalSpin << "30" << true << "31";
    QTest::newRow("interval down") << kTickInterval << kTickIntervalSpin << "30" << false << "29";
    QTest::newRow("interval wraps up")
        << kTickInterval << kTickIntervalSpin << "1000" << true << "5";
    QTest::newRow("interval wraps down")
        << kTickInterval << kTickIntervalSpin << "5" << false << "1000";
    QTest::newRow("volume up") << kBeepVolume << kBeepVolumeSpin << "4" << true << "5";
    QTest::newRow("volume down") << kBeepVolume << kBeepVolumeSpin << "4" << false << "3";
    QTest::newRow("volume stops at 10") << kBeepVolume << kBeepVolumeSpin << "10" << true << "10";
    QTest::newRow("volume stops at 0") << kBeepVolume << kBeepVolumeSpin << "0" << false << "0";
    QTest::newRow("SET E stops at -1")
        << kExponentDigits << kExponentDigitsSpin << "-1" << false << "-1";
    QTest::newRow("wait wraps up") << kScrollWait << kScrollWaitSpin << "100" << true << "1";
    // A field with no number in the range steps from the spin's last position.
    QTest::newRow("text in the field")
        << kInitialScrollWait << kInitialScrollWaitSpin << "abc" << true << "65";
  }

  void SpinArrowsRaiseAndLowerTheirField() {
    QFETCH(int, field);
    QFETCH(int, spin);
    QFETCH(QString, typed);
    QFETCH(bool, up);
    QFETCH(QString, shown);
    auto w = Window();
    SettingsDialog dialog(w->CurrentSession(), w->Host(), w.get());
    // The dialog has to be on screen before the click, as the arrow buttons get their final places
    // only with the layout.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Field(field)->setText(typed);
    SpinControl* arrows = dialog.Spin(spin);
    QToolButton* button = up ? arrows->UpButton() : arrows->DownButton();
    QCOMPARE(button->arrowType(), up ? Qt::UpArrow : Qt::DownArrow);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(dialog.Field(field)->text(), shown);
    // The arrow stands on the upper or lower half of the spin, beside its field.
    QPoint centre = button->mapTo(&dialog, button->rect().center());
    // The button and the field have different parents, so both are mapped to the dialog before
    // their heights are compared. The final check works both ways: the up arrow's centre must lie
    // above the field's middle, the down arrow's must not.
    QLineEdit* edit_field = dialog.Field(field);
    QRect edit(edit_field->mapTo(&dialog, QPoint(0, 0)), edit_field->size());
    QCOMPARE(centre.y() < edit.center().y(), up);
  }

  // On a system without .exe files the chooser offers what can be run: files with the
  // execute bit, and the folders to reach them; its filter keeps the table's name.
  void EditorChooserOffersTheExecutables() {
    QDir dir(m_dir->path());
    dir.mkdir(QStringLiteral("bin"));
    QString editor = Write("editor", "#!/bin/sh\n");
    // Only this file gets the execute bit. "tool.exe" has the right ending but no such bit, so it
    // must be missing from the list, as must the text file.
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Write("notes.txt", "text");
    Write("tool.exe", "not runnable here");
    QFileDialog dialog;
    SettingsDialog::PrepareEditorChooser(dialog, editor);
    QCOMPARE(dialog.nameFilters(), QStringList{QString::fromUtf16(u"実行ﾓｼﾞｭｰﾙ(*.exe)")});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select TextEditor"));
    QCOMPARE(dialog.directory().absolutePath(), dir.absolutePath());
    dialog.show();
    QAbstractItemModel* shown = dialog.proxyModel();
    // The dialog shows a proxy over its file system model. The folder is looked up in the source
    // model and its index mapped to the proxy, so that the rows counted are the ones left after
    // filtering.
    auto* files = qobject_cast<QFileSystemModel*>(dialog.proxyModel()->sourceModel());
    QVERIFY(files != nullptr);
    // A lambda, so that QTRY_COMPARE reads the rows anew at each try: the file system model fills
    // in a folder in the background. Sorting makes the result independent of the view's order.
    auto names = [&] {
      QStringList list;
      QModelIndex root = dialog.proxyModel()->mapFromSource(files->index(dir.absolutePath()));
      for (int row = 0; row < shown->rowCount(root); ++row)
        list << shown->index(row, 0, root).data().toString();
      list.sort();
      return list;
    };
    QTRY_COMPARE(names(), (QStringList{QStringLiteral("bin"), QStringLiteral("editor")}));
  }

  void TheWindowHasItsIcon() {
    auto w = Window();
    QIcon icon = w->windowIcon();
    QVERIFY(!icon.isNull());
    for (int size : {16, 32, 48}) {
      QImage image = icon.pixmap(size, size).toImage();
      QCOMPARE(image.size(), QSize(size, size));
      // The LCD's green stands in the upper half of the case, right of its text.
      QColor lcd = image.pixelColor(size * 51 / 64, size * 22 / 64);
      // The sampled point lies at 51/64 of the width and 22/64 of the height, which at size 16 is
      // pixel (12, 5). Only a clearly dominant green is asked for, since the exact shade may
      // differ between sizes.
      QVERIFY2(lcd.green() > 160 && lcd.green() > lcd.red() && lcd.green() > lcd.blue(),
               qPrintable(lcd.name()));
    }
  }

  // The English under a message keeps each sentence on one line; a break between two
  // sentences stays.
  void MessageEnglishKeepsSentencesWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("raw_english");  // as the message carries it
    QTest::addColumn<QString>("english");      // as the box shows it
    // The break falls inside the sentence, so "so\r\nthe" has to become "so the" with a single
    // space.
    QTest::newRow("timer")
        << QString::fromUtf16(u"タイマー値がシステムサポート外なので\r\n標準値(30ms)を使用します。")
        << QStringLiteral(
               "The timer value is outside what the system supports, so\r\nthe standard value "
               "(30ms) is used.")
        << QStringLiteral(
               "The timer value is outside what the system supports, so the "
               "standard value (30ms) is used.");
    const QString two = QStringLiteral(
        "Screen Capture failed.\nThere are 256 or more numbered files of the same name.");
    // Here the break follows a full stop, so the text comes back unchanged.
    QTest::newRow("two sentences")
        << QString::fromUtf16(
               u"Screen Capture に失敗しました。\n同名連番のファイルが256個以上あります。")
        << two << two;
    // The message is English already. Text and English are equal, and the gloss has to be empty so
    // that the box does not say it twice.
    QTest::newRow("no English") << QStringLiteral("DE-DAZ already exist.")
                                << QStringLiteral("DE-DAZ already exist.") << QString();
  }

  void MessageEnglishKeepsSentencesWhole() {
    QFETCH(QString, text);
    QFETCH(QString, raw_english);
    QFETCH(QString, english);
    const Message message{ToU16(text), ToU16(raw_english)};
    QCOMPARE(ShellHost::EnglishOf(message), english);
    // The box shows each line of it whole, not wrapped at the Japanese text's width.
    auto box = ShellHost::MessageBox(message, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // QMessageBox offers no access to the label of its informative text, so it is found by the
    // object name Qt gives it. It may be missing when there is no such text.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    // One check for both cases: with English the label must exist and be visible, without it the
    // label must be absent or hidden. In the second case the loop below has no lines, so a null
    // label is not used.
    QCOMPARE(label != nullptr && label->isVisible(), !english.isEmpty());
    for (const QString& line : english.split(u'\n', Qt::SkipEmptyParts))
      QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(),
               qPrintable(line));
  }

  void SettingsAreWrittenAtExitAndReadBack() {
    QString listing = Write("five.bas", "[P0]\n10 PRINT 5\n");
    {
      auto w = Window(listing);
      // The page commands are numbered in page order from kPage0, so adding 4 selects page 4.
      w->Command(command::kPage0 + 4);
      w->Command(command::kRad);
      QTest::keyClick(w.get(), Qt::Key_F2);
      w->close();
    }
    QString file = m_dir->filePath(QStringLiteral("config/KS700CE.ini"));
    // The file holds exactly one settings record and nothing after it.
    QCOMPARE(QFileInfo(file).size(), qint64(kSettingsRecordBytes));
    // Started without a listing: the name in the title, the page, the angle unit and the zoom all
    // have to come from the file.
    auto w = Window();
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD. [five.bas]"));
    QCOMPARE(w->CurrentSession().SelectedPage(), 4);
    QCOMPARE(w->CurrentSession().CurrentSettings().AngleMode, 1);
    // Zoom is kept only as 1 or 2 in the file; 2 comes back.
    QCOMPARE(w->CurrentSession().Zoom(), 2);
    QVERIFY(m_messages.isEmpty());
  }

  void TraceWindowShowsTheStepsAndTrace2() {
    auto w = Window(Write("trace.bas", "[P0]\n10 A=5:B$=\"\\PI\\\\\"\n20 C=A*2\n"));
    w->Command(command::kTraceButton);
    TraceWindow* trace = w->Trace();
    QVERIFY(trace != nullptr);
    QVERIFY(SessionAccess::MachineOf(w->CurrentSession()).engine.TraceOn);
    w->Command(command::kRun);
    // With the trace on, kRun stops before the first statement: no variable has a value yet and no
    // next statement is shown until the first step.
    QCOMPARE(trace->VariableText(0), QStringLiteral("-------"));
    QCOMPARE(trace->NextText(), QString());
    QTest::keyClick(w.get(), Qt::Key_Return);  // one statement: A=5
    // The ◆ stands before the statement that runs next. A=5 has run, so it sits after the colon
    // and A already shows 5.
    QTRY_COMPARE(trace->NextText(), QString::fromUtf16(u"10 A=5:\u25C6B$=\"\\PI\\\\\""));
    QCOMPARE(trace->VariableText(0), QStringLiteral("5"));
    QTest::mouseClick(trace, Qt::LeftButton, {}, QPoint(2, 2));  // a click steps too
    QTRY_COMPARE(trace->NextText(), QString::fromUtf16(u"20 \u25C6C=A*2"));
    // After a step the former next statement becomes the last one, with its mark in the same
    // place.
    QCOMPARE(trace->LastText(), QString::fromUtf16(u"10 A=5:\u25C6B$=\"\\PI\\\\\""));
    QCOMPARE(trace->VariableText(1), QStringLiteral("\"\\pi\\\\\""));
    QCOMPARE(trace->ContextText(), QStringLiteral("TOP"));
    trace->ToggleExtended();
    QVERIFY(trace->Extended() != nullptr);
    QCOMPARE(trace->Extended()->Text().section(u'\n', 0, 0),
             QStringLiteral("026 : --- 027 : --- 028 : --- 029 : --- 030 : --- "));
    w->Command(command::kTrace);
    // Closing is waited for, as the window may go away only when the event loop runs. The engine's
    // trace flag must be cleared along with it, or the program would go on waiting for steps.
    QTRY_VERIFY(w->Trace() == nullptr);
    QVERIFY(!SessionAccess::MachineOf(w->CurrentSession()).engine.TraceOn);
  }

  void FastForwardRunsBatchesMutedWithTheSpeedInTheTitle() {
    auto w = Window(Write("beeps.bas", "[P0]\n10 BEEPS 4,0,30\n20 A=A+1\n30 GOTO 10\n"));
    Session& s = w->CurrentSession();
    w->Command(command::kRun);
    QTRY_VERIFY(w->Sound().Playing());  // at the device's pace the notes sound
    // Counts how often the timer fires, to be set against the ticks run. More than 50 ticks for
    // each firing shows that ticks run in batches and not merely on a faster timer.
    int events = 0;
    connect(&w->Timer(), &QTimer::timeout, [&events] { ++events; });
    std::uint64_t before = s.TicksRun();
    w->Command(command::kFastForward);
    QVERIFY(w->FastForward());
    QVERIFY(!w->Sound().Playing());
    // A zero interval makes Qt fire the timer whenever no other events are pending, so keys and
    // painting still get their turn between batches.
    QCOMPARE(w->Timer().interval(), 0);
    QTRY_VERIFY(w->FastForwardSpeed() > 10);
    QVERIFY(events > 0);
    QVERIFY((s.TicksRun() - before) / static_cast<std::uint64_t>(events) > 50);
    QVERIFY(SessionAccess::MachineOf(s).eval.Variables[0].number > 1000);
    QVERIFY(!w->Sound().Playing());
    // Only the start is compared, because the speed after the × depends on the computer.
    QVERIFY(w->windowTitle().startsWith(
        QString::fromUtf16(u"Kestrel RoreruvovOD. [beeps.bas] \u2014 fast-forward \u00d7")));
    w->Command(command::kFastForward);
    QVERIFY(!w->FastForward());
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD. [beeps.bas]"));
    QCOMPARE(w->Timer().interval(), 30);
    QTRY_VERIFY(w->Sound().Playing());
  }

  void TabHeldFastForwardsAndStepsWithTheTraceOpen() {
    auto w = Window(Write("count.bas", "[P0]\n10 A=A+1\n20 GOTO 10\n"));
    Session& s = w->CurrentSession();
    w->Command(command::kRun);
    QTest::keyPress(w.get(), Qt::Key_Tab);
    QVERIFY(w->FastForward());
    QTest::keyPress(w.get(), Qt::Key_Tab, {}, -1);  // an auto-repeat changes nothing
    // QTRY waits five seconds by default, about 166 ticks at 30 ms, so a count above 2000 shows
    // that fast-forward outlasted the repeated key press.
    QTRY_VERIFY(SessionAccess::MachineOf(s).eval.Variables[0].number > 2000);
    QTest::keyRelease(w.get(), Qt::Key_Tab);
    QVERIFY(!w->FastForward());
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD. [count.bas]"));
    // With the trace window open Tab is the step key.
    w->Command(command::kTraceButton);
    // The program is still running when the trace opens. It has to have stopped for a step first,
    // or the text noted below would change by itself and the last check would prove nothing about
    // Tab.
    QTRY_VERIFY(s.WaitsForStep());
    QTest::qWait(50);
    QString next = w->Trace()->NextText();
    QTest::keyPress(w.get(), Qt::Key_Tab);
    QVERIFY(!w->FastForward());
    QTest::keyRelease(w.get(), Qt::Key_Tab);
    QTRY_VERIFY(w->Trace()->NextText() != next);
  }

  void KeysReachTheMachineDuringFastForward() {
    auto w = Window(Write("triple.bas",
                          "[P0]\n10 INPUT A\n20 FOR I=1 TO 5000:NEXT I\n"
                          "30 PRINT A*3\n"));
    w->CurrentSession().SetAsciiMode(true);
    w->Command(command::kRun);
    w->Command(command::kFastForward);
    // Waiting for the answer the machine ticks at its own pace.
    QTRY_VERIFY(w->CurrentSession().WaitsForKey());
    QCOMPARE(w->Timer().interval(), 30);
    for (Qt::Key key : {Qt::Key_1, Qt::Key_4, Qt::Key_Return}) {
      QTest::keyClick(w.get(), key);
      QTest::qWait(80);
    }
    // 10000 ticks at 30 ms would be five minutes.
    QVERIFY(WaitForCells(*w, QStringLiteral(" 42         "), 20000));
  }

  void WaitingForAKeyTheTimerWakesForSeveralTicksOnTime() {
    auto w = Window();
    Session& s = w->CurrentSession();
    w->Command(command::kOverdrive);
    // Overdrive asks for a tick every 5 ms, yet an idle machine wakes only every 30 ms and then
    // runs the six ticks that are due.
    QTRY_COMPARE(w->Timer().interval(), 30);  // the page line waits for a key
    QCOMPARE(w->TickPeriod(), 5);
    std::uint64_t before = s.TicksRun();
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(600);
    // About 600 ms make 120 ticks due, and between 72 and 144 are accepted. The elapsed time is
    // measured, not assumed, because qWait may take longer than asked; one tick per wake-up would
    // give only 20.
    double due = clock.elapsed() / 5.0;
    double ran = static_cast<double>(s.TicksRun() - before);
    QVERIFY2(ran > due * 0.6 && ran < due * 1.2, qPrintable(QString::number(ran)));
    // A key wants its tick at once.
    QTest::keyPress(w.get(), Qt::Key_3);
    // Checked right after the press, before any event loop runs: the handler itself has to shorten
    // the interval, or the key would wait for the next 30 ms wake-up.
    QCOMPARE(w->Timer().interval(), 5);
    QTest::keyRelease(w.get(), Qt::Key_3);
    QTRY_COMPARE(s.SelectedPage(), 3);
    QTRY_COMPARE(w->Timer().interval(), 30);
  }

  void ASecondInstanceIsRefused() {
    // Both use the same folder, which is what makes them rivals. The first must stay in scope
    // while the second tries, as it holds the lock.
    SingleInstance first(m_dir->path()), second(m_dir->path());
    QVERIFY(first.Acquire());
    QVERIFY(!second.Acquire());
    QCOMPARE(SingleInstance::AlreadyRunningText(), QStringLiteral("DE-DAZ already exist."));
    QCOMPARE(SingleInstance::AlreadyRunningCaption(), QStringLiteral("KS700CE"));
  }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file has to be included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main-window-test.moc"
