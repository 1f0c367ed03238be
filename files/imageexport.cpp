// Image export and the clipboard copies. Every picture is drawn through the
// renderer's origin and scale: the drawing's objects are only read.
#include "files/imageexport.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

#include "files/symbolfile.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "platform/canvas.h"
#include "platform/gifwriter.h"
#include "platform/messages.h"
#include "platform/safefile.h"
#include "platform/wmfwriter.h"
#include "render/renderer.h"
#include "state/sheets.h"
#include "state/view.h"
#include "state/window.h"

// Renders the drawing into raster pictures, a metafile or clipboard data by handing the renderer
// an origin, a pixel size and a number of drawing units per pixel. An image export runs from
// ExportImageTo through RenderExportImage, which picks size and scale, to WriteExportImage, which
// encodes by file extension. Copies in the program's own format travel through a temporary symbol
// file, and the clipboard itself carries just a marker that the paste looks for. The symbol reader
// and writer take their file names from globals, which are swapped for the call and put back
// afterwards.
void SheetPixelSize(double widthMm, double heightMm, int dpi, int32_t& width, int32_t& height) {
  width = static_cast<int32_t>(std::lround(widthMm / 25.4 * dpi));
  height = static_cast<int32_t>(std::lround(heightMm / 25.4 * dpi));
}

// A choice outside the table takes the nearest end: -1 gives 100 and 9 gives 30.
int JpegQuality(int choice) {
  static constexpr int kQuality[5] = {100, 90, 80, 60, 30};
  return kQuality[std::clamp(choice, 0, 4)];
}

int PngLevel(int choice) {
  static constexpr int kLevel[3] = {1, 5, 9};
  return kLevel[std::clamp(choice, 0, 2)];
}

// The side limits are tested first, so the 64-bit product cannot overflow. 16384 x 16384 pixels
// need exactly the permitted 1 << 30 bytes and fit, while 20000 x 20000 are refused although each
// side is in range.
bool ExportPictureFits(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
         width * height * 4 <= kMaxExportPictureBytes;
}

namespace {

// The origin is in drawing units and is rounded to whole ones. An empty drawing gives a plain
// white picture.
void DrawInto(QImage& picture, double originX, double originY, double unitsPerPixel) {
  picture.fill(Qt::white);
  if (gObjectCount == 0) return;
  platform::Canvas canvas(picture);
  const int32_t w = picture.width(), h = picture.height();
  DrawObjects(canvas, 0, gObjectCount, static_cast<int32_t>(std::lround(originX)),
              static_cast<int32_t>(std::lround(originY)), w, h, 0, 0, w, h, unitsPerPixel, gDrawingScale);
}

// Returns a null image both for a refused size and when Qt cannot get the memory, so callers need
// one test. The pixels are not set yet; DrawInto fills them.
QImage MakePicture(int64_t width, int64_t height) {
  if (!ExportPictureFits(width, height)) return {};
  QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  return picture;
}

QImage ConvertForChoice(const QImage& picture, int colourChoice) {
  switch (colourChoice) {
    case 1: return picture.convertToFormat(QImage::Format_Indexed8);
    case 2: {
      // Sixteen colours: the palette is cut to the colours of a 4-bit picture.
      QVector<QRgb> table;
      for (int r : {0, 128, 255})
        for (int g : {0, 128, 255})
          for (int b : {0, 255}) table.push_back(qRgb(r, g, b));
      return picture.convertToFormat(QImage::Format_Indexed8, table.mid(0, 16), Qt::ThresholdDither);
    }
    // Threshold dithering turns each pixel black or white by its own brightness, without a dot
    // pattern.
    case 3: return picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    default: return picture.convertToFormat(QImage::Format_RGB888);
  }
}

}  // namespace

void RenderDrawingToExportPicture(QImage& picture) { DrawInto(picture, gViewOriginX, gViewOriginY, gZoom); }

QImage RenderExportImage(const TBitmapExportOpt& options) {
  int areaWidth = 0, areaHeight = 0;
  Host().DrawingAreaSize(areaWidth, areaHeight);
  // If either side is 0 the size counts as not given, and the drawing area's size is used.
  const bool sized = options.Width != 0 && options.Height != 0;
  QImage picture = MakePicture(sized ? options.Width : areaWidth, sized ? options.Height : areaHeight);
  if (picture.isNull()) return picture;
  if (options.SaveSheet) {
    // The scale comes from the width alone, so the height fits when the picture has the sheet's
    // proportions, as SheetPixelSize gives them.
    DrawInto(picture, gSheetLeft, gSheetTop, static_cast<double>(gSheetWidth) / picture.width());
  } else if (sized) {
    // The larger ratio wins, so the whole view fits. With a zoom of 1, an 800 x 600 area in a 400
    // x 400 picture gives 1.5 for the height and 2 for the width; 2 is taken, and the picture
    // shows more below the view.
    const double zoom = std::max(areaHeight * gZoom / picture.height(), areaWidth * gZoom / picture.width());
    DrawInto(picture, gViewOriginX, gViewOriginY, zoom);
  } else {
    RenderDrawingToExportPicture(picture);
  }
  return picture;
}

// The extension of path alone selects the encoder; options supplies just the colour and quality
// choices.
bool WriteExportImage(const QImage& picture, const std::string& path, const TBitmapExportOpt& options) {
  if (picture.isNull()) return false;
  const QString ext = QFileInfo(QString::fromStdString(path)).suffix().toUpper();
  // The picture is encoded in memory and written whole.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QByteArray());
  QImage out;
  if (ext == "BMP") {
    writer.setFormat("bmp");
    out = ConvertForChoice(picture, options.ColourChoice);
  } else if (ext == "JPG" || ext == "JPEG") {
    writer.setFormat("jpeg");
    writer.setQuality(JpegQuality(options.QualityChoice));
    // Any colour choice but 0 means greyscale here, because the JPEG branch knows no palettes.
    out = options.ColourChoice == 0 ? picture.convertToFormat(QImage::Format_RGB888)
                                    : picture.convertToFormat(QImage::Format_Grayscale8);
  } else if (ext == "PNG") {
    writer.setFormat("png");
    // The PNG writer takes its zlib level from the quality: level = (100 - q) * 9 / 91.
    static constexpr int kQualityForLevel[10] = {100, 89, 79, 69, 59, 49, 39, 29, 19, 0};
    // Choice 1 asks for level 5, which is quality 49: (100 - 49) * 9 / 91 gives 5 in whole
    // numbers.
    writer.setQuality(kQualityForLevel[PngLevel(options.QualityChoice)]);
    out = ConvertForChoice(picture, options.ColourChoice);
  } else if (ext == "GIF") {
    // Qt has no GIF writer: our own encoder writes 256 colours.
    return platform::WriteGifFile(picture, path);
  } else if (ext == "TIF" || ext == "TIFF") {
    writer.setFormat("tiff");
    // TIFF takes the rendered picture as it is; neither the colour nor the quality choice applies.
    out = picture;
  } else {
    return false;
  }
  // Nothing has been written to path up to here, so a failed conversion or encoding leaves an
  // existing file alone.
  if (out.isNull() || !writer.write(out)) return false;
  return platform::WriteFileOrReport(path, std::string_view(buffer.data().constData(), static_cast<size_t>(buffer.data().size())));
}

bool ExportImageTo(const std::string& path, const TBitmapExportOpt& options) {
  gBusy = 1;
  Host().ShowWaitCursor(true);
  bool written = false;
  try {
    const QImage picture = RenderExportImage(options);
    // Sends a refused or unobtainable picture down the same way as a real memory error, so both
    // end in one message.
    if (picture.isNull()) throw std::bad_alloc();
    written = WriteExportImage(picture, path, options);
  } catch (...) {
    platform::ShowMessage(platform::MsgType::Warning, kMsgBitmapMemory);
  }
  Host().ShowWaitCursor(false);
  // Reached after an exception as well, since the handler above swallows it. ExportImage in the
  // dialog code sets this flag and relies on it being cleared here.
  gBusy = 0;
  return written;
}

std::string ClipboardSymbolFile() { return QDir::temp().filePath("krclip.tmp").toStdString(); }

bool CopySelectionToClipboard(int format) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  gClipboardCopyActive = 1;
  bool ok = false;
  // The extents must be fresh, because all sizes and origins below are derived from them.
  ComputeSelectionExtentsQuiet();
  const double w = gSelectionMaxX - gSelectionMinX, h = gSelectionMaxY - gSelectionMinY;
  if (format == 2) {
    // The selection's corner 5 pixels from the picture's corner.
    QImage picture = MakePicture(std::lround(w / gZoom) + 10, std::lround(h / gZoom) + 10);
    if (picture.isNull()) {
      platform::ShowMessage(platform::MsgType::Warning, kMsgBitmapMemory);
    } else {
      // The origin moves out by 5 pixels in drawing units, and the picture is 10 pixels larger,
      // which leaves 5 on each side. A selection 100 units wide at zoom 0.5 gives 210 pixels.
      DrawInto(picture, gSelectionMinX - 5 * gZoom, gSelectionMinY - 5 * gZoom, gZoom);
      clipboard->setImage(picture);
      ok = true;
    }
  } else if (format == 1) {
    // A vector picture of the selection with 2 mm margin, drawn into the
    // temporary folder and handed to the clipboard as data.
    const double wm = w + 4, hm = h + 4;
    // Units per logical unit, chosen so that the longer side spans 32000: 160 x 80 with margin
    // gives k = 0.005 and a size of 32000 x 16000.
    const double k = std::max(wm, hm) / 32000.0;
    const int lw = static_cast<int>(std::lround(wm / k)), lh = static_cast<int>(std::lround(hm / k));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(lw, lh));
    generator.setViewBox(QRect(0, 0, lw, lh));
    {
      // The inner block ends the canvas before bytes is read, so the output is taken after drawing
      // is finished.
      platform::Canvas canvas(generator);
      DrawObjects(canvas, 0, gObjectCount, static_cast<int32_t>(std::lround(gSelectionMinX - 2)),
                  static_cast<int32_t>(std::lround(gSelectionMinY - 2)), lw, lh, 0, 0, lw, lh, k, gDrawingScale);
    }
    auto* data = new QMimeData;
    data->setData("image/svg+xml", bytes);
    // The clipboard takes ownership of data, so it must not be deleted here.
    clipboard->setMimeData(data);
    ok = !bytes.isEmpty();
  } else {
    gBusy = 1;
    const std::string kept = gSymbolSaveFileName;
    gSymbolSaveFileName = ClipboardSymbolFile();
    ok = SaveSymbolFile();
    // Restored whether or not the save succeeded, so the user's own symbol file name survives the
    // copy.
    gSymbolSaveFileName = kept;
    if (ok) {
      auto* data = new QMimeData;
      // One byte serves as a marker; the content stays in the temporary file. The next copy of
      // this kind writes to the same file name.
      data->setData(QString("application/x-") + kClipboardFormatName, QByteArray(1, '\1'));
      clipboard->setMimeData(data);
    }
    gBusy = 0;
  }
  gClipboardCopyActive = 0;
  return ok;
}

bool ExportDrawingAsWmf(const std::string& path) {
  const double w = gSheetWidth, h = gSheetHeight;
  // Written as negated comparisons so that a size that is not a number is refused along with zero
  // and negative ones.
  if (!(w > 0) || !(h > 0)) return false;
  const double k = std::max(w, h) / 32000.0;  // millimetres per logical unit
  // An upright A4 sheet of 210 x 297 gives 22626 x 32000 logical units.
  const int lw = static_cast<int>(std::lround(w / k)), lh = static_cast<int>(std::lround(h / k));
  platform::WmfGenerator metafile(lw, lh, w, h);
  {
    platform::Canvas canvas(metafile);
    // The renderer knows the metafile canvas: no blend bitmap of the logical size.
    gMetafileCanvas = &canvas;
    if (gObjectCount > 0)
      DrawObjects(canvas, 0, gObjectCount, static_cast<int32_t>(std::lround(gSheetLeft)),
                  static_cast<int32_t>(std::lround(gSheetTop)), lw, lh, 0, 0, lw, lh, k, gDrawingScale);
    // The pointer refers to the local canvas and has to be cleared before the block destroys it.
    gMetafileCanvas = nullptr;
  }
  const std::string bytes = metafile.Bytes();
  // A metafile cannot turn a picture: the user is told what is missing.
  if (const int n = metafile.SkippedPictures(); n > 0)
    platform::ShowMessage(platform::MsgType::Warning,
                          "Nicht übernommen: " + std::to_string(n) + (n == 1 ? " gedrehtes Bild." : " gedrehte Bilder."));
  // Skipped pictures do not stop the export: after the warning the file is still written.
  return platform::WriteFileOrReport(path, bytes);
}

int32_t PasteOwnClipboardFormat() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  // Without the marker the temporary file is not read, even if one is left from an earlier copy.
  if (data == nullptr || !data->hasFormat(QString("application/x-") + kClipboardFormatName)) return 0;
  const std::string kept = gSymbolOpenFileName;
  gSymbolOpenFileName = ClipboardSymbolFile();
  const int32_t n = LoadSymbolFile();
  gSymbolOpenFileName = kept;
  return n;
}
