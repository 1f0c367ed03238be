// The current attributes that new objects take, set by the main window's
// attribute controls (colour, line style, pen, layer, sub-layer and the two
// line-end markers, and the colour of new dimensions) and read by the
// creators of the object store.
#pragma once
#include <cstdint>

inline int32_t gCurrentColour = 0;       // Windows colour value 0x00BBGGRR
inline int32_t gFillColour = 16581375;   // second palette colour ("Sekundärfarbe"): fill and border colour
inline int16_t gCurrentLineStyle = 1;    // negative: filled closed shapes
inline uint8_t gCurrentPen = 1;          // 1..24
inline uint8_t gCurrentLayer = 1;        // 1..64
inline uint8_t gCurrentSubLayer = 1;     // 1..64 of the current layer
inline uint8_t gCurrentLineStart = 0;    // marker at the first end point of new 3D lines
inline uint8_t gCurrentLineEnd = 0;      // marker at the second end point
// The colour of new dimensions and of the measuring tool's labels and shown
// distances, and the second colour the palette keeps for the dimension
// group; palette clicks in that group set them and leave the drawing colours.
inline int32_t gDimColour = 0;
inline int32_t gDimSecondColour = 16777215;
// While one object is picked or a selection is made in an area tool, the
// colour panels show only a colour that a palette click has chosen for it
// since the selection began; a new selection hides them again.
inline uint8_t gLineColourPanelShown = 0;
inline uint8_t gFillColourPanelShown = 0;
