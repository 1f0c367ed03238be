// Exporting the drawing as a picture (BMP, JPEG, PNG, GIF, TIFF) and copying
// the selection to the clipboard as a bitmap, a metafile or in the
// program's own format.
#pragma once
#include <QImage>
#include <cstdint>
#include <string>

#include "settings/options.h"

inline constexpr const char* kMsgBitmapMemory =
    "Der Speicher reicht nicht zum Durchführen dieser Funktion. Bitte versuchen Sie es mit einer "
    "kleineren Bitmapgröße.";
// The clipboard format of the program's own copies.
inline constexpr const char* kClipboardFormatName = "KRC-Format";
// The largest export picture taken on (32-bit pixels): beyond it the picture
// is refused before any memory is asked for.
inline constexpr int64_t kMaxExportPictureBytes = int64_t{1} << 30;

// Pixels of a sheet of widthMm x heightMm at dpi dots per inch (A4 at 150
// dpi is 1240 x 1754).
void SheetPixelSize(double widthMm, double heightMm, int dpi, int32_t& width, int32_t& height);
// JPEG quality of the "Kompression" choices 0..4: 100, 90, 80, 60, 30.
int JpegQuality(int choice);
// PNG compression level of the choices 0..2: 1, 5, 9.
int PngLevel(int choice);
// Whether a picture of this size may be made.
bool ExportPictureFits(int64_t width, int64_t height);

// Fills the picture white and draws every object at the current zoom and
// view origin.
void RenderDrawingToExportPicture(QImage& picture);
// Renders the export picture for the options: the sheet, the given size
// (the current view fitted into it) or the drawing area's size. Zoom and view
// origin are kept. A null picture when it cannot be had.
QImage RenderExportImage(const TBitmapExportOpt& options);
// Writes the picture by the extension of path (BMP, JPG, PNG, GIF, TIF) with
// the colour and quality choices. A colour choice other than true colour is
// converted to that depth, never written empty. False when nothing was written.
bool WriteExportImage(const QImage& picture, const std::string& path, const TBitmapExportOpt& options);
// The whole image export to path; shows the memory message when the picture
// cannot be had. True when the file was written.
bool ExportImageTo(const std::string& path, const TBitmapExportOpt& options);

// Puts the selection on the clipboard: format 2 as a bitmap, 1 as a metafile
// (SVG on this platform, written through the temporary folder), any other
// value in the program's own format ("krclip.tmp" in the temporary folder,
// announced as "KRC-Format"). The user's objects are never moved or scaled.
bool CopySelectionToClipboard(int format);
// "&Windows Metafile...": the whole drawing as a placeable Windows metafile
// of the active sheet's size, its longer side spanning 32000 logical units,
// the sheet's top-left corner at 0, 0. A file that cannot be written gets a
// message; false then.
bool ExportDrawingAsWmf(const std::string& path);
// The file of the own clipboard format.
std::string ClipboardSymbolFile();
// Pastes the own clipboard format: reads "krclip.tmp" as a symbol. The number
// of objects inserted (0 when the clipboard holds none of it).
int32_t PasteOwnClipboardFormat();
