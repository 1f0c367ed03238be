// Reading the main window's option panel fields, and the blink timer through
// which a picked object blinks. The tools themselves read the values the
// panels keep in step with their fields (gConstructionCount, gDividePieces,
// ...), so that a value set by a macro or a dialog counts as well.
#pragma once
#include <cstdint>

// The value of a numeric field of an option panel (a spin field or an edit
// holding a number); fallback when there is no such field or its text is no number.
double OptionFieldValue(const char* name, double fallback);
// Whether a check or radio button of an option panel is checked; fallback without it.
bool OptionButtonChecked(const char* name, bool fallback);

// Starts the main window's blink timer: the object the tool works on blinks
// until gBlinkStop is set (the next tick then draws it normally and stops).
void StartBlinking();
// Lets the next blink tick draw the object normally and stop the timer.
void StopBlinking();

// The XOR pen colour of a figure drawn in the colour chosen for drawing
// objects: choice 0, 1, 2 give 0xFFFF00, 0xFF00FF, 0x00FFFF (shown red,
// green, blue on a white sheet), any other 0xFFFFFF.
uint32_t ObjectPreviewColour(int choice);

// The scale lengths of the current layer are typed at: its own scale, or the
// drawing scale when it has none.
double CurrentLayerScale();
