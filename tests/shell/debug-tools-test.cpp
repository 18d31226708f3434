// The window's debugging tools on the offscreen platform, through its keys, menus and
// the trace window's panel: quick slots and state files, back one statement, breakpoints
// from a click on NEXT or the panel's field, watches, and recorded keys.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Commands.hpp"
#include "DebugTools.hpp"
#include "MainWindow.hpp"
#include "QtText.hpp"
#include "TraceWindow.hpp"
#include "ks700/session.hpp"
#include "session/session-access.hpp"
#include "window-fixture.hpp"

using namespace ks700;
using namespace ks700::shell;
using namespace ks700::shell::testing;

namespace {

QLineEdit* FieldShowing(QWidget* window, const QString& text) {
  for (QLineEdit* e : window->findChildren<QLineEdit*>())
    if (e->isReadOnly() && e->text() == text) return e;
  return nullptr;
}

}  // namespace

class DebugToolsTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> Window(const QString& listing) {
    auto w = std::make_unique<MainWindow>(Options(listing));
    w->Debug()->SetStateFolder(m_dir->filePath(QStringLiteral("state/ks700")));
    w->show();
    w->activateWindow();
    return w;
  }

  static void Type(MainWindow& w, const QString& keys) {
    for (QChar c : keys) {
      QTest::keyClick(&w, c.toLatin1());
      QTest::qWait(80);  // the key is read by the next tick
    }
  }

 private Q_SLOTS:
  void init() { Reset(); }

  // F11 saves the machine into the quick slot's file, named by the listing; Shift+F11 goes
  // on from it: the INPUT with its half-typed answer. A damaged file changes nothing.
  void QuickSlotsAndStateFiles() {
    auto w = Window(Write("input.bas", "[P0]\n10 INPUT \"N\",N\n20 PRINT N*2\n"));
    Session& s = w->CurrentSession();
    s.SetAsciiMode(true);
    w->Command(command::kRun);
    QTRY_VERIFY(s.WaitsForKey());
    Type(*w, QStringLiteral("21"));
    QTRY_VERIFY(Cells(s).contains(QStringLiteral("21")));
    const QString typed = Cells(s);
    QTest::keyClick(w.get(), Qt::Key_F11);
    const QString slot = m_dir->filePath(QStringLiteral("state/ks700/input.bas.slot1.ks7s"));
    QVERIFY2(QFile::exists(slot), qPrintable(w->Debug()->LastMessage()));
    QTest::keyClick(w.get(), Qt::Key_Return);
    QTRY_COMPARE(Cells(s), QStringLiteral(" 42         "));
    QTest::keyClick(w.get(), Qt::Key_F11, Qt::ShiftModifier);
    QCOMPARE(Cells(s), typed);
    Type(*w, QStringLiteral("5"));
    QTest::keyClick(w.get(), Qt::Key_Return);
    QTRY_COMPARE(Cells(s), QStringLiteral(" 430        "));

    // Another slot is another file; a file of the user's naming; a damaged one.
    w->Debug()->SetSlot(4);
    QVERIFY(w->Debug()->SlotPath(4).endsWith(QStringLiteral("input.bas.slot4.ks7s")));
    QVERIFY(!w->Debug()->QuickLoad());
    QCOMPARE(m_messages.size(), 1);
    const QString named = m_dir->filePath(QStringLiteral("mine.ks7s"));
    QVERIFY(w->Debug()->SaveStateAs(named));
    QFile file(named);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString cut = Write("cut.ks7s", file.read(file.size() / 2));
    const std::uint64_t ticks = s.TicksRun();
    QVERIFY(!w->Debug()->OpenState(cut));
    QCOMPARE(m_messages.size(), 2);
    QVERIFY(s.TicksRun() >= ticks);
    QCOMPARE(Cells(s), QStringLiteral(" 430        "));
    QVERIFY(w->Debug()->OpenState(named));
  }

  // With the trace window open F10 goes back a statement, to before the step that ran
  // LAST's statement, and the window shows that moment.
  void BackOneStatementWithTheTraceOpen() {
    auto w = Window(Write("count.bas", "[P0]\n10 A=A+1\n20 B=A*2\n30 GOTO 10\n"));
    w->Command(command::kTrace);
    TraceWindow* trace = w->Trace();
    QVERIFY(trace != nullptr);
    w->Command(command::kRun);
    QStringList nexts;
    for (int i = 0; i < 4; ++i) {
      QTest::qWait(60);  // the window holds each statement a few ticks
      nexts << trace->NextText();
      QTest::keyClick(w.get(), Qt::Key_Return);
      QTRY_VERIFY(trace->NextText() != nexts.last());
    }
    QCOMPARE(trace->VariableText(0), QStringLiteral("2"));
    QTest::keyClick(w.get(), Qt::Key_F10);
    QCOMPARE(trace->NextText(), nexts[3]);
    QCOMPARE(trace->VariableText(0), QStringLiteral("1"));
    QTest::keyClick(w.get(), Qt::Key_F10);
    QCOMPARE(trace->NextText(), nexts[2]);
    QCOMPARE(trace->LastText(), nexts[1]);
    QVERIFY(w->Debug()->LastMessage().startsWith(QStringLiteral("Back ")));
  }

  // With the trace window closed F10 goes back half a second of the device's time, and
  // its auto-repeat (presses in quick succession) goes back further each time.
  void HeldBackRewindsWithTheTraceClosed() {
    auto w = Window(Write("count.bas", "[P0]\n10 A=A+1\n20 GOTO 10\n"));
    Session& s = w->CurrentSession();
    w->Command(command::kRun);
    for (int i = 0; i < 400; ++i) s.Tick();  // some history, without waiting for it
    w->Command(command::kStop);              // the ticks gone back are then easy to count
    const int stretch = 500 / s.TickInterval();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));  // the key's shortcut needs it
    std::uint64_t before = s.TicksRun();
    QTest::keyClick(w.get(), Qt::Key_F10);
    QCOMPARE(before - s.TicksRun(), std::uint64_t(stretch));
    // Held: the key's auto-repeat; after ten presses a press goes twice as far.
    std::uint64_t last = 0;
    for (int press = 0; press < 11; ++press) {
      before = s.TicksRun();
      w->Debug()->BackAction()->trigger();
      last = before - s.TicksRun();
    }
    QCOMPARE(last, std::uint64_t(2 * stretch));
  }

  // A click on NEXT toggles a breakpoint on its line; the panel's field takes one with a
  // condition; at the stop the watches show, and Continue goes on to the next stop.
  void BreakpointsAndWatchesFromTheTraceWindow() {
    auto w = Window(Write("count.bas", "[P0]\n10 A=A+1\n20 B=A*2\n30 GOTO 10\n"));
    Session& s = w->CurrentSession();
    w->Command(command::kTrace);
    TraceWindow* trace = w->Trace();
    w->Command(command::kRun);
    QTest::keyClick(w.get(), Qt::Key_Return);
    QTRY_VERIFY(trace->NextText().startsWith(QStringLiteral("20 ")));
    QLineEdit* next = FieldShowing(trace, trace->NextText());
    QVERIFY(next != nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(s.BreakpointCount(), 1u);
    QVERIFY(w->Debug()->PanelText().contains(QStringLiteral("Breakpoints: P0-20")));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(s.BreakpointCount(), 0u);

    auto* field = trace->findChild<QLineEdit*>(QStringLiteral("breakpoint"));
    auto* watch = trace->findChild<QLineEdit*>(QStringLiteral("watch"));
    QVERIFY(field && watch);
    QTest::keyClicks(field, QStringLiteral("P0-20 if A>3"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(watch, QStringLiteral("A*10"));
    QTest::keyClick(watch, Qt::Key_Return);
    QVERIFY(w->Debug()->PanelText().contains(QStringLiteral("Breakpoints: P0-20 if A>3")));
    w->Command(command::kTrace);  // closed, the run goes on to the breakpoint
    QTRY_VERIFY(s.AtBreakpoint());
    QVERIFY2(w->Debug()->PanelText().contains(QStringLiteral("A*10 = 40")),
             qPrintable(w->Debug()->PanelText()));
    QVERIFY(w->Debug()->PanelText().contains(QString::fromUtf16(u"Stopped before 20 \u25C6B=A*2")));
    // The title says so too, for when the trace window is closed.
    QVERIFY2(w->windowTitle().endsWith(QString::fromUtf16(u"at a breakpoint: 20 \u25C6B=A*2")),
             qPrintable(w->windowTitle()));
    s.Continue();
    QTRY_VERIFY(s.AtBreakpoint());
    QVERIFY(w->Debug()->PanelText().contains(QStringLiteral("A*10 = 50")));
    // A line that does not exist is refused with a message.
    QVERIFY(!w->Debug()->ToggleBreakpoint(QStringLiteral("P0-70")));
    QCOMPARE(m_messages.size(), 1);
  }

  // The Debug menu's Record keys, then the script: the keys typed, with their waits.
  void RecordedKeysBecomeAScript() {
    auto w = Window(Write("input.bas", "[P0]\n10 INPUT \"N\",N\n20 PRINT N*2\n"));
    Session& s = w->CurrentSession();
    s.SetAsciiMode(true);
    w->Debug()->RecordAction()->trigger();
    QVERIFY(s.Recording());
    QVERIFY(w->windowTitle().endsWith(QStringLiteral("recording keys")));
    w->Command(command::kRun);
    QTRY_VERIFY(s.WaitsForKey());
    Type(*w, QStringLiteral("37"));
    QTest::keyClick(w.get(), Qt::Key_Return);
    QTRY_COMPARE(Cells(s), QStringLiteral(" 74         "));
    const QString path = m_dir->filePath(QStringLiteral("keys.txt"));
    QVERIFY(w->Debug()->SaveRecording(path));
    QVERIFY(!s.Recording());
    QVERIFY(!w->Debug()->RecordAction()->isChecked());
    QVERIFY(!w->windowTitle().contains(QStringLiteral("recording")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(file.readAll());
    // Typed faster than the ticks, a key may follow the last with no wait between.
    const QRegularExpression keys(
        QStringLiteral("3(\\{wait \\d+\\})?7(\\{wait \\d+\\})?\\{enter\\}$"));
    QVERIFY2(keys.match(script).hasMatch(), qPrintable(script));
  }
};

QTEST_MAIN(DebugToolsTest)
#include "debug-tools-test.moc"
