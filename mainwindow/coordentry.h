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
