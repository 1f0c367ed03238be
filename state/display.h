// Display switches (bytes, 1 = on): the view switches that the menu "Ansicht"
// and the drawing aids set and the redraw, the overlays and the status
// display read; the renderer's and printer's state; the object-kind switches
// and the layer display that the renderer and the kernel's visibility rule read.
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

// 1 while the renderer or the transform preview draws: the line-style getter
// then returns the stored style numbers.
inline uint8_t gRendererDrawing = 0;
// Set by every full redraw: the area painter checks the hatch patterns in
// use against their files once, at the next hatched area.
inline uint8_t HatchReloadPending = 0;
// 1 while the drawing is printed.
inline uint8_t gPrinting = 0;
// "Farbe von markierten Objekten": 0 red, 1 green, 2 blue, 3 "Nicht einfärben".
inline uint8_t gSelectionColourChoice = 0;

// Display switches of the menu "Sichtbare &Elemente" (bytes, 1 = shown), read
// by the renderer and by the kernel's visibility rule.
inline uint8_t gShowDimensions = 1;         // "&Bemaßungen": dimensions
inline uint8_t gShowBitmaps = 1;            // "B&itmaps": raster images and metafiles
inline uint8_t gShowFills = 1;              // "&Flächen": fills without hatch, fill objects
inline uint8_t gShowConstructionLines = 1;  // "&Hilfslinien": construction line styles 50..69
inline uint8_t gShowLines = 1;              // "&Linien": lines and outlines with a positive style
inline uint8_t gShowHatches = 1;            // "&Schraffuren": hatched fills, line kind 14
inline uint8_t gShowSymbols = 1;            // "S&ymbole ": groups named after symbol files
inline uint8_t gShowTexts = 1;              // "&Texte": texts and flow texts
inline uint8_t gShowTextures = 1;           // "T&exturen": textures of fills
inline uint8_t gShowGradients = 1;          // "&Verläufe": gradient areas
inline uint8_t gShowCurves = 1;             // Bézier curves and splines
inline uint8_t gShowAllLayers = 0;          // "Alle Ebenen und Unterebenen sichtbar"
// "Bei ausgeblendeten Schraffuren": "Objektränder anzeigen" keeps hatched shapes visible.
inline uint8_t gOutlineHiddenHatches = 0;

// Layer and sub-layer display, set by the layer commands and read by the
// renderer's and the kernel's visibility rules (layers and sub-layers 1..64).
inline uint8_t gLayerDisplayMode = 0;         // 0 the active layer, 1 all, 2 those marked in gLayerShown
inline uint8_t gLayerShown[65] = {};          // 1 = shown in display mode 2
inline uint8_t gSubLayerDisplayMode[65] = {}; // per layer: the same choice for its sub-layers
inline uint8_t gSubLayerShown[65][65] = {};   // [layer][sub-layer]
// The main window's check box "Hilfslinien auf Ebenen" (CheckBox10) is checked:
// construction lines obey the layer display like other objects.
inline uint8_t gConstructionLinesOnLayers = 0;
