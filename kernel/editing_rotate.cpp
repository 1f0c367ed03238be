// Turning the selection about a point (RotateSelection) and reflecting it
// across a line (MirrorSelection, MirrorPoint). Both change the records in
// place and neither opens an undo step or redraws. The extents of a selected
// group are taken anew from its transformed members at its end marker.
#include <cmath>
#include <vector>

#include "kernel/spatialindex.h"
#include "kernel/editing.h"
#include "kernel/editing_shared.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/tools.h"
#include "state/view.h"
#include "kernel/trig.h"
#include "state/drawingmodes.h"

namespace {

using namespace editing;

// Reduces a sum of angles by whole turns while it lies above 360; a sum
// below 0 stays as it is.
float ReduceFromAbove(float a) {
  if (!std::isfinite(a)) return a;
  while (a > 360.0f) a -= 360.0f;
  return a;
}
// One turn added when below 0, one subtracted when above 360.
float WrapOnce(float a) {
  if (a < 0.0f) return a + 360.0f;
  if (a > 360.0f) return a - 360.0f;
  return a;
}

// Tracks the existing group begins of a walk in table order, so that a
// group end finds its begin without a walk back.
class GroupBeginStack {
 public:
  void See(int32_t i) {
    if (!ObjectExists(i)) return;
    if (gObjectKind[i] == kKindGroupBegin) begins_.push_back(i);
  }
  // At an existing group end: the extents of its group from its members.
  void UpdateAtEnd(int32_t i) {
    if (!ObjectExists(i) || gObjectKind[i] != kKindGroupEnd) return;
    if (begins_.empty()) {
      UpdateGroupExtents(i);
      return;
    }
    UpdateGroupExtentsFromBegin(begins_.back());
  }
  void Leave(int32_t i) {
    if (ObjectExists(i) && gObjectKind[i] == kKindGroupEnd && !begins_.empty()) begins_.pop_back();
  }

 private:
  std::vector<int32_t> begins_;
};

// Runs visit(i) for every selected object 1..gObjectCount and renews the
// extents of each selected group at its end marker.
template <typename Visit>
void WalkSelection(Visit&& visit) {
  GroupBeginStack groups;
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n; ++i) {
    groups.See(i);
    if (gSelected[i] == 1) {
      if (gObjectKind[i] == kKindGroupEnd)
        groups.UpdateAtEnd(i);
      else
        visit(i);
    }
    groups.Leave(i);
  }
}

}  // namespace

namespace {

// The turn of one rotation: the angle brought into -360..360 and its sine and cosine.
struct TTurn {
  float a;
  double s, c, cx, cy;
  TTurn(double cxIn, double cyIn, double angle) : cx(cxIn), cy(cyIn) {
    if (std::isfinite(angle)) {
      while (angle > 360.0) angle -= 360.0;
      while (angle < -360.0) angle += 360.0;
    }
    a = static_cast<float>(angle);
    s = SinDeg(a);
    c = CosDeg(a);
  }
  void Point(double& x, double& y, double ox, double oy) const {
    const double dx = x - ox, dy = y - oy;
    x = ox + dx * c + dy * s;
    y = oy - dx * s + dy * c;
  }
  void operator()(double& x, double& y) const { Point(x, y, cx, cy); }
};

// Turns object i (not a group end) about the turn's centre.
void RotateObject(int32_t i, bool rotateHatches, const TTurn& turn) {
  const float a = turn.a;
  if (rotateHatches) {
    float hatch = 0.0f;
    GetHatchAngle(i, hatch);
    hatch += a;
    if (hatch > 360.0f) hatch -= 360.0f;
    if (hatch < 0.0f) hatch += 360.0f;
    SetHatchAngle(i, hatch);
  }
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) MarkWallChanged(i);
  if (ForEachShapePoint(i, turn)) return;
  switch (kind) {
    case kKindArc:
      if (tbogendaten* r = ArcOf(i)) {
        turn(r->CentreX, r->CentreY);
        r->Rotation = ReduceFromAbove(r->Rotation + a);
      }
      break;
    case kKindText:
      if (Ttextdaten* r = TextOf(i)) {
        turn(r->X, r->Y);
        r->Angle = ReduceFromAbove(r->Angle + a);
      }
      break;
    case kKindFlowText:
      if (Tfliestextdaten* r = FlowTextOf(i)) {
        turn(r->X, r->Y);
        r->Angle = ReduceFromAbove(r->Angle + a);
      }
      break;
    case kKindDimension:
      if (tmessdaten* r = DimensionOf(i)) {
        const double offset4 = r->X4 - r->X3;
        turn(r->X1, r->Y1);
        turn(r->X2, r->Y2);
        turn(r->X3, r->Y3);
        if (r->DimKind >= 7 && r->DimKind <= 9) {
          // Point 4 of an arrow dimension lies on the horizontal through point 3.
          r->X4 = r->X3 + offset4;
          r->Y4 = r->Y3;
        } else if (r->DimKind != 10) {
          turn(r->X4, r->Y4);
        }
        if (r->TextX != 0.0 || r->TextY != 0.0) {
          if (r->DimKind <= 6) {
            r->TextX = 0.0;
            r->TextY = 0.0;
          } else {
            turn(r->TextX, r->TextY);
          }
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace

void RotateSelection(bool rotateHatches, double cx, double cy, double angle) {
  NoteSelectionEdited();
  const TTurn turn(cx, cy, angle);
  WalkSelection([&](int32_t i) { RotateObject(i, rotateHatches, turn); });

  if (gInputPointGripsShown == 1 && gDrawingMode != kModeCopyRadial &&
      gDrawingMode != kModeCopyRotation) {
    const double ox = cx / gZoom, oy = cy / gZoom;
    for (int32_t k = 1; k <= gInputPointCount; ++k) turn.Point(gInputPointX[k], gInputPointY[k], ox, oy);
  }
}

void editing::RotateRange(TCopyRange range, double cx, double cy, double angle) {
  const TTurn turn(cx, cy, angle);
  // The same walk as RotateSelection's, over the range only: a group copied
  // whole lies inside it, begin before end.
  GroupBeginStack groups;
  for (int32_t i = range.first; i <= range.last; ++i) {
    groups.See(i);
    if (gSelected[i] == 1) {
      NoteObjectGeometryChanged(i);
      if (gObjectKind[i] == kKindGroupEnd)
        groups.UpdateAtEnd(i);
      else
        RotateObject(i, false, turn);
    }
    groups.Leave(i);
  }
}

void MirrorPoint(double& x, double& y, double x1, double y1, double x2, double y2) {
  double fx, fy;
  if (x1 != x2 && y1 != y2) {
    const double m = (y2 - y1) / (x2 - x1);
    const double b = y1 - x1 * m;
    const double n = -1.0 / m;
    fx = (b - (y - x * n)) / (n - m);
    fy = b + m * fx;
  } else if (x1 == x2) {
    // Also two equal points: the vertical line through them.
    fx = x1;
    fy = y;
  } else {
    fx = x;
    fy = y1;
  }
  // The reflection through the foot F of the perpendicular, computed
  // directly rather than through a single-precision direction angle, so that
  // mirroring twice gives the point back.
  x = 2.0 * fx - x;
  y = 2.0 * fy - y;
}

namespace {

bool NearlyHorizontal(float a) { return (a > -1.0f && a < 1.0f) || (a > 179.0f && a < 181.0f); }
bool NearlyVertical(float a) { return (a > 89.0f && a < 91.0f) || (a > 269.0f && a < 271.0f); }

}  // namespace

void MirrorSelection(double x1, double y1, double x2, double y2) {
  NoteSelectionEdited();
  float line = 0.0f;
  // Two equal points give the vertical line through them, for the angles as
  // for the points.
  if (x1 == x2 && y1 == y2)
    SegmentAngle(line, x1, y1, x1, y1 - 1.0);
  else
    SegmentAngle(line, x1, y1, x2, y2);
  const auto mirror = [=](double& x, double& y) { MirrorPoint(x, y, x1, y1, x2, y2); };

  WalkSelection([&](int32_t i) {
    const TObjectKind kind = gObjectKind[i];
    if (IsLineKind(kind)) MarkWallChanged(i);
    if (ForEachShapePoint(i, mirror)) return;
    switch (kind) {
      case kKindArc:
        if (tbogendaten* r = ArcOf(i)) {
          mirror(r->CentreX, r->CentreY);
          r->Rotation = WrapOnce(2.0f * line - r->Rotation);
          float a = 360.0f - r->StartAngle;
          float b = 360.0f - r->EndAngle;
          if (a < 0.0f || b < 0.0f) {
            a += 360.0f;
            b += 360.0f;
          } else if (a > 720.0f || b > 720.0f) {
            a -= 360.0f;
            b -= 360.0f;
          }
          r->StartAngle = b;
          r->EndAngle = a;
        }
        break;
      case kKindText:
        if (Ttextdaten* r = TextOf(i)) {
          double x[4] = {}, y[4] = {};
          ComputeTextBox(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
          mirror(x[3], y[3]);
          r->X = x[3];
          r->Y = y[3];
          r->Angle = WrapOnce(2.0f * line - r->Angle);
        }
        break;
      case kKindFlowText:
        if (Tfliestextdaten* r = FlowTextOf(i)) {
          double x[4] = {}, y[4] = {};
          ComputeFlowTextBox(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
          const float w = r->Angle;
          int corner = 3;  // corner 4
          bool keepAngle = true;
          if (NearlyHorizontal(w) && NearlyVertical(line))
            corner = 1;
          else if (NearlyHorizontal(w) && NearlyHorizontal(line))
            corner = 3;
          else if (NearlyVertical(w) && NearlyVertical(line))
            corner = 3;
          else if (NearlyVertical(w) && NearlyHorizontal(line))
            corner = 1;
          else
            keepAngle = false;
          mirror(x[corner], y[corner]);
          r->X = x[corner];
          r->Y = y[corner];
          if (!keepAngle) r->Angle = WrapOnce(2.0f * line - w);
        }
        break;
      case kKindDimension:
        if (tmessdaten* r = DimensionOf(i)) {
          double px[4] = {r->X1, r->X2, r->X3, r->X4};
          double py[4] = {r->Y1, r->Y2, r->Y3, r->Y4};
          for (int k = 0; k < 4; ++k) mirror(px[k], py[k]);
          int order[4] = {0, 1, 2, 3};
          if (r->DimKind == 11) {
            order[0] = 2, order[1] = 3, order[2] = 0, order[3] = 1;
          } else if (r->DimKind == 14) {
            order[1] = 2, order[2] = 1;
          }
          r->X1 = px[order[0]], r->Y1 = py[order[0]];
          r->X2 = px[order[1]], r->Y2 = py[order[1]];
          r->X3 = px[order[2]], r->Y3 = py[order[2]];
          if (r->DimKind != 10) r->X4 = px[order[3]], r->Y4 = py[order[3]];
          if (r->TextX != 0.0 || r->TextY != 0.0) mirror(r->TextX, r->TextY);
        }
        break;
      default:
        break;
    }
  });

  if (gInputPointGripsShown == 1) {
    for (int32_t k = 1; k <= gInputPointCount; ++k) {
      double x = gInputPointX[k] * gZoom, y = gInputPointY[k] * gZoom;
      mirror(x, y);
      gInputPointX[k] = x / gZoom;
      gInputPointY[k] = y / gZoom;
    }
  }
}
