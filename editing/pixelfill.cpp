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

bool CutOutPixelFill(QImage& work, int x, int y, QRgb fill, TPixelFillCut& cut) {
  const int width = work.width(), height = work.height();
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  if (work.format() != QImage::Format_RGB32) work = work.convertToFormat(QImage::Format_RGB32);
  // Rows are read and written straight in the bitmap's memory: the pass
  // visits every pixel of the region a few times and must stay linear, and
  // the picture is cut out in place, without a second bitmap of that size.
  auto* bits = reinterpret_cast<QRgb*>(work.bits());
  if (!bits) return false;
  const size_t stride = static_cast<size_t>(work.bytesPerLine()) / sizeof(QRgb);
  const QRgb surface = bits[static_cast<size_t>(y) * stride + x] & 0xFFFFFF;
  fill &= 0xFFFFFF;
  if (surface == fill) return false;

  // Filled pixels are marked in the alpha byte, which every pixel of a
  // 32-bit RGB bitmap holds at 0xFF: a mark no colour of the drawing can
  // carry, so nothing but the flood-filled pixels is taken for the fill.
  constexpr QRgb kFilled = 0x00000000u, kAlpha = 0xFF000000u;
  auto fillable = [&](const QRgb* line, int px) {
    return (line[px] & kAlpha) != kFilled && (line[px] & 0xFFFFFF) == surface;
  };
  // The box starts at the first pixel found.
  int minX = x, maxX = x, minRow = y, maxRow = y;
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(x, y);
  while (!stack.empty()) {
    const auto [sx, r] = stack.back();
    stack.pop_back();
    QRgb* line = bits + static_cast<size_t>(r) * stride;
    if (!fillable(line, sx)) continue;
    int left = sx, right = sx;
    while (left > 0 && fillable(line, left - 1)) --left;
    while (right < width - 1 && fillable(line, right + 1)) ++right;
    for (int px = left; px <= right; ++px) line[px] &= 0xFFFFFF;
    minX = std::min(minX, left);
    maxX = std::max(maxX, right);
    minRow = std::min(minRow, r);
    maxRow = std::max(maxRow, r);
    // One seed for every run of fillable pixels above and below the span.
    for (int next : {r - 1, r + 1}) {
      if (next < 0 || next >= height) continue;
      const QRgb* other = bits + static_cast<size_t>(next) * stride;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool f = fillable(other, px);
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

  const QRgb f = kAlpha | fill;
  const QRgb g = fill == 0xFFFFFF ? 0xFF000000u : 0xFFFFFFFFu;
  for (int r = minRow; r < maxRow; ++r) {
    QRgb* line = bits + static_cast<size_t>(r) * stride;
    for (int px = minX; px < maxX; ++px) line[px] = (line[px] & kAlpha) == kFilled ? f : g;
  }
  // The bottom-left pixel names the colour drawn transparent.
  bits[static_cast<size_t>(maxRow - 1) * stride + minX] = g;
  // The picture is the box of the work bitmap, which it keeps alive.
  auto* owner = new QImage(std::move(work));
  uchar* first = owner->bits() + static_cast<size_t>(minRow) * owner->bytesPerLine() + minX * sizeof(QRgb);
  cut.Picture = QImage(
      first, w, h, owner->bytesPerLine(), QImage::Format_RGB32,
      [](void* image) { delete static_cast<QImage*>(image); }, owner);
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
