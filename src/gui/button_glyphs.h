// The pictures of the main window's buttons and the program's icon, drawn in code.
#pragma once

#include <QIcon>

namespace tickwise::gui {

enum class Glyph {
  SelectCharts,
  Previous,
  Next,
  Editor,
  Copy,
  Print,
  Help,
  PutIndicators,
  RemoveIndicators,
  ReadValues,
  Expand,
  Compress,
  Line,
  ChannelLine,
  Pitchfork,
  Fibonacci,
};

QIcon GlyphIcon(Glyph glyph);
// The program's icon: candles over a rising line.
QIcon ProgramIcon();

}  // namespace tickwise::gui
