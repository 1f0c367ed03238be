// The symbol, hatch and texture catalogues of the side panels: listing a
// folder, the short names under the previews, reading a preview, inserting a
// symbol at a drop point, and filling a shape with a dropped hatch or texture.
//
// Listing a catalogue only reads: it never deletes, renames or rewrites a
// file, and a file that cannot be read is listed as unreadable. Only regular
// files are listed and opened: a named pipe, a device or a socket in the
// folder is passed over. A packed
// library ("Symbole.krk", "Texturen.krk") is unpacked by
// UnpackCatalogueLibrary before its folder is listed. Previews are decoded in memory, and only when asked for (the
// list decodes them as its entries come into view).
#pragma once
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

// The catalogue's folder buttons and choices that the window keeps.
inline std::string gCatalogueSymbolFile;       // the symbol chosen or dragged
inline uint8_t gSymbolAdjustScale = 1;         // "Anpassen"
// 1 while a hatch or texture dropped from a catalogue is being applied.
inline uint8_t gCatalogueDropRunning = 0;
// The largest preview a symbol file may carry; longer length fields are damage.
inline constexpr uint32_t kMaxSymbolPreviewBytes = 4u * 1024u * 1024u;

// Unpacks the packed library of the kind (0 "Symbole.krk", else
// "Texturen.krk") in folder into that folder, when there is one, so that its
// files are listed; a library that cannot be unpacked whole is named in a
// message and kept, and is not unpacked again (nor named again) until it
// changed. No file of the folder is written over.
void UnpackCatalogueLibrary(int kind, const std::string& folder);

// A name under a catalogue preview: more than 13 characters become the first
// 6, "..", and the last 5.
std::string ShortCatalogueName(const std::string& name);
// The file name of a path without its folder and its extension.
std::string CatalogueEntryName(const std::string& path);

// True for the 13-character headers a symbol file of the catalogue starts with.
bool IsCatalogueSymbolHeader(const std::string& header);

enum class TCatalogueEntryState { Listed, Unreadable };
struct TSymbolCatalogueEntry {
  std::string path;
  TCatalogueEntryState state = TCatalogueEntryState::Listed;
};
// The symbol files of a folder (".KRS", ".DET", ".SY1" with an accepted
// header, and ".WMF"), sorted by name; files of another header are left out.
// A missing folder gives an empty list.
std::vector<TSymbolCatalogueEntry> ListSymbolCatalogue(const std::string& folder);
// The 64 x 64 preview of a listed symbol: the bitmap stored in a symbol file
// (its length bounded), or a metafile drawn white-backed. A null image when
// it cannot be read.
QImage SymbolPreview(const std::string& path);

// The insertion point buttons: the named corner of the symbol's extents (or
// its centre) lands on the drop point.
enum class TInsertionPoint { Centre, TopLeft, TopRight, BottomRight, BottomLeft };
inline TInsertionPoint gInsertionPoint = TInsertionPoint::Centre;
// The move that puts the chosen point of the extents x1..x2, y1..y2 on (px, py).
void InsertionMove(TInsertionPoint point, double px, double py, double x1, double y1, double x2,
                   double y2, double& dx, double& dy);
// Inserts a symbol file of the catalogue with its chosen point on (px, py),
// world units, as one undo step; with gSymbolAdjustScale a symbol saved at
// another scale than the current layer's is scaled by their ratio. The new
// objects stay selected. False (and the drawing unchanged) when the file
// cannot be read.
bool InsertCatalogueSymbol(const std::string& path, double px, double py, TInsertionPoint point);

// The hatch catalogue: the user's own pattern names in gHatchStandardFolder
// (file name less "()", the code and ".TSC"), sorted.
std::vector<std::string> ListHatchCatalogue(const std::string& folder, const std::string& code);

// The texture catalogue: pictures (.jpg, .bmp, .png) of a folder whose width
// is 8 to 1024 pixels, read from their headers; unreadable pictures are left
// out. Fills gTextureCatalogue without decoding; TexturePicture decodes one.
void FillTextureCatalogue(const std::string& folder);
const QImage& TexturePicture(int32_t index);
inline constexpr int kTextureMinWidth = 8;
inline constexpr int kTextureMaxWidth = 1024;

// The texture turn "Drehen:": the value rounded to a multiple of 90 (ties to
// the even multiple), kept within -270..270.
int16_t RoundTextureRotation(double degrees);
// The transparency byte of "Neue Transparenz zuweisen" for p percent.
uint8_t TransparencyByteForPercent(int percent);

// Dropping a hatch (hatchName not empty) or the chosen texture onto the
// object at drawing-area pixel (x, y): a polygon, arc, spline or Bézier curve
// under the point becomes a filled shape with it, as one undo step. Only the
// picked object changes; a selection made before is left alone. Returns the
// object changed, 0 when none.
int32_t DropFillAt(int32_t x, int32_t y, const std::string& hatchName);
