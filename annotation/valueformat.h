// The value texts of dimensions and measurements: lengths of the linear,
// radius, diameter and arrow kinds, angles and arc lengths, each built from
// the definition points the measuring tool holds, and the number behind an
// existing dimension for the running sum. They format with the value-format
// state in effect (DimensionWorkingSet); the imperial notation itself is
// FormatLengthFraction (kernel/dimformat.h).
#pragma once
#include <cstdint>
#include <string>

// Dimension sub-kinds as the measuring tool creates them.
enum TDimSubKind : uint8_t {
  kSubLinear = 2,
  kSubDiameter = 5,
  kSubRadius = 6,
  kSubArrowLength = 7,
  kSubArrowRadius = 8,
  kSubArrowDiameter = 9,
  kSubAngleSymbol = 10,
  kSubArcLength = 11,
  kSubLevelFinished = 12,
  kSubLevelShell = 13,
  kSubAngleArc = 14,
};

// The length |AB| (world) in the current unit and scale as the value text of
// a dimension of sub-kind `kind`: decimals or imperial fractions, then the
// prefixes "~", "M", "Ø", "D", "R" in front and, with the unit shown, a blank
// and the unit name behind.
std::string FormatDimensionValue(uint8_t kind, double ax, double ay, double bx, double by);
// The angle from the leg V-P to the leg V-Q, counter-clockwise, 0..360; sets
// gMeasureAngle1..3 (first, second and middle direction).
std::string FormatAngleValue(double vx, double vy, double px, double py, double qx, double qy);
// The arc length between the radial lines (P1, P2) and (P3, P4), P1 and P3 on
// the arc; the radius goes to gMeasureArcLengthRadius.
std::string FormatArcLengthValue(double x1, double y1, double x2, double y2, double x3,
                                 double y3, double x4, double y4);
// The number a dimension shows (or would show), for adding dimensions up.
// False, value untouched, for angles, level marks and the kinds above 11, and
// for a shown value that is no number.
bool GetDimensionValue(int32_t object, double& value);

// The fixed-point form of a length: times 10000, rounded.
int64_t ToFixedPoint(double value);
// A fixed-point value rounded to 0..3 decimals (any other count leaves it).
int64_t RoundFixedPoint(int64_t value, int decimals);
