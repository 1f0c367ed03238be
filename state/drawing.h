// Values of one drawing that the drawing file stores beside the objects and
// that no other module keeps yet: the stored views, the colour of edited
// dimension values, the freehand options, and the drawing's texture and hatch
// lists. The drawing readers fill them, the drawing writer saves them, and
// the main window shows them.
#pragma once
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Stored views ("Ansicht"): 24 slots; view n is defined while gViewNames[n]
// is not empty. The record is stored in the drawing file as its 4320 bytes.

#pragma pack(push, 1)
struct TViewRecord {
  int32_t OriginX;  // gViewOriginX
  int32_t OriginY;  // gViewOriginY
  double Zoom;      // gZoom
  uint8_t ShowAreas, ShowHatches, ShowTexts, ShowDimensions, ShowRasterImages, ShowGradients;
  uint8_t SheetBorderShown, ShowPenStyles, ShowConstructionLines, HighlightEditedDimensions;
  uint8_t SubstitutePlaceholders;
  uint8_t LayerShown[64];            // layer L at index L - 1
  uint8_t SubLayerShown[64][64];     // [L - 1][S - 1]
  uint8_t LayerDisplayMode;
  uint8_t SubLayerDisplayMode[64];   // layer L at index L - 1
  uint8_t ActiveSubLayer[64];        // layer L at index L - 1
  uint8_t CurrentSubLayer;
  uint8_t CurrentLayer;
  uint8_t Sheet;                     // the view's sheet, 1 when none
  uint8_t FilingMarginLeft;
};
#pragma pack(pop)
static_assert(sizeof(TViewRecord) == 4320, "a stored view is 4320 bytes in the drawing file");

inline constexpr int kViewSlots = 24;
inline TViewRecord gViews[kViewSlots + 1] = {};
inline std::string gViewNames[kViewSlots + 1];

// ---------------------------------------------------------------------------
// The colour in which edited dimension values are shown ("Farbe für editierte
// Maßzahlen"; white = none). The drawing file carries the drawing's own.

inline int32_t gDimEditedColour = 16711871;

// ---------------------------------------------------------------------------
// Freehand options: overhang (relative divisor or absolute millimetres),
// deflection points and factor, and the accelerated screen display. The
// dialog Tfreihand_form, the settings file and the drawing file all set this
// one record; the painter reads it.

struct TFreehandOptions {
  double relativeOverhang = 10;  // "Länge der Freihandlinie * 1/"
  double absoluteOverhang = 3;   // "Absoluter Überstand in mm"
  double deflections = 8;        // "Auslenkungen pro Linie"
  double factor = 3;             // "Auslenkungsfaktor"
  bool relative = false;
  bool fastDisplay = true;       // "Beschleunigte Bildschirmdarstellung"
};

// The accepted options, and the accelerated display switch they set.
inline TFreehandOptions gFreehandOptions;
inline uint8_t gFreehandFastDisplay = 1;

// The overhang of freehand lines: mm when absolute, else the divisor n.
inline double GetFreehandOverhang() {
  return gFreehandOptions.relative ? gFreehandOptions.relativeOverhang : gFreehandOptions.absoluteOverhang;
}
inline double GetFreehandAbsoluteOverhang() { return gFreehandOptions.absoluteOverhang; }
inline double GetFreehandRelativeDivisor() { return gFreehandOptions.relativeOverhang; }
inline double GetFreehandDeflectionCount() { return gFreehandOptions.deflections; }
inline double GetFreehandDeflectionFactor() { return gFreehandOptions.factor; }
inline bool IsFreehandOverhangRelative() { return gFreehandOptions.relative; }

// ---------------------------------------------------------------------------
// The drawing's textures (the main window's list bildtexturnamen and the
// pictures in the same order) and its hatch list (bildschraffurnamen: the
// names of the hatch patterns its objects use). Texture number k of a fill
// block is entry k - 1.

inline std::vector<std::string> bildtexturnamen;
inline std::vector<QImage> gTexturePictures;
inline int32_t gTextureCount = 0;
inline std::vector<std::string> bildschraffurnamen;

// Adds a hatch name to bildschraffurnamen unless it is empty or listed.
void AddDrawingHatchName(const std::string& name);
// Empties the texture and hatch lists.
void ClearDrawingLists();
