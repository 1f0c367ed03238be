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

// The numeric transform panels of the selection tool. gScaleBaseX/Y above is
// the fixed point of the scale panel, gMirrorLineX1..Y2 the mirror axis.
// Pivot of the rotate panel: 0 centre of the selection, 1 top left, 2 top
// right, 3 top centre, 4 bottom left, 5 bottom right, 6 bottom centre, 7 left
// centre, 8 right centre (top = smallest y), 9 user origin, 10 reference
// point. It and the fixed point of the scale panel (codes 0..8) survive
// closing the panels.
inline uint8_t gRotatePivotChoice = 0;
inline uint8_t gScaleAnchorChoice = 0;
// Width and height of the selection in the user's length unit when the
// scale panel opened, and which of its fields was edited last (0 width, 1 height).
inline double gScaleBaseWidth = 0.0;
inline double gScaleBaseHeight = 0.0;
inline uint8_t gScaleLastEdited = 0;
// 1 once a mirror axis was picked: an axis on y = 0 is an axis too.
inline uint8_t gMirrorAxisSet = 0;
// 1 while the rotate panel's angle field moves its track bar.
inline uint8_t gAngleSyncing = 0;

// Puts the transformation values back to their start values.
inline void ResetTransformValues() {
  gTransformAngle = 360.0f;
  gTransformPivotX = gTransformPivotY = 0.0;
  gMirrorLineX1 = gMirrorLineY1 = gMirrorLineX2 = gMirrorLineY2 = 0.0;
  gScaleBaseX = gScaleBaseY = 0.0;
  gScaleFactorX = gScaleFactorY = 1.0;
  gMoveVectorX = gMoveVectorY = 0.0;
  gObjectDrawingActive = 0;
  gRotatePivotChoice = gScaleAnchorChoice = 0;
  gScaleBaseWidth = gScaleBaseHeight = 0.0;
  gScaleLastEdited = 0;
  gMirrorAxisSet = 0;
  gAngleSyncing = 0;
}
