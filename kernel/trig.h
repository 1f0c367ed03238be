// Sine and cosine of angles in degrees, the angle helpers used throughout the
// program (rotations, arc sampling, user coordinates, text directions).
#pragma once

// The sine of an angle given in degrees. The angle is turned into radians with
// pi/180 and the sine taken in extended precision, then rounded to a double.
// An angle too large to reduce (or not a number) gives 0.
double SinDeg(float angle);
// The cosine of an angle in degrees, as SinDeg.
double CosDeg(float angle);
// SinDeg and CosDeg of one angle at once, from a single reduction of the
// argument: exactly the values the two give on their own, in about half the
// time (the arc painters ask for both at every point they place).
void SinAndCosDeg(float angle, double& s, double& c);
