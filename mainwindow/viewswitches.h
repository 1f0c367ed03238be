// The view switches of the main window that the menu "Ansicht" and the
// drawing aids set and the redraw, the overlays and the status display read
// (bytes, 1 = on). The object-kind switches the renderer reads are in
// render/renderstate.h.
#pragma once
#include <cstdint>

inline uint8_t gHighlightEditedDimensions = 1;  // "&Editierte Bemaßung"
inline uint8_t gSubstitutePlaceholders = 1;     // texts show the values of their placeholders
inline uint8_t gSheetFrameShown = 1;            // "&Blatt darstellen": the sheet view
inline uint8_t gSheetBorderShown = 1;           // "Blattrand"
inline uint8_t gFilingMarginLeft = 0;           // "Heftrand"
inline uint8_t gRulersShown = 0;                // "Randlineale"
inline uint8_t gCrosshairOption = 1;            // "Fadenkreuz"
inline uint8_t gOriginMarkerShown = 1;          // "&Nullpunkt"
inline uint8_t gShowReferencePoint = 1;         // "Referenzpunkt"
inline uint8_t gCoordinateDisplayMode = 1;      // 0 none, 1 cartesian, 2 polar
inline uint8_t gShowSizes = 1;                  // "&Größenangaben"
