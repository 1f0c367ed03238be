// The printer's page against the sheet: the sheet of the printable-page mode
// and the margins the printer cannot print on.
#include "render/printerpage.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRectF>
#include <stdexcept>

#include "platform/numbers.h"
#include "state/settings.h"
#include "state/sheets.h"

// Compares the default printer's page with the sheet in whole millimetres and leaves the result in
// the sheet, margin and offset globals. The margins start at 0, so an early return means none. In
// the printable-page mode the sheet becomes the printable area less 2 mm, and the test for exactly
// that difference then ends the work. Otherwise each axis is judged by itself. Any exception ends
// in the same 10 mm margins as having no printer.
void ReadPrinterPageGeometry() {
  gUnprintableLeft = gUnprintableRight = gUnprintableTop = gUnprintableBottom = 0;
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    // No printer: the margins of a common printer.
    gUnprintableLeft = gUnprintableRight = gUnprintableTop = gUnprintableBottom = 10;
    return;
  }
  try {
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    if (!gSheetIsPrintablePage)
      printer.setPageOrientation(gSheetHeight < gSheetWidth ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    const double px = printer.logicalDpiX() / 25.4;
    const double py = printer.logicalDpiY() / 25.4;
    if (px <= 0 || py <= 0) throw std::runtime_error("printer without resolution");
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    if (gSheetIsPrintablePage) {
      gSheetWidth = static_cast<int32_t>(platform::Round(page.width() / px)) - 2;
      gSheetHeight = static_cast<int32_t>(platform::Round(page.height() / py)) - 2;
    }
    // A sheet larger than the paper keeps margins of 0.
    if (platform::Round(paper.width() / px) < gSheetWidth ||
        platform::Round(paper.height() / py) < gSheetHeight)
      return;
    const int32_t w = static_cast<int32_t>(platform::Round(page.width() / px));
    const int32_t h = static_cast<int32_t>(platform::Round(page.height() / py));
    if (w == gSheetWidth + 2 && h == gSheetHeight + 2) return;
    gIgnorePrinterOffsets = 0;
    if (w < gSheetWidth) {
      // With a 210 mm sheet, a 200 mm page and a page starting 5 mm into the paper, the left
      // margin is 5 and the right one 210 - 200 - 5 = 5.
      gUnprintableLeft = static_cast<int32_t>(platform::Round((page.left() - paper.left()) / px));
      gUnprintableRight = gSheetWidth - w - gUnprintableLeft;
    } else {
      gUnprintableLeft = gUnprintableRight = 0;
      // One axis on which the page covers the sheet is enough to set this for both.
      gIgnorePrinterOffsets = 1;
    }
    if (h < gSheetHeight) {
      gUnprintableTop = static_cast<int32_t>(platform::Round((page.top() - paper.top()) / py));
      gUnprintableBottom = gSheetHeight - h - gUnprintableTop;
      return;
    }
    gUnprintableTop = gUnprintableBottom = 0;
    gIgnorePrinterOffsets = 1;
  } catch (...) {
    gUnprintableLeft = gUnprintableRight = gUnprintableTop = gUnprintableBottom = 10;
  }
}
