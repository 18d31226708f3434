// The dot view's glyphs and indicator names for the terminal.
#include "play/lcd-view.hpp"

#include <cctype>

namespace ks700::cli::play {

const char* HalfBlockGlyph(bool upper_lit, bool lower_lit, bool utf8) {
  if (upper_lit && lower_lit) return utf8 ? "\u2588" : ":";
  if (upper_lit) return utf8 ? "\u2580" : "'";
  if (lower_lit) return utf8 ? "\u2584" : ".";
  return " ";
}

std::string IndicatorLine(const DotFrame& frame) {
  std::string line(kDotViewColumns, ' ');
  for (const IndicatorLabel& l : kIndicatorLabels) {
    // RUN and WRT share one indicator: state 0 gives "RUN" and "wrt", state 1 the reverse. The
    // player reads the case of a name's first letter back to tell whether it is lit.
    bool lit = frame.IndicatorState(l.which) == l.state;
    for (int i = 0; l.name[i] != 0; ++i) {
      char c = l.name[i];
      line[l.column + i] = lit ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return line;
}

}  // namespace ks700::cli::play
