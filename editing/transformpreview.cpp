// The live transform preview: every object that takes part is read, its
// defining points are rotated, mirrored or scaled as the drawing mode says,
// and its outline is drawn in XOR with the pixel offset of the drag.
#include "editing/transformpreview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/auxlines.h"
#include "kernel/curves.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/queries_shapes.h"
#include "kernel/selectionstate.h"
#include "kernel/trig.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "state/commands.h"
#include "state/drawingmodes.h"
#include "state/view.h"
#include "tools/toolsurface.h"

namespace {

// Applies to trial runs only. The time is checked after each object, so a run can exceed it by the
// length of one object.
constexpr int64_t kTrialLimitMs = 25;
// Wider drawing areas draw even a full circle as chords.
constexpr int kEllipseAreaLimit = 16384;

// Object numbers in rising order, collected by BeginPreviewIndex. gIndexActive is kept separately
// because an active index may be empty, which must not be taken for "no index, walk everything".
std::vector<int32_t> gIndex;
bool gIndexActive = false;

bool IsMirrorMode(int mode) { return mode == kModeMirror || mode == kModeMirrorCopy || mode == kModeMirrorPanel; }

// Turns any coordinate into an int without overflow. Values that are not finite become 0. The
// limit of 1.0e8 leaves room for the sums made afterwards, such as centre minus radius in Arc,
// which then stay within 2.0e8.
int Pixel(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(platform::Round(std::clamp(v, -1.0e8, 1.0e8)));
}

// The point transforms of the drawing mode, in world units.
struct TPointTransform {
  int mode = 0;
  double s = 0.0, c = 1.0;  // sine and cosine of 360 - gTransformAngle, as singles
  float theta = 0.0f;
  float alpha = 0.0f;  // direction of the mirror line

  // Mode, angle and mirror direction are fixed here once per run. Pivot, mirror line ends and
  // scale factors are still read from the globals at each Apply, so they must not change during a
  // run.
  TPointTransform() {
    mode = gDrawingMode;
    theta = 360.0f - gTransformAngle;
    s = static_cast<float>(SinDeg(theta));
    c = static_cast<float>(CosDeg(theta));
    if (IsMirrorMode(mode))
      SegmentAngle(alpha, gMirrorLineX1, gMirrorLineY1, gMirrorLineX2, gMirrorLineY2);
  }
  // A mode that matches none of the three cases leaves the point as it is. Worked example for the
  // rotation: gTransformAngle 30 gives theta 330, s = -0.5 and c = 0.866, so a point 10 to the
  // right of the pivot lands 8.66 to the right of it and 5 further along y.
  void Apply(double& x, double& y) const {
    if (mode == kModeRotatePanel) {
      const double u = x - gTransformPivotX, v = y - gTransformPivotY;
      x = gTransformPivotX + v * s + u * c;
      y = gTransformPivotY + v * c - u * s;
    }
    if (IsMirrorMode(mode)) MirrorPoint(x, y, gMirrorLineX1, gMirrorLineY1, gMirrorLineX2, gMirrorLineY2);
    if (mode == kModeScalePanel) {
      x = gScaleBaseX + (x - gScaleBaseX) * gScaleFactorX;
      y = gScaleBaseY + (y - gScaleBaseY) * gScaleFactorY;
    }
  }
  // The angles of an arc under the same transforms.
  void ApplyToArc(double& cx, double& cy, double& r1, double& r2, float& start, float& end,
                  float& rotation) const {
    if (mode == kModeRotatePanel) rotation += theta;
    if (IsMirrorMode(mode)) {
      // Mirroring turns a direction r into 2 * alpha - r: with the mirror line at 90 degrees, a
      // rotation of 30 becomes 150.
      rotation = 2 * alpha - rotation;
      if (rotation < 0) rotation += 360;
      if (rotation > 360) rotation -= 360;
      // Mirroring reverses the sense of the arc, so the negated end becomes the new start. An arc
      // from 0 to 90 gives a = 360 and b = 270 and is drawn from 270 to 360, still rising.
      float a = 360 - start, b = 360 - end;
      // Both angles are shifted together, here and on the next line, so the sweep between them
      // keeps its size.
      if (a < 0 || b < 0) a += 360, b += 360;
      if (a > 720 || b > 720) a -= 360, b -= 360;
      start = b;
      end = a;
    }
    if (mode == kModeScalePanel) {
      r1 *= gScaleFactorX;
      r2 *= gScaleFactorY;
    }
    Apply(cx, cy);
  }
};

// Draws the outlines onto the screen image; with no canvas (the trial run)
// it converts the points but draws nothing.
struct TPreviewPainter {
  platform::Canvas* canvas = nullptr;
  double dx = 0.0, dy = 0.0;

  // gZoom is in world units per pixel, and off is added after the division because the drag is
  // given in pixels: x 500 with origin 100, zoom 4 and off 10 gives 110.
  int X(double x, double off) const { return Pixel((x - gViewOriginX) / gZoom + off); }
  int Y(double y, double off) const { return Pixel((y - gViewOriginY) / gZoom + off); }
  platform::Point P(double x, double y, bool offset = true) const {
    return {X(x, offset ? dx : 0.0), Y(y, offset ? dy : 0.0)};
  }

  void Segment(double x1, double y1, double x2, double y2, bool offset = true) const {
    // Converted before the canvas test on purpose, so a trial run spends this time too.
    const platform::Point a = P(x1, y1, offset), b = P(x2, y2, offset);
    if (!canvas) return;
    canvas->MoveTo(a.x, a.y);
    canvas->LineTo(b.x, b.y);
  }
  void Polyline(const std::vector<platform::Point>& points) const {
    if (canvas && points.size() >= 2) canvas->Polyline(points);
  }
  void Polygon(const std::vector<platform::Point>& points) const {
    if (canvas && points.size() >= 2) canvas->Polygon(points);
  }

  // An arc or ellipse: one Ellipse call for an unturned full one, else chords
  // of 5 degrees, repeated pixels skipped.
  void Arc(double cx, double cy, double r1, double r2, float start, float end, float rotation) const {
    // Centre and radii are rounded to pixels first, so the Ellipse call and the chords start from
    // the same whole numbers.
    const int X0 = X(cx, dx), Y0 = Y(cy, dy);
    const int R1 = Pixel(r1 / gZoom), R2 = Pixel(r2 / gZoom);
    int width = 0, height = 0;
    DrawingAreaExtent(width, height);
    // Only an exact rotation of 0 qualifies. A circle turned by 30 degrees in kModeRotatePanel
    // arrives with its rotation raised by 330 and is drawn as chords.
    if (rotation == 0 && start == 0 && end == 360 && width < kEllipseAreaLimit) {
      if (canvas) canvas->Ellipse(X0 - R1, Y0 - R2, X0 + R1, Y0 + R2);
      return;
    }
    const double cr = CosDeg(rotation), sr = SinDeg(rotation);
    auto at = [&](float a) {
      const double ca = CosDeg(a), sa = SinDeg(a);
      // The sine terms are subtracted in y because angles rise anticlockwise while pixel rows
      // count downwards.
      return platform::Point{Pixel(X0 + R1 * ca * cr - R2 * sa * sr),
                             Pixel(Y0 - R2 * sa * cr - R1 * ca * sr)};
    };
    std::vector<platform::Point> points{at(start)};
    if (std::fabs(end - start) > 5) {
      // Stopping 5 degrees early avoids a tiny last chord. From 0 to 12 the points lie at 0, 5 and
      // 12. The end itself is added after the loop.
      for (float a = start + 5; a < end - 5; a += 5) {
        const platform::Point p = at(a);
        if (p.x != points.back().x || p.y != points.back().y) points.push_back(p);
      }
    }
    points.push_back(at(end));
    if (points.size() == 1) points.push_back(points.back());
    Polyline(points);
  }

  // The curve of points 1..n of the first point buffer (pixels), as the curve
  // engine evaluates it.
  void Curve(int n, int mode) const {
    // The caller must already have put n points in pixels into gPointX and gPointY, counted from
    // 1. ComputeCurvePoints leaves its result in the gCurvePoint arrays, also counted from 1, and
    // these are copied out for drawing.
    if (n < 2) return;
    ComputeCurvePoints(n, mode);
    std::vector<platform::Point> points;
    points.reserve(static_cast<std::size_t>(gCurvePointCount));
    for (int k = 1; k <= gCurvePointCount; ++k)
      points.push_back({Pixel(gCurvePointX[k]), Pixel(gCurvePointY[k])});
    Polyline(points);
  }
};

// Whether object i takes part in the preview.
bool TakesPart(int32_t i) {
  // Selected objects take part in every mode. Marked ones do so only while a selection is being
  // moved with gMovePartlyMarked set, where lines and polygons shift just the points inside the
  // stretch frame.
  if (GetSelected(i) == 1) return true;
  return GetMarked(i) == 1 && gDrawingMode == kModeMoveSelection && gMovePartlyMarked == 1;
}

void PreviewLine(int32_t i, const TPointTransform& t, const TPreviewPainter& p) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetViewLinePoints(i, x1, y1, x2, y2);
  // Both flags are copied before further kernel calls, so they still describe this line when they
  // are used below.
  const bool construction = gLineIsConstruction == 1;
  const bool infinite = gLineIsInfinite == 1;
  t.Apply(x1, y1);
  t.Apply(x2, y2);
  // Only an infinite construction line is stretched to the view again.
  if (infinite) ExtendAuxiliaryLineToView(i, x1, y1, x2, y2);
  if (GetSelected(i) == 1) {
    // Construction lines stay where they are unless they are movable.
    p.Segment(x1, y1, x2, y2, !(construction && gGuideMovable == 0));
    return;
  }
  // The points are in world units here, so the pixel drag is multiplied by gZoom: 20 pixels at
  // zoom 5 are 100 units. Each end moves only if it lies in the stretch frame, and Segment is then
  // told to add no offset, or the drag would count twice.
  const double wx = p.dx * gZoom, wy = p.dy * gZoom;
  if (IsPointInStretchFrame(x1, y1)) x1 += wx, y1 += wy;
  if (IsPointInStretchFrame(x2, y2)) x2 += wx, y2 += wy;
  p.Segment(x1, y1, x2, y2, false);
}

// Four corners of a box, transformed, drawn as 1-2, 2-3, 3-4, 4-1.
void PreviewBox(double (&x)[4], double (&y)[4], const TPointTransform& t, const TPreviewPainter& p) {
  // All four corners are transformed before the first side is drawn, since each side needs two
  // finished corners.
  for (int k = 0; k < 4; ++k) t.Apply(x[k], y[k]);
  for (int k = 0; k < 4; ++k) p.Segment(x[k], y[k], x[(k + 1) % 4], y[(k + 1) % 4]);
}

// A picture placed by three corners: the parallelogram with the fourth.
void PreviewPlacement(double x1, double y1, double x2, double y2, double x3, double y3,
                      const TPointTransform& t, const TPreviewPainter& p) {
  t.Apply(x1, y1);
  t.Apply(x2, y2);
  t.Apply(x3, y3);
  // The fourth corner is worked out after the transform. Rotating, mirroring and scaling keep a
  // parallelogram a parallelogram, so this gives the same corner as transforming it: (0,0),
  // (100,0) and (0,50) give (100,50).
  const double x4 = x2 - x1 + x3, y4 = y2 - y1 + y3;
  p.Segment(x1, y1, x2, y2);
  p.Segment(x1, y1, x3, y3);
  p.Segment(x3, y3, x4, y4);
  p.Segment(x2, y2, x4, y4);
}

// An arc in 10-degree chords about (cx, cy) in pixels from a1 to a2.
void DimensionArcChords(const TPreviewPainter& p, double cx, double cy, double rho, float a1, float a2) {
  auto at = [&](float a) {
    return platform::Point{Pixel(cx + rho * CosDeg(a)), Pixel(cy - rho * SinDeg(a))};
  };
  std::vector<platform::Point> points{at(a1)};
  // As in Arc, the loop stops one step early: from 0 to 35 the points lie at 0, 10, 20 and 35. The
  // centre passed in already holds the drag offset.
  for (float a = a1 + 10; a < a2 - 10; a += 10) points.push_back(at(a));
  points.push_back(at(a2));
  p.Polyline(points);
}

// Draws a simplified figure chosen by the sub-kind: one line up to 6, a bent line for 7 to 9, two
// radii for 10, an arc for 11 and 14. In kModeScalePanel the points are used as stored.
void PreviewDimension(int32_t i, const TPointTransform& t, const TPreviewPainter& p) {
  double x[4] = {}, y[4] = {};
  uint8_t kind = 0;
  try {
    GetDimensionData(i, 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
  } catch (...) {
    return;  // a damaged value text: no outline
  }
  // Sub-kind 10 keeps its radius in the x of the fourth point.
  const int points = kind == 10 ? 3 : 4;
  if (t.mode != kModeScalePanel)
    for (int k = 0; k < points; ++k) t.Apply(x[k], y[k]);
  const bool mirrored = IsMirrorMode(t.mode);
  // sx and sy are whole pixels held as doubles. They can be halved without integer division, and
  // the tests for equal ends further down compare exactly.
  auto sx = [&](int k) { return static_cast<double>(p.X(x[k], p.dx)); };
  auto sy = [&](int k) { return static_cast<double>(p.Y(y[k], p.dy)); };
  if (kind <= 6) {
    p.Segment(x[0], y[0], x[1], y[1]);
  } else if (kind <= 9) {
    platform::Point start = p.P(x[1], y[1]);
    // Sub-kind 7 starts halfway between the first two points on screen; 8 and 9 start at the
    // second point.
    if (kind == 7) start = {Pixel((sx(0) + sx(1)) / 2), Pixel((sy(0) + sy(1)) / 2)};
    p.Polyline({start, p.P(x[2], y[2]), p.P(x[3], y[3])});
  } else if (kind == 10) {
    float a1 = 0, a2 = 0;
    SegmentAngle(a1, x[0], y[0], x[1], y[1]);
    SegmentAngle(a2, x[0], y[0], x[2], y[2]);
    // x[3] is a length here and no position, so it is only divided by the zoom and gets neither
    // view origin nor drag.
    const double rho = Pixel(x[3] / gZoom);
    for (float a : {a1, a2})
      p.Polyline({p.P(x[0], y[0]), {Pixel(sx(0) + rho * CosDeg(a)), Pixel(sy(0) - rho * SinDeg(a))}});
  } else if (kind == 11 || kind == 14) {
    // a to d are indices into the points, so a mirrored figure can swap roles without moving data.
    // The arc is always drawn with rising angles, and mirroring reverses its sense. Its two ends
    // therefore change places: for 11 both pairs swap (2, 3, 0, 1), for 14 only the two end
    // points.
    int a = 0, b = 1, c = 2, d = 3;
    if (mirrored) {
      if (kind == 11)
        std::swap(a, c), std::swap(b, d);
      else
        std::swap(b, c);
    }
    double cx = x[a], cy = y[a];
    // Sub-kind 14 has its centre in the first point. For 11 the centre has to be computed from the
    // four points.
    if (kind == 11) ArcLengthCentre(cx, cy, x[a], y[a], x[b], y[b], x[c], y[c], x[d], y[d]);
    float a1 = 0, a2 = 0;
    SegmentAngle(a1, cx, cy, x[kind == 11 ? a : b], y[kind == 11 ? a : b]);
    SegmentAngle(a2, cx, cy, x[c], y[c]);
    // Keeps the sweep rising across 0 degrees: from 350 to 20 becomes 350 to 380, an arc of 30
    // degrees.
    if (a2 < a1) a2 += 360;
    const double rho = Pixel(std::hypot(x[d] - cx, y[d] - cy) / gZoom);
    DimensionArcChords(p, p.X(cx, p.dx), p.Y(cy, p.dy), rho, a1, a2);
    if (kind == 11) {
      // The two short lines join the measured points to the arc. One whose ends fall on the same
      // pixel is left out.
      if (sx(a) != sx(b) || sy(a) != sy(b)) p.Segment(x[a], y[a], x[b], y[b]);
      if (sx(c) != sx(d) || sy(c) != sy(d)) p.Segment(x[c], y[c], x[d], y[d]);
    }
  }
}

// Reads one object by its kind and hands its points to the matching painter. The kernel getters
// may throw; RunPreview catches that for each object.
void PreviewObject(int32_t i, const TPointTransform& t, const TPreviewPainter& p) {
  const TObjectKind kind = GetObjectKind(i);
  switch (kind) {
    case kKindLine:
    case kKindHatchLine:
      PreviewLine(i, t, p);
      break;
    case kKindText:
    case kKindFlowText: {
      double x[4], y[4];
      queries::TextBoxCorners(i, x, y);
      PreviewBox(x, y, t, p);
      break;
    }
    case kKindRaster:
    case kKindFill:
    case kKindMetafile: {
      double x1, y1, x2, y2, x3, y3;
      if (kind == kKindMetafile)
        GetMetafilePlacement(i, x1, y1, x2, y2, x3, y3);
      else
        GetRasterPlacement(i, x1, y1, x2, y2, x3, y3);
      PreviewPlacement(x1, y1, x2, y2, x3, y3, t, p);
      break;
    }
    case kKindDimension:
      PreviewDimension(i, t, p);
      break;
    case kKindArc: {
      double cx, cy, r1, r2;
      float start, end, rotation;
      GetArcData(i, cx, cy, r1, r2, start, end, rotation);
      t.ApplyToArc(cx, cy, r1, r2, start, end, rotation);
      p.Arc(cx, cy, r1, r2, start, end, rotation);
      break;
    }
    case kKindPolygon:
    case kKindGradient: {
      uint16_t n = 0;
      PolygonToPointBuffer(i, n);
      const bool selected = GetSelected(i) == 1;
      std::vector<platform::Point> points(n);
      for (int k = 1; k <= n; ++k) {
        // Works on copies of the buffer values, since the polygon is drawn from its own pixel
        // list.
        double x = gPointX[k], y = gPointY[k];
        t.Apply(x, y);
        if (!selected && IsPointInStretchFrame(x, y)) x += p.dx * gZoom, y += p.dy * gZoom;
        // A selected polygon gets the drag as an offset here. For one that is only marked, the
        // line above has already moved the points in the frame, so no offset may be added.
        points[static_cast<std::size_t>(k - 1)] = p.P(x, y, selected);
      }
      p.Polygon(points);
      break;
    }
    case kKindSpline: {
      uint16_t n = 0;
      PolygonToPointBufferWithColour(i, n);
      uint8_t mode = 0;
      GetSplineMode(i, mode);
      for (int k = 1; k <= n; ++k) {
        // Here the buffer itself is overwritten, first with transformed and then with pixel
        // coordinates, because Curve makes the curve engine read its points from there.
        t.Apply(gPointX[k], gPointY[k]);
        gPointX[k] = p.X(gPointX[k], p.dx);
        gPointY[k] = p.Y(gPointY[k], p.dy);
      }
      p.Curve(n, mode);
      break;
    }
    case kKindBezier: {
      double x[4], y[4];
      GetBezierPoints(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
      for (int k = 0; k < 4; ++k) {
        t.Apply(x[k], y[k]);
        // The four points count from 0, the buffer from 1.
        gPointX[k + 1] = p.X(x[k], p.dx);
        gPointY[k + 1] = p.Y(y[k], p.dy);
      }
      p.Curve(4, 0);
      break;
    }
    default:
      break;  // groups markers, wall lines and the other kinds have no outline
  }
}

// Runs the walk over the objects that take part; false from visit stops it.
template <typename Visit>
void ForEachTakingPart(Visit visit) {
  // The index may be older than the current state, so each number is checked against gObjectCount
  // and TakesPart again before the visit.
  if (gIndexActive) {
    for (int32_t i : gIndex)
      if (i >= 1 && i <= gObjectCount && TakesPart(i) && !visit(i)) return;
    return;
  }
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (TakesPart(i) && !visit(i)) return;
}

void RunPreview(platform::Canvas* canvas, double dx, double dy) {
  const int64_t t0 = std::llabs(platform::TickCount());
  if (gObjectCount <= 0) return;
  // Built once before the walk, so all objects share the same mode, angle and sine values.
  const TPointTransform t;
  TPreviewPainter p;
  p.canvas = canvas;
  p.dx = dx;
  p.dy = dy;
  // The point buffer is the preview's scratch; a tool's points survive it.
  const uint16_t savedCount = gPointCount;
  ForEachTakingPart([&](int32_t i) {
    // The catch sits inside the walk, so one failing object costs only its own outline and the
    // rest are still drawn.
    try {
      PreviewObject(i, t, p);
    } catch (...) {
      // An object that cannot be read has no outline.
    }
    // Returning false ends the walk, which happens only in a trial run that has used up its time.
    // A real preview visits every object that takes part.
    return !(gPreviewTrial == 1 && std::llabs(platform::TickCount()) - t0 > kTrialLimitMs);
  });
  gPointCount = savedCount;
}

}  // namespace

void DrawTransformPreview(double dx, double dy) {
  gObjectDrawingActive = 1;
  // The destructor clears the flag on every way out: after the trial's early return, after
  // drawing, and when an exception passes through.
  struct Done {
    ~Done() { gObjectDrawingActive = 0; }
  } done;
  if (gPreviewTrial == 1) {
    RunPreview(nullptr, dx, dy);
    return;
  }
  PaintToolFigure([&](platform::Canvas& canvas) { RunPreview(&canvas, dx, dy); });
}

// Draws only the box around the selection, not the objects. The corners are transformed one by
// one, so the frame of a rotated selection is tilted as well.
void DrawTransformPreviewFrame() {
  if (gObjectCount <= 0) return;
  const TPointTransform t;
  double x[4] = {gSelectionMinX, gSelectionMaxX, gSelectionMaxX, gSelectionMinX};
  double y[4] = {gSelectionMinY, gSelectionMinY, gSelectionMaxY, gSelectionMaxY};
  for (int k = 0; k < 4; ++k) {
    t.Apply(x[k], y[k]);
    // The move vector is in world units and goes into the corners, so the segments below are drawn
    // without a pixel offset.
    if (t.mode == kModeMovePanel) x[k] += gMoveVectorX, y[k] += gMoveVectorY;
  }
  PaintToolFigure([&](platform::Canvas& canvas) {
    TPreviewPainter p;
    p.canvas = &canvas;
    for (int k = 0; k < 4; ++k) p.Segment(x[k], y[k], x[(k + 1) % 4], y[(k + 1) % 4], false);
  });
}

// Collects everything TakesPart could accept, so that repeated previews need not walk all objects.
// An object selected or marked later is missing until the index is built again, and
// EndPreviewIndex brings back the full walk.
void BeginPreviewIndex() {
  gIndex.clear();
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (GetSelected(i) == 1 || GetMarked(i) == 1) gIndex.push_back(i);
  gIndexActive = true;
}

void EndPreviewIndex() {
  gIndex.clear();
  gIndexActive = false;
}

bool PreviewIndexActive() { return gIndexActive; }
// Also 0 when no index is active; PreviewIndexActive tells the two cases apart.
std::size_t PreviewIndexSize() { return gIndex.size(); }

// Drops the index along with the transform values, so the next preview walks all objects until a
// new index is begun.
void ResetTransformPreviewState() {
  ResetTransformValues();
  EndPreviewIndex();
}
