// Switches that the main window's commands set and the kernel reads (bytes, 0 or 1).
#pragma once
#include <cstdint>

// "Transparen&z": transparent fills are blended on the screen.
inline uint8_t gShowTransparency = 1;
// "Stiftbrei&ten && Farben": 1 = objects in their own colours and pen widths,
// 0 = each object in the colour of its pen.
inline uint8_t gShowPenWidthsAndColours = 1;
// "Aufgezogenen Rahmen an&zeigen": marked objects count as selected.
inline uint8_t gPartialMarking = 0;
// The current layer or sub-layer is being moved as a whole.
inline uint8_t gMoveLayerMode = 0;
// 1: the layer move takes only the current sub-layer ("Aktuelle Unterebene
// &verschieben"), 0: the whole current layer.
inline uint8_t gMoveSubLayerOnly = 0;
// The raster-image commands ("Umwandeln in &Graustufen" and the others of the
// menu "B&itmaps") are enabled: one raster image alone is selected for
// editing. A selected image is then shown in its own colours, not tinted.
inline uint8_t gRasterCommandsEnabled = 0;
