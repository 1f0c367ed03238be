// State of the selection tool and the property dialogs that the kernel reads or clears.
#pragma once
#include <cstdint>

// A symbol placement of the selection tool is pending.
inline uint8_t gSymbolPlacementPending = 0;
// 1 while the undo copy of the selection has been made for the edit under way
// (an object information dialog holds it at 1 while it is open).
inline uint8_t gUndoCopyMade = 0;
// 1 while the selection tool drags a dimension's label.
inline uint8_t gDimensionLabelPicked = 0;

// The transformation being set up (world units; the angle in degrees), kept
// by the transform panels and the selection tool and read by the live
// preview (editing/transformpreview.h).
inline float gTransformAngle = 360.0f;  // the preview turns by 360 - angle
inline double gTransformPivotX = 0.0;
inline double gTransformPivotY = 0.0;
inline double gMirrorLineX1 = 0.0;
inline double gMirrorLineY1 = 0.0;
inline double gMirrorLineX2 = 0.0;
inline double gMirrorLineY2 = 0.0;
inline double gScaleBaseX = 0.0;
inline double gScaleBaseY = 0.0;
inline double gScaleFactorX = 1.0;
inline double gScaleFactorY = 1.0;
inline double gMoveVectorX = 0.0;
inline double gMoveVectorY = 0.0;
// 1 while the full preview draws (line styles are then read as stored).
inline uint8_t gObjectDrawingActive = 0;

// Puts the transformation values back to their start values.
inline void ResetTransformValues() {
  gTransformAngle = 360.0f;
  gTransformPivotX = gTransformPivotY = 0.0;
  gMirrorLineX1 = gMirrorLineY1 = gMirrorLineX2 = gMirrorLineY2 = 0.0;
  gScaleBaseX = gScaleBaseY = 0.0;
  gScaleFactorX = gScaleFactorY = 1.0;
  gMoveVectorX = gMoveVectorY = 0.0;
  gObjectDrawingActive = 0;
}
