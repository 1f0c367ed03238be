// The catalogues of the side panels: listing, previews, symbol insertion at
// a drop point, and hatches and textures dropped onto a shape.
#include "commands/catalogues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include <unistd.h>

#include "commands/layercommands.h"
#include "commands/pictureimport.h"
#include "exchange/symbolkonverter.h"
#include "files/symbolfile.h"
#include "kernel/images_store.h"
#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "platform/canvas.h"
#include "platform/imagefiles.h"
#include "platform/metafile.h"
#include "platform/system.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"
#include "state/editing.h"
#include "state/sheets.h"
#include "state/tools.h"
#include "state/window.h"
#include "state/view.h"
#include "tools/areatool.h"

namespace {

const char* const kSymbolHeaders[] = {"KelvoraSymbol", "Kelvora300Sym", "Kelvora400Sym",
                                      "Kelvora450Sym", "Kelvora500Sym", "Kelvora550Sym",
                                      "Kelvora600Sym", "Kelvora650Sym", "varnex Detail"};

QString Upper(const std::string& path) { return QFileInfo(QString::fromStdString(path)).suffix().toUpper(); }

bool IsStoredSymbol(const QString& ext) { return ext == "KRS" || ext == "DET" || ext == "SY1"; }

// Reads the 14-byte header and the preview length of a symbol file. False
// when the file cannot be read or has another header.
bool ReadSymbolHead(QFile& file, uint32_t& previewLength) {
  const QByteArray head = file.read(18);
  if (head.size() < 14 || static_cast<uint8_t>(head[0]) != 13) return false;
  if (!IsCatalogueSymbolHeader(head.mid(1, 13).toStdString())) return false;
  if (head.size() < 18) {
    previewLength = 0;
    return true;
  }
  previewLength = 0;
  for (int b = 0; b < 4; ++b) previewLength |= static_cast<uint32_t>(static_cast<uint8_t>(head[14 + b])) << (8 * b);
  return true;
}

// Opens a regular file for reading; anything else of the name (a named pipe
// put there after the listing, say) is not opened and never waited for.
bool OpenRegular(QFile& file, const std::string& path) {
  const int fd = platform::OpenRegularFile(path);
  if (fd < 0) return false;
  if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

void PutOnSheet(int32_t object) {
  StampNewObject(object);
  SetSelected(object, 1);
  gSelectionPresent = 1;
}

}  // namespace

void UnpackCatalogueLibrary(int kind, const std::string& folder) { UnpackChangedLibrary(kind, folder); }

std::string ShortCatalogueName(const std::string& name) {
  const QString text = QString::fromStdString(name);
  if (text.size() <= 13) return name;
  return (text.left(6) + ".." + text.right(5)).toStdString();
}

std::string CatalogueEntryName(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
}

bool IsCatalogueSymbolHeader(const std::string& header) {
  return std::any_of(std::begin(kSymbolHeaders), std::end(kSymbolHeaders),
                     [&header](const char* h) { return header == h; });
}

std::vector<TSymbolCatalogueEntry> ListSymbolCatalogue(const std::string& folder) {
  std::vector<TSymbolCatalogueEntry> entries;
  QDir dir(QString::fromStdString(folder));
  if (folder.empty() || !dir.exists()) return entries;
  const QFileInfoList files =
      dir.entryInfoList(QDir::Files | QDir::Readable | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& info : files) {
    // Regular files only (also behind a link): a named pipe or a device of a
    // symbol's name is passed over, never opened.
    if (!info.isFile()) continue;
    const QString ext = info.suffix().toUpper();
    const std::string path = dir.filePath(info.fileName()).toStdString();
    if (ext == "WMF") {
      entries.push_back({path, TCatalogueEntryState::Listed});
      continue;
    }
    if (!IsStoredSymbol(ext)) continue;
    QFile file;
    if (!OpenRegular(file, path)) {
      entries.push_back({path, TCatalogueEntryState::Unreadable});
      continue;
    }
    uint32_t length = 0;
    if (ReadSymbolHead(file, length)) entries.push_back({path, TCatalogueEntryState::Listed});
  }
  return entries;
}

QImage SymbolPreview(const std::string& path) {
  const QString ext = Upper(path);
  QImage preview(64, 64, QImage::Format_RGB32);
  preview.fill(Qt::white);
  if (ext == "WMF") {
    // The metafile stretched into the tile, a margin of two pixels around it;
    // one that cannot be read leaves the tile white.
    QFile file;
    if (!OpenRegular(file, path)) return preview;
    const QByteArray bytes = file.readAll();
    {
      platform::Canvas canvas(preview);
      platform::PlayMetafile(canvas, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), 2,
                             2, 62, 62);
    }
    return preview;
  }
  QFile file;
  uint32_t length = 0;
  if (!OpenRegular(file, path) || !ReadSymbolHead(file, length)) return {};
  if (length == 0 || length > kMaxSymbolPreviewBytes ||
      static_cast<qint64>(length) > file.size() - 18)
    return {};
  const QByteArray bytes = file.read(length);
  const QImage bitmap = platform::ReadPictureBytes(bytes, "bmp").picture;
  if (bytes.size() != static_cast<int>(length) || bitmap.isNull()) return {};
  QPainter painter(&preview);
  painter.drawImage(QPoint(0, 0), bitmap.size().width() <= 64 && bitmap.height() <= 64
                                      ? bitmap
                                      : bitmap.scaled(64, 64, Qt::KeepAspectRatio));
  return preview;
}

void InsertionMove(TInsertionPoint point, double px, double py, double x1, double y1, double x2,
                   double y2, double& dx, double& dy) {
  switch (point) {
    case TInsertionPoint::Centre:
      dx = px - (x1 + x2) / 2.0;
      dy = py - (y1 + y2) / 2.0;
      return;
    case TInsertionPoint::TopLeft:
      dx = px - x1;
      dy = py - y1;
      return;
    case TInsertionPoint::TopRight:
      dx = px - x2;
      dy = py - y1;
      return;
    case TInsertionPoint::BottomRight:
      dx = px - x2;
      dy = py - y2;
      return;
    case TInsertionPoint::BottomLeft:
      dx = px - x1;
      dy = py - y2;
      return;
  }
}

bool InsertCatalogueSymbol(const std::string& path, double px, double py, TInsertionPoint point) {
  const QString ext = Upper(path);
  bool placed = false;
  if (IsStoredSymbol(ext)) {
    gSymbolOpenFileName = path;
    gBusy = 1;
    const int32_t made = LoadSymbolFile();
    gBusy = 0;
    if (made > 0) {
      ComputeSelectionExtents();
      const double s = EffectiveLayerScale(gCurrentLayer);
      if (gSymbolAdjustScale == 1 && s > 0 && s != gSymbolScale) {
        ScaleSelection(gSymbolScale / s, gSymbolScale / s);
        ComputeSelectionExtents();
      }
      placed = true;
    }
  } else if (ext == "WMF") {
    std::string bytes;
    double w = 0, h = 0;
    if (ReadMetafileSize(path, bytes, w, h)) {
      SelectionChanged();
      BeginUndoStep();
      const double l = gSheetLeft, t = gSheetTop, z = gZoom;
      if (AddMetafile(std::move(bytes), l / z, t / z, (l + w) / z, t / z, l / z, (t + h) / z)) {
        PutOnSheet(gObjectCount);
        ComputeSelectionExtents();
        placed = true;
      }
    }
  }
  if (placed) {
    // The extents are the real corners: whatever the symbol's origin, the
    // chosen point lands on the drop point.
    double dx = 0, dy = 0;
    InsertionMove(point, px, py, gSelectionMinX, gSelectionMinY, gSelectionMaxX, gSelectionMaxY, dx, dy);
    MoveSelection(dx, dy);
    ComputeSelectionExtents();
    gCurrentObject = 0;
    gPartialRedraw = 0;
    Host().Figurzeichnen();
  }
  CheckDrawingStructure();
  return placed;
}

std::vector<std::string> ListHatchCatalogue(const std::string& folder, const std::string& code) {
  std::vector<std::string> names;
  QDir dir(QString::fromStdString(folder));
  if (folder.empty() || !dir.exists()) return names;
  const QString own = QString::fromStdString("()" + code + ".TSC");
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    const QString file = info.fileName();
    if (!info.isFile() || !file.endsWith(own, Qt::CaseInsensitive)) continue;
    names.push_back(file.left(file.size() - own.size()).toStdString());
  }
  return names;
}

void FillTextureCatalogue(const std::string& folder) {
  gTextureCatalogue.clear();
  gTextureCatalogueIndex = -1;
  QDir dir(QString::fromStdString(folder));
  if (folder.empty() || !dir.exists()) return;
  const QFileInfoList files = dir.entryInfoList({"*.jpg", "*.JPG", "*.bmp", "*.BMP", "*.png", "*.PNG"},
                                               QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& info : files) {
    // A link to a named pipe is listed as a file: only regular files are read.
    if (!info.isFile()) continue;
    const QString name = info.fileName();
    // The size comes from the picture's header; the picture itself is read
    // when its entry is drawn or used.
    const std::string path = dir.filePath(name).toStdString();
    // Read as the format its name says, never as an SVG or whatever its content looks like.
    const QSize size = platform::PictureFileSize(path);
    if (!size.isValid() || size.width() < kTextureMinWidth || size.width() > kTextureMaxWidth) continue;
    gTextureCatalogue.push_back({dir.filePath(name).toStdString(), QImage()});
  }
  if (!gTextureCatalogue.empty()) gTextureCatalogueIndex = 0;
}

const QImage& TexturePicture(int32_t index) {
  static const QImage none;
  if (index < 0 || index >= static_cast<int32_t>(gTextureCatalogue.size())) return none;
  TTextureCatalogueEntry& entry = gTextureCatalogue[static_cast<std::size_t>(index)];
  if (entry.picture.isNull()) entry.picture = platform::ReadPictureFile(entry.file).picture;
  return entry.picture;
}

int16_t RoundTextureRotation(double degrees) {
  const double steps = std::nearbyint(degrees / 90.0);  // ties to even under the default rounding
  return static_cast<int16_t>(std::clamp(steps, -3.0, 3.0) * 90.0);
}

uint8_t TransparencyByteForPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  const long v = std::lrint(256.0 - 2.55 * percent);
  return static_cast<uint8_t>(((v % 256) + 256) % 256);
}

int32_t DropFillAt(int32_t x, int32_t y, const std::string& hatchName) {
  const int16_t savedStyle = gCurrentLineStyle;
  const auto savedMode = gDrawingMode;
  const uint8_t savedFillMode = gFillMode;
  int32_t changed = 0;
  // Only the object under the drop changes: whatever was selected before
  // leaves the selection first.
  if (gSelectionPresent == 1) SelectionChanged();
  gCatalogueDropRunning = 1;
  int32_t object = 0;
  PickObjectAt(x, y, object);
  if (object > 0) {
    const TObjectKind kind = gObjectKind[object];
    const bool shape = kind == kKindPolygon || kind == kKindArc || kind == kKindSpline || kind == kKindBezier;
    for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = i == object ? 1 : 0;
    gSelectionPresent = 1;
    if (shape) {
      gCurrentObject = object;
      CopySelectionForUndo();
      object = gCurrentObject;
      if (!hatchName.empty()) {
        SetHatchName(object, hatchName);
        gCurrentLineStyle = -101;
      } else {
        if (gTextureCatalogueIndex >= 0) TexturePicture(gTextureCatalogueIndex);
        gFillMode = 5;
        ApplyTextureToNewArea(object);
        gCurrentLineStyle = -1;
      }
      gDrawingMode = kModeDoubleClick;  // mode 120: the style is written as it is
      gUndoCopyMade = 1;
      ApplyLineStyleToSelection();
      gUndoCopyMade = 0;
      changed = object;
    }
    ComputeSelectionExtents();
    gSelected[object] = 0;
    gSelectionPresent = 0;
    gPartialRedraw = 0;
    Host().Figurzeichnen();
  }
  gCatalogueDropRunning = 0;
  gFillMode = savedFillMode;
  gCurrentLineStyle = savedStyle;
  gDrawingMode = savedMode;
  return changed;
}
