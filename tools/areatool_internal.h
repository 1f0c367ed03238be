// Shared parts of the area tools' modules: the values the figures of the
// phases compute for the click handlers, and the coordinate-input step of a
// click.
#pragma once
#include <string>
#include <vector>

namespace areatool {

// The first click of an input: point 2 is expected next, the click states
// of an input left unfinished go, the figure is forgotten and drawn in
// white again; a tool that collects vertices starts its list with point 1.
void BeginInput(bool collectsVertices);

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
