// Printing: a range of sheets (or only the selected objects) onto the
// program's printer, each sheet at its real size tiled over as many pages as
// it needs, or fitted onto one page. Pages are drawn by DrawObjects straight
// onto the printer canvas (the printer rasterises) or into white horizontal
// bands of a bitmap that goes onto the page as a picture; each page then gets
// the sheet's border, frame and folding marks, and tiled pages short marks at
// their corners.
#pragma once
#include <cstdint>

namespace platform {
class Canvas;
class Printer;
}  // namespace platform

// --- The print command's switches ------------------------------------------

// "An&gepasst drucken...": each sheet scaled onto one page.
inline uint8_t gPrintFitToPage = 0;
// Short marks at the corners of tiled pages.
inline uint8_t gPrintTileMarks = 0;

// --- State of a running print (shared with PrintSheetFrame) ------------------

inline uint8_t gPrintBusy = 0;
// 1 when this print rasterises in the program, 0 when the printer draws.
inline uint8_t gPrintRasterInProgram = 0;
// Millimetres per printer pixel: the world units per pixel of the pages.
inline double gPrintMmPerPixel = 0.0;
// The printer's offsets of the printable page on the paper (millimetres), or 0.
inline double gPrintOffsetX = 0.0;
inline double gPrintOffsetY = 0.0;
// Page columns and rows of the sheet being printed.
inline int32_t gPrintTilesAcross = 1;
inline int32_t gPrintTilesDown = 1;
// The current page's place within the print area (printer pixels).
inline int32_t gPrintTileX = 0;
inline int32_t gPrintTileY = 0;
// The print area's top-left corner (world millimetres).
inline double gPrintOriginX = 0.0;
inline double gPrintOriginY = 0.0;
// The paper's height in millimetres (for the folding marks of portrait sheets).
inline double gPrintPaperHeightMm = 0.0;
// Bytes of the band bitmap of the last raster page, and the bands it took.
inline int64_t gPrintBandBytes = 0;
inline int64_t gPrintBandCount = 0;

// The layout of one sheet on the printer.
struct TPrintLayout {
  bool landscape = false;
  double mmPerPixel = 0.0;
  int32_t across = 1, down = 1;
  double offsetX = 0.0, offsetY = 0.0;
  int32_t Pages() const { return across * down; }
};

// Works out orientation, scale, offsets and page counts for a print area of
// width x height millimetres (the sheet's own size decides the orientation of
// a real-size print), setting the printer's orientation on the way. An area
// that fits the pages exactly takes exactly that many (no blank extra page).
TPrintLayout ComputePrintLayout(platform::Printer& printer, int32_t width, int32_t height, int32_t sheetWidth,
                                int32_t sheetHeight, bool fitToPage);

// Prints sheets first..last (1-based) of the drawing, or the selection while
// gPrintSelectedOnly is set, on the program's printer. Asks before printing
// two or more pages; reports only through message boxes. The active sheet,
// the workspace size and the drawing scale are put back afterwards, also
// when a failure ends the job unprinted.
void PrintDrawing(int32_t first, int32_t last);

// Draws the parts of the sheet's border, frame and folding marks that fall on
// the current page (nothing while the sheet border is switched off).
void PrintSheetFrame(platform::Canvas& canvas);

// Puts the print state back to its start values.
void ResetPrintState();
