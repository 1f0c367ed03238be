// The architecture tool (modes 700-705): walls, wall runs, niches and slots,
// doors and windows; the routines the main window's input dispatch calls.
#pragma once

class QObject;

// The sizes of walls, doors and windows in millimetres (section "Architektur").
inline double gWallWidthSetting = 365.0;
inline double gDoorWidthSetting = 1010.0;
inline double gWindowWidthSetting = 1260.0;

void ArchitectureToolMouseDown(QObject* Sender, int X, int Y);
void ArchitectureToolNextClick(QObject* Sender, int X, int Y);
void ArchitectureToolMouseMove(QObject* Sender, int X, int Y);
void ArchitectureToolTrackNextPoint(QObject* Sender, int X, int Y);
// End routine: erases the previews, click state 1; finishes a wall run of more
// than two points.
void EndArchitectureTool();
// Clear routine: erases the previews.
void ResetArchitectureTool();
// Runs the wall merge on every layer whose gWallsChanged byte is 1 and that
// holds visible wall lines, then clears those bytes.
void RecalculateWalls();
