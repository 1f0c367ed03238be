// "&Bearbeiten" > "&Mehrfachkopie": linear, matrix, radial and rotated copies
// of the selection, each command one undo step. The parameter dialogs
// (settings/copydialogs.h) give their values in world units (millimetres on
// the sheet).
#pragma once
#include <cstdint>

struct TLinearCopyValues {
  int32_t count = 0;  // 0: cancelled
  double dx = 0.0, dy = 0.0;
};
struct TMatrixCopyValues {
  int32_t columns = 0, rows = 0;  // copies in x and in y
  double dx = 0.0, dy = 0.0;
};
// "Anordnen um": 0 the centre of the selection, 1 the reference point, 2 the user origin.
struct TRadialCopyValues {
  int32_t count = 0;
  double angle = 0.0;  // degrees per copy
  int centre = 0;
};

// The angle per copy of the radial dialog: with "Im Vollkreis anordnen"
// 360 / (count + 1), otherwise the typed angle brought into 0..360. A count
// outside 1..1000 gives no copies (count 0).
double RadialCopyAngle(int32_t& count, bool fullCircle, double typedAngle);

// The commands with given values (the menu items ask their dialog first).
void LinearCopyCommand(const TLinearCopyValues& v);
void MatrixCopyCommand(const TMatrixCopyValues& v);
// Radial copies keep their orientation; rotated ones turn with the circle.
void RadialCopyCommand(const TRadialCopyValues& v, bool rotation);

// The menu items: "&Linear...", "&Matrix...", "&Radial...", "R&otation...";
// each shows its dialog and makes the copies when it was closed with OK.
void Linear1Click();
void Matrix1Click();
void Radial1Click();
void Rotieren2Click();
