// What the multiple-copy dialogs hand to the main window's copy commands,
// and what they remember of the user's input for their next showing. The
// results are set when a dialog closes: a count of 0 means "make no copies".
#pragma once
#include <cstdint>

// "Mehrfachkopie linear": count and the offset of each copy (sheet mm; the
// y offset with the sheet's downward y axis).
inline int32_t gLinearCopyCount = 0;
inline double gLinearOffsetX = 0.0;
inline double gLinearOffsetY = 0.0;
// "Mehrfachkopie Matrix": counts and offsets along x and y.
inline int32_t gMatrixCopyCountX = 0;
inline int32_t gMatrixCopyCountY = 0;
inline double gMatrixOffsetX = 0.0;
inline double gMatrixOffsetY = 0.0;
// "Mehrfachkopie radial" (and rotation): count, angle per copy in degrees
// (0..360) and the item of "Anordnen um" (0 the centre of the area, 1 the
// reference point, 2 the origin).
inline int32_t gRadialCopyCount = 0;
inline float gRadialCopyAngle = 0.0f;
inline uint8_t gRadialCentreChoice = 0;

// The input as typed, shown again next time (not kept in the settings file).
inline double gLinearTypedX = 0.0;
inline double gLinearTypedY = 0.0;
inline double gMatrixTypedCountX = 0.0;
inline double gMatrixTypedCountY = 0.0;
inline double gMatrixTypedX = 0.0;
inline double gMatrixTypedY = 0.0;
inline double gRadialTypedCount = 0.0;
inline double gRadialTypedAngle = 0.0;
inline bool gRadialFullCircle = true;

inline void ResetMultiCopyState() {
  gLinearCopyCount = 0;
  gLinearOffsetX = gLinearOffsetY = 0.0;
  gMatrixCopyCountX = gMatrixCopyCountY = 0;
  gMatrixOffsetX = gMatrixOffsetY = 0.0;
  gRadialCopyCount = 0;
  gRadialCopyAngle = 0.0f;
  gRadialCentreChoice = 0;
  gLinearTypedX = gLinearTypedY = 0.0;
  gMatrixTypedCountX = gMatrixTypedCountY = gMatrixTypedX = gMatrixTypedY = 0.0;
  gRadialTypedCount = gRadialTypedAngle = 0.0;
  gRadialFullCircle = true;
}
