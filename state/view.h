// Program-wide view state owned by the main window: the zoom (world units per
// screen pixel), the world point shown at the top-left pixel, and the drawing
// mode. The kernel and the tools read these; the main window sets them.
#pragma once
#include <cstdint>

inline double gZoom = 1.0;
inline double gViewOriginX = 0.0;
inline double gViewOriginY = 0.0;
inline uint16_t gDrawingMode = 0;

// The drawing space (world units); every zoom and scroll keeps the view inside it.
inline int32_t gWorkspaceWidth = 10000;
inline int32_t gWorkspaceHeight = 10000;
// 1: redraws paint into the off-screen bitmap and copy it to the screen.
inline uint8_t gDoubleBuffered = 1;

// A rectangle in drawing-area pixels.
struct TPixelRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};
// The next full redraw only repaints this rectangle while gPartialRedraw is 1.
inline TPixelRect gRedrawRect;
inline uint8_t gPartialRedraw = 0;

// 1 while an import runs: the full redraw draws only the objects that existed before.
inline uint8_t gImportRunning = 0;

// Absolute tick count (ms) of the latest wheel message; a wheel message 5 ms or
// less after the previous one takes no step.
inline int64_t gLastWheelTick = 0;
