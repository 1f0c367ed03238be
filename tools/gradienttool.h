// The gradient tools (modes 400-407): the routines the main window's input
// dispatch calls by click state, their figure painters, and the option-bar
// values they read.
#pragma once
#include <cstdint>

class QObject;

// The gradient option bar, as its controls hold it: the colour space (radio
// buttons "RGB" and "HLS": 0 RGB, 1 HLS), "Farbkreis im Gegenuhrzeigersinn"
// (CheckBox9), the transparency slider (TrackBar3, 0..20 in steps of 5
// percent) and the corner count "Ecken:" of mode 406 (FSpinEdit19).
inline uint8_t gNewGradientHls = 0;
inline uint8_t gNewGradientCounterClockwise = 0;
inline int32_t gGradientTransparencyPosition = 0;
inline double gGradientCornerInput = 6.0;

void GradientToolMouseDown(QObject* Sender, int X, int Y);
void GradientToolSecondClick(QObject* Sender, int X, int Y);
void GradientToolThirdClick(QObject* Sender, int X, int Y);
void GradientToolFourthClick(QObject* Sender, int X, int Y);
void GradientToolMouseMove(QObject* Sender, int X, int Y);
void GradientToolTrackSecondPoint(QObject* Sender, int X, int Y);
void GradientToolTrackThirdPoint(QObject* Sender, int X, int Y);
void GradientToolTrackFourthPoint(QObject* Sender, int X, int Y);
// End routine: closes the vertex list of modes 402, 403 and 407 (the next
// clicks give the centre or the second polygon), finishes the second polygon
// of mode 407, and otherwise drops the points of the gradient under way.
void EndGradientTool();
// Clear routine: erases the previews.
void ResetGradientTool();

// The figures of the four phases, drawn in XOR from the stored points and the
// figure position; drawing one twice erases it.
void DrawGradientToolCrosshair();
void DrawGradientToolRubberBand();
void DrawGradientToolThirdPointFigure();
void DrawGradientToolFourthPointFigure();

// Puts the option values and the tools' own values back to their start values.
void ResetGradientToolState();
