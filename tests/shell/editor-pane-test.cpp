// The editor pane in the window on the offscreen platform: typing, Run of unsaved text,
// Save in the file's own encoding, the check's underlines, the reload on a change on
// disk and the pane's visibility kept between starts.
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

#include "Commands.hpp"
#include "EditorPane.hpp"
#include "ListingFile.hpp"
#include "MainWindow.hpp"
#include "QtText.hpp"
#include "ks700/session.hpp"
#include "window-fixture.hpp"

using namespace ks700;
using namespace ks700::shell;
using namespace ks700::shell::testing;

namespace {

QByteArray Utf16WithMark(const QString& text) {
  QByteArray out("\xFF\xFE", 2);
  for (QChar c : text) {
    out.append(static_cast<char>(c.unicode() & 0xFF));
    out.append(static_cast<char>(c.unicode() >> 8));
  }
  return out;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// The underline the highlighter gave the character at `position`.
bool Underlined(QPlainTextEdit& edit, int position) {
  QTextBlock block = edit.document()->findBlock(position);
  int at = position - block.position();
  for (const QTextLayout::FormatRange& r : block.layout()->formats())
    if (at >= r.start && at < r.start + r.length &&
        r.format.underlineStyle() == QTextCharFormat::WaveUnderline)
      return true;
  return false;
}

}  // namespace

class EditorPaneTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private:
  // The cursor at the end of the text, then the keys typed as a person would.
  static void TypeAtEnd(EditorPane& pane, const QString& keys) {
    ListingEdit* edit = pane.Edit();
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    const QStringList lines = keys.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(edit, Qt::Key_Return);
      QTest::keyClicks(edit, lines[i]);
    }
  }

  static void Click(EditorPane& pane, const QString& startsWith) {
    for (QPushButton* b : pane.findChildren<QPushButton*>())
      if (b->text().startsWith(startsWith)) return QTest::mouseClick(b, Qt::LeftButton);
    QFAIL("no such button");
  }

 private Q_SLOTS:
  void init() { Reset(); }

  void HiddenAtFirstThenAsLeft() {
    {
      auto w = Window();
      QVERIFY(w->EditorDock()->isHidden());
      w->ShowEditor(true);
      QVERIFY(!w->EditorDock()->isHidden());
      QVERIFY(w->EditorDock()->height() > 100);
      w->close();
    }
    {
      auto w = Window();
      QVERIFY(!w->EditorDock()->isHidden());
      w->EditorDock()->close();  // its own close button
    }
    auto w = Window();
    QVERIFY(w->EditorDock()->isHidden());
    // the device's settings record is not where the choice went
    QVERIFY(!ReadAll(m_dir->filePath(QStringLiteral("config/KS700CE.ini"))).contains("editor"));
  }

  // A line typed and Run, never saved: the machine runs the new line, the file keeps the
  // old text, and the path stays the file's for Save and Edit-LIST.
  void RunRunsWhatThePaneHolds() {
    QString path = Write("sum.bas", "[P0]\n10 A=6\n");
    auto w = Window(path);
    w->ShowEditor(true);
    EditorPane& pane = *w->Editor();
    QCOMPARE(pane.Text(), QStringLiteral("[P0]\n10 A=6\n"));
    TypeAtEnd(pane, QStringLiteral("20 PRINT A*7"));
    QVERIFY(pane.Modified());
    Click(pane, QStringLiteral("実行"));
    QVERIFY(QTest::qWaitFor(
        [&] { return Cells(w->CurrentSession()) == QStringLiteral(" 42         "); }, 3000));
    QCOMPARE(ReadAll(path), QByteArray("[P0]\n10 A=6\n"));
    QCOMPARE(ToQString(w->CurrentSession().ListingPath()), path);
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel RoreruvovOD. [sum.bas]"));
  }

  // A run that ends in an error says so in the pane, with the cursor on the line to fix;
  // the fix typed there runs at once.
  void ARunErrorTakesTheCursorToItsLine() {
    QString path = Write("div.bas", "[P0]\r\n10 A=5\r\n20 PRINT A/0\r\n");
    auto w = Window(path);
    w->ShowEditor(true);
    EditorPane& pane = *w->Editor();
    pane.Edit()->moveCursor(QTextCursor::Start);
    Click(pane, QStringLiteral("実行"));
    QTRY_VERIFY(pane.Status().contains(QStringLiteral("P0-20")));
    QVERIFY2(pane.Status().contains(QStringLiteral("division")), qPrintable(pane.Status()));
    QCOMPARE(pane.Edit()->textCursor().blockNumber(), 2);
    QTest::keyClick(pane.Edit(), Qt::Key_End);
    QTest::keyClick(pane.Edit(), Qt::Key_Backspace);
    QTest::keyClicks(pane.Edit(), QStringLiteral("2"));
    Click(pane, QStringLiteral("実行"));
    QTRY_COMPARE(Cells(w->CurrentSession()), QStringLiteral(" 2.5        "));
  }

  void RunOfATextThatDoesNotLoadSaysWhy() {
    auto w = Window(Write("ok.bas", "[P0]\n10 PRINT 1\n"));
    TypeAtEnd(*w->Editor(), QStringLiteral("X PRINT 2"));
    w->RunEditorText(w->Editor()->Text());
    QCOMPARE(m_messages.size(), 1);
    // the check names the same line before any run
    w->Editor()->Recheck();
    QVERIFY(w->Editor()->Status().contains(QStringLiteral("line")));
  }

  // UTF-16LE with its mark and CR LF line ends stay so; the save goes through a rename,
  // leaving nothing beside the file.
  void SaveKeepsTheFilesEncodingAndLineEnds() {
    QString path = Write("wide.bas", Utf16WithMark(QStringLiteral("[P0]\r\n10 PRINT \"π\"\r\n")));
    auto w = Window(path);
    EditorPane& pane = *w->Editor();
    QCOMPARE(pane.Encoding(), ListingFile::Encoding::kUtf16LE);
    TypeAtEnd(pane, QStringLiteral("20 END\n"));
    QVERIFY(pane.Save());
    QCOMPARE(ReadAll(path), Utf16WithMark(QStringLiteral("[P0]\r\n10 PRINT \"π\"\r\n20 END\r\n")));
    QVERIFY(!pane.Modified());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("wide.bas")});
    QVERIFY(w->CurrentSession().HasListing());
  }

  // Without a listing the pane still runs what is typed; Save needs a name first.
  void ANewListingRunsAndAsksForAName() {
    auto w = Window();
    EditorPane& pane = *w->Editor();
    TypeAtEnd(pane, QStringLiteral("[P0]\n10 PRINT 8"));
    Click(pane, QStringLiteral("実行"));
    QTRY_COMPARE(Cells(w->CurrentSession()), QStringLiteral(" 8          "));
    QVERIFY(!pane.Save());
    QVERIFY(pane.Status().contains(QStringLiteral("no file")));
    QVERIFY(pane.Modified());
  }

  void ListingFileRoundTrips_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::newRow("utf-8, LF") << QByteArray("[P0]\n10 PRINT \"\xC3\xA9\"\n") << 0;
    QTest::newRow("utf-8 with mark, CR LF") << QByteArray("\xEF\xBB\xBF[P0]\r\n10 END\r\n") << 1;
    QTest::newRow("utf-16le, no final line end")
        << Utf16WithMark(QStringLiteral("[P0]\r\n10 END")) << 2;
    QTest::newRow("empty") << QByteArray() << 0;
  }
  void ListingFileRoundTrips() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    ListingFile f = ListingFile::FromBytes(bytes);
    QCOMPARE(static_cast<int>(f.encoding), encoding);
    QVERIFY(!f.text.contains(QLatin1Char('\r')));
    QCOMPARE(f.ToBytes(), bytes);
  }

  // MOD after an expression is underlined and its English is what the tooltip shows.
  void FindingsAreUnderlinedWithTheirEnglish() {
    auto w = Window(Write("mod.bas", "[P0]\n10 A=7:B=2\n"));
    w->ShowEditor(true);
    EditorPane& pane = *w->Editor();
    QVERIFY(pane.Findings().empty());
    TypeAtEnd(pane, QStringLiteral("\n20 C=A MOD B"));
    QTRY_VERIFY(!pane.Findings().empty());  // the check follows the edits by itself
    int mod = static_cast<int>(pane.Edit()->toPlainText().indexOf(QStringLiteral("MOD")));
    QVERIFY(Underlined(*pane.Edit(), mod));
    QVERIFY(!Underlined(*pane.Edit(), mod - 2));
    QString english = pane.FindingsAt(mod);
    QVERIFY2(english.startsWith(QStringLiteral("P0-20: ")), qPrintable(english));
    QVERIFY2(english.contains(QStringLiteral("A-INT(A/B)*B")), qPrintable(english));
    QVERIFY(pane.FindingsAt(0).isEmpty());
  }

  // Another program writes the file: the machine and the pane read it again, the page
  // chosen and the pane's scroll stay; with the setting off nothing is read.
  void AChangeOnDiskIsReadAgain() {
    QByteArray many = "[P0]\n10 PRINT 1\n[P1]\n";
    for (int i = 1; i <= 60; ++i)
      many += QByteArray::number(i * 10) + " PRINT " + QByteArray::number(i) + "\n";
    QString path = Write("two.bas", many);
    auto w = Window(path);
    w->ShowEditor(true);
    QVERIFY(w->AutoReload());
    EditorPane& pane = *w->Editor();
    w->CurrentSession().SelectPage(1);
    pane.Edit()->verticalScrollBar()->setValue(20);
    int scrolled = pane.Edit()->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    Write("two.bas", many.replace("10 PRINT 1\n[P1]", "10 PRINT 99\n[P1]"));
    QTRY_VERIFY(pane.Text().contains(QStringLiteral("PRINT 99")));
    QCOMPARE(w->CurrentSession().SelectedPage(), 1);
    QCOMPARE(pane.Edit()->verticalScrollBar()->value(), scrolled);
    w->CurrentSession().SelectPage(0);
    w->Command(command::kRunButton);
    QTRY_COMPARE(Cells(w->CurrentSession()), QStringLiteral(" 99         "));

    // An editor that saves through a new file and a rename replaces the file watched.
    QString fresh = m_dir->filePath(QStringLiteral("two.bas.new"));
    {
      QFile f(fresh);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(many).replace("PRINT 99", "PRINT 77"));
    }
    QVERIFY(QFile::remove(path) && QFile::rename(fresh, path));
    QTRY_VERIFY(pane.Text().contains(QStringLiteral("PRINT 77")));
    Write("two.bas", many.replace("PRINT 99", "PRINT 55"));
    QTRY_VERIFY(pane.Text().contains(QStringLiteral("PRINT 55")));

    w->SetAutoReload(false);
    Write("two.bas", "[P0]\n10 PRINT 5\n");
    QTest::qWait(500);
    QVERIFY(pane.Text().contains(QStringLiteral("PRINT 55")));
  }

  void UnsavedEditsSurviveAChangeOnDisk() {
    QString path = Write("keep.bas", "[P0]\n10 PRINT 1\n");
    auto w = Window(path);
    TypeAtEnd(*w->Editor(), QStringLiteral("20 PRINT 2"));
    Write("keep.bas", "[P0]\n10 PRINT 3\n");
    QTRY_VERIFY(w->Editor()->Status().contains(QStringLiteral("changed on disk")));
    QVERIFY(w->Editor()->Text().contains(QStringLiteral("20 PRINT 2")));
    // the machine has the file's new text: F8 runs what Edit-LIST's editor wrote
    w->Command(command::kRunButton);
    QTRY_COMPARE(Cells(w->CurrentSession()), QStringLiteral(" 3          "));
    // its own save is no change on disk
    QVERIFY(w->Editor()->Save());
    QTest::qWait(400);
    QVERIFY(!w->Editor()->Status().contains(QStringLiteral("changed on disk")));
  }
};

QTEST_MAIN(EditorPaneTest)
#include "editor-pane-test.moc"
