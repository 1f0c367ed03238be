// The architecture tool's rubber bands and the opening geometry they share
// with the elements: where an opening lies on its wall for a pointer
// position, and the figure of each mode. Figures are drawn in XOR, so that
// the same figure drawn again from the same state erases it.
#pragma once
#include <cstdint>

#include "architecture/wallmodel.h"

namespace archpreview {

// The wall an opening is placed on (world units): face A (the picked
// painted line, object faceA) from A1 to A2, and face B with B1 opposite A1
// and B2 opposite A2.
struct TOpeningWall {
  int32_t faceA = 0;
  double a1x = 0, a1y = 0, a2x = 0, a2y = 0;
  double b1x = 0, b1y = 0, b2x = 0, b2y = 0;
};
TOpeningWall& OpeningWall();

// u, e and the thickness in pixels of the picked wall (pen and style of
// the wall line are left to the caller).
TOpeningFrame CurrentOpeningFrame();

// The start S (pixels) of a door or window of the length for the pointer at
// p: the foot of p on face A, moved along the wall so that the opening lies
// on face A; one longer than the face ends flush with A2 and sticks out
// beyond A1. A door hinged on the left runs along -e from S.
TPoint2 OpeningStart(TPoint2 p, double length, bool reversed);
// The same for an opening of the length along dir from s on the face A1-A2
// (pixels); a face of zero length moves nothing.
TPoint2 ClampOpening(TPoint2 s, TPoint2 dir, double length, TPoint2 a1, TPoint2 a2);

// A niche or slot: S the foot of point 1, S2 the foot of point 2 on face A,
// the depth the distance of point 2 from S2, at most the wall's thickness.
void RecessPlace(TPoint2 p1, TPoint2 p2, TPoint2& s, TPoint2& s2, double& depth);

// The rubber band of the current mode for the pointer at (x, y). remember:
// the niche depth is computed now and kept for erasing (a drawing), else
// the kept depth is used (an erasing).
void DrawRubberBand(double x, double y, bool remember);

}  // namespace archpreview
