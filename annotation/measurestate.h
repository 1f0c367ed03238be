// The state the measuring tool's click handlers and its move tracking share
// between the clicks: the picked objects and the geometry derived from them,
// the value text a new dimension takes, the label size for the placement,
// and the last opening height. The point slots and the variant switches of
// the tool buttons are in state/tools.h.
#pragma once
#include <cstdint>
#include <string>

struct TMeasureSegment {
  double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0;
};

// The polygon edges that came with the objects the first and second click
// picked (gCurrentObject, gSecondObject: kernel/selectionstate.h).
inline uint16_t gMeasureEdge1 = 0;
inline uint16_t gMeasureEdge2 = 0;

// Geometry kept between the clicks (world coordinates; angles in degrees).
inline TMeasureSegment gMeasureLine1, gMeasureLine2, gMeasureReferenceLine;
inline double gMeasureArcCentreX = 0.0, gMeasureArcCentreY = 0.0;
inline double gMeasureArcRadius1 = 0.0, gMeasureArcRadius2 = 0.0;
inline float gMeasureAngle1 = 0.0f, gMeasureAngle2 = 0.0f, gMeasureAngle3 = 0.0f,
             gMeasureAngle4 = 0.0f;
inline double gMeasureFootX = 0.0, gMeasureFootY = 0.0;
// Vectors (world) from the point that places the dimension line to its two ends.
inline double gDimLineOffset1X = 0.0, gDimLineOffset1Y = 0.0;
inline double gDimLineOffset2X = 0.0, gDimLineOffset2Y = 0.0;
// The distance or radius the move tracking derives from the cursor (world).
inline double gWorkDistance = 0.0;
// The radius FormatArcLengthValue found last (world).
inline double gMeasureArcLengthRadius = 0.0;

// The size in pixels of the label of the dimension being completed (its
// text is gDimValueText), for the placement.
inline int32_t gDimLabelWidth = 0;
inline int32_t gDimLabelHeight = 0;
// The placement preview's results: the line drawn with the text outline (for
// the dimension arrows their landing) and the start of an arrow's leader,
// in pixels; the foot of the cursor on the landing (pixels).
inline double gPreviewLineX1 = 0.0, gPreviewLineY1 = 0.0, gPreviewLineX2 = 0.0,
              gPreviewLineY2 = 0.0;
inline double gPreviewLeaderX = 0.0, gPreviewLeaderY = 0.0;
inline double gWorkPointX = 0.0, gWorkPointY = 0.0;
// Arc kinds: the direction from the centre to the placement cursor
// (degrees), and the text direction derived from it.
inline float gMeasureAngle5 = 0.0f;

// Chains and multiple dimensions: the links placed by hand so far, and the
// distance from the measured points at which the extension lines of the
// next multiple dimension begin (world).
inline int32_t gChainCount = 0;
inline double gChainExtensionStart = 0.0;

// Mode 313: the label lines between the closing click and the placement.
inline std::string gAreaText, gPerimeterText, gLivingAreaText;
// The sum field of mode 316 when the window has none (tests, start-up).
inline std::string gMeasureSumText = "0";
// The level-mark switches of the option bar when the window has none:
// "Ursprung beibehalten", "Bezugsgröße addieren", "Ohne Maßlinie", and
// "Bezugsgröße" (user units).
inline bool gLevelKeepOrigin = false;
inline bool gLevelAddReference = false;
inline bool gLevelWithoutLine = false;
inline double gLevelReferenceValue = 0.0;

// Set by a drag in mode 316.
inline uint8_t gMeasureDragged = 0;
// The last opening height (millimetres) offered again in its dialog.
inline double gOpeningHeight = 0.0;
// "manuell positioniert": 0 off, 1 on (a stored 2 acts like off, 3 like on).
inline uint8_t gDimManualPosition = 0;

// Puts every value above back to its start value.
void ResetMeasureState();
