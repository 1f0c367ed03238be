// DrawObjects: the walk over the object table onto one canvas, with the
// per-kind preparation (world to pixels, colours, fills, transparency,
// textures) and the hand-over to the painters.
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/commands.h"
#include "state/view.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/queries_shapes.h"
#include "kernel/selectionstate.h"
#include "kernel/viewcoords.h"
#include "platform/canvas.h"
#include "platform/metafile.h"
#include "platform/numbers.h"
#include "kernel/spatialindex.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "render/arcs.h"
#include "render/areas.h"
#include "render/bandthreads.h"
#include "render/curvepaint.h"
#include "render/glyphs.h"
#include "render/gradients.h"
#include "render/hatchfill.h"
#include "render/lineends.h"
#include "render/paintannotations.h"
#include "render/rasterimages.h"
#include "render/renderer.h"
#include "render/styledlines.h"
#include "render/textfonts.h"
#include "render/viewculling.h"
#include "settings/linestyles.h"
#include "state/display.h"
#include "state/export.h"
#include "state/pens.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

// How many entries ahead of a walk their records are fetched from memory.
constexpr int32_t kRecordsAhead = 8;

// What one DrawObjects call paints onto.
struct TFrame {
  platform::Canvas& canvas;
  double originX, originY, upp;
  int32_t clipLeft, clipTop, clipRight, clipBottom;
  double drawingScale;
  bool screen, printer, metafile;
  bool preview = false;  // the save's preview picture
  // Objects within one pixel are drawn as that pixel (see PaintAsPixel):
  // on the save's preview and in full draws of the off-screen bitmap, while
  // every pen is one pixel wide.
  bool pixelDots = false;

  double PX(double x) const { return (x - originX) / upp; }
  double PY(double y) const { return (y - originY) / upp; }
};

// The main colour of an object on this target; highlighted tells whether it
// is shown in the selection colour.
int32_t MainColour(const TFrame& f, int32_t i, bool* highlighted = nullptr) {
  int32_t colour = 0;
  bool selectionColour = false;
  if (f.screen) {
    GetDisplayColour(i, colour);
    selectionColour = gSelectionColourUsed != 0;
  } else {
    GetObjectColour(i, colour);
  }
  if (highlighted) *highlighted = selectionColour;
  return colour;
}

// Fill, hatch and border of a closed shape, decided before its painter runs.
struct TShape {
  int16_t style = 1;
  int32_t colour = 0;
  std::string hatch;
  uint8_t outline = 0;
  int32_t border = 0;
  uint8_t alpha = 0;
  // The painter is called twice: fill and hatch first, then the outline with
  // the positive style in the border colour.
  bool outlineApart = false;
};

// The scale of the object's layer, or the drawing scale when it has none.
double ScaleOf(const TFrame& f, int32_t i) {
  const double scale = gLayerScale[std::clamp<int>(GetLayer(i), 0, 64)];
  return scale != 0 ? scale : f.drawingScale;
}

TShape ShapeOf(const TFrame& f, int32_t i, bool gradient) {
  TShape s;
  s.style = GetLineStyle(i);
  bool highlighted = false;
  s.colour = MainColour(f, i, &highlighted);
  if (s.style < 0) {
    GetHatchName(i, s.hatch);
    gObjHatchScale = ScaleOf(f, i);
    GetHatchAngle(i, gObjHatchAngle);
    s.outline = GetOutlineFlag(i);
    s.border = GetFillDisplayColour(i);
    s.outlineApart = !(s.style == -1 || s.style == -101 || s.outline == 0);
  } else {
    gObjHatchAngle = 0.0f;
  }
  s.alpha = GetTransparency(i);
  if (f.screen && ((GetSelected(i) == 1 && gSelectionColourChoice < 3) || !gShowTransparency)) s.alpha = 0;
  if (f.metafile) s.alpha = 0;
  gObjTexture = 0;
  gObjTextureSize = 0;
  gObjTextureValue = 0;
  if (!gradient && gShowTextures && !highlighted) GetTexture(i, gObjTexture, gObjTextureSize, gObjTextureValue);
  return s;
}

// Points 1..count of the first point buffer from world to pixels.
void BufferToPixels(const TFrame& f, int count) {
  for (int k = 1; k <= count; ++k) {
    gPointX[k] = f.PX(gPointX[k]);
    gPointY[k] = f.PY(gPointY[k]);
  }
}

void PaintLine(const TFrame& f, int32_t i, TObjectKind kind) {
  if (kind == kKindHatchLine && !gShowHatches) return;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetLinePoints(i, x1, y1, x2, y2);
  x1 = f.PX(x1);
  y1 = f.PY(y1);
  x2 = f.PX(x2);
  y2 = f.PY(y2);
  const int16_t style = GetLineStyle(i);
  const bool across = style >= 60 && style <= 69;
  if (!across && !f.printer &&
      !SegmentBoxInClip(x1, y1, x2, y2, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom))
    return;
  const uint8_t start = gObjLineStart, end = gObjLineEnd;
  int32_t colour = MainColour(f, i);
  if (gEraseObjects && f.screen) colour = kWhite;
  if (across) {
    // Drawn across the whole target with the thin pen.
    ClipSegmentAtRectEdges(x1, y1, 0, 0, gRenderTargetWidth, gRenderTargetHeight, x2, y2);
    DrawStyledLine(f.canvas, 0, x1, y1, x2, y2, style, colour);
    return;
  }
  const uint8_t pen = GetPen(i);
  DrawStyledLine(f.canvas, pen, x1, y1, x2, y2, style, colour);
  if (start != 0 || end != 0) DrawLineEndMarker(f.canvas, pen, x1, y1, x2, y2, start, end, colour);
}

// Edges from point 1 to point count of the pixel point buffer (no closing edge).
void PaintEdges(const TFrame& f, int pen, int count, int style, int32_t colour) {
  for (int k = 1; k < count; ++k)
    DrawStyledLine(f.canvas, pen, gPointX[k], gPointY[k], gPointX[k + 1], gPointY[k + 1], style, colour);
}

void PaintPolygon(const TFrame& f, int32_t i) {
  uint16_t count = 0;
  PolygonToPointBuffer(i, count);
  BufferToPixels(f, count);
  if (!PointListInClip(count, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom)) return;
  const TShape s = ShapeOf(f, i, false);
  const uint8_t pen = GetPen(i);
  if (s.style >= 0) {
    PaintEdges(f, pen, count, s.style, s.colour);
    return;
  }
  // An outline painted apart is its edges with the positive style in the
  // border colour, after the area without its outline.
  DrawHatchedArea(f.canvas, count, pen, s.style, s.colour, s.hatch, s.outlineApart ? 0 : s.outline, s.border,
                  s.alpha);
  if (s.outlineApart && s.outline == 1) {
    PolygonToPointBuffer(i, count);  // the area painter may have clipped the points
    BufferToPixels(f, count);
    PaintEdges(f, pen, count, -s.style, s.border);
  }
}

void PaintArc(const TFrame& f, int32_t i) {
  double cx = 0, cy = 0, r1 = 0, r2 = 0;
  float a0 = 0, a1 = 0, rot = 0;
  GetArcData(i, cx, cy, r1, r2, a0, a1, rot);
  cx = f.PX(cx);
  cy = f.PY(cy);
  r1 /= f.upp;
  r2 /= f.upp;
  if (!ArcBoxInClip(cx, cy, r1, r2, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom)) return;
  const TShape s = ShapeOf(f, i, false);
  gObjBackground = 0;  // arcs have no hatch background
  const uint8_t pen = GetPen(i);
  DrawArcObject(f.canvas, pen, cx, cy, r1, r2, a0, a1, rot, s.style, s.colour, s.hatch,
                s.outlineApart ? 0 : s.outline, s.border, s.alpha);
  if (s.outlineApart && s.outline == 1)
    DrawArcObject(f.canvas, pen, cx, cy, r1, r2, a0, a1, rot, -s.style, s.border, std::string(), 0, 0, 0);
}

void PaintBezier(const TFrame& f, int32_t i) {
  double x[4], y[4];
  GetBezierPoints(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  for (int k = 0; k < 4; ++k) {
    x[k] = f.PX(x[k]);
    y[k] = f.PY(y[k]);
  }
  if (!BezierBoxInClip(x, y, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom)) return;
  const TShape s = ShapeOf(f, i, false);
  const int16_t pen = GetPen(i);
  if (s.style < 0 && s.outlineApart) {
    PaintBezierCurve(f.canvas, pen, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], s.style, s.colour, s.hatch, 0,
                     s.border, s.alpha);
    if (s.outline == 1)
      PaintBezierCurve(f.canvas, pen, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], static_cast<int16_t>(-s.style),
                       s.border, std::string(), 0, 0, 0);
    return;
  }
  PaintBezierCurve(f.canvas, pen, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], s.style, s.colour, s.hatch,
                   s.outline, s.border, s.alpha);
}

void PaintSpline(const TFrame& f, int32_t i) {
  uint16_t count = 0;
  PolygonToPointBufferWithColour(i, count);
  BufferToPixels(f, count);
  if (!PointListInClip(count, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom)) return;
  GetSplineMode(i, gObjSplineMode);
  const TShape s = ShapeOf(f, i, false);
  const int16_t pen = GetPen(i);
  if (s.style < 0 && s.outlineApart) {
    // The curve engine overwrites the buffer with the filled curve: keep the points.
    std::vector<double> xs(gPointX + 1, gPointX + 1 + count), ys(gPointY + 1, gPointY + 1 + count);
    PaintCurve(f.canvas, count, 3, pen, s.style, s.colour, s.hatch, 0, s.border, s.alpha, gObjSplineMode);
    if (s.outline == 1) {
      std::copy(xs.begin(), xs.end(), gPointX + 1);
      std::copy(ys.begin(), ys.end(), gPointY + 1);
      PaintCurve(f.canvas, count, 3, pen, static_cast<int16_t>(-s.style), s.border, std::string(), 0, 0, 0,
                 gObjSplineMode);
    }
    return;
  }
  PaintCurve(f.canvas, count, 3, pen, s.style, s.colour, s.hatch, s.outline, s.border, s.alpha, gObjSplineMode);
}

void PaintGradient(const TFrame& f, int32_t i) {
  uint16_t count = 0;
  PolygonToPointBuffer(i, count);
  BufferToPixels(f, count);
  if (!PointListInClip(count, f.clipLeft, f.clipTop, f.clipRight, f.clipBottom)) return;
  uint8_t type = 0;
  GetGradientType(i, type, gGradientHls, gGradientCounterClockwise);
  int32_t c1 = 0, c2 = 0;
  if (f.screen) GetGradientDisplayColours(i, c1, c2);
  else GetGradientColours(i, c1, c2);
  const TShape s = ShapeOf(f, i, true);
  uint16_t second = 0;
  if (type == 7) GetPolygonSecondCount(i, second);
  f.canvas.Save();
  if (s.alpha == 0) DrawGradientOfType(f.canvas, type, count, second, c1, c2);
  else DrawGradientArea(f.canvas, type, count, second, c1, c2, s.alpha);
  f.canvas.Restore();
}

// The four corners of a picture in pixels: the three stored ones and the
// fourth, corner 2 - corner 1 + corner 3. False when the picture lies
// wholly beyond one edge of the clip rectangle.
bool PictureCorners(const TFrame& f, double& x1, double& y1, double& x2, double& y2, double& x3,
                    double& y3) {
  x1 = f.PX(x1), y1 = f.PY(y1), x2 = f.PX(x2), y2 = f.PY(y2), x3 = f.PX(x3), y3 = f.PY(y3);
  return !IsQuadOutsideRect(f.clipLeft, f.clipTop, f.clipRight, f.clipBottom, x1, y1, x2, y2, x3, y3,
                            x2 - x1 + x3, y2 - y1 + y3);
}

void PaintRaster(const TFrame& f, int32_t i) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  GetRasterPlacement(i, x1, y1, x2, y2, x3, y3);
  if (!PictureCorners(f, x1, y1, x2, y2, x3, y3)) return;
  uint8_t transparent = 0;
  QImage bitmap;
  GetRasterImageBitmap(i, transparent, bitmap);  // undecodable data throw: the object is left out
  DrawRasterImage(f.canvas, i, x1, y1, x2, y2, x3, y3, bitmap, transparent);
}

// The largest side of the bitmap a turned metafile is rendered into.
constexpr double kMetafileBitmapLimit = 3200;

void PaintMetafile(const TFrame& f, int32_t i) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  std::string picture;
  GetMetafile(i, x1, y1, x2, y2, x3, y3, picture);
  if (!PictureCorners(f, x1, y1, x2, y2, x3, y3)) return;
  if (platform::Round(y1) == platform::Round(y2) && platform::Round(x1) == platform::Round(x3)) {
    if (f.screen && GetSelected(i) == 1 && gSelectionPresent) {
      // Selected on the screen: played into a bitmap of the target's size,
      // tinted in the selection colour and laid over the target.
      const int width = std::max(f.canvas.Width(), 1), height = std::max(f.canvas.Height(), 1);
      QImage bitmap(width, height, QImage::Format_RGB32);
      if (bitmap.isNull()) return;
      bitmap.fill(Qt::white);
      {
        platform::Canvas bc(bitmap);
        if (!platform::PlayMetafile(bc, picture, RoundPixel(x1), RoundPixel(y1), RoundPixel(x2), RoundPixel(y3)))
          return;
      }
      if (gSelectionColourChoice != 3) TintImage(bitmap);
      DrawRasterImage(f.canvas, 0, 0, 0, width, 0, 0, height, bitmap, 1);
      return;
    }
    platform::PlayMetafile(f.canvas, picture, RoundPixel(x1), RoundPixel(y1), RoundPixel(x2), RoundPixel(y3));
    return;
  }
  if (!gPlatformNT) return;
  // Turned: rendered upright into a white bitmap, which is then placed like
  // a transparent raster image (its white background left out).
  const int width = static_cast<int>(
      platform::Round(std::clamp(std::hypot(x2 - x1, y2 - y1), 1.0, kMetafileBitmapLimit)));
  const int height = static_cast<int>(
      platform::Round(std::clamp(std::hypot(x3 - x1, y3 - y1), 1.0, kMetafileBitmapLimit)));
  QImage bitmap(width, height, QImage::Format_RGB32);
  if (bitmap.isNull()) return;
  bitmap.fill(Qt::white);
  {
    platform::Canvas bc(bitmap);
    if (!platform::PlayMetafile(bc, picture, 0, 0, width, height)) return;
  }
  DrawRasterImage(f.canvas, i, x1, y1, x2, y2, x3, y3, bitmap, 1);
}

// Whether a text names a title-block variable (and shows its value).
bool NamesVariable(int32_t i) {
  const Ttextdaten* r = gTextPool.Find(gRecordIndex[i]);
  return r && !r->Text.empty() && r->Text[0] == '$';
}

// The letters of a text or flow text on the save's preview when they are
// 3 pixels high or less: a box in the text's colour over the box the
// queries test (a text's measured once and kept, a flow text's taken from
// its record), so that no font is loaded and no letter laid out for a
// picture nobody can read them in. False when the letters are larger: the
// painter draws them.
bool PaintUnreadableTextBox(const TFrame& f, int32_t i, TObjectKind kind) {
  float height = 0;
  if (kind == kKindText) {
    const Ttextdaten* r = gTextPool.Find(gRecordIndex[i]);
    if (r) height = r->Height;
  } else if (const Tfliestextdaten* r = gFlowTextPool.Find(gRecordIndex[i])) {
    height = r->FontHeight;
  }
  if (!(1.38 * std::fabs(static_cast<double>(height)) / f.upp <= 3.0)) return false;
  double x[4], y[4];
  queries::TextBoxCorners(i, x, y);
  platform::Point corners[4];
  for (int k = 0; k < 4; ++k) {
    const double px = f.PX(x[k]), py = f.PY(y[k]);
    if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 1e6 || std::fabs(py) > 1e6) return true;
    corners[k] = {static_cast<int>(platform::Round(px)), static_cast<int>(platform::Round(py))};
  }
  const auto colour = static_cast<platform::ColourRef>(MainColour(f, i));
  f.canvas.SetPen(colour, 1);
  f.canvas.SetBrushSolid(colour);
  f.canvas.Polygon(corners, 4);
  return true;
}

// Line styles whose painter draws nothing (0, 33 to 40, 43 to 49, from 125
// on) or runs across the whole target (60 to 69): not one pixel of theirs.
bool StyleNotAPixel(int style) {
  return style == 0 || (style >= 33 && style <= 40) || (style >= 43 && style <= 49) || style >= 125 ||
         (style >= 60 && style <= 69);
}

// An object that lies within one pixel, drawn with one-pixel pens, as that
// pixel in its colour: its painter would set the same pixel or its
// neighbours, at the cost of laying out its letters, terminators or chords
// (a whole view of a large drawing holds hundreds of thousands of such
// objects, the save's preview nearly all). The box is the spatial index's;
// the preview measures objects the index holds no box for. False for
// larger objects, dimensions whose labels show, pictures, gradients, hatch
// lines, lines with end markers, styles that draw no pixel of their own
// and objects without a box: their painters draw them.
bool PaintAsPixel(const TFrame& f, int32_t i, TObjectKind kind) {
  switch (kind) {
    case kKindLine:
    case kKindWallLine:
    case kKindArc:
    case kKindPolygon:
    case kKindBezier:
    case kKindSpline:
    case kKindDimension:
    case kKindText:
    case kKindFlowText: break;
    default: return false;
  }
  if (kind == kKindDimension) {
    // A label shows beside the points at any size but a linear one's of 3
    // pixels or less; its painter draws it.
    const tmessdaten* r = gDimensionPool.Find(gRecordIndex[i]);
    if (!r || !LinearLabelHidden(r->DimKind, r->Style, f.upp)) return false;
  }
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  if (!(IndexedBox(i, minX, minY, maxX, maxY) || (f.preview && ObjectWorldBox(i, minX, minY, maxX, maxY))) ||
      maxX - minX > f.upp || maxY - minY > f.upp)
    return false;
  if (IsLineKind(kind) || kind == kKindArc || kind == kKindPolygon || kind == kKindBezier || kind == kKindSpline) {
    if (StyleNotAPixel(GetLineStyle(i))) return false;
    if (IsLineKind(kind)) {
      const TLineRecord* r = gLinePool.Find(gRecordIndex[i]);
      if (r && (r->LineStart != 0 || r->LineEnd != 0)) return false;
    }
  }
  const double x = f.PX((minX + maxX) / 2), y = f.PY((minY + maxY) / 2);
  if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return true;
  f.canvas.SetPixel(static_cast<int>(platform::Round(x)), static_cast<int>(platform::Round(y)),
                    static_cast<platform::ColourRef>(MainColour(f, i)));
  return true;
}

// Paints one object by its kind. Kinds whose painters are not part of the
// renderer yet are prepared (culling, colours, work values) and draw nothing.
void PaintObject(const TFrame& f, int32_t i) {
  const TObjectKind kind = GetObjectKind(i);
  if (kind == kKindFlowText && gTypingText && gEditedFlowText == i) return;  // the text editor shows it meanwhile
  if (f.pixelDots && PaintAsPixel(f, i, kind)) return;
  switch (kind) {
    case kKindLine:
    case kKindWallLine:
    case kKindHatchLine: PaintLine(f, i, kind); break;
    case kKindArc: PaintArc(f, i); break;
    case kKindPolygon: PaintPolygon(f, i); break;
    case kKindBezier: PaintBezier(f, i); break;
    case kKindSpline: PaintSpline(f, i); break;
    case kKindGradient: PaintGradient(f, i); break;
    case kKindDimension:
      gDimensionScale = gLayerScale[std::clamp<int>(GetLayer(i), 0, 64)];
      if (gDimensionScale == 0) gDimensionScale = f.drawingScale;
      gDimensionPenWidth = gPenWidths[ClampPenIndex(GetPen(i))] / 10000.0;
      PaintDimensionObject(f.canvas, i, f.originX, f.originY, f.upp, f.screen);
      break;
    case kKindFlowText:
      if (f.preview && PaintUnreadableTextBox(f, i, kind)) break;
      PaintFlowTextObject(f.canvas, i, f.originX, f.originY, f.upp, f.screen);
      break;
    case kKindText:
      if (f.preview && PaintUnreadableTextBox(f, i, kind)) break;
      PaintTextObject(f.canvas, i, f.originX, f.originY, f.upp, f.screen);
      break;
    case kKindRaster:
    case kKindFill: PaintRaster(f, i); break;
    case kKindMetafile: PaintMetafile(f, i); break;
    default:
      // Group markers, wall outlines and kind 15 draw nothing.
      break;
  }
}

// The size of the blend bitmap for a target: a target with pixels (the
// program's own bitmaps, the paint box, an exported picture) gives its size,
// so that its transparent areas blend; the printer and the metafile get
// 2 x 2 pixels.
QSize BlendSizeFor(platform::Canvas& canvas) {
  const platform::Canvas* c = &canvas;
  if (c == gPrinterCanvas || c == gMetafileCanvas) return QSize(2, 2);
  if (c == gOffscreenCanvas || c == gSecondBufferCanvas || c == gVorschauimageCanvas ||
      c == gSymbolimageCanvas || c == gPMultiImage1Canvas || c == gPaintBoxCanvas || canvas.Image())
    return QSize(std::max(canvas.Width(), 1), std::max(canvas.Height(), 1));
  return QSize(1, 1);
}

// Shows on the window how far a walk over objects first..last has come at
// entry i, when that changed since lastProgress.
void ShowProgress(int32_t i, int32_t last, int& lastProgress) {
  const int progress = static_cast<int>(platform::Round(static_cast<double>(i) / last * 100.0));
  if (progress != lastProgress) {
    Host().ShowRenderProgress(progress);
    lastProgress = progress;
  }
}

// ---------------------------------------------------------------------------
// A full redraw of the off-screen bitmap shared out among threads: the
// bitmap is cut into horizontal bands, one per thread, that hold about the
// same number of objects, and each thread walks the entries of the view
// that can reach its band in table order, painting them through a canvas on
// the same pixels that cannot write outside the band. Each band thus
// receives exactly the pixels one walk gives it.

// Line styles drawn with a random wobble or with shared brush values: each
// band would draw them differently.
bool FreehandStyle(int style) { return style == 10 || style == 11 || style == 41 || style == 42; }

// Which hatch patterns a view's areas fill with were found ready, by name.
using TPatternsReady = std::vector<std::pair<std::string, bool>>;

// Whether a filled, hatched or textured closed shape fills the same on any
// thread: transparent and textured areas blend through work bitmaps of one
// thread, a hatch needs its pattern loaded before the threads start.
bool AreaBandSafe(int32_t i, TPatternsReady& patterns) {
  if (GetTransparency(i) != 0) return false;
  int16_t texture = 0, rotation = 0;
  uint8_t size = 0;
  GetTexture(i, texture, size, rotation);
  if (texture != 0 && gShowTextures) return false;
  std::string name;
  GetHatchName(i, name);
  if (name.empty()) return true;
  const auto known = std::find_if(patterns.begin(), patterns.end(),
                                  [&](const auto& p) { return p.first == name; });
  if (known != patterns.end()) return known->second;
  const bool ready = HatchPatternReady(name);
  patterns.emplace_back(std::move(name), ready);
  return ready;
}

// Whether the painter of entry i only touches the canvas and values of its
// own thread and paints the same whichever objects its band drew before.
// Asked on the calling thread for every entry of a view before anything is
// shared out: a view holding an entry that is not is drawn on one thread.
bool BandSafe(int32_t i, TPatternsReady& patterns) {
  const TObjectKind kind = GetObjectKind(i);
  switch (kind) {
    case kKindRaster:
    case kKindFill: {
      // A picture not yet read is decoded and kept by the first painter;
      // one found undecodable is left out at once, touching nothing.
      const TRasterRecord* r = gRasterPool.Find(gRecordIndex[i]);
      return r && ((r->DecodedValid == kPictureDecoded && r->Decoded) || r->DecodedValid == kPictureUndecodable);
    }
    case kKindText:
    case kKindFlowText:
    case kKindDimension:
      return true;  // their painters keep their work values and text lines per thread
    case kKindBezier:
    case kKindSpline:
    case kKindGradient:
    case kKindMetafile:
      return false;
    default:
      break;
  }
  if (!IsLineKind(kind) && kind != kKindArc && kind != kKindPolygon)
    return true;  // group markers, kinds that paint nothing
  const int style = GetLineStyle(i);
  if (FreehandStyle(style) || (kind == kKindArc && style == 0)) return false;
  if (style < 0) return !IsLineKind(kind) && AreaBandSafe(i, patterns);
  return true;
}

// How far (pixels) the painter of entry i paints beyond the object's box;
// -1 when that is not known ahead (the entry then goes to every band).
int BandReach(int32_t i) {
  const TObjectKind kind = GetObjectKind(i);
  switch (kind) {
    case kKindRaster:
    case kKindFill:
      return 4;  // a turned picture's pixels may round outwards
    case kKindLine:
    case kKindWallLine:
    case kKindHatchLine:
    case kKindArc:
    case kKindPolygon:
      break;
    default:
      return -1;
  }
  const bool lineKind = IsLineKind(kind);
  const int style = GetLineStyle(i);
  // The glyphs of the complex patterns on lines lie in cells of side S
  // along the line; the other glyph patterns (shifted and crowned cells,
  // patterns along arcs) reach further, and construction lines of styles
  // 60..69 run across the whole target.
  const bool cells = lineKind && style >= 12 && style <= 31;
  if (!cells && ((style >= 12 && style <= 32) || (style >= 91 && style <= 124) ||
                 (style >= 60 && style <= 69)))
    return -1;
  const int pen = GetPen(i);
  const int w = std::max({gPenPixelWidths[ClampPenIndex(pen)], gPenPixelWidths[0], 3});
  // A stroke (and the outline of an area, whose fill and hatch stay inside
  // it) reaches half its width beyond the points; a line-end marker at the
  // size factor 2 has a side of 4 pen widths and runs 4 sides into the
  // line, less than 17 pen widths plus its stroke from the end point.
  bool markers = false;
  if (lineKind) {
    const TLineRecord* r = gLinePool.Find(gRecordIndex[i]);
    markers = !r || r->LineStart != 0 || r->LineEnd != 0;
  }
  int reach = markers ? 18 * w + 16 : w + 4;
  if (cells) {
    const TComplexLinePattern& pattern = gComplexPatterns[style - 11];
    const int S = GlyphCellSize(style, pattern.FixedSectionLength != 0, pattern.SectionLength,
                                StyledLinePenWidth(pen, style), false, gZoom);
    reach = std::max(reach, 3 * S + w + 8);
  }
  return reach;
}

// ---------------------------------------------------------------------------
// The rows-noting canvas: a paint device whose engine widens a range of rows
// by the box of everything drawn, in device pixels.

// Pixels added around every shape: a rounded end point, a stroke's
// outermost pixel and the smoothing of a letter's edge.
constexpr double kRowsSlack = 3.0;

class TRowsEngine : public QPaintEngine {
 public:
  TRowsEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& s) override {
    if (s.state() & QPaintEngine::DirtyTransform) transform_ = s.transform();
    // A figure without an outline reaches no further than its own edge.
    if (s.state() & QPaintEngine::DirtyPen)
      penWidth_ = s.pen().style() == Qt::NoPen ? 0.0 : std::max(1.0, s.pen().widthF());
  }

  void drawRects(const QRect* rects, int n) override {
    for (int k = 0; k < n; ++k) Note(QRectF(rects[k]), penWidth_);
  }
  void drawRects(const QRectF* rects, int n) override {
    for (int k = 0; k < n; ++k) Note(rects[k], penWidth_);
  }
  void drawLines(const QLine* lines, int n) override {
    for (int k = 0; k < n; ++k) Note(QRectF(lines[k].p1(), lines[k].p2()).normalized(), penWidth_);
  }
  void drawLines(const QLineF* lines, int n) override {
    for (int k = 0; k < n; ++k) Note(QRectF(lines[k].p1(), lines[k].p2()).normalized(), penWidth_);
  }
  void drawEllipse(const QRectF& r) override { Note(r.normalized(), penWidth_); }
  void drawEllipse(const QRect& r) override { Note(QRectF(r).normalized(), penWidth_); }
  void drawPath(const QPainterPath& path) override { Note(path.controlPointRect(), penWidth_); }
  void drawPoints(const QPointF* points, int n) override { NotePoints(points, n); }
  void drawPoints(const QPoint* points, int n) override { NotePoints(points, n); }
  void drawPolygon(const QPointF* points, int n, PolygonDrawMode) override { NotePoints(points, n); }
  void drawPolygon(const QPoint* points, int n, PolygonDrawMode) override { NotePoints(points, n); }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { Note(r, 0); }
  void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { Note(r, 0); }
  void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    Note(r, 0);
  }
  // The run's advance box from the ascent above the base line to the
  // descent below it, widened by a quarter of its height on every side for
  // the letters that lean or reach beyond their cell.
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const double ascent = item.ascent(), descent = item.descent();
    const double margin = 0.25 * (ascent + descent);
    Note(QRectF(p.x() - margin, p.y() - ascent - margin, item.width() + 2 * margin,
                ascent + descent + 2 * margin),
         0);
  }

  void Clear() { noted_ = false; }
  bool Rows(double& top, double& bottom) const {
    if (!noted_) return false;
    top = top_;
    bottom = bottom_;
    return true;
  }

 private:
  template <class TPoint>
  void NotePoints(const TPoint* points, int n) {
    if (n <= 0) return;
    double minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (int k = 1; k < n; ++k) {
      minX = std::min<double>(minX, points[k].x()), maxX = std::max<double>(maxX, points[k].x());
      minY = std::min<double>(minY, points[k].y()), maxY = std::max<double>(maxY, points[k].y());
    }
    Note(QRectF(QPointF(minX, minY), QPointF(maxX, maxY)), penWidth_);
  }
  // Widens the rows by a box in the painter's coordinates with a stroke of
  // the given width around it.
  void Note(const QRectF& box, double stroke) {
    const QRectF r = transform_.mapRect(box);
    const double grow = stroke / 2 + kRowsSlack;
    const double top = r.top() - grow, bottom = r.bottom() + grow;
    if (!std::isfinite(top) || !std::isfinite(bottom)) {
      top_ = -1e9, bottom_ = 1e9;  // anywhere
    } else if (!noted_) {
      top_ = top, bottom_ = bottom;
    } else {
      top_ = std::min(top_, top), bottom_ = std::max(bottom_, bottom);
    }
    noted_ = true;
  }

  QTransform transform_;
  double penWidth_ = 1.0;
  bool noted_ = false;
  double top_ = 0, bottom_ = 0;
};

// An image whose measures (resolution, depth) the rows device takes over,
// so that fonts resolve on it as on the target.
class TRowsProbeImage : public QImage {
 public:
  TRowsProbeImage() : QImage(1, 1, QImage::Format_RGB32) {}
  int Metric(PaintDeviceMetric m) const { return metric(m); }
};

class TRowsDevice : public QPaintDevice {
 public:
  TRowsDevice(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}
  ~TRowsDevice() override = default;
  QPaintEngine* paintEngine() const override { return &engine_; }
  TRowsEngine& Engine() { return engine_; }
  const TRowsEngine& Engine() const { return engine_; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return width_;
      case PdmHeight: return height_;
      case PdmWidthMM: return static_cast<int>(std::lround(width_ * 25.4 / probe_.Metric(PdmDpiX)));
      case PdmHeightMM: return static_cast<int>(std::lround(height_ * 25.4 / probe_.Metric(PdmDpiY)));
      default: return probe_.Metric(m);
    }
  }

 private:
  int width_, height_;
  TRowsProbeImage probe_;
  mutable TRowsEngine engine_;
};

// A canvas that paints nothing and notes the rows its drawing would touch.
// The painters of objects whose extent is not known ahead (dimensions with
// their labels, turned texts, texts showing a title-block variable) run on
// it once, so that each such object goes only to the bands it really
// paints on.
class TPaintedRows {
 public:
  // A surface of the size of the target the rows are meant for.
  // Texts are noted as the boxes their letters may reach.
  TPaintedRows(int width, int height) : device_(width, height), canvas_(device_) { canvas_.DrawTextsAsBoxes(); }
  platform::Canvas& Canvas() { return canvas_; }
  // Forgets the rows noted so far.
  void Clear() { device_.Engine().Clear(); }
  // The rows noted since Clear (pixel positions, top above bottom, not cut
  // to the target); false when nothing was drawn.
  bool Rows(double& top, double& bottom) const { return device_.Engine().Rows(top, bottom); }

 private:
  TRowsDevice device_;
  platform::Canvas canvas_;
};

// The rows (pixel positions, top above bottom) a level text may paint on,
// or false when they are to be found by running its painter. The painter
// puts the letters of a text in one font of `em` pixels (at least one) from
// the rounded point of the text along its angle; a level text (angle 0 or
// 180) thus reaches across its line no further than the letters' cell
// (less than 1.6 em below the point, or above it when upside down) and
// what leans above it (less than 0.35 em), with the edge pixels of the
// letters. Small texts are drawn as a line along the base line instead.
bool LevelTextRows(const TFrame& f, int32_t i, double& top, double& bottom) {
  const Ttextdaten* r = gTextPool.Find(gRecordIndex[i]);
  if (!r || NamesVariable(i) || std::sin(r->Angle * M_PI / 180.0) != 0) return false;
  const double em = std::max<double>(1, platform::Round(std::fabs(r->Height) / f.upp * 1.38));
  const double y = static_cast<double>(platform::Round(f.PY(r->Y)));
  const double below = 1.6 * em + 3, above = 0.35 * em + 3;
  const bool upsideDown = std::cos(r->Angle * M_PI / 180.0) < 0;
  top = y - (upsideDown ? below : above);
  bottom = y + (upsideDown ? above : below);
  return std::isfinite(top) && std::isfinite(bottom);
}

// The band's canvas stands for the target while an object is painted on it
// (or its rows are noted), so that the painters tell the targets apart and
// take the text buffers of their thread.
class TBandStandIn {
 public:
  TBandStandIn(const platform::Canvas& band, const platform::Canvas& target) {
    gBandCanvas = &band;
    gBandTarget = &target;
  }
  ~TBandStandIn() { gBandCanvas = gBandTarget = nullptr; }
  TBandStandIn(const TBandStandIn&) = delete;
  TBandStandIn& operator=(const TBandStandIn&) = delete;
};

// The rows entry i paints on, found by running its painter on a canvas
// that only notes them; false when it paints nothing or fails.
bool NotedRows(const TFrame& f, TPaintedRows& rows, const platform::Canvas& target, int32_t i, double& top,
               double& bottom) {
  rows.Clear();
  const TFrame fr{rows.Canvas(), f.originX, f.originY,      f.upp,      f.clipLeft,  f.clipTop,
                  f.clipRight,   f.clipBottom, f.drawingScale, f.screen, f.printer, f.metafile,
                  false,         f.pixelDots};
  try {
    const TBandStandIn standIn(rows.Canvas(), target);
    PaintObject(fr, i);
  } catch (...) {
    return false;
  }
  return rows.Rows(top, bottom);
}

// The renderer's working values of the calling thread, handed to the band
// threads so that each starts as the walk on one thread would.
struct TBandStart {
  int32_t penPixelWidths[25];
  double unitsPerPixel;
  int32_t targetWidth, targetHeight;
  void Take() {
    std::copy(std::begin(gPenPixelWidths), std::end(gPenPixelWidths), penPixelWidths);
    unitsPerPixel = gRenderUnitsPerPixel;
    targetWidth = gRenderTargetWidth;
    targetHeight = gRenderTargetHeight;
  }
  // Also starts the group nesting of a walk.
  void Give() const {
    std::copy(std::begin(penPixelWidths), std::end(penPixelWidths), gPenPixelWidths);
    gRenderUnitsPerPixel = unitsPerPixel;
    gRenderTargetWidth = targetWidth;
    gRenderTargetHeight = targetHeight;
    gRenderGroupDepth = 0;
    gRenderGroupShown = false;
  }
};

// Which entries of the view each band draws.
struct TBandPlan {
  int bands = 1;
  std::vector<int> tops;  // band b covers rows tops[b] .. tops[b + 1] - 1
  // Per entry of the view: the first band it may reach. Left unset until
  // the slices' threads write it, as the rows below.
  std::unique_ptr<uint8_t[]> first;
  // Per slice of the view's entries, per band: the positions (in the view's
  // entries) of the slice's entries that may reach the band, ascending.
  // Each slice is filled by its own thread, in memory of its own.
  struct alignas(64) TSlice {
    // Per row: the work (see BandWork) of the entries whose rows begin (end) there.
    std::vector<int32_t> topCount, bottomCount;
    // Per row: the entries that must not be cut whose rows begin there, and
    // those whose rows end just above it.
    std::vector<int32_t> wholeTopCount, wholeEndCount;
    std::vector<std::vector<uint32_t>> bands;
  };
  std::vector<TSlice> slices;
};

// The rows entry k of the view may paint on; -1 for an entry no band walks.
struct TRows {
  int32_t top, bottom;
};

// Whether a text or dimension must lie in one band whole: the line under
// a turned text is smoothed by a rasteriser that starts at the top of the
// clip when that cuts it, which changes a few of its pixels by one.
bool MustNotBeCut(int32_t i, TObjectKind kind) {
  if (kind == kKindText) {
    const Ttextdaten* r = gTextPool.Find(gRecordIndex[i]);
    return r && r->Underline == 1 && std::fmod(std::fabs(static_cast<double>(r->Angle)), 90.0) != 0;
  }
  if (kind == kKindFlowText) {
    const Tfliestextdaten* r = gFlowTextPool.Find(gRecordIndex[i]);
    if (!r || std::fmod(std::fabs(static_cast<double>(r->Angle)), 90.0) == 0) return false;
    bool lined = false;
    r->Lines.Visit(r->LineCount, [&](std::string_view, std::string_view style) {
      for (const char32_t c : ToCodePoints(style))
        lined = lined || (DecodeStyleCodeChar(c) & (kStyleUnderline | kStyleStrikeOut)) != 0;
    });
    return lined;
  }
  const tmessdaten* r = gDimensionPool.Find(gRecordIndex[i]);
  return r && (r->Style.TextFlags & 4) != 0;
}

// Moves each border between two bands that cuts an entry that must not be
// cut (wholeAcross[t]: such entries on both rows t - 1 and t) to the
// nearest row between its neighbours that cuts none, or drops it.
std::vector<int> KeepWholeEntries(const std::vector<int>& tops, const std::vector<int32_t>& wholeAcross) {
  std::vector<int> kept{tops.front()};
  for (std::size_t b = 1; b + 1 < tops.size(); ++b) {
    const int lo = kept.back(), hi = tops[b + 1];
    int border = -1;
    for (int d = 0; border < 0 && (tops[b] - d > lo || tops[b] + d < hi); ++d) {
      if (tops[b] - d > lo && wholeAcross[static_cast<std::size_t>(tops[b] - d)] == 0) border = tops[b] - d;
      else if (tops[b] + d < hi && wholeAcross[static_cast<std::size_t>(tops[b] + d)] == 0) border = tops[b] + d;
    }
    if (border > 0) kept.push_back(border);
  }
  kept.push_back(tops.back());
  return kept;
}

// Texts, flow texts and dimensions: the kinds that show letters, whose
// rows are found from their letters' cell (a level text), from their boxes
// at the target's scale (dimensions, flow texts) or by running their
// painters.
bool ShowsLetters(TObjectKind kind) {
  return kind == kKindText || kind == kKindFlowText || kind == kKindDimension;
}

// What painting an entry costs a band, in lines' worth: a text shapes its
// letters and renders them (turned ones anew each time), a dimension its
// label besides its lines and terminators.
int BandWork(TObjectKind kind) {
  if (kind == kKindText || kind == kKindFlowText) return 20;
  if (kind == kKindDimension) return 30;
  return 1;
}

// Decides for each entry the bands it may paint on. Runs in `threads`
// slices at the same time: first the rows of each entry, then, with the
// bands cut, its bands.
void PlanBands(const TFrame& f, const platform::Canvas& target, const std::vector<int32_t>& entries, int height,
               int threads, const TBandStart& start, TBandPlan& plan) {
  const std::size_t n = entries.size();
  std::unique_ptr<TRows[]> rows(new TRows[n]);
  plan.first.reset(new uint8_t[n]);
  plan.slices.assign(static_cast<std::size_t>(threads), {});
  auto sliceOf = [&](int t, std::size_t& from, std::size_t& to) {
    from = n * static_cast<std::size_t>(t) / threads;
    to = n * static_cast<std::size_t>(t + 1) / threads;
  };
  RunBandJobs(threads, [&](int t) {
    start.Give();  // the pen widths the reach is measured in
    TBandPlan::TSlice& slice = plan.slices[static_cast<std::size_t>(t)];
    slice.topCount.assign(static_cast<std::size_t>(height), 0);
    slice.bottomCount.assign(static_cast<std::size_t>(height), 0);
    slice.wholeTopCount.assign(static_cast<std::size_t>(height) + 1, 0);
    slice.wholeEndCount.assign(static_cast<std::size_t>(height) + 1, 0);
    // The row of pixel position y, kept within the target.
    auto rowOf = [&](double y) {
      if (!(y >= 0)) return 0;
      if (y >= height) return height - 1;
      return static_cast<int>(y);
    };
    std::size_t from = 0, to = 0;
    sliceOf(t, from, to);
    // Made when the slice meets the first entry whose rows it must note.
    std::unique_ptr<TPaintedRows> noted;
    const double margin = CullingMarginPixels();
    // The boxes of dimensions and flow texts grow by pixels at the view's
    // scale, which the screen is drawn at.
    const bool boxesAtScale = f.upp == gZoom && f.drawingScale == gDrawingScale;
    for (std::size_t k = from; k < to; ++k) {
      const int32_t i = entries[k];
      // An entry the walk refuses whatever its group (an undo copy, a
      // deleted object, one on a hidden layer) is walked by no band: it adds
      // no work and keeps no border.
      if (RefusedWhateverTheGroup(i)) {
        rows[k] = {-1, -1};
        continue;
      }
      const TObjectKind kind = GetObjectKind(i);
      double minX = 0, minY = 0, maxX = 0, maxY = 0, top = 0, bottom = 0;
      TRows r{0, height - 1};
      if (ShowsLetters(kind)) {
        // One that must stay whole in a band keeps the rows it paints on
        // free of borders: they are noted exactly.
        const bool whole = MustNotBeCut(i, kind);
        if (kind == kKindText && LevelTextRows(f, i, top, bottom)) {
          r = {rowOf(top), rowOf(bottom)};
        } else if (kind != kKindText && !whole && boxesAtScale && ObjectReachBox(i, minX, minY, maxX, maxY)) {
          // A dimension's or flow text's box grows by the pixels of its
          // letters at the target's scale: what it paints lies within it
          // and the culling's margin. A turned text's box was measured at
          // the scale of its first measuring and may fall short.
          top = f.PY(minY), bottom = f.PY(maxY);
          r = {rowOf(std::min(top, bottom) - margin), rowOf(std::max(top, bottom) + margin)};
        } else {
          if (!noted) noted = std::make_unique<TPaintedRows>(f.canvas.Width(), height);
          if (NotedRows(f, *noted, target, i, top, bottom)) r = {rowOf(top), rowOf(bottom)};
        }
        if (whole) {
          ++slice.wholeTopCount[static_cast<std::size_t>(r.top) + 1];
          ++slice.wholeEndCount[static_cast<std::size_t>(r.bottom) + 1];
        }
      } else if (const int reach = BandReach(i);
                 reach >= 0 && ObjectReachBox(i, minX, minY, maxX, maxY)) {
        top = f.PY(minY) - reach, bottom = f.PY(maxY) + reach;
        r = {rowOf(std::min(top, bottom)), rowOf(std::max(top, bottom))};
      }
      rows[k] = r;
      const int work = BandWork(kind);
      slice.topCount[static_cast<std::size_t>(r.top)] += work;
      slice.bottomCount[static_cast<std::size_t>(r.bottom)] += work;
    }
  });

  std::vector<int64_t> topsBefore(static_cast<std::size_t>(height) + 1, 0);
  std::vector<int64_t> bottomsBefore(static_cast<std::size_t>(height) + 1, 0);
  std::vector<int32_t> wholeAcross(static_cast<std::size_t>(height) + 1, 0);
  int32_t across = 0;
  for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
    int64_t tops = 0, bottoms = 0;
    for (const TBandPlan::TSlice& slice : plan.slices) {
      tops += slice.topCount[r], bottoms += slice.bottomCount[r];
      across += slice.wholeTopCount[r] - slice.wholeEndCount[r];
    }
    topsBefore[r + 1] = topsBefore[r] + tops;
    bottomsBefore[r + 1] = bottomsBefore[r] + bottoms;
    wholeAcross[r] = across;
  }
  plan.tops = KeepWholeEntries(CutRowsIntoBands(topsBefore, bottomsBefore, plan.bands), wholeAcross);
  plan.bands = static_cast<int>(plan.tops.size()) - 1;
  std::vector<uint8_t> bandOfRow(static_cast<std::size_t>(height));
  for (int b = 0; b < plan.bands; ++b)
    std::fill(bandOfRow.begin() + plan.tops[static_cast<std::size_t>(b)],
              bandOfRow.begin() + plan.tops[static_cast<std::size_t>(b) + 1], static_cast<uint8_t>(b));

  RunBandJobs(threads, [&](int t) {
    std::vector<std::vector<uint32_t>>& lists = plan.slices[static_cast<std::size_t>(t)].bands;
    lists.resize(static_cast<std::size_t>(plan.bands));
    std::size_t from = 0, to = 0;
    sliceOf(t, from, to);
    for (std::size_t k = from; k < to; ++k) {
      if (rows[k].top < 0) continue;  // not walked
      const uint8_t first = bandOfRow[static_cast<std::size_t>(rows[k].top)];
      const uint8_t last = bandOfRow[static_cast<std::size_t>(rows[k].bottom)];
      plan.first[k] = first;
      for (int b = first; b <= last; ++b) lists[static_cast<std::size_t>(b)].push_back(static_cast<uint32_t>(k));
    }
  });
}

// Walks the entries that may reach band b, painting them on the band's
// canvas; `target` is the canvas the draw was asked for, by which the
// visibility rules tell the targets apart. With `last` above 0 (only on the
// calling thread) the window shows how far it has come. Returns the
// position of the last entry painted, -1 when none.
std::ptrdiff_t WalkBand(const TFrame& f, platform::Canvas& band, const platform::Canvas& target,
                        const std::vector<int32_t>& entries, const TBandPlan& plan, int b, int32_t last) {
  const TFrame fb{band,        f.originX,    f.originY,      f.upp,    f.clipLeft, f.clipTop,
                  f.clipRight, f.clipBottom, f.drawingScale, f.screen, f.printer,  f.metafile,
                  false,       f.pixelDots};
  int lastProgress = -1;
  std::ptrdiff_t painted = -1;
  // The stand-in holds while an object is painted, not while the window
  // shows the progress, which may let messages run.
  for (const TBandPlan::TSlice& slice : plan.slices) {
    const std::vector<uint32_t>& list = slice.bands[static_cast<std::size_t>(b)];
    for (std::size_t j = 0; j < list.size(); ++j) {
      const uint32_t k = list[j];
      const int32_t i = entries[k];
      if (const std::size_t ahead = j + kRecordsAhead; ahead < list.size()) PrefetchRecord(entries[list[ahead]]);
      try {
        if (last > 0) ShowProgress(i, last, lastProgress);
        uint8_t layer = 0;
        if (ShouldDrawObject(i, &target, layer)) {
          // The first band an entry reaches notes it as drawn (a note that
          // stands is not written again: neighbours in the table belong to
          // other bands).
          if (f.screen && b == plan.first[k] && gDrawnOnScreen[i] != 1) SetDrawnOnScreen(i, 1);
          const TBandStandIn standIn(band, target);
          PaintObject(fb, i);
          painted = static_cast<std::ptrdiff_t>(k);
        }
      } catch (...) {
        // A failing object is left out; the walk goes on.
      }
    }
  }
  return painted;
}

// Draws the entries in bands on `threads` threads; false (nothing drawn)
// when the view holds an entry that must be drawn on one thread.
bool DrawInBands(const TFrame& f, platform::Canvas& canvas, const std::vector<int32_t>& entries, int threads,
                 int32_t last) {
  QImage* image = canvas.Image();
  if (!image || image->isNull() || image->depth() != 32) return false;
  const int height = image->height();
  TBandPlan plan;
  plan.bands = std::min({threads * kBandsPerThread, height, 255});
  if (plan.bands < 2) return false;
  // Whether the view is shared out is decided from its entries before any
  // work is: one entry whose painter must run on one thread keeps the whole
  // view there, at the cost of this walk over the entries alone.
  TPatternsReady patterns;
  for (const int32_t i : entries) {
    if (!ObjectExists(i)) continue;  // entries not in the current step are not painted
    if (!BandSafe(i, patterns)) return false;
  }
  TBandStart start;
  start.Take();
  PlanBands(f, canvas, entries, height, threads, start, plan);
  // Entries that must stay whole in one band may leave no border to cut
  // at: the view is then walked on this thread as it would be anyway.
  if (plan.bands < 2) return false;
  uchar* bits = image->bits();
  const int width = image->width();
  const qsizetype bytesPerLine = image->bytesPerLine();
  const QImage::Format format = image->format();
  // Each band paints through a canvas of its own on the target's pixels,
  // kept until all are done: the target ends in the state of the canvas
  // that painted the last object, as after a walk on one thread.
  struct TBand {
    std::unique_ptr<QImage> rows;
    std::unique_ptr<platform::Canvas> canvas;
    std::ptrdiff_t lastPainted = -1;
  };
  std::vector<TBand> bands(static_cast<std::size_t>(plan.bands));
  std::atomic<int> nextBand{0};
  RunBandJobs(std::min(threads, plan.bands), [&](int t) {
    // Only the calling thread talks to the window, while its first band.
    bool progress = t == 0;
    for (int b = 0; (b = nextBand.fetch_add(1)) < plan.bands; progress = false) {
      TBand& band = bands[static_cast<std::size_t>(b)];
      start.Give();
      try {
        band.rows = std::make_unique<QImage>(bits, width, height, bytesPerLine, format);
        band.canvas = std::make_unique<platform::Canvas>(*band.rows);
        band.canvas->LimitToRows(plan.tops[static_cast<std::size_t>(b)], plan.tops[static_cast<std::size_t>(b) + 1]);
        band.canvas->TakeStateOf(canvas, true);
        band.lastPainted = WalkBand(f, *band.canvas, canvas, entries, plan, b, progress ? last : 0);
      } catch (...) {
        // A band that cannot be drawn stays as it is; the others go on.
      }
    }
  });
  const auto latest = std::max_element(bands.begin(), bands.end(), [](const TBand& a, const TBand& b) {
    return a.lastPainted < b.lastPainted;
  });
  if (latest->canvas && latest->lastPainted >= 0) canvas.TakeStateOf(*latest->canvas, false);
  gRenderBandsUsed = plan.bands;
  return true;
}

}  // namespace

void DrawObjects(platform::Canvas& canvas, int32_t first, int32_t last, int32_t originX, int32_t originY,
                 int32_t targetWidth, int32_t targetHeight, int32_t clipLeft, int32_t clipTop,
                 int32_t clipRight, int32_t clipBottom, double unitsPerPixel, double drawingScale) {
  gRendererDrawing = 1;
  gRenderBandsUsed = 1;
  const bool range = first != last;
  // Entries beyond the table (or entry 0) hold no object.
  const int32_t lastEntry = std::min<int32_t>(last, static_cast<int32_t>(gObjectKind.size()) - 1);

  const bool singleTransparent =
      !range && first >= 1 && first <= lastEntry && GetTransparency(first) != 0;
  if (range || singleTransparent) {
    const QSize size = BlendSizeFor(canvas);
    gRenderBlendBitmap = std::make_unique<QImage>(size, QImage::Format_RGB888);
  }

  ComputePenPixelWidths(unitsPerPixel);
  gRenderUnitsPerPixel = unitsPerPixel;
  gRenderTargetWidth = targetWidth;
  gRenderTargetHeight = targetHeight;
  gRenderGroupDepth = 0;
  gRenderGroupShown = false;

  const bool preview = &canvas == gVorschauimageCanvas;
  const bool offscreen = &canvas == gOffscreenCanvas;
  const bool thinPens =
      std::all_of(std::begin(gPenPixelWidths), std::end(gPenPixelWidths), [](int32_t w) { return w <= 1; });
  TFrame f{canvas,
           static_cast<double>(originX),
           static_cast<double>(originY),
           unitsPerPixel != 0 ? unitsPerPixel : 1.0,
           clipLeft,
           clipTop,
           clipRight,
           clipBottom,
           drawingScale,
           IsScreenTarget(&canvas),
           IsPrinterTarget(&canvas),
           &canvas == gMetafileCanvas,
           preview,
           thinPens && (preview || (range && offscreen && !gEraseObjects))};
  const bool onScreen = f.screen;
  const int64_t stage = platform::Round((static_cast<double>(last) - first) / 5.0);
  int64_t painted = 0;
  int lastProgress = -1;
  // The percent is looked at every thousandth of the range and at the last
  // entry, not with a division at every entry of a large drawing.
  const int32_t progressStep = std::max<int32_t>(1, last / 1000);
  int32_t nextProgress = 0;

  // A full draw of the screen or of the save's preview visits only the
  // entries near the target; a preview that holds most of the drawing walks
  // the table.
  std::vector<int32_t> near;
  const bool culled = range &&
                      (onScreen || (f.preview && !TargetHoldsMostWorldBoxes(f.originX, f.originY, f.upp,
                                                                            targetWidth, targetHeight))) &&
                      EntriesNearTarget(f.originX, f.originY, f.upp, f.drawingScale, targetWidth, targetHeight,
                                        std::max(first, 0), lastEntry, near);
  // A full redraw of the off-screen bitmap of a large drawing is shared out
  // among threads in bands; XOR overlays, printers, exports and previews
  // keep the walk on one thread.
  const int threads = RenderThreadCount();
  const bool inBands = culled && offscreen && threads > 1 &&
                       near.size() >= static_cast<std::size_t>(std::max(gRenderBandMinEntries, 0)) && !gPrinting &&
                       !gExportRunning && !gDrawSelectedOnly &&
                       DrawInBands(f, canvas, near, threads, last);
  const int32_t steps =
      inBands ? 0 : culled ? static_cast<int32_t>(near.size()) : lastEntry - std::max(first, 0) + 1;
  for (int32_t k = 0; k < steps; ++k) {
    const int32_t i = culled ? near[static_cast<std::size_t>(k)] : std::max(first, 0) + k;
    if (k + kRecordsAhead < steps)
      PrefetchRecord(culled ? near[static_cast<std::size_t>(k + kRecordsAhead)] : i + kRecordsAhead);
    try {
      if (range && last > 0 && (i >= nextProgress || k == steps - 1)) {
        nextProgress = i + progressStep;
        ShowProgress(i, last, lastProgress);
      }
      uint8_t layer = 0;
      if (ShouldDrawObject(i, &canvas, layer)) {
        ++painted;
        if (onScreen) SetDrawnOnScreen(i, 1);
        PaintObject(f, i);
      }
      if (range && painted > stage) {
        if (offscreen) Host().CopyOffscreenToPaintBox();
        painted = 0;
      }
    } catch (...) {
      // A failing object is left out; the walk goes on.
    }
  }

  gRenderBlendBitmap.reset();
  if (offscreen) {
    canvas.SetPen(0, 1, platform::PenStyle::Solid);
    canvas.SetPenMode(platform::PenMode::Copy);
    canvas.SetBrushSolid(kWhite);
    canvas.SetBrushClear();
    canvas.Rectangle(0, 0, targetWidth, targetHeight);
  }
  if (range) {
    Host().SetStatusText("");
    Host().HideRenderProgress();
  }
  gObjHatchScale = 0.0;
  gRendererDrawing = 0;
}
