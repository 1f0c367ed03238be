// Importing pictures and metafiles onto the sheet.
#include "commands/pictureimport.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "exchange/cadpicture.h"
#include "exchange/importreport.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "platform/imagefiles.h"
#include "platform/messages.h"
#include "platform/wmfreader.h"
#include "state/sheets.h"
#include "state/tools.h"
#include "state/window.h"
#include "state/view.h"

namespace {

// Assembles n bytes from offset at, lowest first: 0x13 0x0B gives 0x0B13 = 2835. The cast to
// uint8_t keeps a byte above 0x7F from being sign-extended over the higher bits. There is no range
// check here, so the caller must have made sure that at + n lies within b.
uint32_t LE(const QByteArray& b, int at, int n) {
  uint32_t v = 0;
  for (int k = 0; k < n; ++k) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + k])) << (8 * k);
  return v;
}

// The same with the highest byte first, as JPEG and PNG store their numbers; the caller checks the
// range here too.
uint32_t BE(const QByteArray& b, int at, int n) {
  uint32_t v = 0;
  for (int k = 0; k < n; ++k) v = (v << 8) | static_cast<uint8_t>(b[at + k]);
  return v;
}

// There are 39.370079 inches to the metre, so 2835 pixels per metre give 72 dpi and 3780 give 96.
// Rounding absorbs the fraction that whole pixels per metre leave.
int DpiFromPerMetre(double perMetre) { return static_cast<int>(std::lrint(perMetre / 39.370079)); }

// JFIF: the density of the APP0 segment (units 1 per inch, 2 per centimetre).
int JpegDpi(const QByteArray& b) {
  // Starts behind the two-byte start marker and walks from segment to segment.
  int at = 2;
  while (at + 4 <= b.size() && static_cast<uint8_t>(b[at]) == 0xFF) {
    const int marker = static_cast<uint8_t>(b[at + 1]);
    const int length = static_cast<int>(BE(b, at + 2, 2));
    // The explicit length 5 makes the closing zero byte part of the comparison. An APP0 segment
    // with another identifier is passed over like any other segment.
    if (marker == 0xE0 && at + 16 <= b.size() && b.mid(at + 4, 5) == QByteArray("JFIF\0", 5)) {
      const int units = static_cast<uint8_t>(b[at + 11]);
      const int x = static_cast<int>(BE(b, at + 12, 2));
      if (units == 1) return x;
      // 118 dots per centimetre become 299.72, rounded to 300 dpi.
      if (units == 2) return static_cast<int>(std::lrint(x * 2.54));
      return 0;
    }
    // After the start of scan come compressed data rather than segments. A length below 2 cannot
    // be right, since the length counts its own two bytes.
    if (marker == 0xDA || length < 2) break;
    // The length leaves out the two marker bytes, hence the extra 2.
    at += 2 + length;
  }
  return 0;
}

// PNG: the pHYs chunk in pixels per metre.
int PngDpi(const QByteArray& b) {
  // The chunks begin after the eight-byte signature.
  int at = 8;
  while (at + 12 <= b.size()) {
    const int length = static_cast<int>(BE(b, at, 4));
    const QByteArray type = b.mid(at + 4, 4);
    // Within the chunk the horizontal density is at offset 8 and the unit byte at 16; a unit other
    // than 1 (metre) gives only an aspect ratio, so no resolution.
    if (type == "pHYs" && at + 17 <= b.size())
      return static_cast<uint8_t>(b[at + 16]) == 1 ? DpiFromPerMetre(BE(b, at + 8, 4)) : 0;
    // The density chunk has to stand before the image data, so the search ends there. A length
    // above 31 bits turns negative and would move the walk backwards.
    if (type == "IDAT" || type == "IEND" || length < 0) break;
    // Twelve bytes surround the data: length, type and checksum, four each.
    at += 12 + length;
  }
  return 0;
}

// Takes the highest object number for the new object, so it must follow a successful add directly,
// before anything else is added.
void EndPlacement() {
  const int32_t object = gObjectCount;
  StampNewObject(object);
  // Drawn and shown at once: the picture is on the screen with its frame.
  Host().objektzeichnen(object, 1);
  Host().pfeilaktiv();
  SetSelected(object, 1);
  gSelectionPresent = 1;
  ComputeSelectionExtents();
  Host().rahmenzeichnen();
  gCurrentObject = object;
}

// Gives x,y pairs for the top-left, top-right and bottom-left corners; the fourth follows from
// these. Dividing by the zoom turns sheet millimetres into drawing coordinates: sheet corner (10,
// 20), zoom 2 and a size of 100 x 50 give (5, 10), (55, 10) and (5, 35).
void Corners(double width, double height, double c[6]) {
  const double l = gSheetLeft, t = gSheetTop, z = gZoom;
  c[0] = l / z;
  c[1] = t / z;
  c[2] = (l + width) / z;
  c[3] = t / z;
  c[4] = l / z;
  c[5] = (t + height) / z;
}

void Refuse(const std::string& text) {
  platform::ShowMessage(platform::MsgType::Error, text, platform::MsgButtons::Ok);
}

// Why a picture file was not read, naming the file and its format.
std::string PictureRefusal(const std::string& path, const platform::PictureRead& read) {
  if (read.fault == platform::PictureFault::kUnreadable) return kMsgPictureUnreadable;
  return platform::PictureNote(path, read);
}

}  // namespace

// Each side gets its own factor and the larger one wins, so the proportions stay. 1200 x 600
// pixels are 400 x 200 mm; on a 200 x 200 sheet the factors are 2 and 1, the result 2. A sheet
// side of zero or less sets no limit, and small pictures are not enlarged.
double PictureFitFactor(double w, double h, double sheetWidth, double sheetHeight) {
  double fw = 1.0, fh = 1.0;
  if (sheetWidth > 0 && w / 3.0 > sheetWidth) fw = (w / 3.0) / sheetWidth;
  if (sheetHeight > 0 && h / 3.0 > sheetHeight) fh = (h / 3.0) / sheetHeight;
  return std::max(fw, fh);
}

void PictureSizeMm(int w, int h, int dpi, double sheetWidth, double sheetHeight, double& width,
                   double& height) {
  if (dpi > 0) {
    // A stated resolution is taken literally, without fitting to the sheet: 600 pixels at 300 dpi
    // are 50.8 mm even where the sheet is smaller.
    width = w / static_cast<double>(dpi) * 25.4;
    height = h / static_cast<double>(dpi) * 25.4;
    return;
  }
  const double f = PictureFitFactor(w, h, sheetWidth, sheetHeight);
  width = w / 3.0 / f;
  height = h / 3.0 / f;
}

int PictureFileDpi(const std::string& path, const QImage& image) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  // Only the first 64 KB are searched; a density stated further back counts as none. The leading
  // bytes, not the file extension, choose the parser.
  const QByteArray head = file.read(64 * 1024);
  if (head.startsWith("\xFF\xD8")) return JpegDpi(head);
  if (head.startsWith("\x89PNG")) return PngDpi(head);
  if (head.startsWith("BM")) return head.size() >= 42 ? DpiFromPerMetre(LE(head, 38, 4)) : 0;
  if (head.startsWith("GIF")) return 0;
  // Other readers give a resolution only when the file has one; a reader
  // that leaves the default of a new picture reports none.
  const int fallback = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
  return image.dotsPerMeterX() == fallback ? 0 : DpiFromPerMetre(image.dotsPerMeterX());
}

bool ReadMetafileSize(const std::string& path, std::string& bytes, double& width, double& height) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray all = file.readAll();
  if (all.size() >= 4 && LE(all, 0, 4) != 0x9AC6CDD7u) {
    // A plain metafile gets the header with its default size.
    const std::string placeable = platform::PlaceableWmf(all.toStdString());
    all = QByteArray(placeable.data(), static_cast<qsizetype>(placeable.size()));
  }
  // Checked again because the conversion above may not have given a placeable metafile. 22 bytes
  // are the placeable header, 18 the metafile header behind it.
  if (all.size() < 22 + 18 || LE(all, 0, 4) != 0x9AC6CDD7u) return false;
  // The corners are signed 16-bit values: 0xFFFF means -1, not 65535.
  const auto left = static_cast<int16_t>(LE(all, 6, 2)), top = static_cast<int16_t>(LE(all, 8, 2));
  const auto right = static_cast<int16_t>(LE(all, 10, 2)), bottom = static_cast<int16_t>(LE(all, 12, 2));
  const int perInch = static_cast<int>(LE(all, 14, 2));
  if (perInch <= 0 || right == left || bottom == top) return false;
  // The metafile's own size in 1/100 mm, then millimetres.
  width = std::lrint(std::abs(right - left) * 2540.0 / perInch) / 100.0;
  // Uses the absolute difference, so swapped corners still give a positive size: 2880 units at
  // 1440 per inch are 5080 hundredths, or 50.8 mm. The outputs are set only after all checks have
  // passed.
  height = std::lrint(std::abs(bottom - top) * 2540.0 / perInch) / 100.0;
  bytes.assign(all.constData(), static_cast<std::size_t>(all.size()));
  return true;
}

bool PlaceRasterOnSheet(const QImage& picture, double width, double height) {
  if (picture.isNull() || width <= 0 || height <= 0) return false;
  // The undo step opens before the object is added, so that the addition belongs to it.
  BeginUndoStep();
  double c[6];
  Corners(width, height, c);
  if (!AddRasterImage(picture, 0, c[0], c[1], c[2], c[3], c[4], c[5])) return false;
  EndPlacement();
  return true;
}

bool PlaceMetafileOnSheet(std::string bytes, double width, double height) {
  if (bytes.empty() || width <= 0 || height <= 0) return false;
  BeginUndoStep();
  double c[6];
  Corners(width, height, c);
  if (!AddMetafile(std::move(bytes), c[0], c[1], c[2], c[3], c[4], c[5])) return false;
  EndPlacement();
  return true;
}

bool ImportPictureFile(const std::string& path) {
  const QString ext = QFileInfo(QString::fromStdString(path)).suffix().toUpper();
  static const QStringList kRaster = {"BMP", "GIF", "JPG", "JPEG", "PCX", "PCD", "PNG", "PSD", "TIF", "TIFF"};
  if (ext == "SVG") return false;  // the SVG command reads these
  if (ext != "WMF" && !kRaster.contains(ext)) {
    Refuse(kMsgPictureTypeUnknown);
    return false;
  }
  // The old selection and its frame go first, because EndPlacement selects the new object and
  // draws a frame for it.
  if (gSelectionPresent == 1) {
    SelectionChanged();
    Host().rahmenloeschen();
  }
  if (ext == "WMF") {
    std::string bytes;
    double w = 0, h = 0;
    std::vector<platform::WmfPrimitive> figures;
    std::vector<platform::WmfLeftOut> left;
    // ReadWmfBytes gets the bytes that ReadMetafileSize has filled, so the order matters. The
    // figures are not used further; the call shows that the metafile can be read and collects what
    // is left out.
    if (!ReadMetafileSize(path, bytes, w, h) ||
        !platform::ReadWmfBytes(bytes, figures, nullptr, &left)) {
      Refuse(kMsgPictureUnreadable);
      return false;
    }
    if (!PlaceMetafileOnSheet(std::move(bytes), w, h)) return false;
    ImportReport report;
    for (const platform::WmfLeftOut& e : left) report.Skip(e.singular, e.plural, e.count);
    if (!report.Empty()) platform::ShowMessage(platform::MsgType::Warning, report.Text());
    return true;
  }
  // The file is read whole before anything is added to the drawing.
  platform::PictureRead read = platform::ReadPictureFile(path);
  if (read.picture.isNull()) {
    Refuse(PictureRefusal(path, read));
    return false;
  }
  const QImage& picture = read.picture;
  const int morePictures = read.morePictures;
  const int dpi = PictureFileDpi(path, picture);
  double w = 0, h = 0;
  PictureSizeMm(picture.width(), picture.height(), dpi, gSheetWidth, gSheetHeight, w, h);
  QImage mask;
  if (ext == "PNG" || picture.hasAlphaChannel()) {
    // A PNG, and any picture with transparency, brings a grey mask of its
    // alpha channel, white where it has none.
    mask = QImage(picture.size(), QImage::Format_Grayscale8);
    mask.fill(255);
    if (picture.hasAlphaChannel()) {
      // One fixed 32-bit format lets each row be read as QRgb values, whatever format the file
      // had.
      const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        // Rows are fetched one by one because QImage pads each line to a multiple of four bytes.
        uchar* out = mask.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) out[x] = static_cast<uchar>(qAlpha(row[x]));
      }
    }
  }
  // RGB888 has no alpha channel, which is why the mask is built beforehand from the original
  // picture.
  if (!PlaceRasterOnSheet(picture.convertToFormat(QImage::Format_RGB888), w, h)) return false;
  // The object just placed still has the highest number, so gObjectCount names it.
  if (!mask.isNull()) SetRasterMask(gObjectCount, &mask);
  ImportReport report;
  report.Skip("weiteres Bild der Datei", "weitere Bilder der Datei", morePictures);
  std::string note = platform::PictureNote(path, read);
  if (!report.Empty()) platform::AddMessageLine(note, report.Text());
  if (!note.empty()) platform::ShowMessage(platform::MsgType::Warning, note);
  return true;
}

bool ImportCadPictureFile(const std::string& path, bool fitted) {
  // The file is painted whole before anything is added to the drawing.
  std::string bytes, error, note;
  double w = 0, h = 0;
  // Reading comes before the selection is touched, so a refused file leaves the selection as it
  // was.
  if (!CadFileToMetafile(path, bytes, w, h, error, &note)) {
    platform::ShowMessage(platform::MsgType::Error, error, platform::MsgButtons::Ok);
    return false;
  }
  if (gSelectionPresent == 1) {
    SelectionChanged();
    Host().rahmenloeschen();
  }
  // Three pixels per millimetre of the drawing's own size, shrunk onto the
  // sheet when larger. A plan is taken as a picture far larger than any
  // sheet, 800000 pixels on its longer side, and so shrunk until it fits.
  if (fitted) {
    constexpr double kPlanPixels = 800000.0;
    const double longer = std::max(w, h);
    // Only the ratio of the sides survives: a 420 x 297 plan becomes 800000 x 565714 pixels. On a
    // 297 x 210 sheet the factor is then about 897.96, which gives about 296.97 x 210 mm.
    const double pixelsWide = std::round(kPlanPixels * w / longer);
    const double pixelsHigh = std::round(kPlanPixels * h / longer);
    w = pixelsWide / 3.0, h = pixelsHigh / 3.0;
  }
  // PictureFitFactor divides by 3 again, so millimetres are compared with millimetres: 600 mm on a
  // 300 mm sheet give factor 2.
  const double f = PictureFitFactor(w * 3.0, h * 3.0, gSheetWidth, gSheetHeight);
  if (!PlaceMetafileOnSheet(std::move(bytes), w / f, h / f)) return false;
  if (!note.empty()) platform::ShowMessage(platform::MsgType::Warning, note);
  return true;
}
