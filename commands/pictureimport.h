// Pictures and metafiles brought into the drawing: their size on the sheet
// and their placement at the sheet's top-left corner, as one undo step.
#pragma once
#include <QImage>
#include <string>

// The fit factor of a picture of w x h pixels taken at 3 pixels per
// millimetre: 1 when it fits the sheet, else the factor that shrinks it onto it.
double PictureFitFactor(double w, double h, double sheetWidth, double sheetHeight);
// The size in millimetres of a picture of w x h pixels: at its resolution
// when it has one (dpi > 0), else 3 pixels per millimetre fitted to the sheet.
void PictureSizeMm(int w, int h, int dpi, double sheetWidth, double sheetHeight, double& width,
                   double& height);
// The resolution a picture file states in its header (JPEG, PNG, BMP; TIFF
// and the rest through the image reader), 0 when it states none.
int PictureFileDpi(const std::string& path, const QImage& image);

// Reads a Windows metafile: its bytes and its own size in millimetres. A
// plain one (without the placeable header) gets that header with the size
// of its window, or of its figures, at 1440 units per inch. False for a file
// that is no metafile.
bool ReadMetafileSize(const std::string& path, std::string& bytes, double& width, double& height);

// A new raster image (or metafile) of the given size with its top-left corner
// at the sheet's top-left corner, in a new undo step; it becomes the only
// selected object and gCurrentObject. False when it could not be added.
bool PlaceRasterOnSheet(const QImage& picture, double width, double height);
bool PlaceMetafileOnSheet(std::string bytes, double width, double height);

// "&Grafiken..." and "B&itmaps" > "&Importieren...": the picture file at path,
// by its extension: a metafile at its own size, a raster picture by its
// resolution or fitted to the sheet (a PNG brings its alpha channel as a
// mask). An unknown type or an unreadable file is refused with a message and
// changes nothing. Returns true when an object was added.
bool ImportPictureFile(const std::string& path);
// "SVG...", "HPGL-Plotdateien..." and "DXF/DWG als Bild...": the CAD drawing
// at path (DXF, DWG, HPGL, SVG or CGM by its extension) as one metafile. A
// plot or vector graphic keeps its own size in millimetres, shrunk onto the
// sheet when larger; with fitted (a CAD plan, whose unit may be any) the
// picture is as large as the sheet holds it, whatever the drawing's size. A
// file that cannot be read is refused with a message and changes nothing.
bool ImportCadPictureFile(const std::string& path, bool fitted = false);
inline constexpr const char* kMsgPictureTypeUnknown = "Dieser Dateityp kann nicht als Grafik importiert werden.";
inline constexpr const char* kMsgPictureUnreadable = "Die Grafikdatei kann nicht gelesen werden.";
