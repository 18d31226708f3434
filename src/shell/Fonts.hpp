// Fonts: the faces the window and its dialogs use. Labels take a proportional Japanese
// face; fields that show the listing's own text take a face whose backslash is a
// backslash (the Japanese faces draw it as a yen sign); columns take a monospace face.
#pragma once

#include <QFont>

class QApplication;
class QLineEdit;
class QString;

namespace ks700::shell {

class Fonts {
 public:
  // The application's font: the first installed proportional Japanese face, with the
  // platform's face behind it for what the Japanese one lacks.
  static void UseJapaneseFace(QApplication& app);
  // The dialog font: the given font at 9 points.
  static QFont Dialog(QFont base);
  // For the listing's text shown as text (trace fields, the error detail): a Latin face
  // first, the base font's faces behind it for the Japanese.
  static QFont ListingText(const QFont& base);
  // As ListingText, with a monospace face first, where columns must line up.
  static QFont Columns(const QFont& base);
  // The width an edit field needs to show `sample` whole in its font: the text, the
  // field's margins, its frame and the cursor after the text.
  static int FieldWidth(const QLineEdit& edit, const QString& sample);
};

}  // namespace ks700::shell
