// Printing the drawing (see printing.h).
#include "render/printing.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/printer.h"
#include "render/rasterimages.h"
#include "render/renderer.h"
#include "render/sheetframe.h"
#include "state/display.h"
#include "state/files.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/view.h"

namespace {

// Plans how sheets or the selection fall onto printer pages, asks the user what has to be asked,
// and sends each page to the renderer. PrintDrawing plans all jobs before a document is begun, and
// PrintJobs then walks through sheets, tile columns and tile rows. The scale, offsets, tile
// position and origin reach the page painters through gPrint globals, so they must be set before
// PrintPage runs. World lengths are millimetres and become pixels when divided by
// gPrintMmPerPixel. PrintDrawing puts the sheet, workspace and printing state back, also after a
// failure.
constexpr platform::ColourRef kPrintBlack = 0, kPrintWhite = 0xFFFFFF;

// Sheet i becomes the active one for its pages: its place and size come
// from the sheet table, where the objects drawn on it lie.
void ActivateSheet(int32_t i) {
  // A number outside the table leaves the active sheet as it is.
  if (i < 1 || i > kSheetTableSize) return;
  gCurrentSheet = i;
  gSheetLeft = gSheets[i].Left;
  gSheetTop = gSheets[i].Top;
  gSheetWidth = gSheets[i].Width;
  gSheetHeight = gSheets[i].Height;
}

int64_t RoundPrint(double v) { return platform::Round(v); }

// Division rounded up: 10 by 5 gives 2, 11 by 5 gives 3. A divisor of 0 or less gives 1.
int64_t CeilDiv(int64_t a, int64_t b) { return b > 0 ? (a + b - 1) / b : 1; }

// The band budget of the raster method by the setting "Segmente".
double BandBudget() {
  // PrintPageInBands divides the budget by the page width and by 3, so a smaller budget means
  // lower and more numerous bands. Settings other than 0 and 2 share the middle value.
  switch (gPrintBandSize) {
    case 0: return 32000000.0;
    case 2: return 1000000.0;
    default: return 8000000.0;
  }
}

// One sheet (or the selection) to print: its area and the layout on the printer.
struct TSheetJob {
  // Stays 1 for a selection, for which PrintJobs activates no sheet.
  int32_t sheet = 1;
  int32_t width = 0, height = 0;      // whole millimetres
  // Decides the orientation when the print is not fitted to the page. For a selection this is the
  // active sheet's size, not the size of the area.
  int32_t sheetWidth = 0, sheetHeight = 0;
  double originX = 0, originY = 0;    // world millimetres
  TPrintLayout layout;
};

void ApplyLayout(const TPrintLayout& l) {
  gPrintMmPerPixel = l.mmPerPixel;
  gPrintOffsetX = l.offsetX;
  gPrintOffsetY = l.offsetY;
  gPrintTilesAcross = l.across;
  gPrintTilesDown = l.down;
}

// Draws corner marks 10 mm long only along edges where another tile adjoins. j is the column and k
// the row, both from 1, so the first column has none on its left and the last none on its right.
void DrawTileMarks(platform::Canvas& c, int j, int k, int w, int h) {
  const int m = static_cast<int>(RoundPrint(10 / gPrintMmPerPixel));
  c.SetPen(kPrintBlack, 1, platform::PenStyle::Solid);
  auto line = [&](int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
  };
  if (j > 1) line(1, m, 1, 1), line(1, h - m, 1, h - 1);
  if (j < gPrintTilesAcross) line(w - 1, m, w - 1, 1), line(w - 1, h - m, w - 1, h - 1);
  if (k > 1) line(1, 1, m, 1), line(w - 1, 1, w - m, 1);
  if (k < gPrintTilesDown) line(1, h - 1, m, h - 1), line(w - 1, h - 1, w - m, h - 1);
}

// The raster method: the page in white bands of a bitmap, each drawn by the
// renderer and put onto the page as a picture.
void PrintPageInBands(platform::Canvas& page, int pageW, int pageH, double originX, double originYExact,
                      int dpi) {
  // Stays set for the rest of the print; PrintDrawing clears it at the end.
  if (gPrintForPdf && dpi > 300) gPdfPenMinimum = 1;
  const double mm = gPrintMmPerPixel;
  // The row count is a multiple of 8. A page 4960 pixels wide with a budget of 8000000 gives 8 *
  // 537 = 4296 rows.
  int64_t rows = 8 * static_cast<int64_t>(BandBudget() / pageW / 3);
  const int32_t bandOriginX = static_cast<int32_t>(
      RoundPrint(RoundPrint(gPrintOffsetX) + gPrintTileX * mm + gPrintOriginX));
  int64_t bands = 1;
  if (pageH < rows) {
    rows = pageH;
  } else {
    // The renderer takes band origins in whole millimetres. A band height close to whole
    // millimetres keeps the rounded origins in step with the pixel rows, which would otherwise
    // show as shifts between bands. At 600 dpi, 4296 rows are 181.9 mm, which becomes 182 mm or
    // 4299 rows.
    rows = std::max<int64_t>(
        1, RoundPrint(RoundPrint(rows * mm) / mm));  // a whole number of millimetres
    // The extra band makes up for a ratio rounded down: 6000 rows in bands of 4299 give 1.4,
    // rounded to 1, and the second band covers the last 1701 rows.
    bands = RoundPrint(static_cast<double>(pageH) / rows) + 1;
  }
  QImage band(pageW, static_cast<int>(rows), QImage::Format_RGB32);
  // A QImage that gets no memory is null instead of throwing. The exception makes PrintDrawing
  // abort the job.
  if (band.isNull()) throw std::bad_alloc();
  gPrintBandBytes = band.sizeInBytes();
  gPrintBandCount = bands;
  platform::Canvas* const savedBandCanvas = gPMultiImage1Canvas;
  for (int64_t b = 0; b < bands; ++b) {
    const int32_t originY = static_cast<int32_t>(RoundPrint(originYExact + b * rows * mm));
    {
      // This canvas ends with the inner block, before the bitmap is passed on as a picture. The
      // global points to it only while the objects are drawn and is put back on both ways out, or
      // it would point to a destroyed canvas.
      platform::Canvas bc(band);
      bc.FillRect(0, 0, pageW, static_cast<int>(rows), kPrintWhite);
      gPMultiImage1Canvas = &bc;
      try {
        DrawObjects(bc, 0, gObjectCount, bandOriginX, originY, pageW, static_cast<int32_t>(rows), 0, 0, pageW,
                    static_cast<int32_t>(rows), mm, gDrawingScale);
      } catch (...) {
        gPMultiImage1Canvas = savedBandCanvas;
        throw;
      }
      gPMultiImage1Canvas = savedBandCanvas;
    }
    QImage picture = band;
    const double top = static_cast<double>(b * rows);
    DrawRasterImage(page, 0, 0, top, pageW, top, 0, top + rows, picture, 0);
  }
}

void PrintPage(platform::Printer& printer, platform::Canvas& page, int j, int k, bool tiled) {
  const int pageW = printer.PageWidth(), pageH = printer.PageHeight();
  const double mm = gPrintMmPerPixel;
  // The world position of the page's top left pixel. At 300 dpi a second column behind a page 2400
  // pixels wide starts 203.2 mm further right.
  const double originXExact = gPrintOriginX + gPrintTileX * mm + gPrintOffsetX;
  const double originYExact = gPrintOriginY + gPrintTileY * mm + gPrintOffsetY;
  if (gPrintRasterInProgram) {
    PrintPageInBands(page, pageW, pageH, originXExact, originYExact, printer.DpiX());
  } else {
    DrawObjects(page, 0, gObjectCount, static_cast<int32_t>(RoundPrint(originXExact)),
                static_cast<int32_t>(RoundPrint(originYExact)), pageW, pageH, 0, 0, pageW, pageH,
                mm, gDrawingScale);
  }
  // Frame and tile marks go straight onto the page after the objects, with either method, so they
  // lie on top and are not part of the bands.
  PrintSheetFrame(page);
  if (gPrintTileMarks && tiled && !gPrintFitToPage) DrawTileMarks(page, j, k, pageW, pageH);
}

// Whether this print rasterises in the program (asks for method 1 when the
// drawing carries transparency).
bool ChooseRasterMethod() {
  // Method 2 needs no look at the objects. Method 1 asks the user if there is transparency, and No
  // keeps the driver's method. Other settings follow the transparency result without asking.
  if (gPrintMethod == 2) return true;
  uint8_t layer = 0;
  UpdateTransparencyNeeded([&](int32_t i) { return ShouldDrawObject(i, gPaintBoxCanvas, layer); });
  if (gPrintMethod != 1) return gTransparencyNeeded == 1;
  if (gTransparencyNeeded != 1) return false;
  return platform::ShowMessage(platform::MsgType::Warning,
                               "Das Drucken von transparenten Objekten ist mit der aktuell eingestellten "
                               "Druckmethode \"Rastern im Druckertreiber\" nicht möglich. Soll für diesen "
                               "Ausdruck die Druckmethode \"Rastern in Kelvora\" verwendet werden?",
                               platform::MsgButtons::YesNo) == platform::MsgResult::Yes;
}

// The sheets (or the selection) of the print with their areas and layouts.
std::vector<TSheetJob> PlanJobs(platform::Printer& printer, int32_t first, int32_t last) {
  std::vector<TSheetJob> jobs;
  if (gPrintSelectedOnly) {
    // Must come first, as the area is taken from the extents it computes.
    ComputeSelectionExtents();
    TSheetJob job;
    // With the origin 1 mm before the minimum, a selection from 10 to 60 gets origin 9 and width
    // 51, so the area runs from 9 to 60.
    job.width = static_cast<int32_t>(RoundPrint(gSelectionMaxX - gSelectionMinX + 1));
    job.height = static_cast<int32_t>(RoundPrint(gSelectionMaxY - gSelectionMinY + 1));
    job.originX = gSelectionMinX - 1;
    job.originY = gSelectionMinY - 1;
    job.sheetWidth = gSheetWidth;
    job.sheetHeight = gSheetHeight;
    jobs.push_back(job);
  } else {
    for (int32_t i = std::max(first, 1); i <= std::min(last, kSheetTableSize); ++i) {
      TSheetJob job;
      job.sheet = i;
      // The active sheet is read from the live globals, the others from the table.
      const bool active = gSheetCount <= 1 || i == gCurrentSheet;
      job.width = active ? gSheetWidth : gSheets[i].Width;
      job.height = active ? gSheetHeight : gSheets[i].Height;
      job.originX = active ? gSheetLeft : gSheets[i].Left;
      job.originY = active ? gSheetTop : gSheets[i].Top;
      job.sheetWidth = job.width;
      job.sheetHeight = job.height;
      jobs.push_back(job);
    }
  }
  for (TSheetJob& job : jobs) {
    // Thrown before the document is begun, so an empty area prints nothing at all.
    if (job.width < 1 || job.height < 1) throw std::runtime_error("empty print area");
    // This call turns the printer, which is left in the orientation of the last job. AskQuestions
    // and PrintJobs therefore set it again.
    job.layout = ComputePrintLayout(printer, job.width, job.height, job.sheetWidth, job.sheetHeight,
                                    gPrintFitToPage != 0);
  }
  return jobs;
}

// Asks what the print needs asked; false when the user declines.
bool AskQuestions(platform::Printer& printer, std::vector<TSheetJob>& jobs, bool savedLandscape) {
  int64_t pages = 0;
  bool tiled = false;
  for (const TSheetJob& job : jobs) {
    pages += job.layout.Pages();
    tiled = tiled || job.layout.Pages() >= 2;
  }
  // One job with two or more pages is enough to ask, with the pages of all jobs added up. The
  // orientation is then not looked at.
  if (tiled)
    return platform::ShowMessage(platform::MsgType::Confirmation,
                                 "Kelvora wird jetzt " + std::to_string(pages) +
                                     " Seiten drucken. Wollen Sie das wirklich?",
                                 platform::MsgButtons::YesNo) == platform::MsgResult::Yes;
  TSheetJob& job = jobs.front();
  printer.SetLandscape(job.layout.landscape);
  if (job.layout.landscape == savedLandscape) return true;
  platform::ShowMessage(platform::MsgType::Confirmation, "Ausrichtung wurde geändert", platform::MsgButtons::YesNo);
  if (gPrintFitToPage) return true;
  // About 1 mm in pixels: 12 pixels at 300 dpi.
  const double tolerance = printer.DpiX() / 25.0;
  const int64_t w = RoundPrint(job.width / job.layout.mmPerPixel),
                h = RoundPrint(job.height * printer.DpiY() / 25.4);
  // The printer still has the job's orientation, so height is compared with paper width and width
  // with paper height to see whether the area also fits the other way round.
  if (h <= printer.PhysicalWidth() + tolerance && w <= printer.PhysicalHeight() + tolerance) {
    platform::ShowMessage(platform::MsgType::Confirmation, "Ausrichtung wieder hergestellt",
                          platform::MsgButtons::YesNo);
    for (TSheetJob& j : jobs) j.layout.landscape = savedLandscape;
    printer.SetLandscape(savedLandscape);
  }
  return true;
}

// A print into a file says why the file could not be written; the old
// file of that name is then unchanged.
std::string WithReason(const std::string& text, const platform::Printer& printer) {
  if (printer.FailureReason().empty()) return text;
  return text + "\nDie Datei \"" + printer.PdfFile() + "\" konnte nicht gespeichert werden: " + printer.FailureReason();
}

void PrintJobs(platform::Printer& printer, std::vector<TSheetJob>& jobs) {
  // The orientation must be set before a page begins: here for the first page, below before
  // NewPage for each later sheet.
  printer.SetLandscape(jobs.front().layout.landscape);
  const std::string title = gSaveDialogFileName.empty() ? "Kelvora" : gSaveDialogFileName;
  if (!printer.BeginDoc(title)) {
    platform::ShowMessage(platform::MsgType::Error, WithReason("Der Druck konnte nicht gestartet werden.", printer));
    return;
  }
  platform::Canvas* page = printer.PageCanvas();
  gPrinterCanvas = page;
  for (size_t s = 0; s < jobs.size(); ++s) {
    const TSheetJob& job = jobs[s];
    // BeginDoc has already opened the first page, so only later sheets need a new one.
    if (s > 0) {
      printer.SetLandscape(job.layout.landscape);  // takes effect on the new page
      printer.NewPage();
    }
    if (!gPrintSelectedOnly && gSheetCount > 1) ActivateSheet(job.sheet);
    // PrintSheetFrame takes these as the width and height of its frame, so they must be the job's
    // area.
    gWorkspaceWidth = job.width;
    gWorkspaceHeight = job.height;
    gPrintOriginX = job.originX;
    gPrintOriginY = job.originY;
    ApplyLayout(job.layout);
    gPrintPaperHeightMm = printer.DpiY() > 0 ? printer.PhysicalHeight() * 25.4 / printer.DpiY() : 0.0;
    const int pageW = printer.PageWidth(), pageH = printer.PageHeight();
    const bool tiled = job.layout.Pages() > 1;
    gPrintTileX = 0;
    // Pages come column by column, and a new page is asked for only between tiles. Two columns of
    // three rows need two calls in each column and one between the columns, five for six pages.
    // The tile position counts pixels, not pages.
    for (int j = 1; j <= gPrintTilesAcross; ++j) {
      gPrintTileY = 0;
      for (int k = 1; k <= gPrintTilesDown; ++k) {
        PrintPage(printer, *page, j, k, tiled);
        gPrintTileY += pageH;
        if (k < gPrintTilesDown) printer.NewPage();
      }
      gPrintTileX += pageW;
      if (j < gPrintTilesAcross) printer.NewPage();
    }
  }
  gPrinterCanvas = nullptr;
  if (!printer.EndDoc())
    platform::ShowMessage(platform::MsgType::Error, WithReason("Der Druck konnte nicht beendet werden.", printer));
}

}  // namespace

// Finds the scale, orientation, offsets and page counts for one area. A fitted print takes one
// page, an area that fits the paper takes one at true size, and the rest is tiled. Sizes are read
// after each SetLandscape because they depend on it, and the printer is left in the chosen
// orientation.
TPrintLayout ComputePrintLayout(platform::Printer& printer, int32_t width, int32_t height, int32_t sheetWidth,
                                int32_t sheetHeight, bool fitToPage) {
  TPrintLayout l;
  const int r = printer.DpiX(), ry = printer.DpiY();
  if (r <= 0 || ry <= 0) throw std::runtime_error("printer without resolution");
  if (fitToPage) {
    l.landscape = height < width;
    printer.SetLandscape(l.landscape);
    const int pw = printer.PageWidth(), ph = printer.PageHeight();
    if (pw <= 0 || ph <= 0) throw std::runtime_error("printer without page");
    // The larger ratio makes both directions fit, with 2 mm to spare. An area of 297 x 210 mm on
    // 3300 x 2400 pixels gives 0.0906 and 0.0883, so 0.0906 is used.
    l.mmPerPixel = std::max((height + 2.0) / ph, (width + 2.0) / pw);
    return l;
  }
  l.landscape = sheetHeight < sheetWidth;
  printer.SetLandscape(l.landscape);
  l.mmPerPixel = 25.4 / r;
  // Heights go by the vertical resolution.
  const int64_t w = RoundPrint(width / l.mmPerPixel), h = RoundPrint(height * ry / 25.4);
  const double tolerance = r / 25.0;
  // Tested against the whole paper, not the printable page, so a sheet of the paper's own size is
  // not tiled for its margins.
  if (w <= printer.PhysicalWidth() + tolerance && h <= printer.PhysicalHeight() + tolerance) {
    if (!gIgnorePrinterOffsets) {
      // Page pixels begin at the printable corner. Moving the origin by the unprintable margin
      // keeps the drawing in its true place on the paper.
      l.offsetX = printer.PhysicalOffsetX() * l.mmPerPixel;
      l.offsetY = printer.PhysicalOffsetY() * 25.4 / ry;
    }
    return l;
  }
  // Tiled: the orientation that needs fewer pages, portrait on a tie. An
  // area that fills its pages exactly takes no extra column or row.
  int64_t across[2], down[2];
  // Index 0 is portrait, 1 landscape. An area of 5000 x 3000 pixels needs 3 x 1 portrait pages of
  // 2400 x 3300 but 2 x 2 landscape ones, so portrait wins.
  for (int o = 0; o < 2; ++o) {
    printer.SetLandscape(o == 1);
    const int pw = printer.PageWidth(), ph = printer.PageHeight();
    if (pw <= 0 || ph <= 0) throw std::runtime_error("printer without page");
    across[o] = CeilDiv(w, pw);
    down[o] = CeilDiv(h, ph);
  }
  // If one orientation needs just a single page, the area's own shape decides and the page counts
  // keep their defaults.
  if (across[0] * down[0] < 2 || across[1] * down[1] < 2) {
    l.landscape = height < width;
  } else {
    l.landscape = across[1] * down[1] < across[0] * down[0];
    l.across = static_cast<int32_t>(across[l.landscape]);
    l.down = static_cast<int32_t>(down[l.landscape]);
  }
  printer.SetLandscape(l.landscape);
  return l;
}

void PrintDrawing(int32_t first, int32_t last) {
  platform::Printer& printer = platform::ProgramPrinter();
  // Read before PlanJobs, which turns the printer; AskQuestions compares against this value.
  const bool savedLandscape = printer.Landscape();
  gPrintBusy = 1;
  const double savedScale = gDrawingScale;
  const int32_t savedWorkspaceWidth = gWorkspaceWidth, savedWorkspaceHeight = gWorkspaceHeight;
  const uint8_t savedPrinting = gPrinting;
  gPrinting = 1;
  bool waiting = false;
  const int32_t savedSheet = gCurrentSheet, savedLeft = gSheetLeft, savedTop = gSheetTop;
  const int32_t savedWidth = gSheetWidth, savedHeight = gSheetHeight;
  try {
    // An empty drawing starts no job but still passes through the restoring below.
    if (gObjectCount > 0) {
      std::vector<TSheetJob> jobs = PlanJobs(printer, first, last);
      gPrintRasterInProgram = ChooseRasterMethod() ? 1 : 0;
      if (AskQuestions(printer, jobs, savedLandscape)) {
        Host().ShowWaitCursor(true);
        waiting = true;
        PrintJobs(printer, jobs);
      }
    }
  } catch (...) {
    // The job ends unprinted; the values below go back all the same.
    printer.Abort();
  }
  // An exception in PrintJobs skips its own reset of this pointer.
  gPrinterCanvas = nullptr;
  // Only needed if printing ended on another sheet than the one active before.
  if (gCurrentSheet != savedSheet) {
    gCurrentSheet = savedSheet;
    gSheetLeft = savedLeft, gSheetTop = savedTop, gSheetWidth = savedWidth, gSheetHeight = savedHeight;
  }
  gWorkspaceWidth = savedWorkspaceWidth;
  gWorkspaceHeight = savedWorkspaceHeight;
  gPrintOriginX = gPrintOriginY = 0;
  Host().ebenenanzeige();
  gDrawingScale = savedScale;
  if (waiting) Host().ShowWaitCursor(false);
  gPrinting = savedPrinting;
  gPrintBusy = 0;
  gPdfPenMinimum = 0;
}

void PrintSheetFrame(platform::Canvas& canvas) {
  // A scale of 0, as ResetPrintState leaves it, draws nothing and keeps the divisions below from
  // dividing by zero.
  if (!gSheetBorderShown || !(gPrintMmPerPixel > 0)) return;
  const double mm = gPrintMmPerPixel;
  // Half the width of the 0.25 mm pen, in pixels. Moving lines inwards by it keeps their full
  // width inside the sheet's edge.
  const double h = 0.25 / mm / 2;
  const double W = gWorkspaceWidth, H = gWorkspaceHeight;
  // Takes a in millimetres and d in pixels. The tile position is subtracted as whole pixels after
  // rounding, so a line crossing two pages lands on matching pixels on both.
  auto X = [&](double a, double d) {
    return static_cast<int>(RoundPrint(a / mm + d) - RoundPrint(gPrintOffsetX / mm) - gPrintTileX);
  };
  auto Y = [&](double a, double d) {
    return static_cast<int>(RoundPrint(a / mm + d) - RoundPrint(gPrintOffsetY / mm) - gPrintTileY);
  };
  canvas.SetPen(kPrintBlack, static_cast<int>(RoundPrint(0.25 / mm)), platform::PenStyle::Solid);
  auto line = [&](int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  };
  auto outline = [&](int l, int t, int r, int b) {
    canvas.MoveTo(l, t);
    canvas.LineTo(r, t);
    canvas.LineTo(r, b);
    canvas.LineTo(l, b);
    canvas.LineTo(l, t);
  };
  outline(X(0, h), Y(0, h), X(W, -h), Y(H, -h));
  const bool landscape = W > H;
  const bool small = gSheetWidth < 300 && gSheetHeight < 300;
  const bool marginSwitch = small && gSheetHeight <= gSheetWidth && gFilingMarginLeft != 0;
  // Chooses whether the 20 mm margin is on the left or at the top. A sheet of 210 x 297 or 420 x
  // 297 has it on the left, one of 594 x 841 at the top. A 297 x 210 sheet has it at the top
  // unless gFilingMarginLeft moves it to the left.
  if ((landscape != small) != marginSwitch) outline(X(20, h), Y(5, h), X(W - 5, -h), Y(H - 5, -h));
  else outline(X(5, h), Y(20, h), X(W - 5, -h), Y(H - 5, -h));

  // Folding marks are 5 mm ticks on both opposite edges, not lines across the sheet.
  auto vertical = [&](double x) {
    line(X(x, 0), Y(0, h), X(x, 0), Y(5, h));
    line(X(x, 0), Y(H, -h), X(x, 0), Y(H - 5, -h));
  };
  auto horizontal = [&](double y) {
    line(X(0, h), Y(y, 0), X(5, h), Y(y, 0));
    line(X(W, -h), Y(y, 0), X(W - 5, -h), Y(y, 0));
  };
  if (landscape) {
    for (float x : FoldingMarkOffsets(gWorkspaceWidth)) vertical(x);
    if (H > 300)
      for (double y = H - 297; y >= 0; y -= 297) horizontal(y);
  } else if (W < H) {
    // A square area matches neither branch and gets no folding marks.
    for (float y : FoldingMarkOffsets(gWorkspaceHeight)) horizontal(y);
    if (W > 300) {
      double t = W;
      // With one row of pages and a width within 50 mm of the paper height or above it, the marks
      // are counted from the paper height. A width of 594 on 610 mm gives 313 and 16 instead of
      // 297 and 0.
      if (gPrintTilesDown == 1 && W + 50 > gPrintPaperHeightMm) t = gPrintPaperHeightMm;
      for (double x = t - 297; x >= 0; x -= 297) vertical(x);
    }
  }
}

void ResetPrintState() {
  gPrintFitToPage = gPrintTileMarks = 0;
  gPrintBusy = gPrintRasterInProgram = 0;
  gPrintMmPerPixel = gPrintOffsetX = gPrintOffsetY = 0.0;
  // One, not zero: the page loops count from 1 up to these values.
  gPrintTilesAcross = gPrintTilesDown = 1;
  gPrintTileX = gPrintTileY = 0;
  gPrintOriginX = gPrintOriginY = 0.0;
  gPrintPaperHeightMm = 0.0;
  gPrintBandBytes = gPrintBandCount = 0;
}
