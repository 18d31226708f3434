// ToolbarArt: the 12 toolbar images (16 x 15 pixels each, in button order), drawn as
// text art in ToolbarArt.cpp and turned into icons here.
#pragma once

#include <QIcon>

namespace ks700::shell {

class ToolbarArt {
 public:
  static constexpr int kImageCount = 12;
  static constexpr int kWidth = 16, kHeight = 15;
  // Image 0 to 11; an empty icon for any other number.
  static QIcon Icon(int image);
  static QImage Image(int image);
};

}  // namespace ks700::shell
