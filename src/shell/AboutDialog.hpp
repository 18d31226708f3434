// AboutDialog: the program's name and version over a small picture of the device.
#pragma once

#include <QDialog>
#include <QImage>

namespace ks700::shell {

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);

  // The 90 x 42 picture of the device, drawn in code.
  static QImage DevicePicture();
};

}  // namespace ks700::shell
