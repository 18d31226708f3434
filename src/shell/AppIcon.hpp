// AppIcon: the program's icon for the title bar and the task list, drawn in code after
// resources/desktop/ks700.svg (the installed icon), so no SVG support is needed.
#pragma once

#include <QIcon>
#include <QImage>

namespace ks700::shell {

class AppIcon {
 public:
  // The icon at the sizes window managers ask for (16 to 128 pixels).
  static QIcon Icon();
  // The drawing at size x size pixels.
  static QImage Image(int size);
};

}  // namespace ks700::shell
