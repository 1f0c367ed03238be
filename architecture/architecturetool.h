// The architecture tool (modes 700-705): walls, wall runs, niches and slots,
// doors and windows; the routines the main window's input dispatch calls.
#pragma once
#include <cstdint>

class QObject;

// The sizes of walls, doors and windows in millimetres (section "Architektur").
inline double gWallWidthSetting = 365.0;
inline double gDoorWidthSetting = 1010.0;
inline double gWindowWidthSetting = 1260.0;

// The tool's sizes in pixels of the drawing area, read from the panel at the
// first click and while the pointer moves: half the wall thickness, and the
// widths of windows and doors.
inline double gArchHalfThickness = 0.0;
inline double gArchWindowWidthPx = 0.0;
inline double gArchDoorWidthPx = 0.0;
// The wall an opening is placed on, fixed at the first click: its thickness
// in world units, and the angle (radians) of the unit vector (cos, -sin)
// that points from face B to face A; and that thickness in pixels.
inline double gArchPickedThickness = 0.0;
inline double gArchOpeningAngle = 0.0;
inline double gArchThicknessPx = 0.0;

void ArchitectureToolMouseDown(QObject* Sender, int X, int Y);
void ArchitectureToolNextClick(QObject* Sender, int X, int Y);
void ArchitectureToolMouseMove(QObject* Sender, int X, int Y);
void ArchitectureToolTrackNextPoint(QObject* Sender, int X, int Y);
// End routine: erases the crosshair or the rubber band, back to click state 1.
void EndArchitectureTool();
// Clear routine: erases the crosshair or the rubber band.
void ResetArchitectureTool();

// The crosshair at the crosshair position drawn once more (XOR: it goes).
void EraseArchitectureCrosshair();
// The crosshair and the rubber band of the mode drawn once more at the
// crosshair position, as they were drawn there (XOR: they go).
void DrawArchitecturePreview();
// The reference side of new walls (0 centre, 1 left, 2 right); while a wall
// waits for its second point the rubber band moves to the new side at once.
void ChangeWallReferenceSide(uint8_t side);

// Runs the wall merge on every layer whose gWallsChanged byte is 1 and that
// holds walls, then clears those bytes.
void RecalculateWalls();
// Merges the walls of the two layers now (a layer change: the layer left and
// the layer taken); what other layers were waiting for stays flagged for the
// next full redraw.
void RecalculateWallsOfLayers(uint8_t first, uint8_t second);
