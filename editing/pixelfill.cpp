// The pixel-based area fill.
#include "editing/pixelfill.h"

#include <QAbstractButton>
#include <algorithm>
#include <functional>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/renderer.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/view.h"
#include "state/window.h"
#include "tools/toolwindow.h"

namespace {

// Busy while the fill runs, whatever way it ends.
struct TBusy {
  TBusy() { gBusy = 1; }
  ~TBusy() { gBusy = 0; }
};

}  // namespace

bool CutOutPixelFill(const QImage& work, int x, int y, QRgb fill, TPixelFillCut& cut) {
  const int width = work.width(), height = work.height();
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  if (work.format() != QImage::Format_RGB32 && work.format() != QImage::Format_ARGB32)
    return CutOutPixelFill(work.convertToFormat(QImage::Format_RGB32), x, y, fill, cut);
  auto row = [&work](int r) { return reinterpret_cast<const QRgb*>(work.constScanLine(r)); };
  const QRgb surface = row(y)[x] & 0xFFFFFF;
  fill &= 0xFFFFFF;
  if (surface == fill) return false;

  // The filled pixels are kept apart from the bitmap's colours.
  std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
  auto fillable = [&](int px, int r) {
    return mask[static_cast<size_t>(r) * width + px] == 0 && (row(r)[px] & 0xFFFFFF) == surface;
  };
  // The box starts at the first pixel found.
  int minX = x, maxX = x, minRow = y, maxRow = y;
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(x, y);
  while (!stack.empty()) {
    const auto [sx, r] = stack.back();
    stack.pop_back();
    if (!fillable(sx, r)) continue;
    int left = sx, right = sx;
    while (left > 0 && fillable(left - 1, r)) --left;
    while (right < width - 1 && fillable(right + 1, r)) ++right;
    std::fill(mask.begin() + static_cast<ptrdiff_t>(r) * width + left,
              mask.begin() + static_cast<ptrdiff_t>(r) * width + right + 1, uint8_t{1});
    minX = std::min(minX, left);
    maxX = std::max(maxX, right);
    minRow = std::min(minRow, r);
    maxRow = std::max(maxRow, r);
    // One seed for every run of fillable pixels above and below the span.
    for (int next : {r - 1, r + 1}) {
      if (next < 0 || next >= height) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool f = fillable(px, next);
        if (f && !inRun) stack.emplace_back(px, next);
        inRun = f;
      }
    }
  }

  // One pixel of margin left and above, two right and below, within the bitmap.
  maxRow = std::min(maxRow + 2, height - 1);
  minX = std::max(minX - 1, 0);
  minRow = std::max(minRow - 1, 0);
  maxX = std::min(maxX + 2, width - 1);
  const int w = maxX - minX, h = maxRow - minRow;
  if (w <= 0 || h <= 0) return false;

  const QRgb f = 0xFF000000u | fill;
  const QRgb g = fill == 0xFFFFFF ? 0xFF000000u : 0xFFFFFFFFu;
  QImage picture(w, h, QImage::Format_RGB32);
  if (picture.isNull()) return false;
  for (int r = 0; r < h; ++r) {
    auto* out = reinterpret_cast<QRgb*>(picture.scanLine(r));
    const uint8_t* m = mask.data() + static_cast<size_t>(minRow + r) * width + minX;
    for (int px = 0; px < w; ++px) out[px] = m[px] ? f : g;
  }
  // The bottom-left pixel names the colour drawn transparent.
  reinterpret_cast<QRgb*>(picture.scanLine(h - 1))[0] = g;
  cut.Picture = std::move(picture);
  cut.MinX = minX;
  cut.MinRow = minRow;
  cut.MaxX = maxX;
  cut.MaxRow = maxRow;
  return true;
}

int PixelFillFactor() {
  TToolWindow* w = ToolWindow();
  auto* box = w ? qobject_cast<QAbstractButton*>(w->Control("CheckBox16")) : nullptr;
  return box && box->isChecked() ? 2 : 1;
}

void PixelFloodFill(int x, int y) {
  TBusy busy;
  try {
    const int k = PixelFillFactor();
    int areaWidth = 0, areaHeight = 0;
    Host().DrawingAreaSize(areaWidth, areaHeight);
    if (areaWidth <= 0 || areaHeight <= 0) return;
    QImage work(k * areaWidth, k * areaHeight, QImage::Format_RGB32);
    if (work.isNull()) return;
    work.fill(Qt::white);

    // The reference-point marker leaves the off-screen image for the fill;
    // the redraw after it draws the marker again, and a fill that makes
    // nothing puts it back at once.
    auto toggleMarker = [] {
      const uint8_t savedDoubleBuffered = gDoubleBuffered;
      gDoubleBuffered = 1;
      Host().ToggleReferencePointMarker();
      gDoubleBuffered = savedDoubleBuffered;
    };
    toggleMarker();
    gPartialRedraw = 0;
    struct TMarkerBack {
      std::function<void()> toggle;
      bool redrawn = false;
      ~TMarkerBack() {
        if (!redrawn) toggle();
      }
    } markerBack{toggleMarker};

    {
      platform::Canvas canvas(work);
      if (!canvas.IsActive()) return;
      DrawObjects(canvas, 0, gObjectCount, static_cast<int32_t>(platform::Round(gViewOriginX)),
                  static_cast<int32_t>(platform::Round(gViewOriginY)), work.width(), work.height(), 0, 0,
                  work.width(), work.height(), gZoom / k, gDrawingScale);
    }

    const QRgb fill = qRgb(gFillColour & 0xFF, (gFillColour >> 8) & 0xFF, (gFillColour >> 16) & 0xFF);
    TPixelFillCut cut;
    if (!CutOutPixelFill(work, k * x, k * y, fill, cut)) return;
    work = QImage();

    const double ox = gViewOriginX / gZoom, oy = gViewOriginY / gZoom;
    const double left = static_cast<double>(cut.MinX) / k + ox, top = static_cast<double>(cut.MinRow) / k + oy;
    const double right = static_cast<double>(cut.MaxX) / k + ox;
    const double bottom = static_cast<double>(cut.MaxRow) / k + oy;
    BeginUndoStep();
    gNextRasterIsFill = 1;
    if (AddRasterImage(cut.Picture, 1, left, top, right, top, left, bottom)) StampNewObject(gObjectCount);
    gNextRasterIsFill = 0;
    gPartialRedraw = 0;
    markerBack.redrawn = true;
    Host().Figurzeichnen();
  } catch (...) {
    // Out of memory or a failing render: no fill, and no message.
  }
}
