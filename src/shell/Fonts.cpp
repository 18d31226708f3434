// The faces are looked up by name among the installed ones, in order of preference; a
// font keeps the rest of its list behind the chosen face, so characters the first face
// lacks still come from the Japanese one.
#include "Fonts.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ks700::shell {

namespace {

// Proportional first: monospace Japanese faces make the labels needlessly wide.
constexpr std::initializer_list<const char*> kJapaneseFaces = {
    "IPAPGothic", "Noto Sans CJK JP", "VL PGothic", "IPAGothic", "VL Gothic"};
// Faces whose U+005C is a backslash.
constexpr std::initializer_list<const char*> kLatinFaces = {"DejaVu Sans", "Noto Sans",
                                                            "Liberation Sans", "Cantarell"};
constexpr std::initializer_list<const char*> kMonospaceFaces = {
    "DejaVu Sans Mono", "Noto Sans Mono", "Liberation Mono", "Noto Mono"};

QString FirstInstalled(std::initializer_list<const char*> names) {
  const QStringList installed = QFontDatabase::families();
  for (const char* name : names)
    if (installed.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
  return {};
}

QFont WithFaceFirst(QFont font, const QString& face) {
  if (face.isEmpty()) return font;
  QStringList families = font.families();
  if (families.isEmpty()) families << font.family();
  families.removeAll(face);
  families.prepend(face);
  font.setFamilies(families);
  return font;
}

}  // namespace

void Fonts::UseJapaneseFace(QApplication& app) {
  QString face = FirstInstalled(kJapaneseFaces);
  if (!face.isEmpty()) app.setFont(WithFaceFirst(app.font(), face));
}

QFont Fonts::Dialog(QFont base) {
  base.setPointSize(9);
  return base;
}

QFont Fonts::ListingText(const QFont& base) {
  QString face = FirstInstalled(kLatinFaces);
  if (face.isEmpty()) face = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  return WithFaceFirst(base, face);
}

QFont Fonts::Columns(const QFont& base) {
  QString face = FirstInstalled(kMonospaceFaces);
  if (face.isEmpty()) face = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  QFont font = WithFaceFirst(base, face);
  font.setStyleHint(QFont::Monospace);
  return font;
}

int Fonts::FieldWidth(const QLineEdit& edit, const QString& sample) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
  QMargins margins = edit.textMargins() + edit.contentsMargins();
  constexpr int kInnerMargin = 2;  // QLineEdit's own, each side
  constexpr int kCursor = 1;       // a field scrolls when the cursor would not fit
  // The field measures its text as laid out, which can be wider than the font's
  // advance where the platform's hinting rounds each glyph.
  QTextLayout layout(sample, edit.font());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  int text = std::max(edit.fontMetrics().horizontalAdvance(sample),
                      static_cast<int>(std::ceil(line.naturalTextWidth())));
  int width = text + 2 * kInnerMargin + kCursor + margins.left() + margins.right();
  QSize size = edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                              QSize(width, edit.sizeHint().height()), &edit);
  return size.width();
}

}  // namespace ks700::shell
