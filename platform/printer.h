// The printer: the default printer's printable page, as the main window
// compares it with the sheet at its first activation, and the print job that
// printing draws its pages on (a real printer through the system's print
// service, or a PDF file, which works without any printer installed).
#pragma once
#include <functional>
#include <memory>
#include <string>

class QPrinter;

namespace platform {

// The printable page of the default printer in millimetres (page pixels /
// pixels per inch x 25.4, not rounded). False when there is no printer or it
// cannot be asked; width and height are then left alone.
bool DefaultPrinterPageMillimetres(double& width, double& height);

// Replaces the printer query (tests); an empty function restores the real one.
using TPrinterPageQuery = std::function<bool(double& width, double& height)>;
void SetPrinterPageQuery(TPrinterPageQuery query);

// The name of the system's default printer, "" when there is none.
std::string DefaultPrinterName();
// Replaces the default printer's name (tests, so that what they write does
// not depend on the machine's printers); an empty function restores the real one.
using TPrinterNameQuery = std::function<std::string()>;
void SetDefaultPrinterNameQuery(TPrinterNameQuery query);

class Canvas;
class PdfDevice;

// The printer as printing asks it: orientation, printable page, resolution,
// paper and offsets, and the document with its pages. Sizes are device
// pixels; the printable page is where the canvas's (0, 0) lies.
class Printer {
 public:
  // The printer named (the system's default printer for ""); with no printer
  // installed, a PDF file in the temporary folder.
  explicit Printer(const std::string& name = "");
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Prints into a PDF file instead of the printer.
  void SetPdfFile(const std::string& fileName);
  std::string PdfFile() const;
  bool PrintsToPdf() const;
  std::string Name() const;
  void SetResolution(int dotsPerInch);
  // The paper size in millimetres (A4 by default), upright.
  void SetPaperSize(double widthMm, double heightMm);
  void PaperSize(double& widthMm, double& heightMm) const;
  // The printer's own default paper (A4 for a PDF file).
  void SetDefaultPaperSize();
  // The unprintable margin on every side, in millimetres.
  void SetMargins(double mm);

  bool Landscape() const;
  void SetLandscape(bool landscape);
  int PageWidth() const;   // the printable page
  int PageHeight() const;
  int DpiX() const;        // LOGPIXELSX
  int DpiY() const;
  int PhysicalWidth() const;  // the paper
  int PhysicalHeight() const;
  int PhysicalOffsetX() const;  // the printable page's corner on the paper
  int PhysicalOffsetY() const;

  // Begins the document; false when the device cannot be printed on.
  bool BeginDoc(const std::string& title);
  // The canvas of the running document (null outside one).
  Canvas* PageCanvas();
  bool NewPage();
  // Ends the document and hands it to the printer (or writes the file).
  bool EndDoc();
  // Ends the document unprinted.
  void Abort();
  bool Printing() const;
  // Why the last PDF file could not be begun or written (German), "" when
  // it was or when the output is a printer.
  const std::string& FailureReason() const { return failure_; }

  // The Qt printer underneath, for the print dialog.
  QPrinter& Device();

 private:
  std::unique_ptr<QPrinter> printer_;
  // The PDF file being written when the output is a PDF file (our own
  // writer, far faster than going through the printer's); null otherwise.
  std::unique_ptr<PdfDevice> pdf_;
  std::unique_ptr<Canvas> canvas_;
  std::string failure_;
  // Qt's writer (a grey print) writes into a temporary file beside this
  // one, which takes the name when the document is whole; "" otherwise.
  std::string qtTarget_;
  // Ends such a document: with keep, the whole file takes the target's name
  // (false when it is not whole or cannot be written); the temporary file goes.
  bool TakeQtPdf(bool keep);
};

// The program's printer, made on first use, which the print commands use.
Printer& ProgramPrinter();
// Replaces the program's printer (tests); nullptr makes a fresh one on next use.
void SetProgramPrinter(std::unique_ptr<Printer> printer);

}  // namespace platform
