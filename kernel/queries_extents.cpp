// Extents of the selection, of the marked objects, of one group and of the
// object being edited through its grips, and what ComputeSelectionExtents
// derives from the selection besides: counts, the kinds present, the current
// object, the command enabling and the preview mode.
#include <cstdint>
#include <algorithm>
#include <exception>
#include <vector>

#include "state/commands.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/queries_shapes.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/system.h"
#include "resources/stringtable.h"
#include "kernel/auxlines.h"
#include "kernel/flagscan.h"

using namespace queries;

namespace {

// The rules of the four routines differ in a few points.
enum class Rules { Selection, Quiet, Group, CurrentObject };

// Above this many selected objects the transform previews show only the frame.
constexpr int32_t kFullPreviewLimit = 5000;
// A dry pass of the full preview that takes longer than this (ms) chooses the frame.
constexpr int64_t kPreviewTrialMs = 25;

constexpr double kExtentsStart = 1e9;

TTickSource gPreviewTrialClock = nullptr;

int64_t PreviewTrialTicks() {
  return gPreviewTrialClock ? gPreviewTrialClock() : platform::TickCount();
}

void ResetSelectionExtents(double start) {
  gSelectionMinX = start;
  gSelectionMinY = start;
  gSelectionMaxX = -start;
  gSelectionMaxY = -start;
}

void ResetMarkedExtents() {
  gMarkedMinX = kExtentsStart;
  gMarkedMinY = kExtentsStart;
  gMarkedMaxX = -kExtentsStart;
  gMarkedMaxY = -kExtentsStart;
}

bool IsRasterKind(TObjectKind k) { return k == kKindRaster || k == kKindFill || k == kKindMetafile; }

// The four corners of a raster image, fill or metafile: P1, P2, P3 and P2 - P1 + P3.
template <typename Add>
void AddPlacementCorners(int32_t i, Add add) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  if (gObjectKind[i] == kKindMetafile)
    GetMetafilePlacement(i, x1, y1, x2, y2, x3, y3);
  else
    GetRasterPlacement(i, x1, y1, x2, y2, x3, y3);
  add(x1, y1);
  add(x2, y2);
  add(x3, y3);
  add(x2 - x1 + x3, y2 - y1 + y3);
}

// Arc samples: the start point, the intermediate points, the end point. With
// the fixed rule 36 equal steps; otherwise about one sample every 5 units,
// the intermediate ones only when the arc spans more than one degree
// (unless alwaysLoop).
template <typename Add>
void AddArcSamples(const ArcShape& arc, bool fixed36, bool alwaysLoop, Add add) {
  const double a = arc.start, b = arc.end;
  auto take = [&](double t) {
    double x, y;
    arc.Point(t, x, y);
    add(x, y);
    return true;
  };
  take(a);
  if (fixed36) {
    const double s = (b - a) / 36.0;
    StepAngles(a, s, b - s, take);
  } else if (alwaysLoop || std::fabs(b - a) > 1.0) {
    const double s = AdaptiveArcStep(arc.r1, arc.r2);
    StepAngles(a, s, b - s, take);
  }
  take(b);
}

// Curve points 1..count - 1 of the curve just flattened.
template <typename Add>
void AddCurvePointsButLast(Add add) {
  for (int32_t k = 1; k < gCurvePointCount; ++k) add(gCurvePointX[k], gCurvePointY[k]);
}

void AddSelectionPoint(double x, double y) { AddPointToSelectionExtents(x, y); }

// Whether the box lies strictly inside the selection's extents found so far:
// nothing within it can widen them, so a selection of a whole large drawing
// need not measure most of its objects exactly.
bool InsideSelectionExtents(double minX, double minY, double maxX, double maxY) {
  return minX > gSelectionMinX && maxX < gSelectionMaxX && minY > gSelectionMinY &&
         maxY < gSelectionMaxY;
}

// A selected dimension the selection walk left unmeasured because its box lay
// inside the extents, when no dimension was measured after it (0: none).
int32_t gLastDimensionUnmeasured = 0;

// The points of a dimension (kind 7) by its DimKind.
void AddDimensionPoints(int32_t i, Rules rules) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  uint8_t dimKind = 0;
  GetDimensionData(i, gViewOriginX, gViewOriginY, x1, y1, x2, y2, x3, y3, x4, y4, dimKind);
  DimensionArc arc;
  switch (dimKind) {
    case 7:
      AddSelectionPoint((x1 + x2) / 2, (y1 + y2) / 2);
      AddSelectionPoint(x3, y3);
      AddSelectionPoint(x4, y4);
      return;
    case 8:
    case 9:
      AddSelectionPoint(x2, y2);
      AddSelectionPoint(x3, y3);
      AddSelectionPoint(x4, y4);
      return;
    case 10:
      AngleLabelBox(dimKind, x1, y1, x2, y2, x3, y3, x4, y4);
      return;
    case 11:
      arc.LoadArcLength(x1, y1, x2, y2, x3, y3, x4, y4);
      arc.Samples(false, [](double x, double y) {
        AddSelectionPoint(x, y);
        return true;
      });
      AddSelectionPoint(x1, y1);
      AddSelectionPoint(x2, y2);
      AddSelectionPoint(x3, y3);
      AddSelectionPoint(x4, y4);
      return;
    case 12:
    case 13:
      if (rules == Rules::Selection) {
        AddSelectionPoint(x1, y1);
        LevelMarkLabelBox(dimKind, x1, y1, x2, y2, x3, y3, x4, y4);
      } else if (rules == Rules::CurrentObject) {
        LinearLabelBox(dimKind, x1, y1, x2, y2, x3, y3, x4, y4);
      } else {
        AddSelectionPoint(x1, y1);
        AddSelectionPoint(x3, y3);
        AddSelectionPoint(x4, y3);
      }
      return;
    case 14:
      if (rules == Rules::Selection) {
        arc.LoadAngleArc(x1, y1, x2, y2, x3, y3, x4, y4);
        arc.Samples(false, [](double x, double y) {
          AddSelectionPoint(x, y);
          return true;
        });
        AddSelectionPoint(x1, y1);
      } else {
        LinearLabelBox(dimKind, x1, y1, x2, y2, x3, y3, x4, y4);
      }
      return;
    default:
      LinearLabelBox(dimKind, x1, y1, x2, y2, x3, y3, x4, y4);
      return;
  }
}

// The points of object i under the given rules; the content flags of those rules.
void AddObjectPoints(int32_t i, Rules rules) {
  const TObjectKind kind = gObjectKind[i];
  const bool flags = rules == Rules::Selection || rules == Rules::Group;
  switch (kind) {
    case kKindLine:
    case kKindWallOutline:
    case kKindWallLine:
    case kKindHatchLine:
    case kKindLine15: {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetLinePoints(i, x1, y1, x2, y2);
      if (rules != Rules::Group || kind == kKindLine) {
        ExtendAuxiliaryLineToView(i, x1, y1, x2, y2);
        // The quiet extents leave construction lines out, infinite or not.
        if (rules == Rules::Quiet && gLineIsConstruction == 1) return;
      }
      AddSelectionPoint(x1, y1);
      AddSelectionPoint(x2, y2);
      return;
    }
    case kKindArc: {
      ArcShape arc;
      arc.Load(i);
      // The circle with room for the rounding of the samples.
      const double reach = arc.Reach() * (1 + 1e-9) + 1e-9;
      if (!InsideSelectionExtents(arc.cx - reach, arc.cy - reach, arc.cx + reach, arc.cy + reach))
        AddArcSamples(arc, rules == Rules::Selection, false, AddSelectionPoint);
      if (GetLineStyle(i) < 0) {
        AddSelectionPoint(arc.cx, arc.cy);
        if (flags) gFilledShapeSelected = 1;
      }
      return;
    }
    case kKindPolygon:
    case kKindGradient: {
      PolygonToPointBuffer(i, gPointCount);
      for (int32_t k = 1; k <= gPointCount; ++k) AddSelectionPoint(gPointX[k], gPointY[k]);
      if (kind == kKindGradient) {
        if (flags) gGradientSelected = 1;
      } else if (rules == Rules::Group) {
        gFilledShapeSelected = 1;
      } else if (rules == Rules::Selection && GetLineStyle(i) < 0) {
        gFilledShapeSelected = 1;
        // One hatched area found is enough.
        if (gHatchedPolygonSelected == 0) {
          std::string hatch;
          GetHatchName(i, hatch);
          if (!hatch.empty()) gHatchedPolygonSelected = 1;
        }
      }
      return;
    }
    case kKindBezier:
      FlattenCurve(i);
      AddCurvePointsButLast(AddSelectionPoint);
      if (flags && GetLineStyle(i) < 0) gFilledShapeSelected = 1;
      return;
    case kKindSpline:
      if (rules == Rules::Selection) {
        // The control points, not the curve: cheap for large selections.
        PolygonToPointBufferWithColour(i, gPointCount);
        for (int32_t k = 1; k <= gPointCount; ++k) AddSelectionPoint(gPointX[k], gPointY[k]);
      } else {
        FlattenCurve(i);
        AddCurvePointsButLast(AddSelectionPoint);
      }
      if (flags && GetLineStyle(i) < 0) gFilledShapeSelected = 1;
      return;
    case kKindDimension:
      if (rules == Rules::Selection) {
        // Its label is measured only where the box that holds it with the
        // lines may reach beyond the extents.
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        if (DimensionExtentsBox(i, minX, minY, maxX, maxY) &&
            InsideSelectionExtents(minX, minY, maxX, maxY)) {
          gLastDimensionUnmeasured = i;
          return;
        }
        gLastDimensionUnmeasured = 0;
      }
      AddDimensionPoints(i, rules);
      return;
    case kKindRaster:
    case kKindFill:
    case kKindMetafile:
      AddPlacementCorners(i, AddSelectionPoint);
      if (rules == Rules::Selection || rules == Rules::Quiet) gCurrentRasterImage = i;
      if (rules == Rules::Quiet && kind == kKindMetafile) gMetafileSelected = 1;
      return;
    case kKindFlowText: {
      double x[4] = {}, y[4] = {};
      ComputeFlowTextBox(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
      for (int k = 0; k < 4; ++k) AddSelectionPoint(x[k], y[k]);
      if (rules == Rules::Selection) gFlowTextSelected = 1;
      return;
    }
    default:
      // Texts (10) do not widen the extents; group markers are counted by the walks.
      return;
  }
}

// A marked object that is not selected widens the marked extents.
void AddMarkedObjectPoints(int32_t i) {
  gMarkedObjectsPresent = 1;
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetViewLinePoints(i, x1, y1, x2, y2);
    AddPointToMarkedExtents(x1, y1);
    AddPointToMarkedExtents(x2, y2);
  } else if (kind == kKindPolygon || kind == kKindGradient) {
    PolygonToPointBuffer(i, gPointCount);
    for (int32_t k = 1; k <= gPointCount; ++k) AddPointToMarkedExtents(gPointX[k], gPointY[k]);
  } else if (kind == kKindBezier || kind == kKindSpline) {
    FlattenCurve(i);
    AddCurvePointsButLast(AddPointToMarkedExtents);
  } else if (kind == kKindArc) {
    ArcShape arc;
    arc.Load(i);
    AddArcSamples(arc, false, true, AddPointToMarkedExtents);
    if (GetLineStyle(i) < 0) AddPointToMarkedExtents(arc.cx, arc.cy);
  }
}

// Points of one object, a dimension whose value text cannot be read
// contributing what it added before the failure. (Letting the failure out
// would leave the caller, often an event handler, with a half-updated selection.)
void AddObjectPointsGuarded(int32_t i, Rules rules) {
  try {
    AddObjectPoints(i, rules);
  } catch (const std::exception&) {
  }
}

}  // namespace

void AddPointToSelectionExtents(double x, double y) {
  if (x <= -1e10 || x >= 1e10 || y <= -1e10 || y >= 1e10) return;
  if (x < gSelectionMinX) gSelectionMinX = x;
  if (x > gSelectionMaxX) gSelectionMaxX = x;
  if (y < gSelectionMinY) gSelectionMinY = y;
  if (y > gSelectionMaxY) gSelectionMaxY = y;
}

void AddPointToMarkedExtents(double x, double y) {
  if (x < gMarkedMinX) gMarkedMinX = x;
  if (x > gMarkedMaxX) gMarkedMaxX = x;
  if (y < gMarkedMinY) gMarkedMinY = y;
  if (y > gMarkedMaxY) gMarkedMaxY = y;
}

namespace {
TFlaggedSpan gLastFlaggedSpan;
}  // namespace

TFlaggedSpan LastFlaggedSpan() { return gLastFlaggedSpan; }
void AnnounceSelection(int32_t selectedCount, uint8_t firstKind) {
  if (gBusy == 0 && gImportRunning == 0 && gReaderClosingGroup == 0 && gUpdatingGroupExtents == 0 &&
      gDropInProgress == 0) {
    if (gSelectionPresent == 1 && gMoveLayerMode == 0) Host().bereichsfunktionen_aktiv();
    if (selectedCount == 1 && IsRasterKind(firstKind))
      Host().bitmapfunktionen_aktiv();
    else
      Host().bitmapfunktionen_inaktiv();
  }
  if (gSelectionPresent == 1) Host().SetDeleteItemShortcut(LoadStringById(65000));
}

void SetPreviewTrialClock(TTickSource clock) { gPreviewTrialClock = clock; }

void ComputeSelectionExtents() { ComputeSelectionExtentsWithin(1, gObjectCount); }

void ComputeSelectionExtentsWithin(int32_t from, int32_t to) {
  gPreviewTrial = 0;
  gFilledShapeSelected = 0;
  gMetafileSelected = 0;
  gFlowTextSelected = 0;
  gGradientSelected = 0;
  gHatchedPolygonSelected = 0;
  gInfiniteLineInSelection = 0;
  gSelectedGroupCount = 0;
  ResetSelectionExtents(kExtentsStart);
  ResetMarkedExtents();
  gSelectionPresent = 0;
  int32_t selectedCount = 0;
  int32_t topLevelCount = 0;
  int32_t firstSelected = 0;
  gLastDimensionUnmeasured = 0;
  {
    CurvePointsOnlyScope curvesOnly;
    int32_t depth = 0;
    const int32_t n = gObjectCount;
    const int32_t last = std::min(to, n);
    TFlaggedSpan span;
    span.walked = n;
    // Only entries with a selection or mark flag count.
    for (int32_t i = NextNonZeroPair(gSelected.data(), gMarked.data(), std::max(from, 1), last); i <= last;
         i = NextNonZeroPair(gSelected.data(), gMarked.data(), i + 1, last)) {
      if (span.last == 0) span.first = i;
      span.last = i;
      if (gSelected[i] == 1) {
        if (firstSelected == 0) firstSelected = i;
        ++selectedCount;
        if (depth == 0) ++topLevelCount;
        gSelectionPresent = 1;
        const TObjectKind kind = gObjectKind[i];
        if (kind == kKindGroupBegin) {
          if (depth == 0) ++gSelectedGroupCount;
          ++depth;
        } else if (kind == kKindGroupEnd) {
          --depth;
        } else {
          AddObjectPointsGuarded(i, Rules::Selection);
        }
      } else if (gMarked[i] == 1) {
        AddMarkedObjectPoints(i);
      }
    }
    gLastFlaggedSpan = span;
    // The last dimension loaded stays loaded (its style, value text and
    // label place), as when every dimension is measured; its points lie
    // inside the extents.
    if (gLastDimensionUnmeasured != 0) {
      try {
        AddDimensionPoints(gLastDimensionUnmeasured, Rules::Selection);
      } catch (const std::exception&) {
      }
    }
  }
  gSelectedTopLevelCount = topLevelCount;
  gCurrentObject = firstSelected;
  AnnounceSelection(selectedCount,
                    selectedCount == 1 ? gObjectKind[firstSelected] : TObjectKind{0});

  gSimplePreviewMove = 0;
  gSimplePreviewRotate = 0;
  gSimplePreviewMirror = 0;
  if (gUpdatingGroupExtents == 0) {
    bool frameOnly = selectedCount >= kFullPreviewLimit;
    if (!frameOnly) {
      // One dry pass of the full preview decides whether it is quick enough.
      const int64_t t0 = PreviewTrialTicks();
      gPreviewTrial = 1;
      Host().DrawTransformPreview(0, 0, 0, 0);
      gPreviewTrial = 0;
      frameOnly = PreviewTrialTicks() - t0 > kPreviewTrialMs;
    }
    if (frameOnly) {
      gSimplePreviewMove = 1;
      gSimplePreviewRotate = 1;
      gSimplePreviewMirror = 1;
    }
  }
  // Partly marked objects alone make a selection while they are moved with it.
  if (gMarkedObjectsPresent == 1 && gMovePartlyMarked == 1) {
    gSelectionPresent = 1;
    Host().bereichsfunktionen_aktiv();
  }
}

void ComputeSelectionExtentsQuiet() {
  gMetafileSelected = 0;
  ResetSelectionExtents(kExtentsStart);
  ResetMarkedExtents();
  const uint8_t infiniteLine = gInfiniteLineInSelection;
  CurvePointsOnlyScope curvesOnly;
  const int32_t n = gObjectCount;
  for (int32_t i = NextNonZeroPair(gSelected.data(), gMarked.data(), 1, n); i <= n;
       i = NextNonZeroPair(gSelected.data(), gMarked.data(), i + 1, n)) {
    if (gSelected[i] == 1) {
      const TObjectKind kind = gObjectKind[i];
      if (kind != kKindGroupBegin && kind != kKindGroupEnd) AddObjectPointsGuarded(i, Rules::Quiet);
    } else if (gMarked[i] == 1) {
      AddMarkedObjectPoints(i);
    }
  }
  gInfiniteLineInSelection = infiniteLine;
}

namespace {

// The walks that store group extents: the content flags start at 0, curves
// give their points only, and the selection's extents, which serve as the
// running box, are put back at the end.
class GroupWalkScope {
 public:
  GroupWalkScope()
      : minX_(gSelectionMinX), minY_(gSelectionMinY), maxX_(gSelectionMaxX), maxY_(gSelectionMaxY) {
    gPreviewTrial = 0;
    gFilledShapeSelected = 0;
    gMetafileSelected = 0;
    gFlowTextSelected = 0;
    gGradientSelected = 0;
    gInfiniteLineInSelection = 0;
  }
  ~GroupWalkScope() {
    gSelectionMinX = minX_;
    gSelectionMinY = minY_;
    gSelectionMaxX = maxX_;
    gSelectionMaxY = maxY_;
  }
  GroupWalkScope(const GroupWalkScope&) = delete;
  GroupWalkScope& operator=(const GroupWalkScope&) = delete;

 private:
  CurvePointsOnlyScope curvesOnly_;
  double minX_, minY_, maxX_, maxY_;
};

// The running box becomes the stored extents of the group begin at g.
void StoreGroupExtents(int32_t g) {
  if (tgruppendaten* r = gGroupPool.Find(gRecordIndex[g])) {
    r->X1 = gSelectionMinX;
    r->Y1 = gSelectionMinY;
    r->X2 = gSelectionMaxX;
    r->Y2 = gSelectionMaxY;
  }
}

}  // namespace

void UpdateGroupExtentsFromBegin(int32_t g) {
  GroupWalkScope walk;
  ResetSelectionExtents(kExtentsStart);
  // Only an existing group begin has extents to store.
  if (g >= 1 && g <= gObjectCount && gObjectKind[g] == kKindGroupBegin && ObjectExists(g)) {
    try {
      int32_t depth = 0;
      int32_t i = g;
      do {
        if (ObjectExists(i)) {
          const TObjectKind kind = gObjectKind[i];
          if (kind == kKindGroupBegin)
            ++depth;
          else if (kind == kKindGroupEnd)
            --depth;
          else
            AddObjectPoints(i, Rules::Group);
        }
        ++i;
      } while (depth != 0 && i <= gObjectCount);
      if (depth == 0) {
        StoreGroupExtents(g);
      }
    } catch (const std::exception&) {
      // A member that cannot be read ends the walk; nothing is stored.
    }
  }
}

void RecomputeGroupExtents(int32_t first) {
  GroupWalkScope walk;
  // The open groups, innermost last, each with the extents gathered outside
  // it so far; the running extents are those of the innermost group.
  struct TOpenGroup {
    int32_t begin;
    double minX, minY, maxX, maxY;
  };
  std::vector<TOpenGroup> open;
  ResetSelectionExtents(kExtentsStart);
  for (int32_t i = std::max(first, 1); i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    const TObjectKind kind = gObjectKind[i];
    if (kind == kKindGroupBegin) {
      open.push_back({i, gSelectionMinX, gSelectionMinY, gSelectionMaxX, gSelectionMaxY});
      ResetSelectionExtents(kExtentsStart);
    } else if (kind == kKindGroupEnd) {
      if (open.empty()) continue;
      const TOpenGroup g = open.back();
      open.pop_back();
      StoreGroupExtents(g.begin);
      // The enclosing group holds this one.
      gSelectionMinX = std::min(gSelectionMinX, g.minX);
      gSelectionMinY = std::min(gSelectionMinY, g.minY);
      gSelectionMaxX = std::max(gSelectionMaxX, g.maxX);
      gSelectionMaxY = std::max(gSelectionMaxY, g.maxY);
    } else if (!open.empty()) {
      try {
        AddObjectPoints(i, Rules::Group);
      } catch (const std::exception&) {
        // A member that cannot be read adds nothing.
      }
    }
  }
}

void ComputeCurrentObjectExtents() {
  ResetSelectionExtents(1e6);
  gGradientSelected = 0;
  gFilledShapeSelected = 0;
  CurvePointsOnlyScope curvesOnly;
  for (int32_t k = 1; k <= gInputPointCount; ++k)
    AddPointToSelectionExtents(gInputPointX[k] * gZoom, gInputPointY[k] * gZoom);
  const int32_t i = gCurrentObject;
  if (i < 1 || i > gObjectTotal) return;
  switch (gObjectKind[i]) {
    case kKindRaster:
      gCurrentRasterImage = i;
      break;
    case kKindGradient:
      gGradientSelected = 1;
      break;
    case kKindPolygon:
      gFilledShapeSelected = 1;
      break;
    case kKindBezier:
    case kKindSpline:
      if (GetLineStyle(i) < 0) gFilledShapeSelected = 1;
      break;
    case kKindLine: {
      // Other lines rely on their grips alone.
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetViewLinePoints(i, x1, y1, x2, y2);
      if (gLineIsInfinite == 1) {
        AddPointToSelectionExtents(x1, y1);
        AddPointToSelectionExtents(x2, y2);
      }
      break;
    }
    case kKindDimension:
      try {
        AddDimensionPoints(i, Rules::CurrentObject);
      } catch (const std::exception&) {
      }
      break;
    default:
      break;
  }
}
