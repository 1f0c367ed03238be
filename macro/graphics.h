// The macro's graphics state and the conversions between the user's
// coordinates and length unit (what the operands of the drawing commands
// are given in) and world coordinates (sheet millimetres), and the steps
// every creating command shares.
#pragma once
#include <cstdint>
#include <string>

#include "state/view.h"

// The current point and the start of the path (the last MOVETO or RMOVETO),
// in world units. They live as long as the program: a run starts where the
// previous one left off.
inline double gMacroPointX = 0.0;
inline double gMacroPointY = 0.0;
inline double gMacroPathStartX = 0.0;
inline double gMacroPathStartY = 0.0;
// SETBORDER: filled shapes get an outline.
inline uint8_t gMacroOutline = 0;
// BEGINGROUP: the name of the group ENDGROUP makes.
inline std::string gMacroGroupName;

// F (gUnitFactor) times S (the scale of the current layer, or the
// drawing's): user units per world unit.
double MacroUserFactor();
// A user length (radius, size) in world units.
double MacroWorldLength(double length);
// A user point in world coordinates (turned by the coordinate rotation).
void MacroWorldPoint(double u, double v, double& x, double& y);
// World coordinates in drawing-area pixels, as the creators take them.
inline double MacroPixelX(double x) { return (x - gViewOriginX) / gZoom; }
inline double MacroPixelY(double y) { return (y - gViewOriginY) / gZoom; }

// Opens the run's undo step at its first creating command.
void MacroOpenUndo();
// Stamps a new object into the current step, draws it and, while a group is
// being collected, selects it.
void MacroFinishObject(int32_t object);
// Sets the fill attributes of a new closed shape: hatch, fill-block colour,
// outline flag, no texture and the macro's transparency.
void MacroSetFill(int32_t object, const std::string& hatch, int32_t fillBlockColour,
                  uint8_t outline);

// Reads the top pair of the stack as a user point (x below y), converts it
// and removes it. Fails on a text that is no number, before removing.
void MacroPopPoint(double& x, double& y);

// Writes the predefined variables of the sheet and the scale (workb, workh,
// paperleft .. paperbottom, maßstab) anew, after a change of layer or sheet.
void MacroUpdateSheetVariables();
