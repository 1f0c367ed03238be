// The area tools (modes 9, 16-24, 30-35, 37, 38): the routines the main
// window's input dispatch calls by click state, their figure painters, the
// texture lookup of new filled shapes, and the option-bar values they read.
// Click routines take the sender and the click position in whole pixels.
#pragma once
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

class QObject;

// Mode 35: 1 the filled spline runs through the points, 0 control points.
inline uint8_t gAreaSplineThroughPoints = 0;
// Set while the area tools abort their input; start-up clears it.
inline uint8_t gAreaToolAbort = 0;

// The area option bar, as its controls hold it: the fill box "Füllmodus"
// (ComboBox1: 0 "einfarbig gefüllt", 1 "mit Schraffur", 2 "mit Textur",
// 3 "transparent"), the check box "Rand", the transparency slider (TrackBar1,
// 0..20 in steps of 5 percent), the corner count "Ecken:" of mode 37
// (FSpinEdit17) and the hatch turn "Drehen:" (SpinEdit4, 0..359).
inline int32_t gAreaFillItem = 0;
inline uint8_t gAreaBorder = 0;
inline int32_t gAreaTransparencyPosition = 10;
inline double gAreaCornerInput = 6.0;
inline double gAreaHatchAngleInput = 0.0;

// The texture catalogue of the texture panel (texturListBox): file names and
// pictures in list order, the chosen entry (-1: none), and the factor in
// percent ("Faktor:", 1..250) and the turn in degrees ("Drehen:", a multiple
// of 90 between -270 and 270) new textured shapes get.
struct TTextureCatalogueEntry {
  std::string file;
  QImage picture;
};
inline std::vector<TTextureCatalogueEntry> gTextureCatalogue;
inline int32_t gTextureCatalogueIndex = -1;
inline uint8_t gTextureFactor = 100;
inline int16_t gTextureRotation = 0;

// The fill mode (gFillMode) that the fill box item and the border check box
// give: 1 solid, 2 hatched with border, 3 hatched, 4 solid with border,
// 5 textured, 6 textured with border.
uint8_t AreaFillModeFor(int item, bool border);
// The transparency byte of a slider position 0..20 (0 opaque; 256 - 12.75 x
// position rounded, kept as a byte).
uint8_t TransparencyByteFor(int position);

void AreaToolMouseDown(QObject* Sender, int X, int Y);
void CreateAreaObject(QObject* Sender, int X, int Y);
void AreaToolThirdClick(QObject* Sender, int X, int Y);
void AreaToolFourthClick(QObject* Sender, int X, int Y);
void AreaToolMouseMove(QObject* Sender, int X, int Y);
void AreaToolTrackSecondPoint(QObject* Sender, int X, int Y);
void AreaToolTrackThirdPoint(QObject* Sender, int X, int Y);
void AreaToolTrackFourthPoint(QObject* Sender, int X, int Y);
// End routine: finishes a filled polygon or spline from the clicked points
// unless gToolAborting is set; returns to click state 1.
void AbortAreaTool();
// Clear routine: erases the previews.
void ResetAreaTool();

// The figures of the four phases, drawn in XOR from the stored points and the
// figure position; drawing one twice erases it.
void DrawAreaToolCrosshair();
void DrawAreaToolRubberBand();
void DrawAreaToolThirdPointFigure();
void DrawAreaToolFourthPointFigure();

// Gives a new filled shape its texture: the chosen catalogue texture in the
// fill modes 5 and 6 (its name added to the drawing's texture list unless a
// name equal but for the extension is there), none otherwise.
void ApplyTextureToNewArea(int32_t object);

// Puts the option values and the work values above back to their start values.
void ResetAreaToolState();
