// The printer's page against the sheet.
#pragma once

// Sheet size in the printable-page mode or printer orientation, and the
// unprintable margins; all margins 10 mm without a printer.
void ReadPrinterPageGeometry();
