// Quick tests whether a shape can touch the visible part of the drawing:
// they compare with gVisibleWorldRect as the last full redraw left it and
// convert nothing, so the caller passes coordinates in the units the
// rectangle has at that moment. True when the shape may be visible, false
// when it certainly lies outside; touching the border counts as visible.
// (Also reached as TFenster.clip, bogenclip, textclip and polygonclip.)
#pragma once
#include <cstdint>

// An extent given by two corners: false when both y lie above the top or both
// below the bottom, or both x left of the left edge or both right of the right.
bool ExtentMayBeVisible(double x1, double y1, double x2, double y2);
// A circle or ellipse, tested as the square of its larger radius around the centre.
bool ArcMayBeVisible(double x, double y, double radius1, double radius2);
// A text object: false when the four corners of its box all lie beyond one edge.
bool TextMayBeVisible(int32_t object);
// Points 1, 2, ... of the first point buffer up to point `count` (point 1 is
// always examined): true at the first point inside, else true when points lie
// both above and below, or both left and right of the rectangle.
bool PointListMayBeVisible(int32_t count);
