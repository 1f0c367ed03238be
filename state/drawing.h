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
// Freehand options (the dialog Tfreihand_form).

// 1: the overhang is the line length x 1/n ("Länge der Freihandlinie * 1/");
// 0: it is absolute in mm ("Absoluter Überstand in mm").
inline uint8_t gFreehandOverhangRelative = 1;
inline double gFreehandRelativeOverhang = 10.0;  // n of the relative overhang
inline double gFreehandAbsoluteOverhang = 2.0;   // mm
inline double gFreehandDeflectionCount = 4.0;    // "Auslenkungen pro Linie"
inline double gFreehandDeflectionFactor = 2.0;   // "Auslenkungsfaktor"
inline uint8_t gFreehandAccelerated = 0;         // "Beschleunigte Bildschirmdarstellung"

// The overhang of freehand lines: mm when absolute, else the divisor n.
inline double GetFreehandOverhang() {
  return gFreehandOverhangRelative == 1 ? gFreehandRelativeOverhang : gFreehandAbsoluteOverhang;
}
inline bool IsFreehandOverhangRelative() { return gFreehandOverhangRelative == 1; }
inline double GetFreehandDeflectionCount() { return gFreehandDeflectionCount; }
inline double GetFreehandDeflectionFactor() { return gFreehandDeflectionFactor; }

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
