// What the status refresh learns from the drawing: which kinds of objects are
// drawn on the drawing area, for the select-by-kind menus, and whether any of
// them is transparent. The scan over the objects runs only when something it
// depends on has changed since the last one, so that an idle tick costs a
// comparison, not a pass over the drawing.
#pragma once
#include <cstdint>

struct TKindsPresent {
  bool guideLines = false, lines = false, circles = false, curves = false, gradients = false,
       dimensions = false, bitmaps = false, texts = false, metafiles = false, fills = false,
       windows = false, doors = false, walls = false, hatches = false, areas = false,
       textures = false, transparency = false;
  bool operator==(const TKindsPresent&) const = default;
};

// The kinds drawn now; scans the objects only when the drawing or the
// display state changed since the last call (or after ForgetKindsPresent).
const TKindsPresent& KindsPresent();
// The next call of KindsPresent scans again.
void ForgetKindsPresent();
// How often KindsPresent has scanned the objects.
int64_t KindScanCount();
