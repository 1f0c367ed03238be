// Program-wide view state owned by the main window: the zoom (world units per
// screen pixel), the world point shown at the top-left pixel, and the drawing
// mode. The kernel and the tools read these; the main window sets them.
#pragma once
#include <cstdint>

inline double gZoom = 1.0;
inline double gViewOriginX = 0.0;
inline double gViewOriginY = 0.0;
inline uint16_t gDrawingMode = 0;
