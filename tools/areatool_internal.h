// Shared parts of the area tools' modules: the values the figures of the
// phases compute for the click handlers, and the coordinate-input step of a
// click.
#pragma once
#include <string>
#include <vector>

namespace areatool {

// The coordinate-input panel takes the point of click state `point` (1..4)
// instead of the click: the reference point moves there and the focus goes
// into the panel's field. True when it did.
bool PanelTakesPoint(int point);

// Phase 2 with the cursor at (cx, cy): the radii of modes 17-19, 21, 23, 24
// (and the auxiliary corner of a turned ellipse in point 3).
void ComputeRadii(int mode, double cx, double cy);
// Phase 3: the start angle, mirror point, second radius or circle through
// three points of the mode. False when modes 30, 31, 38 find no circle.
bool ThirdPointValues(int mode, double cx, double cy);
// Phase 4 of modes 19, 21, 24: the end angle, above the start angle.
void ComputeEndAngle(double cx, double cy);
// Mode 37 (and the gradient of mode 406): the corner list about point 1
// whose first corner is (cx, cy), then gPolygonCorners corners at equal steps
// (the last at the angle of the first again), with the radius, start angle
// and angle step in their work values.
void RegularPolygonCorners(double cx, double cy, std::vector<double>& xs, std::vector<double>& ys);

// The name of the hatch dialog's current pattern (empty when it has none).
std::string CurrentHatchPatternName();

}  // namespace areatool
