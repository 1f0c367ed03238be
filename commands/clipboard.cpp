// The clipboard commands.
#include "commands/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <cmath>
#include <utility>

#include "commands/layercommands.h"
#include "commands/pictureimport.h"
#include "exchange/cadpicture.h"
#include "files/imageexport.h"
#include "files/symbolfile.h"
#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/folders.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/tools.h"
#include "state/window.h"
#include "state/view.h"

namespace {

// The pair 0/0 stands for "no reference point". One coordinate other than zero is enough, so 0/5
// counts as set.
bool ReferencePointSet() { return gReferencePointX != 0.0 || gReferencePointY != 0.0; }

void RefusePaste() {
  platform::ShowMessage(platform::MsgType::Error, kMsgClipboardDamaged, platform::MsgButtons::Ok);
}

void ClearSelection() {
  if (gSelectionPresent == 1 || gSingleObjectMode == 1) {
    SelectionChanged();
    Host().rahmenloeschen();
  }
}

// A length of an SVG size attribute in millimetres (a bare number is a CSS pixel).
double SvgLengthMm(QString text) {
  // Takes an unsigned number and an optional lower-case unit: "12.5 mm" splits into 12.5 and "mm".
  // A sign, an upper-case unit or trailing text fails the match and gives 0.
  static const QRegularExpression number(R"(^\s*([0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*([a-z%]*)\s*$)");
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch()) return 0.0;
  const double v = m.captured(1).toDouble();
  const QString unit = m.captured(2);
  if (unit == "mm") return v;
  if (unit == "cm") return v * 10.0;
  if (unit == "in") return v * 25.4;
  if (unit == "pt") return v * 25.4 / 72.0;
  if (unit.isEmpty() || unit == "px") return v * 25.4 / 96.0;
  // Relative units such as "em" or "%" give no absolute length. The 0 makes MetafileSizeMm report
  // failure, so the picture is refused.
  return 0.0;
}

// The own format's symbol file, checked: a symbol header, a bounded preview
// and the scale behind it must all be there before the drawing is touched.
bool OwnFileSound(const QByteArray& data) {
  // The length byte and up to 13 header characters fill bytes 0 to 13. The 4 bytes after them must
  // exist because the preview length is read from there without another check.
  if (data.size() < 14 + 4) return false;
  const int n = static_cast<uint8_t>(data[0]);
  if (n < 1 || n > 13) return false;
  const std::string header(data.constData() + 1, static_cast<std::size_t>(n));
  if (SymbolHeaderRank(header) < 0) return false;
  qint64 at = 14;
  if (SymbolHeaderHasPreview(header)) {
    uint32_t length = 0;
    // The length is stored low byte first. Each byte goes through uint8_t, since a plain char
    // above 127 could be sign-extended and spoil the higher bits. Bytes 16, 2, 0, 0 give 16 + 2 *
    // 256 = 528.
    for (int b = 0; b < 4; ++b) length |= static_cast<uint32_t>(static_cast<uint8_t>(data[14 + b])) << (8 * b);
    // Skips the length field, the preview and one more byte: a length of 528 gives 14 + 4 + 528 +
    // 1 = 547. The sum is 64 bits wide, so a damaged length near 4 GiB cannot wrap round and pass
    // the test below.
    at += 4 + static_cast<qint64>(length) + 1;
    if (at > data.size()) return false;
  }
  // The pen table and the scale follow; the file must reach them.
  if (at >= data.size()) return false;
  const int pens = static_cast<uint8_t>(data[at]);
  // One count byte and 8 bytes for each pen must lie inside the data. With 3 pens at offset 547
  // the file needs at least 547 + 1 + 24 = 572 bytes.
  return at + 1 + 8 * pens <= data.size();
}

bool PasteBitmap(const QImage& bitmap) {
  ClearSelection();
  BeginUndoStep();
  gNextRasterIsFill = 0;
  Host().pfeilaktiv();
  // Positions for the creator are world units divided by the zoom: a sheet edge at 100 with zoom 2
  // gives 50. The reference point is already kept in that unit, so it is taken undivided here and
  // multiplied by gZoom in PasteOwnFile.
  double x = gSheetLeft / gZoom, y = gSheetTop / gZoom;
  if (ReferencePointSet()) {
    x = gReferencePointX;
    y = gReferencePointY;
  }
  // One picture pixel on one screen pixel: the creator takes world / zoom.
  const double w = bitmap.width(), h = bitmap.height();
  // The three points are the top left, top right and bottom left corners, so the picture lies
  // unrotated.
  if (!AddRasterImage(bitmap, 0, x, y, x + w, y, x, y + h)) return false;
  return true;
}

bool PasteMetafile(const std::string& bytes, double w, double h) {
  ClearSelection();
  BeginUndoStep();
  Host().pfeilaktiv();
  const double x = gSheetLeft / gZoom, y = gSheetTop / gZoom, z = gZoom;
  // Unlike the pixel counts of a bitmap, w and h are world lengths and must be divided by the zoom
  // too: 100 at zoom 2 spans 50.
  return AddMetafile(bytes, x, y, x + w / z, y, x, y + h / z);
}

// A picture in SVG becomes a Windows metafile, as "SVG..." brings one in:
// the metafile player draws no SVG, and a pasted picture must show.
bool SvgAsMetafile(std::string& bytes) {
  QTemporaryFile file(QDir::tempPath() + "/kelvora-paste-XXXXXX.svg");
  if (!file.open() || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != qint64(bytes.size()))
    return false;
  // Closing writes out buffered bytes before the converter opens the file by its name. The file
  // itself stays until the QTemporaryFile object is destroyed on return.
  file.close();
  std::string metafile, error;
  double width = 0, height = 0;
  if (!CadFileToMetafile(file.fileName().toStdString(), metafile, width, height, error)) return false;
  // The caller's bytes are replaced only after the conversion has succeeded.
  bytes = std::move(metafile);
  return true;
}

// The pasted picture is drawn and shown at once: a paste the user cannot see
// would be pasted again.
void SelectNewObject() {
  // Takes the last object as the new one, so this must run directly after a successful creation,
  // before another object is added.
  const int32_t object = gObjectCount;
  StampNewObject(object);
  Host().objektzeichnen(object, 1);
  SetSelected(object, 1);
  gSelectionPresent = 1;
  ComputeSelectionExtents();
  MarkSelectionExtents();
  Host().rahmenzeichnen();
  Host().pfeilaktiv();
}

bool PasteOwnFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    RefusePaste();
    return false;
  }
  const QByteArray data = file.readAll();
  // The check comes before ClearSelection, so a damaged file leaves both the selection and the
  // drawing as they were.
  if (!OwnFileSound(data)) {
    RefusePaste();
    return false;
  }
  ClearSelection();
  const double layerScale = EffectiveLayerScale(gCurrentLayer);
  gBusy = 1;
  const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
  const int32_t made = LoadSymbolBytes({p, static_cast<std::size_t>(data.size())}, ".TMP");
  // Should loading throw, this line is skipped and PasteContent clears gBusy after its catch.
  gBusy = 0;
  if (made <= 0) return false;
  ComputeSelectionExtents();
  // A symbol saved at scale 100 and pasted on a layer of scale 50 grows by 100 / 50 = 2. The test
  // for a positive layer scale also keeps the division from zero.
  if (layerScale > 0 && gSymbolScale != layerScale) {
    ScaleSelection(gSymbolScale / layerScale, gSymbolScale / layerScale);
    ComputeSelectionExtents();
  }
  if (ReferencePointSet())
    MoveSelection(gReferencePointX * gZoom, gReferencePointY * gZoom);
  else
    MoveSelection(gSheetLeft, gSheetTop);
  // The extents must be taken again after the move, because the redraw rectangle below is built
  // from them.
  ComputeSelectionExtents();
  MarkSelectionExtents();
  gSelectionPresent = 1;
  // Rounds outwards and adds a margin of 10. With zoom 2, a minimum of 101 becomes 50.5, then 50,
  // then 40; a maximum of 205 becomes 102.5, then 103, then 113.
  gRedrawRect = {static_cast<int32_t>(std::floor(gSelectionMinX / gZoom)) - 10,
                 static_cast<int32_t>(std::floor(gSelectionMinY / gZoom)) - 10,
                 static_cast<int32_t>(std::ceil(gSelectionMaxX / gZoom)) + 10,
                 static_cast<int32_t>(std::ceil(gSelectionMaxY / gZoom)) + 10};
  gPartialRedraw = 1;
  Host().Figurzeichnen();
  Host().rahmenzeichnen();
  Host().pfeilaktiv();
  return true;
}

// A single object being edited is presented to the copy as a selection. After a plain copy that
// flag is taken back and the single object mode goes on; for a cut it stays set, so that
// Ausschneiden1Click can delete the object.
void CopyWithSingleObject(bool cut) {
  const bool single = gSingleObjectMode == 1;
  if (single) {
    ComputeCurrentObjectExtents();
    gSelectionPresent = 1;
    if (cut) gSingleObjectMode = 0;
  }
  CopySelectionToClipboard(gClipboardExportFormat);
  if (single && !cut) gSelectionPresent = 0;
}

}  // namespace

bool MetafileSizeMm(const std::string& bytes, bool svg, double& width, double& height) {
  if (svg) {
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    while (!xml.atEnd()) {
      // The first element decides: anything before it, such as a comment, is passed over, and a
      // root other than "svg" is refused. Malformed XML ends the loop and gives false.
      if (xml.readNext() == QXmlStreamReader::StartElement) {
        if (xml.name() != QLatin1String("svg")) return false;
        width = SvgLengthMm(xml.attributes().value("width").toString());
        height = SvgLengthMm(xml.attributes().value("height").toString());
        return width > 0 && height > 0;
      }
    }
    return false;
  }
  // A placeable metafile has a 22-byte header of its own before the 18-byte standard header. This
  // bound covers every fixed offset read below.
  if (bytes.size() < 22 + 18) return false;
  const auto u16 = [&bytes](std::size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
  };
  if (u16(0) != 0xCDD7 || u16(2) != 0x9AC6) return false;
  // The corners are signed 16-bit values and may come in either order, hence the casts and the
  // absolute difference.
  const int w = std::abs(static_cast<int16_t>(u16(10)) - static_cast<int16_t>(u16(6)));
  const int h = std::abs(static_cast<int16_t>(u16(12)) - static_cast<int16_t>(u16(8)));
  const int perInch = u16(14);
  if (perInch == 0 || w == 0 || h == 0) return false;
  // Converts units to millimetres, rounded to hundredths: 720 units at 1440 per inch give 1270 /
  // 100 = 12.7 mm.
  width = std::lrint(w * 2540.0 / perInch) / 100.0;
  height = std::lrint(h * 2540.0 / perInch) / 100.0;
  return true;
}

TClipboardContent ReadClipboardContent() {
  TClipboardContent content;
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) return content;
  if (data->hasImage()) content.bitmap = qvariant_cast<QImage>(data->imageData());
  if (data->hasFormat("image/x-wmf")) {
    content.metafile = data->data("image/x-wmf").toStdString();
  } else if (data->hasFormat("image/svg+xml")) {
    content.metafile = data->data("image/svg+xml").toStdString();
    content.metafileIsSvg = true;
  }
  // The format name only announces the content; the data is in a file on disk. If that file is
  // gone, ownFile stays empty.
  if (data->hasFormat(kKrcMimeType)) {
    const std::string file = ClipboardSymbolFile();
    if (QFile::exists(QString::fromStdString(file))) content.ownFile = file;
  } else if (data->hasFormat(kVizMimeType) && !gClipboardVizTempFile.empty()) {
    if (QFile::exists(QString::fromStdString(gClipboardVizTempFile))) content.ownFile = gClipboardVizTempFile;
  }
  return content;
}

bool PasteContent(const TClipboardContent& content) {
  bool pasted = false;
  try {
    // The first kind present decides alone. If it is refused or fails, the later kinds are not
    // tried.
    if (!content.bitmap.isNull()) {
      pasted = PasteBitmap(content.bitmap);
      if (pasted) SelectNewObject();
    } else if (!content.metafile.empty()) {
      double w = 0, h = 0;
      std::string picture = content.metafile;
      // The size is read from the original bytes first, because SvgAsMetafile then replaces them
      // with the converted picture.
      if (!MetafileSizeMm(picture, content.metafileIsSvg, w, h) ||
          (content.metafileIsSvg && !SvgAsMetafile(picture))) {
        RefusePaste();
      } else {
        pasted = PasteMetafile(picture, w, h);
        if (pasted) SelectNewObject();
      }
    } else if (!content.ownFile.empty()) {
      pasted = PasteOwnFile(content.ownFile);
    }
  } catch (const std::exception&) {
    pasted = false;
  }
  // Reached after success, refusal and exception alike, so the busy flag cannot stay set.
  gBusy = 0;
  CheckDrawingStructure();
  return pasted;
}

void Kopieren1Click() { CopyWithSingleObject(false); }

void Ausschneiden1Click() {
  if (gSelectionPresent != 1 && gSingleObjectMode != 1) return;
  // The order matters: the clipboard copy and the undo copy both need the objects that
  // DeleteSelected removes.
  CopyWithSingleObject(true);
  CopySelectionForUndo();
  DeleteSelected();
  gSelectionPresent = 0;
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

void Einfgen1Click() { PasteContent(ReadClipboardContent()); }

void AlsBildKopieren1Click() {
  // The chosen export format is changed for this one copy and put back on both ways out, also when
  // the copy throws.
  const int32_t kept = gClipboardExportFormat;
  gClipboardExportFormat = 2;
  try {
    Kopieren1Click();
  } catch (...) {
    gClipboardExportFormat = kept;
    throw;
  }
  gClipboardExportFormat = kept;
  Host().pfeilaktiv();
}
