// The dialogs and trace windows as laid out on the screen: every label, button and group
// title shows its whole text, no two widgets side by side overlap, the number fields
// show their numbers, TRACE2's line of five fits without scrolling, and the listing's
// text is drawn with a backslash. Run at the platform's font and at the Japanese one,
// and by CTest once more with QT_SCALE_FACTOR=2. KS700_DIALOG_SHOTS=FOLDER keeps a
// picture of each dialog there.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "AboutDialog.hpp"
#include "Commands.hpp"
#include "ErrorDetailDialog.hpp"
#include "ExtendedTraceWindow.hpp"
#include "Fonts.hpp"
#include "MainWindow.hpp"
#include "QtText.hpp"
#include "SettingsDialog.hpp"
#include "TraceWindow.hpp"
#include "ks700/session.hpp"
#include "session/session-access.hpp"
#include "session/trace-texts.hpp"
#include "settings-dialog.hpp"

using namespace ks700;
using namespace ks700::shell;

namespace {

QString Name(const QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(w)) text = group->title();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) text = edit->text();
  return QStringLiteral("%1 \"%2\"")
      .arg(QString::fromLatin1(w->metaObject()->className()),
           text.replace(QLatin1Char('\n'), QStringLiteral("\\n")));
}

// The widest line of a text and the height of all its lines.
QSize TextSize(const QFontMetrics& metrics, const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  return {width, metrics.height() + (static_cast<int>(lines.size()) - 1) * metrics.lineSpacing()};
}

bool Fits(QSize text, QRect room) {
  return text.width() <= room.width() && text.height() <= room.height();
}

// Where each kind of widget draws its text, as its style says.
QRect TextRoom(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    int inset = label->margin() + std::max(label->indent(), 0);
    return label->contentsRect().adjusted(inset, label->margin(), -inset, -label->margin());
  }
  QStyleOptionButton option;
  option.initFrom(w);
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) option.text = button->text();
  if (qobject_cast<const QCheckBox*>(w))
    return w->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, w);
  if (qobject_cast<const QRadioButton*>(w))
    return w->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, w);
  if (qobject_cast<const QPushButton*>(w))
    return w->style()->subElementRect(QStyle::SE_PushButtonContents, &option, w);
  return w->rect();
}

QStringList TextProblems(const QWidget* w) {
  QStringList problems;
  QFontMetrics metrics = w->fontMetrics();
  QString text;
  QRect room;
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    text = label->text();
    room = TextRoom(w);
  } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
    text = button->text();
    room = TextRoom(w);
  } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    QRect label =
        group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, w);
    // The style sizes the title's place for the face it draws with (some draw it bold);
    // that place must lie within the box, and so must the title in the box's own font.
    if (!group->rect().contains(label))
      problems << QStringLiteral("%1: title at %2,%3 %4 wide in a box %5 wide")
                      .arg(Name(w))
                      .arg(label.x())
                      .arg(label.y())
                      .arg(label.width())
                      .arg(group->width());
    text = group->title();
    room = QRect(label.topLeft(), QPoint(group->rect().right(), label.bottom()));
  } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    QMargins margins = edit->textMargins();
    room = edit->style()
               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
               .adjusted(margins.left() + 2, 0, -margins.right() - 2 - 1, 0);  // and the cursor
    text = edit->text();
    metrics = QFontMetrics(edit->font());
    // A field scrolls its text sideways; only its height must hold a line.
    if (room.height() < metrics.height())
      problems << QStringLiteral("%1: %2 pixels high for a line of %3")
                      .arg(Name(w))
                      .arg(room.height())
                      .arg(metrics.height());
  }
  if (text.isEmpty()) return problems;
  QSize need = TextSize(metrics, text);
  if (!Fits(need, room))
    problems << QStringLiteral("%1: needs %2x%3, has %4x%5")
                    .arg(Name(w))
                    .arg(need.width())
                    .arg(need.height())
                    .arg(room.width())
                    .arg(room.height());
  return problems;
}

// Children of a laid-out widget: inside it, and apart from one another.
QStringList PlaceProblems(const QWidget* parent) {
  QStringList problems;
  QList<QWidget*> children;
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible() && !child->isWindow()) children << child;
  for (qsizetype i = 0; i < children.size(); ++i) {
    QRect a = children[i]->geometry();
    if (!parent->rect().contains(a))
      problems << QStringLiteral("%1 reaches outside %2").arg(Name(children[i]), Name(parent));
    for (qsizetype j = i + 1; j < children.size(); ++j)
      if (a.intersects(children[j]->geometry()))
        problems << QStringLiteral("%1 overlaps %2").arg(Name(children[i]), Name(children[j]));
  }
  return problems;
}

QStringList LayoutProblems(QWidget* window) {
  QStringList problems = PlaceProblems(window);
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    problems << TextProblems(w);
    if (w->layout() != nullptr) problems << PlaceProblems(w);
  }
  return problems;
}

// A text box shows its widest line without scrolling sideways.
bool ShowsWholeLines(QPlainTextEdit* box) {
  return box->horizontalScrollBar()->maximum() == 0;
}

// A backslash runs from the top left to the bottom right; a yen sign is as heavy on the
// right as on the left. Drawn large, the ink of the top and bottom thirds tells them apart.
bool DrawsABackslash(QFont font) {
  font.setPixelSize(48);
  QImage image(64, 64, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("\\"));
  }
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  if (ink.isEmpty()) return false;
  auto weight = [&](int third, bool right) {
    int total = 0;
    int top = ink.top() + third * ink.height() / 3,
        bottom = ink.top() + (third + 1) * ink.height() / 3;
    int mid = ink.left() + ink.width() / 2;
    for (int y = top; y < bottom; ++y)
      for (int x = right ? mid : ink.left(); x < (right ? ink.right() + 1 : mid); ++x)
        total += 255 - qGray(image.pixel(x, y));
    return total;
  };
  return weight(0, false) > 2 * weight(0, true) && weight(2, true) > 2 * weight(2, false);
}

}  // namespace

class DialogLayoutTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> m_dir;
  QFont m_platformFont;

  std::unique_ptr<MainWindow> Window(const QByteArray& listing) {
    QString path = m_dir->filePath(QStringLiteral("trace.bas"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(listing);
    f.close();
    MainWindow::Options o;
    o.listing = path;
    o.settings_file = m_dir->filePath(QStringLiteral("config/KS700CE.ini"));
    o.message_sink = [](const QString&) {};
    o.no_modal_dialogs = true;
    auto w = std::make_unique<MainWindow>(o);
    w->show();
    return w;
  }

  void UseFont(const QString& which) {
    QApplication::setFont(m_platformFont);
    if (which == QStringLiteral("Japanese")) Fonts::UseJapaneseFace(*qApp);
  }

  void Check(QWidget* window, const QString& name) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(20);  // the layouts settle
    QByteArray shots = qgetenv("KS700_DIALOG_SHOTS");
    if (!shots.isEmpty())
      window->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(name + ".png"));
    QStringList problems = LayoutProblems(window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }

  static QString Tag() {
    return QString::fromLatin1(QTest::currentDataTag())
               .replace(QLatin1Char(' '), QLatin1Char('-')) +
           QStringLiteral("-x") + QString::number(qApp->devicePixelRatio());
  }

 private Q_SLOTS:
  void initTestCase() { m_platformFont = QApplication::font(); }

  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
  }

  void cleanup() { QApplication::setFont(m_platformFont); }

  void Fonts_data() {
    QTest::addColumn<QString>("font");
    QTest::newRow("platform font") << QStringLiteral("platform");
    QTest::newRow("Japanese font") << QStringLiteral("Japanese");
  }

  void SettingsDialogFits_data() { Fonts_data(); }
  void SettingsDialogFits() {
    QFETCH(QString, font);
    UseFont(font);
    auto w = Window("[P0]\n10 PRINT 5\n");
    SettingsDialog dialog(w->CurrentSession(), w->Host(), w.get());
    // The widest entries each field takes.
    dialog.Field(settings_control::kTickInterval)->setText(QStringLiteral("1000"));
    dialog.Field(settings_control::kExponentDigits)->setText(QStringLiteral("-1"));
    Check(&dialog, QStringLiteral("settings-") + Tag());
  }

  // Tab goes through the controls in the table's order, whatever the layout's nesting.
  void SettingsDialogKeepsTheTableOrder() {
    auto w = Window("[P0]\n10 PRINT 5\n");
    SettingsDialog dialog(w->CurrentSession(), w->Host(), w.get());
    QList<int> expected, walked;
    for (const DialogItem& item : kSettingsDialogItems)
      if (item.id != 0 && item.kind != DialogControl::kSpin) expected << item.id;
    QWidget* first = dialog.Control(expected.first());
    QWidget* at = first;
    do {
      for (int id : expected)
        if (dialog.Control(id) == at) walked << id;
      at = at->nextInFocusChain();
    } while (at != first);
    QCOMPARE(walked, expected);
  }

  void TraceWindowsFit_data() { Fonts_data(); }
  void TraceWindowsFit() {
    QFETCH(QString, font);
    UseFont(font);
    auto w = Window("[P0]\n10 A=-1/3/1000000:B=123456:C$=\"\\\\X\":A(30)=7\n20 D=4\n");
    w->Command(command::kTraceButton);
    TraceWindow* trace = w->Trace();
    QVERIFY(trace != nullptr);
    w->Command(command::kRun);
    for (int step = 0; step < 4; ++step) {
      QTest::keyClick(w.get(), Qt::Key_Return);
      QTest::qWait(80);
    }
    QTRY_COMPARE(trace->VariableText(2), QStringLiteral("\"\\\\X\""));
    QCOMPARE(trace->VariableText(0), QStringLiteral("-3.33333e-07"));
    Check(trace, QStringLiteral("trace-") + Tag());
    trace->ToggleExtended();
    ExtendedTraceWindow* extended = trace->Extended();
    QVERIFY(extended != nullptr);
    Check(extended, QStringLiteral("trace2-") + Tag());
    auto* box = extended->findChild<QPlainTextEdit*>();
    QVERIFY(box->toPlainText().contains(QStringLiteral("030 : 7 ")));
    QVERIFY2(ShowsWholeLines(box), "TRACE2's line of five entries needs scrolling");
  }

  void ErrorDetailAndAboutFit_data() { Fonts_data(); }
  void ErrorDetailAndAboutFit() {
    QFETCH(QString, font);
    UseFont(font);
    auto w = Window("[P0]\n10 A$=\"\\\\\":B=1/0\n");
    w->Command(command::kRun);
    QVERIFY(QTest::qWaitFor([&] { return w->CurrentSession().ErrorCode() != 0; }, 3000));
    std::u16string english = w->CurrentSession().ErrorDetailEnglish();
    std::erase(english, u'\r');
    ErrorDetailDialog detail(
        ToQString(ErrorDetailText(SessionAccess::MachineOf(w->CurrentSession()))),
        ToQString(english), w.get());
    Check(&detail, QStringLiteral("error-detail-") + Tag());
    QVERIFY2(ShowsWholeLines(detail.findChild<QPlainTextEdit*>()),
             "the error detail's widest line needs scrolling");
    AboutDialog about(w.get());
    Check(&about, QStringLiteral("about-") + Tag());
  }

  // The Japanese faces draw U+005C as a yen sign; the fields that show the listing's
  // text must draw a backslash, while the labels keep the Japanese face.
  void ListingTextIsDrawnWithABackslash() {
    UseFont(QStringLiteral("Japanese"));
    auto w = Window("[P0]\n10 A$=\"\\\\\":B=1/0\n");
    w->Command(command::kTraceButton);
    TraceWindow* trace = w->Trace();
    QVERIFY(trace != nullptr);
    trace->ToggleExtended();
    ErrorDetailDialog detail(QStringLiteral("\\"), {}, w.get());
    QList<QWidget*> fields;
    for (auto* edit : trace->findChildren<QLineEdit*>()) fields << edit;
    fields << trace->Extended()->findChild<QPlainTextEdit*>();
    fields << detail.findChild<QPlainTextEdit*>();
    // A to Z, LAST, NEXT, $ and the context, the breakpoint and watch fields; TRACE2 and
    // the detail.
    QCOMPARE(fields.size(), 26 + 4 + 2 + 2);
    for (QWidget* field : fields)
      QVERIFY2(DrawsABackslash(field->font()), qPrintable(field->font().toString()));
    // The check tells the two apart: the IPA faces' own U+005C is a yen sign.
    if (QFontDatabase::families().contains(QStringLiteral("IPAPGothic")))
      QVERIFY(!DrawsABackslash(QFont(QStringLiteral("IPAPGothic"))));
  }
};

QTEST_MAIN(DialogLayoutTest)
#include "dialog-layout-test.moc"
