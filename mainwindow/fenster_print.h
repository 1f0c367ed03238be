// The print commands of the main window: "&Drucken...", "An&gepasst
// drucken...", "Drucker &einrichten..." and the print settings dialog of the
// options menu.
#pragma once
#include <functional>

namespace platform {
class Printer;
}

// What the print dialog offers and what the user chose.
struct TPrintChoice {
  enum Range { All, Pages, Selection };
  bool selectionOffered = false;  // objects are selected
  bool pagesOffered = false;      // two or more sheets: "pages" are sheets
  int minPage = 1, maxPage = 1;
  Range range = All;
  int from = 1, to = 1;
};

// Shows the print dialog for the printer with the choice preset; true when
// confirmed, the choice then holding the range. Tests replace it; an empty
// function restores the system's print dialog.
using TPrintDialogRunner = std::function<bool(platform::Printer&, TPrintChoice&)>;
void SetPrintDialogRunner(TPrintDialogRunner runner);

// Shows the printer set-up dialog for the printer; true when confirmed. Tests
// replace it; an empty function restores the system's page set-up dialog.
using TPrinterSetupRunner = std::function<bool(platform::Printer&)>;
void SetPrinterSetupRunner(TPrinterSetupRunner runner);
