// The print commands of the main window (see fenster_print.h).
#include "mainwindow/fenster_print.h"

#include <QAbstractPrintDialog>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "commands/filecommands.h"
#include "kernel/selectionstate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "platform/inifile.h"
#include "platform/printer.h"
#include "render/druckeinstellungen_unit.h"
#include "render/printerpage.h"
#include "render/printing.h"
#include "render/renderer.h"
#include "settings/settingsfile.h"
#include "state/display.h"
#include "state/files.h"
#include "state/settings.h"
#include "state/sheets.h"

namespace {

TPrintDialogRunner& Runner() {
  static TPrintDialogRunner runner;
  return runner;
}

TPrinterSetupRunner& SetupRunner() {
  static TPrinterSetupRunner runner;
  return runner;
}

// Writes the printer's name and the paper chosen into the settings file, when
// there is one.
void StoreActivePrinter(const platform::Printer& printer) {
  const std::string settings = SettingsFileName();
  if (settings.empty()) return;
  try {
    platform::IniFile ini(settings);
    ini.WriteString("Druckereinstellungen", "Aktiver Drucker)", printer.Name());
    if (gPrinterPaperWidth > 0 && gPrinterPaperHeight > 0) {
      ini.WriteFloat("Druckereinstellungen", "Papierbreite", gPrinterPaperWidth);
      ini.WriteFloat("Druckereinstellungen", "Papierhöhe", gPrinterPaperHeight);
      ini.WriteString("Druckereinstellungen", "Papier für Zeichnung", gPrinterPaperDrawing);
      ini.WriteInteger("Druckereinstellungen", "Papier für Blattbreite", gPrinterPaperSheetWidth);
      ini.WriteInteger("Druckereinstellungen", "Papier für Blatthöhe", gPrinterPaperSheetHeight);
    }
    WriteSettingsFile(ini, settings);
  } catch (...) {
    // The file keeps the printer it named.
  }
}

// Whether the paper of the last set-up was chosen for this drawing on this sheet.
bool PaperChosenForThisDrawing() {
  return gPrinterPaperWidth > 0 && gPrinterPaperHeight > 0 &&
         gPrinterPaperDrawing == gSaveDialogFileName &&
         gPrinterPaperSheetWidth == gSheetWidth && gPrinterPaperSheetHeight == gSheetHeight;
}

// The paper the user chose in a set-up for this drawing, also after a
// restart; otherwise the set-up and the print propose the sheet's paper when
// the sheet is one of the ISO A sizes, so that an A3 drawing is not set up
// or printed on A4, and else the printer's own paper, never the paper chosen
// for another drawing. Both start
// in the sheet's orientation unless the sheet follows the page.
void ProposePaper(platform::Printer& printer) {
  if (!gSheetIsPrintablePage) printer.SetLandscape(gSheetHeight < gSheetWidth);
  if (PaperChosenForThisDrawing()) {
    printer.SetPaperSize(gPrinterPaperWidth, gPrinterPaperHeight);
    return;
  }
  static constexpr int kSizesA[][2] = {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}};
  const int shortSide = std::min(gSheetWidth, gSheetHeight), longSide = std::max(gSheetWidth, gSheetHeight);
  for (const auto& a : kSizesA) {
    if (std::abs(shortSide - a[0]) <= 1 && std::abs(longSide - a[1]) <= 1) {
      printer.SetPaperSize(a[0], a[1]);
      return;
    }
  }
  // Another sheet: the printer's own paper, not one chosen for another drawing.
  printer.SetDefaultPaperSize();
}

// The PDF file a print proposes: beside the drawing and named after it; for
// a drawing without a name "Zeichnung1.pdf" in the folder of the drawing
// opened last, or in the home folder.
std::string ProposedPdfFile() {
  if (!gSaveDialogFileName.empty()) {
    const QFileInfo drawing(QString::fromStdString(gSaveDialogFileName));
    return QDir(drawing.absolutePath()).filePath(drawing.completeBaseName() + ".pdf").toStdString();
  }
  const QString folder = gDrawingFolder.empty() ? QDir::homePath() : QString::fromStdString(gDrawingFolder);
  return QDir(folder).filePath("Zeichnung1.pdf").toStdString();
}

bool SystemPrintDialog(platform::Printer& printer, TPrintChoice& choice) {
  QPrintDialog dialog(&printer.Device(), Fenster);
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile;
  if (choice.selectionOffered) options |= QAbstractPrintDialog::PrintSelection;
  if (choice.pagesOffered) options |= QAbstractPrintDialog::PrintPageRange;
  dialog.setOptions(options);
  if (choice.pagesOffered) {
    dialog.setMinMax(choice.minPage, choice.maxPage);
    dialog.setFromTo(choice.from, choice.to);
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
  } else {
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection: choice.range = TPrintChoice::Selection; break;
    case QAbstractPrintDialog::PageRange:
      choice.range = TPrintChoice::Pages;
      choice.from = dialog.fromPage();
      choice.to = dialog.toPage();
      break;
    default: choice.range = TPrintChoice::All; break;
  }
  return true;
}

}  // namespace

void SetPrintDialogRunner(TPrintDialogRunner runner) { Runner() = std::move(runner); }

void SetPrinterSetupRunner(TPrinterSetupRunner runner) { SetupRunner() = std::move(runner); }

void TFenster::DruckerInstallation1Click() {
  platform::Printer& printer = platform::ProgramPrinter();
  ProposePaper(printer);
  bool accepted = false;
  if (SetupRunner()) {
    accepted = SetupRunner()(printer);
  } else {
    QPageSetupDialog dialog(&printer.Device(), this);
    accepted = dialog.exec() == QDialog::Accepted;
  }
  // The paper chosen stays for this drawing's next set-up and print, also
  // after a restart.
  if (accepted) {
    printer.PaperSize(gPrinterPaperWidth, gPrinterPaperHeight);
    gPrinterPaperDrawing = gSaveDialogFileName;
    gPrinterPaperSheetWidth = gSheetWidth;
    gPrinterPaperSheetHeight = gSheetHeight;
  }
  ReadPrinterPageGeometry();
  if (gSheetFrameShown == 1) Figurzeichnen();
  // The printer is named in the settings also when the dialog was cancelled.
  gActivePrinterName = printer.Name();
  StoreActivePrinter(printer);
}

void TFenster::Drucken1Click(bool fitted) {
  if (IsContextHelpMode()) {
    ShowHelpTopic(fitted ? 10115 : 10112);
    return;
  }
  platform::Printer& printer = platform::ProgramPrinter();
  ProposePaper(printer);
  if (printer.PrintsToPdf()) printer.SetPdfFile(ProposedPdfFile());
  TPrintChoice choice;
  if (gSelectionPresent) {
    choice.selectionOffered = true;
  } else if (gSheetCount > 1) {
    choice.pagesOffered = true;
    choice.maxPage = gSheetCount;
    choice.range = TPrintChoice::Pages;
    choice.from = choice.to = gCurrentSheet;
  }
  const bool confirmed = Runner() ? Runner()(printer, choice) : SystemPrintDialog(printer, choice);
  if (!confirmed) {
    Figurzeichnen();
    return;
  }
  // Without a settings file nothing is printed.
  if (SettingsFileName().empty()) return;
  StoreActivePrinter(printer);
  gActivePrinterName = printer.Name();
  gPrintFitToPage = fitted ? 1 : 0;
  gPrintSelectedOnly = choice.range == TPrintChoice::Selection ? 1 : 0;
  gPrintTileMarks = 1;
  gPrinting = 1;
  if (gSheetCount <= 1 || choice.range == TPrintChoice::Selection) PrintDrawing(1, 1);
  else if (choice.range == TPrintChoice::All) PrintDrawing(1, gSheetCount);
  else PrintDrawing(choice.from, choice.to);
  gPrinting = 0;
  gPrintSelectedOnly = 0;
  Figurzeichnen();
}

void TFenster::Drucken2Click() {
  if (IsContextHelpMode()) {
    ShowHelpTopic(kPrintSettingsHelpTopic);
    return;
  }
  if (Druckeinstellungen) Druckeinstellungen->exec();
}

void TFenster::AlternativeDruckroutineeinschalten1Click() {
  if (Druckeinstellungen) Druckeinstellungen->exec();
}
