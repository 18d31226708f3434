// The editor pane: highlighting from the session's line highlighter, the check of the
// pane's own text, the gutter and the two buttons.
#include "EditorPane.hpp"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "Fonts.hpp"
#include "QtText.hpp"

namespace ks700::shell {

namespace {

// Each edit restarts the wait, so a burst of typing is checked once, when it pauses, not at each
// key.
constexpr int kCheckDelay = 300;  // ms after the last edit

QTextCharFormat FormatFor(Session::Highlight kind) {
  QTextCharFormat f;
  switch (kind) {
    case Session::Highlight::kPageMarker:
      f.setForeground(QColor(0x80, 0x00, 0x80));
      f.setFontWeight(QFont::Bold);
      f.setBackground(QColor(0xF0, 0xE6, 0xF8));
      break;
    case Session::Highlight::kLabel: f.setForeground(QColor(0x80, 0x80, 0x80)); break;
    case Session::Highlight::kKeyword:
      f.setForeground(QColor(0x00, 0x33, 0xB3));
      f.setFontWeight(QFont::Bold);
      break;
    case Session::Highlight::kString: f.setForeground(QColor(0x06, 0x7D, 0x17)); break;
    case Session::Highlight::kNumber: f.setForeground(QColor(0x17, 0x50, 0xEB)); break;
    case Session::Highlight::kComment:
      f.setForeground(QColor(0x8C, 0x8C, 0x8C));
      f.setFontItalic(true);
      break;
  }
  return f;
}

// A finding's English as one paragraph: where, what is wrong, what to write instead.
QString FindingText(const Session::TextFinding& f) {
  // A negative page means the finding has no place to name and the prefix is left out; page 0 with
  // label 30 gives "P0-30: ".
  QString text;
  if (f.page >= 0) text = QStringLiteral("P%1-%2: ").arg(f.page).arg(ToQString(f.label));
  text += ToQString(f.problem);
  if (!f.advice.empty()) text += QStringLiteral(" — ") + ToQString(f.advice);
  return text;
}

}  // namespace

// Each line highlighted by the session's rules, then the findings that fall on it
// underlined over whatever colour the characters have.
class ListingHighlighter : public QSyntaxHighlighter {
 public:
  // The findings are held by reference, so a new result assigned to the pane's vector is seen at
  // the next rehighlight. Nothing may read them here: the pane makes the highlighter before that
  // vector member is constructed.
  ListingHighlighter(QTextDocument* document, const std::vector<Session::TextFinding>& findings)
      : QSyntaxHighlighter(document), m_findings(findings) {}

 protected:
  void highlightBlock(const QString& text) override {
    for (const Session::HighlightSpan& s : Session::HighlightLine(ToU16(text)))
      setFormat(static_cast<int>(s.start), static_cast<int>(s.length), FormatFor(s.kind));
    // Findings count characters from the start of the whole text, but formats are set from the
    // start of the line. A line break counts as one character, so after "10 A" the second line
    // starts at 5.
    int first = currentBlock().position();
    int end = first + static_cast<int>(text.size());
    for (const Session::TextFinding& f : m_findings) {
      // A finding of length 0 is widened to one character so that there is something to underline;
      // FindingsAt widens it the same way.
      int from = static_cast<int>(f.start),
          to = from + std::max<int>(1, static_cast<int>(f.length));
      // Both ranges exclude their end. For a line covering 5 to 15, a finding at 12 of length 6
      // ends at 18 and underlines 12, 13 and 14 here; the rest falls to the next line's call.
      if (to <= first || from >= end) continue;
      for (int i = std::max(from, first); i < std::min(to, end); ++i) {
        // Each character's format is read back and extended one at a time, since the span may
        // cross several colours and a single setFormat over it would wipe them out.
        QTextCharFormat c = format(i - first);
        c.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        c.setUnderlineColor(Qt::red);
        setFormat(i - first, 1, c);
      }
    }
  }

 private:
  const std::vector<Session::TextFinding>& m_findings;
};

// ---- the text area -------------------------------------------------------------------

namespace {

// Only a surface to draw on: the block geometry it needs is protected in QPlainTextEdit, so the
// painting is done by the edit itself.
class Gutter : public QWidget {
 public:
  explicit Gutter(ListingEdit* edit) : QWidget(edit), m_edit(edit) {}
  QSize sizeHint() const override { return {m_edit->GutterWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { m_edit->PaintGutter(event); }

 private:
  ListingEdit* m_edit;
};

}  // namespace

ListingEdit::ListingEdit(QWidget* parent) : QPlainTextEdit(parent), m_gutter(new Gutter(this)) {
  setFont(Fonts::ListingText(font()));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Four spaces wide, measured in the listing font, so the font has to be set first.
  setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
  connect(this, &QPlainTextEdit::blockCountChanged, this,
          [this] { setViewportMargins(GutterWidth(), 0, 0, 0); });
  // A scroll moves the gutter's pixels by the same distance as the text; any other update repaints
  // just the matching strip of the gutter.
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (dy != 0)
      m_gutter->scroll(0, dy);
    else
      m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
  });
  setViewportMargins(GutterWidth(), 0, 0, 0);
}

// The width in pixels follows the digits of the last line number, with room for at least two, so
// the text does not shift between 9 and 10 lines. 250 lines take three digits plus 8 pixels.
int ListingEdit::GutterWidth() const {
  int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 2);
}

void ListingEdit::PaintGutter(QPaintEvent* event) {
  QPainter painter(m_gutter);
  painter.fillRect(event->rect(), QColor(0xF2, 0xF2, 0xF2));
  painter.setPen(QColor(0x99, 0x99, 0x99));
  // Drawing starts at the first block in view and stops below the area to repaint, so the cost
  // does not grow with the listing's length.
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  while (block.isValid() && top <= event->rect().bottom()) {
    int height = qRound(blockBoundingRect(block).height());
    if (block.isVisible())
      painter.drawText(0, top, m_gutter->width() - 4, height, Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
    top += height;
    block = block.next();
  }
}

void ListingEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  // The gutter covers the strip that setViewportMargins keeps free of text; both take their width
  // from GutterWidth and must stay in step.
  QRect r = contentsRect();
  m_gutter->setGeometry(r.left(), r.top(), GutterWidth(), r.height());
}

// What the text area does not take stays in the pane: a function key typed here is not
// the device's.
void ListingEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Q_EMIT EscapePressed();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
  // The base class ignores keys it has no use for, and an ignored key event goes on to the parent
  // widget. Accepting after the call ends its way here.
  event->accept();
}

// Releases are held back like presses, so the window does not get half of a key stroke.
void ListingEdit::keyReleaseEvent(QKeyEvent* event) {
  QPlainTextEdit::keyReleaseEvent(event);
  event->accept();
}

// ---- the pane ------------------------------------------------------------------------

EditorPane::EditorPane(QWidget* parent)
    : QWidget(parent),
      m_edit(new ListingEdit(this)),
      m_highlighter(new ListingHighlighter(m_edit->document(), m_findings)),
      m_status(new QLabel(this)),
      m_run(new QPushButton(QStringLiteral("実行 Run"), this)),
      m_save(new QPushButton(QStringLiteral("保存 Save"), this)) {
  setObjectName(QStringLiteral("editorPane"));
  m_run->setToolTip(QStringLiteral("Run what the editor holds (Ctrl+R)"));
  m_save->setToolTip(QStringLiteral("Save to the listing's file (Ctrl+S)"));
  // A click on a button leaves the keyboard focus, and with it the typing, in the text.
  m_run->setFocusPolicy(Qt::NoFocus);
  m_save->setFocusPolicy(Qt::NoFocus);
  m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_status->setWordWrap(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_run);
  buttons->addWidget(m_save);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(buttons);
  layout->addWidget(m_edit, 1);
  layout->addWidget(m_status);

  connect(m_run, &QPushButton::clicked, this, [this] { Q_EMIT RunRequested(Text()); });
  connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
  auto* run = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
  // The shortcut works only while the focus is in the pane or a child of it. It clicks the button,
  // so key and mouse take one path.
  run->setContext(Qt::WidgetWithChildrenShortcut);
  connect(run, &QShortcut::activated, m_run, &QPushButton::click);
  auto* save = new QShortcut(QKeySequence::Save, this);
  save->setContext(Qt::WidgetWithChildrenShortcut);
  connect(save, &QShortcut::activated, m_save, &QPushButton::click);

  m_checkTimer.setSingleShot(true);
  m_checkTimer.setInterval(kCheckDelay);
  connect(&m_checkTimer, &QTimer::timeout, this, &EditorPane::Recheck);
  connect(m_edit->document(), &QTextDocument::contentsChange, this,
          [this](int, int removed, int added) {
            if (removed != 0 || added != 0) m_checkTimer.start();
          });
  connect(m_edit, &QPlainTextEdit::cursorPositionChanged, this, &EditorPane::ShowFindingAtCursor);
  // Tooltip events for the text arrive at the viewport, not at the edit, so the filter has to sit
  // there.
  m_edit->viewport()->installEventFilter(this);
  connect(m_edit, &ListingEdit::EscapePressed, this, &EditorPane::LeaveRequested);
}

bool EditorPane::LoadFile(const QString& path) {
  // Set before the read, so a file that cannot be read still leaves Save a path to write to.
  m_path = path;
  QString error;
  ListingFile file;
  bool read = ListingFile::Read(path, file, error);
  if (!read) file = ListingFile{};
  m_file = file;
  // These are the bytes the parsed file would be written as, not the raw ones read.
  // DiffersFromDisk builds its side the same way, so the two compare like for like.
  m_diskBytes = read ? file.ToBytes() : QByteArray();
  m_edit->setPlainText(file.text);
  m_edit->document()->setModified(false);
  m_note = read ? QString() : QStringLiteral("Cannot read %1: %2").arg(path, error);
  // Setting the text has started the check timer; checking at once stops it and also brings the
  // note into the status line.
  Recheck();
  return read;
}

bool EditorPane::ReloadFile() {
  if (m_path.isEmpty()) return false;
  if (Modified()) {
    m_note = QStringLiteral(
        "The file changed on disk; the editor keeps your unsaved changes "
        "(Save writes them over it).");
    ShowFindingAtCursor();
    return false;
  }
  // Taken before LoadFile, because replacing the whole text resets the cursor and the scroll.
  int position = m_edit->textCursor().position();
  int vertical = m_edit->verticalScrollBar()->value();
  int horizontal = m_edit->horizontalScrollBar()->value();
  bool read = LoadFile(m_path);
  QTextCursor cursor = m_edit->textCursor();
  // characterCount includes the final paragraph separator, so the last valid position is one less.
  // If the text shrank to 20 characters, the count is 21 and an old position of 50 becomes 20.
  cursor.setPosition(
      std::min(position, static_cast<int>(m_edit->document()->characterCount() - 1)));
  m_edit->setTextCursor(cursor);
  // The scroll comes after the cursor, since setting a cursor may scroll the view to show it.
  m_edit->verticalScrollBar()->setValue(vertical);
  m_edit->horizontalScrollBar()->setValue(horizontal);
  return read;
}

bool EditorPane::DiffersFromDisk() const {
  ListingFile file;
  QString error;
  // A file that cannot be read counts as unchanged, so the caller leaves the pane as it is.
  if (!ListingFile::Read(m_path, file, error)) return false;
  return file.ToBytes() != m_diskBytes;
}

QString EditorPane::Text() const {
  // A copy lends the file's encoding and line ends to the current text; m_file itself changes only
  // on a load or a completed save.
  ListingFile shown = m_file;
  shown.text = m_edit->toPlainText();
  return shown.TextAsOnDisk();
}

bool EditorPane::Modified() const {
  return m_edit->document()->isModified();
}

bool EditorPane::Save() {
  if (m_path.isEmpty()) {
    if (m_dialogs)
      m_path =
          QFileDialog::getSaveFileName(this, QStringLiteral("Save the listing"), QString(),
                                       QStringLiteral("BAS files (*.bas *.BAS);;All files (*)"));
    // Still empty when the dialog was cancelled or dialogs are off.
    if (m_path.isEmpty()) {
      SetStatus(QStringLiteral("Not saved: the listing has no file yet."));
      return false;
    }
  }
  // Written from a copy, so after a failed write m_file and m_diskBytes still describe the last
  // good read or save.
  ListingFile out = m_file;
  out.text = m_edit->toPlainText();
  QString error;
  if (!out.Write(m_path, error)) {
    SetStatus(QStringLiteral("Not saved: %1").arg(error));
    return false;
  }
  m_file = out;
  // Updated before the signal, so a file watcher that reports this very write finds no difference
  // and does not reload.
  m_diskBytes = out.ToBytes();
  m_edit->document()->setModified(false);
  SetStatus(QStringLiteral("Saved %1.").arg(m_path));
  Q_EMIT SavedTo(m_path);
  return true;
}

void EditorPane::Recheck() {
  m_checkTimer.stop();
  // The offsets refer to this plain text and match document positions. The findings must be
  // replaced before the rehighlight, which reads them.
  m_findings = Session::CheckText(ToU16(m_edit->toPlainText()));
  m_highlighter->rehighlight();
  ShowFindingAtCursor();
}

QString EditorPane::FindingsAt(int position) const {
  QStringList texts;
  for (const Session::TextFinding& f : m_findings) {
    auto from = static_cast<int>(f.start), to = from + std::max<int>(1, static_cast<int>(f.length));
    if (position >= from && position < to) texts << FindingText(f);
  }
  return texts.join(QLatin1Char('\n'));
}

void EditorPane::ShowRunError(const QString& summary, int line, int column) {
  // Lines count from 1 and blocks from 0; a line of 0 means no known place, and the cursor then
  // stays put.
  QTextBlock block = m_edit->document()->findBlockByNumber(line - 1);
  QString where;
  if (line > 0 && block.isValid()) {
    QTextCursor cursor(block);
    // The block's length includes its separator, so the cursor stops at the line's end at the
    // latest: in "10 A", of length 5, column 9 moves it by 4. An unknown column of 0 gives the
    // line's start.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                        std::clamp(column - 1, 0, static_cast<int>(block.length()) - 1));
    m_edit->setTextCursor(cursor);
    m_edit->centerCursor();
    where = QStringLiteral(" (line %1 here)").arg(line);
  }
  SetStatus(QStringLiteral("The run ended in an error: ") + summary + where);
}

QString EditorPane::Status() const {
  return m_status->text();
}

// The note is kept, not just shown, because each cursor move builds the status line anew from it.
void EditorPane::SetStatus(const QString& text) {
  m_note = text;
  ShowFindingAtCursor();
}

// The status line: a note, then the finding under the cursor or how many there are.
void EditorPane::ShowFindingAtCursor() {
  QString text = m_note;
  QString here = FindingsAt(m_edit->textCursor().position());
  QString findings;
  if (!here.isEmpty())
    findings = here;
  else if (m_findings.size() == 1)
    findings = QStringLiteral("1 finding: ") + FindingText(m_findings.front());
  else if (!m_findings.empty())
    findings = QStringLiteral("%1 findings (underlined; the cursor on one shows it)")
                   .arg(m_findings.size());
  if (!findings.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + findings;
  m_status->setText(text);
}

bool EditorPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_edit->viewport() && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The event's position is relative to the viewport, as cursorForPosition expects; the tooltip
    // itself needs the global one.
    QString text = FindingsAt(m_edit->cursorForPosition(help->pos()).position());
    if (text.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), text, m_edit->viewport());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ks700::shell
