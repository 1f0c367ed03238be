// The printer through Qt's print support.
#include "platform/printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/canvas.h"
#include "platform/pdfdevice.h"
#include "platform/safefile.h"

namespace platform {

namespace {

// Runs print jobs over one QPrinter, drawing through a canvas either onto the printer itself or
// onto a PDF device. BeginDoc picks the route: colour PDF goes to PdfDevice, grey PDF to Qt's
// writer by way of a temporary file, and all else straight to QPrinter. canvas_ marks a running
// document, so NewPage, EndDoc and Abort do nothing without it, while pdf_ and a non-empty
// qtTarget_ tell the later calls which route was taken. Paper, margins and orientation belong
// before BeginDoc, which reads the page geometry once. Default printer questions go through
// replaceable functions held in local statics.
TPrinterPageQuery& Query() {
  static TPrinterPageQuery query;
  return query;
}

// Writes width and height only after every check has passed; an exception on the way also becomes
// false.
bool RealPrinterPage(double& width, double& height) {
  try {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return false;
    QPrinter printer(info, QPrinter::HighResolution);
    const double dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
    if (dpiX <= 0 || dpiY <= 0) return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // Pixels over pixels per inch give inches: 4800 pixels at 600 dpi are 8 inches, or 203.2 mm.
    width = page.width() / dpiX * 25.4;
    height = page.height() / dpiY * 25.4;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool DefaultPrinterPageMillimetres(double& width, double& height) {
  // An empty std::function tests false, so the real printer is asked until a query is set.
  if (Query()) return Query()(width, height);
  return RealPrinterPage(width, height);
}

void SetPrinterPageQuery(TPrinterPageQuery query) { Query() = std::move(query); }

namespace {

TPrinterNameQuery& NameQuery() {
  static TPrinterNameQuery query;
  return query;
}

}  // namespace

std::string DefaultPrinterName() {
  if (NameQuery()) return NameQuery()();
  return QPrinterInfo::defaultPrinterName().toStdString();
}

void SetDefaultPrinterNameQuery(TPrinterNameQuery query) { NameQuery() = std::move(query); }

Printer::Printer(const std::string& name) {
  QPrinterInfo info = name.empty() ? QPrinterInfo::defaultPrinter()
                                   : QPrinterInfo::printerInfo(QString::fromStdString(name));
  // A name the system does not know falls back to the default printer; info stays null only when
  // there is no default either.
  if (info.isNull() && !name.empty()) info = QPrinterInfo::defaultPrinter();
  printer_ = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                           : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (info.isNull()) SetPdfFile(QDir::temp().filePath("Kelvora.pdf").toStdString());
}

Printer::~Printer() {
  // A canvas still present means the document was never ended, so it is dropped, along with any
  // temporary file.
  if (canvas_) Abort();
}

void Printer::SetPdfFile(const std::string& fileName) {
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setOutputFileName(QString::fromStdString(fileName));
}

std::string Printer::PdfFile() const { return printer_->outputFileName().toStdString(); }
bool Printer::PrintsToPdf() const { return printer_->outputFormat() == QPrinter::PdfFormat; }
std::string Printer::Name() const { return printer_->printerName().toStdString(); }
void Printer::SetResolution(int dotsPerInch) { printer_->setResolution(dotsPerInch); }

void Printer::SetPaperSize(double widthMm, double heightMm) {
  // ExactMatch keeps the size asked for instead of snapping it to a standard size that is merely
  // close.
  printer_->setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
}

void Printer::PaperSize(double& widthMm, double& heightMm) const {
  const QSizeF size = printer_->pageLayout().pageSize().size(QPageSize::Millimeter);
  widthMm = size.width();
  heightMm = size.height();
}

void Printer::SetDefaultPaperSize() {
  const QPrinterInfo info(*printer_);
  const QPageSize size = info.isNull() ? QPageSize() : info.defaultPageSize();
  printer_->setPageSize(size.isValid() ? size : QPageSize(QPageSize::A4));
}

void Printer::SetMargins(double mm) {
  printer_->setPageMargins(QMarginsF(mm, mm, mm, mm), QPageLayout::Millimeter);
}

bool Printer::Landscape() const { return printer_->pageLayout().orientation() == QPageLayout::Landscape; }

void Printer::SetLandscape(bool landscape) {
  printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int Printer::PageWidth() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).width()); }
int Printer::PageHeight() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).height()); }
int Printer::DpiX() const { return printer_->logicalDpiX(); }
int Printer::DpiY() const { return printer_->logicalDpiY(); }
int Printer::PhysicalWidth() const { return qRound(printer_->paperRect(QPrinter::DevicePixel).width()); }
int Printer::PhysicalHeight() const { return qRound(printer_->paperRect(QPrinter::DevicePixel).height()); }

int Printer::PhysicalOffsetX() const {
  // Both rectangles are in device pixels, so the difference of their left edges is the unprintable
  // strip on the left.
  return qRound(printer_->pageRect(QPrinter::DevicePixel).left() - printer_->paperRect(QPrinter::DevicePixel).left());
}

int Printer::PhysicalOffsetY() const {
  return qRound(printer_->pageRect(QPrinter::DevicePixel).top() - printer_->paperRect(QPrinter::DevicePixel).top());
}

bool Printer::BeginDoc(const std::string& title) {
  // Refused before failure_ is cleared, so the running document and its state stay as they are.
  if (canvas_) return false;
  failure_.clear();
  printer_->setDocName(QString::fromStdString(title));
  // A grey print chosen in the print dialog stays with Qt's writer, which
  // turns the colours grey.
  if (PrintsToPdf() && printer_->colorMode() == QPrinter::Color) {
    // The page as the printer lays it out: the paper, and the printable
    // page's corner and size in device pixels at the printer's resolution.
    const QRect paper = printer_->pageLayout().fullRectPoints();
    PdfPageGeometry geometry;
    geometry.paperWidthPt = paper.width();
    geometry.paperHeightPt = paper.height();
    geometry.dpi = printer_->logicalDpiX();
    // Pixels to points, 72 to the inch: 100 pixels at 600 dpi are 12 points. The max keeps a
    // resolution of 0 from dividing by zero.
    geometry.offsetXPt = PhysicalOffsetX() * 72.0 / std::max(geometry.dpi, 1);
    geometry.offsetYPt = PhysicalOffsetY() * 72.0 / std::max(geometry.dpi, 1);
    geometry.width = printer_->width();
    geometry.height = printer_->height();
    pdf_ = std::make_unique<PdfDevice>(PdfFile(), geometry, title);
    if (!pdf_->IsOpen()) {
      failure_ = pdf_->FailureReason();
      pdf_.reset();
      return false;
    }
    canvas_ = std::make_unique<Canvas>(*pdf_);
  } else {
    if (PrintsToPdf()) {
      // Qt's writer writes its file as it goes and does not tell when the
      // disk runs full: it writes beside the file, which keeps its old
      // content until the whole document takes its place.
      const QFileInfo target(printer_->outputFileName());
      QTemporaryFile part(target.absolutePath() + "/.XXXXXX.pdf");
      // The object goes at the end of this block; without this the file would go with it, and the
      // name would no longer be held for Qt's writer.
      part.setAutoRemove(false);
      if (!part.open()) {
        // The reason is chosen from whether the folder exists, not taken from the failed open.
        failure_ = WriteFailureReason(target.absoluteDir().exists() ? EACCES : ENOENT);
        return false;
      }
      // Saved before the printer is pointed at the temporary file, since its output name is the
      // only other record of the target.
      qtTarget_ = printer_->outputFileName().toStdString();
      printer_->setOutputFileName(part.fileName());
    }
    canvas_ = std::make_unique<Canvas>(*printer_);
  }
  if (!canvas_->IsActive()) {
    // The canvas goes before the PDF device it was built on, here as in EndDoc and Abort.
    canvas_.reset();
    if (pdf_) pdf_->Abort();
    pdf_.reset();
    if (!qtTarget_.empty()) TakeQtPdf(false);
    return false;
  }
  return true;
}

// Gives the printer its real file name back first, so PdfFile() is right again whatever the
// outcome, and empties qtTarget_ so that the next document starts without it.
bool Printer::TakeQtPdf(bool keep) {
  const QString part = printer_->outputFileName();
  printer_->setOutputFileName(QString::fromStdString(qtTarget_));
  const std::string target = std::exchange(qtTarget_, std::string());
  QByteArray bytes;
  // A file that cannot be opened leaves bytes empty, which then fails the test for the end mark.
  if (QFile file(part); keep && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  // The content is already in memory, so the temporary file can go before any of the returns
  // below.
  QFile::remove(part);
  if (!keep) return false;
  // Every whole document ends with this mark; a cut one replaces nothing.
  if (!bytes.trimmed().endsWith("%%EOF")) {
    failure_ = "Die Datei wurde nicht vollständig geschrieben.";
    return false;
  }
  return WriteFileSafely(target, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &failure_);
}

Canvas* Printer::PageCanvas() { return canvas_.get(); }

bool Printer::NewPage() {
  if (!canvas_) return false;
  return pdf_ ? pdf_->NewPage() : printer_->newPage();
}

bool Printer::EndDoc() {
  if (!canvas_) return false;
  canvas_.reset();  // ends the painter: the document goes out
  if (!qtTarget_.empty()) return TakeQtPdf(true);
  if (!pdf_) return true;
  const bool written = pdf_->Finish();
  // Taken over before the device that holds it is released.
  failure_ = pdf_->FailureReason();
  pdf_.reset();
  return written;
}

void Printer::Abort() {
  if (!canvas_) return;
  if (pdf_) {
    canvas_.reset();
    pdf_->Abort();
    pdf_.reset();
    return;
  }
  // Told to abort while the painter is still active; destroying the canvas first would end the
  // document normally and send it out.
  printer_->abort();
  canvas_.reset();
  if (!qtTarget_.empty()) TakeQtPdf(false);
}

bool Printer::Printing() const { return canvas_ != nullptr; }

QPrinter& Printer::Device() { return *printer_; }

namespace {
std::unique_ptr<Printer>& ProgramPrinterSlot() {
  static std::unique_ptr<Printer> printer;
  return printer;
}
}  // namespace

Printer& ProgramPrinter() {
  auto& slot = ProgramPrinterSlot();
  if (!slot) slot = std::make_unique<Printer>();
  return *slot;
}

// The old printer is destroyed here, which aborts a document still running on it; references from
// ProgramPrinter() to it end too.
void SetProgramPrinter(std::unique_ptr<Printer> printer) { ProgramPrinterSlot() = std::move(printer); }

}  // namespace platform
