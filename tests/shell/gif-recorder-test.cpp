// The window's View > Record GIF… on the offscreen platform: a recording started, keys
// typed while the timer ticks, stopped from the menu, the file decoded by ImageMagick.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Commands.hpp"
#include "GifRecorder.hpp"
#include "MainWindow.hpp"
#include "ks700/session.hpp"
#include "window-fixture.hpp"

using namespace ks700;
using namespace ks700::shell;
using namespace ks700::shell::testing;

namespace {

struct Decoded {
  QList<int> delays;  // hundredths of a second
  QList<QSize> sizes;
  QList<QByteArray> frames;  // coalesced, RGB
};

Decoded Decode(const QString& gif) {
  Decoded d;
  QProcess identify;
  identify.start(QStringLiteral("identify"),
                 {QStringLiteral("-format"), QStringLiteral("%T %W %H\n"), gif});
  identify.waitForFinished();
  for (const QByteArray& line : identify.readAllStandardOutput().split('\n')) {
    QList<QByteArray> f = line.split(' ');
    if (f.size() != 3) continue;
    d.delays << f[0].toInt();
    d.sizes << QSize(f[1].toInt(), f[2].toInt());
  }
  QProcess convert;
  convert.start(QStringLiteral("convert"),
                {gif, QStringLiteral("-coalesce"), QStringLiteral("rgb:-")});
  convert.waitForFinished();
  QByteArray raw = convert.readAllStandardOutput();
  if (d.sizes.isEmpty()) return d;
  qsizetype n = qsizetype(d.sizes[0].width()) * d.sizes[0].height() * 3;
  for (qsizetype at = 0; at + n <= raw.size(); at += n) d.frames << raw.mid(at, n);
  return d;
}

// The session's LCD (BGR rows of the BackBuffer's stride) as RGB at `scale`.
QByteArray LcdRgb(Session& s, int scale) {
  const LcdPicture& lcd = s.Lcd();
  QByteArray out;
  for (int y = 0; y < LcdPicture::kHeight; ++y) {
    QByteArray row;
    for (int x = 0; x < LcdPicture::kWidth; ++x) {
      const std::uint8_t* p = lcd.pixels.data() + y * LcdPicture::kStride + x * 3;
      for (int i = 0; i < scale; ++i) row.append(char(p[2])).append(char(p[1])).append(char(p[0]));
    }
    for (int i = 0; i < scale; ++i) out += row;
  }
  return out;
}

}  // namespace

class GifRecorderTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private:
 private Q_SLOTS:
  void init() { Reset(false); }

  void RecordsTheLcdAtTheDeviceTimingAndTheZoom() {
    if (QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
      QSKIP("ImageMagick not installed");
    auto w = Window();
    Session& s = w->CurrentSession();
    w->Command(command::kZoom2);
    s.SetAsciiMode(true);
    w->Command(command::kCommandLineButton);
    QAction* action = w->Gif()->Action();
    QCOMPARE(action->text(), QStringLiteral("Record GIF\u2026"));

    QString path = m_dir->filePath(QStringLiteral("typed.gif"));
    const std::uint64_t first_tick = s.TicksRun();
    QVERIFY(w->Gif()->Start(path));
    QVERIFY(action->isChecked());
    QCOMPARE(action->text(), QStringLiteral("Stop recording"));
    for (QChar c : QStringLiteral("1+2")) {
      QTest::keyClick(w.get(), c.toLatin1());
      QTest::qWait(120);  // the key is read by the next tick
    }
    QTest::keyClick(w.get(), Qt::Key_Return);
    QTest::qWait(300);
    action->trigger();  // the second click finishes the file
    QVERIFY(!w->Gif()->Recording());
    QVERIFY(!action->isChecked());
    QCOMPARE(action->text(), QStringLiteral("Record GIF\u2026"));
    const std::uint64_t ticks = s.TicksRun() - first_tick;
    QVERIFY(ticks > 0);

    Decoded d = Decode(path);
    QVERIFY(d.frames.size() >= 4);  // the three keys and the answer at least
    QCOMPARE(d.frames.size(), d.delays.size());
    for (const QSize& size : d.sizes) QCOMPARE(size, QSize(784, 176));
    // Every tick lasts the interval: the frames add up to the ticks run, in whole ticks.
    const int per_tick = s.TickInterval() / 10;
    int total = 0;
    for (int delay : d.delays) {
      QCOMPARE(delay % per_tick, 0);
      total += delay;
    }
    QCOMPARE(total, int(ticks) * per_tick);
    for (qsizetype i = 1; i < d.frames.size(); ++i) QVERIFY(d.frames[i] != d.frames[i - 1]);
    QCOMPARE(d.frames.last(), LcdRgb(s, 2));
    QVERIFY(m_messages.isEmpty());
  }

  // Without a dialog to answer, the click records nothing; a file that cannot be made
  // is said and leaves the action off.
  void NoFileNoRecording() {
    auto w = Window();
    QAction* action = w->Gif()->Action();
    action->trigger();
    QVERIFY(!w->Gif()->Recording());
    QVERIFY(!action->isChecked());
    QString bad = m_dir->filePath(QStringLiteral("no-such-folder/x.gif"));
    QVERIFY(!w->Gif()->Start(bad));
    QVERIFY(!action->isChecked());
    QCOMPARE(m_messages, QStringList{QStringLiteral("Cannot write %1").arg(bad)});
    QVERIFY(!w->Gif()->Stop());
  }

  void TheSuggestedNameIsTheFirstFree() {
    QDir dir(m_dir->path());
    QCOMPARE(GifRecorder::DefaultName(dir), dir.filePath(QStringLiteral("ks700-000.gif")));
    QFile taken(dir.filePath(QStringLiteral("ks700-000.gif")));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    QCOMPARE(GifRecorder::DefaultName(dir), dir.filePath(QStringLiteral("ks700-001.gif")));
  }

  // Closing the window while recording leaves a whole file.
  void ShutdownFinishesTheFile() {
    auto w = Window();
    QString path = m_dir->filePath(QStringLiteral("closed.gif"));
    QVERIFY(w->Gif()->Start(path));
    QTest::qWait(200);
    w->Shutdown();
    QVERIFY(!w->Gif()->Recording());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("GIF89a"));
    QVERIFY(bytes.endsWith(";"));  // the trailer
  }
};

QTEST_MAIN(GifRecorderTest)
#include "gif-recorder-test.moc"
