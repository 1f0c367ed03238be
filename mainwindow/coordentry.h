// Typed coordinates of the coordinate entry panel.
#pragma once
#include <string>

// The world point of two typed values in user units: cartesian (x, y) or
// polar (distance, angle in degrees), from the reference point (relative)
// or the user origin, in the user's turned coordinate system.
void ParseTypedPoint(const std::string& xText, const std::string& yText, bool relative, bool polar,
                     double& x, double& y);
// Whether a typed text can be read as a number or an arithmetic expression
// (either decimal separator; an empty text counts as 0).
bool TypedNumberValid(const std::string& text);
// The cursor of the current click phase in screen pixels, as the status and
// the entry panel show it: the tool point of the phase, or in the measuring
// modes the measuring point of the phase.
void CoordinatePointOfPhase(double& x, double& y);
// The reference point (world) of a construction tool's second point (x, y),
// from which its length or distance is measured: the base of the
// perpendicular and of the centre lines (modes 200, 211, 808), the tangent
// point (202), else the foot of the point on the reference line.
void ConstructionReferencePoint(int mode, double x, double y, double& rx, double& ry);
// The start and end angle (degrees) of the arc being drawn, as the status
// and the entry panel show them: the typed ones while an angle field of the
// panel has the focus, else the tool's own, which follow the cursor.
void ShownArcAngles(float& start, float& end);
