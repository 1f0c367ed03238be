// World <-> drawing-area pixel conversion for the current view, and the one
// rule by which a pixel position becomes a whole pixel: positions far outside
// any drawing area are held in range before rounding, so that a far-off
// object, a huge zoom or an empty box never overflows an int.
#pragma once
#include <cmath>
#include <cstdint>

#include "platform/numbers.h"
#include "state/view.h"

// Pixel positions are held within +-kPixelLimit (far beyond any screen).
inline constexpr double kPixelLimit = 1.0e7;

// A pixel position held in range; not-a-number becomes 0.
inline double ClampPixel(double p) {
  if (std::isnan(p)) return 0.0;
  if (p < -kPixelLimit) return -kPixelLimit;
  return p > kPixelLimit ? kPixelLimit : p;
}
// A pixel position as a whole pixel (held in range, rounded half to even).
inline int32_t RoundPixel(double p) { return static_cast<int32_t>(platform::Round(ClampPixel(p))); }

// World units to pixels of the drawing area (with fractions), and back.
inline double WorldToPixelX(double x) { return (x - gViewOriginX) / gZoom; }
inline double WorldToPixelY(double y) { return (y - gViewOriginY) / gZoom; }
inline double PixelToWorldX(double pixel) { return pixel * gZoom + gViewOriginX; }
inline double PixelToWorldY(double pixel) { return pixel * gZoom + gViewOriginY; }

// Sets gRedrawRect to the selection's extents (kept relative to the view
// origin) in pixels, widened by 10 pixels on every side for its grips.
void SetRedrawRectToSelection();
// The marking rectangle becomes the selection's extents. A selection made
// without a marking drag (a paste, a dropped symbol) is so framed where it
// lies also while the frame shows the marking rectangle ("Verschieben
// teilmarkierter Objekte"), and the frame cut-out works on it.
void MarkSelectionExtents();
