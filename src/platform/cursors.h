// The program's own cursors, drawn in code and kept under their numbers: 1 hand, 2 drop,
// 3 second hand, 4 second drop, 5 eraser, 6 cross-hair, 7 finger, 8 compress, 9 expand,
// 10 Fibonacci, 11 pitchfork, 12 line-drawing cross.
#pragma once

#include <QCursor>
#include <QPixmap>

namespace tickwise::platform {

inline constexpr int kCursorCount = 12;
inline constexpr int kDragCursor = 2;
inline constexpr int kFingerCursor = 7;

// Draws every cursor once; later calls do nothing.
void RegisterCursors();
// The cursor of `number` (1..12); the arrow for any other number.
QCursor CursorOf(int number);
// The picture of a cursor (for drag cursors and the help pages).
QPixmap CursorPicture(int number);

}  // namespace tickwise::platform
