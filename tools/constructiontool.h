// The construction tools (modes 200-213, 803-809, 811, 812): the routines the
// main window's input dispatch calls by click state, their painters, and the
// values of the option panels they read. Click routines take the sender and
// the raw pointer position in whole pixels; the press has already snapped the
// input point of the click state.
#pragma once
#include <cstdint>

class QObject;

// Values of the option panels (the panel fields write them; a tool reads the
// field itself where it exists and these values otherwise).
// Construction panel: angle to the reference line (degrees, mode 209), the
// division ratio (percent, mode 210), the number of centre lines ("Anzahl:",
// mode 210), the fixed distance as typed (user unit, modes 208, 213) and in
// world units.
inline double gConstructionAngle = 45.0;
inline double gConstructionDivision = 50.0;
inline double gConstructionCount = 1.0;
inline double gConstructionDistance = 1.0;
inline double gConstructionDistanceWorld = 0.0;
// Guide-line panel: the number of centre lines ("Anzahl:", mode 806) and the
// fixed distance as typed (user unit, modes 807, 812). The angle and the
// ratio are gGuideAngle and gGuideDivision (state/tools.h).
inline double gGuideCount = 1.0;
inline double gGuideDistance = 1.0;

// The remembered fixed distances (world units): the last of modes 807, 208
// and 213, the construction panel's distance, and the last of mode 812.
inline double gParallelDistance = 0.0;
inline double gParallelPanelDistance = 0.0;
inline double gConcentricGuideDistance = 0.0;

void ConstructionToolMouseDown(QObject* Sender, int X, int Y);
void ConstructionToolSecondClick(QObject* Sender, int X, int Y);
void ConstructionToolThirdClick(QObject* Sender, int X, int Y);
void ConstructionToolFourthClick(QObject* Sender, int X, int Y);
void ConstructionToolMouseMove(QObject* Sender, int X, int Y);
void ConstructionToolTrackSecondPoint(QObject* Sender, int X, int Y);
void ConstructionToolTrackThirdPoint(QObject* Sender, int X, int Y);
void ConstructionToolTrackFourthPoint(QObject* Sender, int X, int Y);
// End routine: erases the previews, returns to click state 1 and sets the
// later phases 211 and 808 back to 210 and 806.
void EndConstructionTool();
// Clear routine: erases the previews.
void ResetConstructionTool();

// The figures of the phases, drawn in XOR from the stored inputs and the
// figure position; drawing one again erases it. The point-2 figure's
// position is click point 2 in world units.
void DrawConstructionIdleFigure();
void DrawConstructionPreview();
void DrawConstructionThirdPointFigure();
void DrawConstructionFourthPointFigure();

// Puts the tools' own state and the remembered distances back to their start values.
void ResetConstructionToolState();
