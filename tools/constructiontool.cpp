// The click handlers of the construction tools: they pick the reference
// object, take the points, and create the result of each construction in
// one undo step, stamped and drawn through the main window's single-object
// drawing. The values a result is made from are those the point-2 figure
// computed for the clicked point, so the result is what the preview showed.
#include "tools/constructiontool.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cmath>
#include <vector>

#include "kernel/auxlines.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/trig.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/constructiontool_internal.h"
#include "tools/eingabefenster.h"
#include "tools/toolcontrols.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

using namespace construction;

namespace {

bool Applying() { return gTypedPointApplying != 0 || gApplyingTypedInput != 0; }

// The coordinate-input panel takes the point instead of the click: the click
// moves the reference point there and puts the focus into the panel's field
// of the point. True when it did.
bool PanelTakesPoint(int point, double px, double py) {
  static const char* const kFields[5] = {"", "x1eingabe", "x2eingabe", "x3eingabe", "x3eingabe"};
  uint8_t& flag = PanelClickFlag(point);
  if (!ShownToolControl("Koordinateneingabe") || Applying() ||
      !ShownToolControl(point == 1 ? "x1eingabe" : "GroupBox2")) {
    flag = 0;
    return false;
  }
  Host().ToggleReferencePointMarker();
  gReferencePointX = gViewOriginX / gZoom + px;
  gReferencePointY = gViewOriginY / gZoom + py;
  Host().ToggleReferencePointMarker();
  ShowToolCoordinates();
  flag = 1;
  Host().LayoutCoordinateInput();
  if (QWidget* field = ShownToolControl(kFields[point]); field && field->isEnabled())
    field->setFocus();
  return true;
}

void BackToPointOne() {
  gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = 0;
  gExpectPoint1 = 1;
}

// The first click of a construction on a line or an arc: the object under
// the click becomes the current object; without one the tool waits for its
// first point again. Returns the object, or a number below 1.
int32_t PickCurrentObject(bool arc, int X, int Y) {
  int32_t object = 0;
  if (arc)
    PickArcAt(X, Y, 1, object);
  else
    PickSegmentAt(X, Y, 1, object);
  gCurrentObject = object;
  if (object < 1) BackToPointOne();
  return object;
}

// The objects of one construction: the undo step opens before the first,
// and all are drawn at the end (the last one showing the result).
class TResult {
 public:
  // A line between two world points with the current attributes.
  void Line(const TPointD& a, const TPointD& b) { Add(gCurrentColour, -1, a, b); }
  // A construction line: a segment, or an infinite line.
  void Guide(bool infinite, const TPointD& a, const TPointD& b) {
    Add(gGuideColour, static_cast<int16_t>(gGuideStyle + (infinite ? 60 : 50)), a, b);
  }
  // An arc about a world centre with world radii; guide: a construction arc.
  void Arc(bool guide, const TPointD& c, double r1, double r2, float start, float end,
           float rotation) {
    if (!(r1 > 0.0) || !(r2 > 0.0) || !std::isfinite(r1) || !std::isfinite(r2)) return;
    const uint8_t pen = gCurrentPen;
    const int16_t style = gCurrentLineStyle;
    if (guide) {
      gCurrentPen = 0;
      gCurrentLineStyle = static_cast<int16_t>(gGuideStyle + 50);
    }
    Open();
    const bool made = AddArc(guide ? gGuideColour : gCurrentColour, WorldToPixelX(c.x),
                             WorldToPixelY(c.y), r1 / gZoom, r2 / gZoom, start, end, rotation);
    gCurrentPen = pen;
    gCurrentLineStyle = style;
    if (made) Made(gObjectCount);
  }
  void Made(int32_t object) {
    StampNewObject(object);
    made_.push_back(object);
  }
  void Open() {
    if (!open_) BeginUndoStep();
    open_ = true;
  }
  ~TResult() {
    for (std::size_t k = 0; k < made_.size(); ++k)
      DrawNewObject(made_[k], k + 1 == made_.size() ? 1 : 0);
  }

 private:
  void Add(int32_t colour, int16_t style, const TPointD& a, const TPointD& b) {
    const double x1 = WorldToPixelX(a.x), y1 = WorldToPixelY(a.y);
    const double x2 = WorldToPixelX(b.x), y2 = WorldToPixelY(b.y);
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    if (x1 == x2 && y1 == y2) return;  // a line of no length is not made
    Open();
    const uint8_t pen = gCurrentPen;
    const int16_t saved = gCurrentLineStyle;
    if (style >= 0) {
      gCurrentPen = 0;
      gCurrentLineStyle = style;
    }
    const bool made = AddLine(colour, x1, y1, x2, y2);
    gCurrentPen = pen;
    gCurrentLineStyle = saved;
    if (made) Made(gObjectCount);
  }

  bool open_ = false;
  std::vector<int32_t> made_;
};

TPointD Plus(const TPointD& a, const TPointD& b) { return {a.x + b.x, a.y + b.y}; }
TPointD World(double px, double py) { return {PixelToWorldX(px), PixelToWorldY(py)}; }
TPointD Along(const TPointD& p, double d, float angle) {
  return {p.x + d * CosDeg(angle), p.y - d * SinDeg(angle)};
}

// Reads the reference line of object i, extended to the view when it is an
// infinite construction line.
void ReadReferenceLine(int32_t i) {
  TState& st = gState;
  GetLinePoints(i, st.ref1.x, st.ref1.y, st.ref2.x, st.ref2.y);
  ExtendAuxiliaryLineToView(i, st.ref1.x, st.ref1.y, st.ref2.x, st.ref2.y);
}

// The base point: the foot of click point 1 on the reference line; it becomes
// the reference point of relative input.
void TakeBasePoint() {
  TState& st = gState;
  PerpendicularFoot(st.base.x, st.base.y, st.ref1.x, st.ref1.y, st.ref2.x, st.ref2.y, st.click1.x,
                    st.click1.y);
  Host().ToggleReferencePointMarker();
  gReferencePointX = st.base.x / gZoom;
  gReferencePointY = st.base.y / gZoom;
  Host().ToggleReferencePointMarker();
}

// The fixed distance of modes 807, 208, 213 and 812 in world units: the
// panel's value, or with Ctrl held (or an empty panel value) the answer to
// the one-value dialog. False when nothing is to be made: a distance of 0,
// or a question cancelled.
bool FixedDistance(int mode, double& distance) {
  const double s = CurrentLayerScale();
  const bool guide = mode == kModeGuideParallelAtDistance || mode == kModeGuideConcentricAtDistance;
  const bool parallel = mode == kModeGuideParallelAtDistance || mode == kModeParallelAtDistance;
  double& remembered = mode == kModeParallelAtDistance          ? gParallelPanelDistance
                       : mode == kModeGuideConcentricAtDistance ? gConcentricGuideDistance
                                                                : gParallelDistance;
  const double field = guide ? gGuideDistance
                             : gConstructionDistance;
  double value = 0.0;
  if (field != 0.0 && std::isfinite(field) && !gCtrlDown) {
    value = field;
    remembered = value / gUnitFactor / s;
  } else {
    TEingabefenster& d = InputDialog();
    d.setWindowTitle(QString::fromUtf8(parallel ? "Abstand paralleler Linien"
                                                : "Abstand konzentrischer Bögen"));
    d.Label1->setText(QString::fromUtf8(parallel ? "Abstand zur Referenzlinie"
                                                 : "Abstand zum Referenzbogen"));
    d.Label2->setText(QString::fromStdString(gUnitName));
    d.Label2->adjustSize();
    gInputMin = -10000.0 * gUnitFactor * s;
    gInputMax = 10000.0 * gUnitFactor * s;
    const double proposed =
        parallel ? gParallelDistance * gUnitFactor : remembered * gUnitFactor * s;
    d.Edit1->setText(QString::fromStdString(platform::FloatToText(proposed)));
    const int result = d.exec();
    gCtrlDown = 0;
    // A cancelled question builds nothing.
    if (result != 1) return false;
    value = gInputValue;
    remembered = parallel ? value / gUnitFactor : value / gUnitFactor / s;
  }
  gCtrlDown = 0;
  distance = value / s / gUnitFactor;
  return distance != 0.0 && std::isfinite(distance);
}

// The division points of modes 806 and 210 from the segment click 1 to P (world).
TPointD DivisionPoint(const TPointD& p, int k) {
  const TState& st = gState;
  const double t = k * st.ratio / 100.0;
  return {st.click1.x + t * (p.x - st.click1.x), st.click1.y + t * (p.y - st.click1.y)};
}

}  // namespace

void ConstructionToolMouseDown(QObject*, int X, int Y) {
  // The second step of a centre-line construction that was dropped starts over.
  if (gDrawingMode == kModeGuideCentreSegments) gDrawingMode = kModeGuideCentre;
  if (gDrawingMode == kModeCentreLinesStep2) gDrawingMode = kModeCentreLines;
  const int mode = gDrawingMode;
  TState& st = gState;
  ToolCursorClip(false);
  if (PanelTakesPoint(1, gPoint1X, gPoint1Y)) {
    if (mode == kModePerpendicular || mode == kModeAngle ||
        ((mode == kModeGuidePerpendicular || mode == kModeGuideAngle) && !InfiniteGuides())) {
      int32_t object = 0;
      PickSegmentAt(X, Y, 1, object);
      gCurrentObject = object;
      if (object < 1) {
        gClickInProgress1 = 0;
        return;
      }
      st.click1 = World(gPoint1X, gPoint1Y);
      ReadReferenceLine(object);
      TakeBasePoint();
    }
    return;
  }

  DrawConstructionIdleFigure();
  const bool idleLine = st.idleLine;
  const TPointD idle3 = st.idle3, idle4 = st.idle4;
  st.idleLine = false;
  gCurrentObject = gSecondObject = 0;
  gClickInProgress1 = 0;
  st.click1 = World(gPoint1X, gPoint1Y);
  gFirstPickX = st.click1.x;
  gFirstPickY = st.click1.y;
  st.tracked = false;
  st.footValid = st.tangentValid = false;
  gExpectPoint1 = 0;
  gExpectPoint2 = 1;
  ForgetToolFigure();
  gToolFigureColour = 0xFFFFFF;

  switch (mode) {
    case kModeGuidePerpendicular:
    case kModeGuideAngle:
      if (InfiniteGuides()) {
        // One click on a line: the infinite construction line the idle preview shows.
        if (idleLine) {
          TResult result;
          result.Guide(true, World(idle3.x, idle3.y), World(idle4.x, idle4.y));
        }
        BackToPointOne();
        break;
      }
      [[fallthrough]];
    case kModePerpendicular:
    case kModeAngle:
    case kModeParallel:
    case kModeParallelogram:
    case kModeGuideParallel:
    case kModeParallelAtDistance:
    case kModeGuideParallelAtDistance: {
      const int32_t object = PickCurrentObject(false, X, Y);
      if (object < 1) break;
      ReadReferenceLine(object);
      if (mode == kModePerpendicular || mode == kModeAngle || mode == kModeGuidePerpendicular ||
          mode == kModeGuideAngle)
        TakeBasePoint();
      break;
    }
    case kModeBisector:
    case kModeGuideBisector: {
      const int32_t object = PickCurrentObject(false, X, Y);
      if (object < 1) break;
      StartBlinking();
      break;
    }
    case kModeTangentToCircle:
    case kModeConcentric:
    case kModeConcentricAtDistance:
    case kModeGuideConcentric:
    case kModeGuideConcentricAtDistance:
    case kModeTangentToTwoCircles:
    case kModeTangentArc: {
      const int32_t object = PickCurrentObject(true, X, Y);
      if (object < 1) break;
      GetArcData(object, st.centre.x, st.centre.y, st.radius1, st.radius2, st.start, st.end,
                 st.rotation);
      if (mode == kModeTangentToTwoCircles || mode == kModeTangentArc) {
        StartBlinking();
        break;
      }
      if (st.radius1 == 0.0 || st.radius2 == 0.0 ||
          (mode == kModeTangentToCircle && std::fabs(st.radius1 - st.radius2) > 0.1)) {
        gCurrentObject = 0;
        BackToPointOne();
        break;
      }
      st.work1 = st.radius1;
      st.work2 = st.radius2;
      break;
    }
    case kModeGuideCentre:
    case kModeCentreLines:  // point 1 is the start of the segment
      break;
    default:  // a mode without a construction of its own
      BackToPointOne();
      break;
  }
  if (gExpectPoint2 == 1) {
    ToolCursorClip(true);
    if (ShownToolControl("Koordinateneingabe")) Host().LayoutCoordinateInput();
  }
}

void ConstructionToolSecondClick(QObject*, int X, int Y) {
  const int mode = gDrawingMode;
  TState& st = gState;
  ToolCursorClip(false);
  if (PanelTakesPoint(2, gPoint2X, gPoint2Y)) return;
  gClickInProgress2 = 0;
  const bool shown = FigureShown();
  DrawConstructionPreview();  // erases; the results of the shown point stay
  ForgetToolFigure();
  if (!shown || !st.tracked || Applying()) {
    // The point was not tracked (or was typed): its results are computed now.
    ConstrainSecondPoint(gPoint2X, gPoint2Y);
    st.click2 = World(gPoint2X, gPoint2Y);
    linetool::TFigure unused;
    construction::SecondPointFigure(st.click2.x, st.click2.y, unused);
  }
  gSecondPickX = st.click2.x;
  gSecondPickY = st.click2.y;
  gExpectPoint2 = 0;
  gExpectPoint1 = 1;
  const TPointD p2 = st.click2;
  const TPointD b = st.base;
  {
    TResult result;
    switch (mode) {
      case kModePerpendicular: result.Line(p2, b); break;
      case kModeGuidePerpendicular: result.Guide(InfiniteGuides(), p2, b); break;
      case kModeAngle:
        if (st.footValid) result.Line(p2, b);
        break;
      case kModeGuideAngle:
        if (st.footValid) result.Guide(false, p2, b);
        break;
      case kModeParallel: result.Line(Plus(p2, st.d1), Plus(p2, st.d2)); break;
      case kModeGuideParallel:
        if (InfiniteGuides()) {
          result.Guide(true, Plus(p2, st.d1), Plus(p2, st.d2));
        } else {
          st.direction = UnrotatedSegmentAngle(st.ref1.x, st.ref1.y, st.ref2.x, st.ref2.y);
          st.segStart = {WorldToPixelX(p2.x), WorldToPixelY(p2.y)};
          gExpectPoint1 = 0;
          gExpectPoint3 = 1;
        }
        break;
      case kModeGuideParallelAtDistance:
      case kModeParallelAtDistance: {
        double d = 0.0;
        if (!FixedDistance(mode, d)) break;
        const float a = UnrotatedSegmentAngle(st.foot.x, st.foot.y, p2.x, p2.y);
        const TPointD q = Along(st.foot, d, a);
        if (mode == kModeParallelAtDistance) {
          result.Line(Plus(q, st.d1), Plus(q, st.d2));
        } else if (InfiniteGuides()) {
          result.Guide(true, Plus(q, st.d1), Plus(q, st.d2));
        } else {
          st.direction = UnrotatedSegmentAngle(st.ref1.x, st.ref1.y, st.ref2.x, st.ref2.y);
          st.segStart = {WorldToPixelX(q.x), WorldToPixelY(q.y)};
          gExpectPoint1 = 0;
          gExpectPoint3 = 1;
        }
        break;
      }
      case kModeParallelogram: {
        const TPointD v{st.ref2.x - st.ref1.x, st.ref2.y - st.ref1.y};
        result.Line(st.ref1, p2);
        result.Line(p2, Plus(p2, v));
        result.Line(Plus(p2, v), st.ref2);
        break;
      }
      case kModeTangentToCircle:
        if (st.tangentValid) result.Line(p2, st.tangent);
        break;
      case kModeConcentric:
      case kModeGuideConcentric:
        result.Arc(mode == kModeGuideConcentric, st.centre, st.work1, st.work2, st.start, st.end,
                   st.rotation);
        break;
      case kModeConcentricAtDistance:
      case kModeGuideConcentricAtDistance: {
        double d = 0.0;
        if (!FixedDistance(mode, d)) break;
        const double from = std::hypot(p2.x - st.centre.x, p2.y - st.centre.y);
        if (from < st.radius1) d = -d;
        result.Arc(mode == kModeGuideConcentricAtDistance, st.centre, st.radius1 + d,
                   st.radius2 + d, st.start, st.end, st.rotation);
        break;
      }
      case kModeTangentToTwoCircles:
      case kModeTangentArc: {
        StopBlinking();
        int32_t object = 0;
        PickArcAt(X, Y, 1, object);
        if (object < 1 || object == gCurrentObject) break;
        gSecondObject = object;
        if (mode == kModeTangentToTwoCircles) {
          AddTangentsToTwoCircles();  // makes, stamps and draws the line itself
        } else {
          result.Open();
          const int32_t before = gObjectCount;
          AddTangentArcToTwoCircles();
          if (gObjectCount > before) result.Made(gObjectCount);
        }
        break;
      }
      case kModeBisector:
      case kModeGuideBisector: {
        int32_t object = 0;
        PickSegmentAt(X, Y, 1, object);
        DrawNewObject(gCurrentObject, 1);
        if (object < 1 || object == gCurrentObject) {
          StopBlinking();
          break;
        }
        gSecondObject = object;
        TPointD a1, a2, b1, b2, i;
        GetLinePoints(gCurrentObject, a1.x, a1.y, a2.x, a2.y);
        GetLinePoints(object, b1.x, b1.y, b2.x, b2.y);
        // Parallel lines have no bisector; a crossing at (0, 0) is a crossing.
        if (!TryIntersectLines(i.x, i.y, a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y)) {
          StopBlinking();
          break;
        }
        TPointD f1, f2;
        PerpendicularFoot(f1.x, f1.y, a1.x, a1.y, a2.x, a2.y, st.click1.x, st.click1.y);
        PerpendicularFoot(f2.x, f2.y, b1.x, b1.y, b2.x, b2.y, p2.x, p2.y);
        const float ray1 = UnrotatedSegmentAngle(i.x, i.y, f1.x, f1.y);
        float ray2 = UnrotatedSegmentAngle(i.x, i.y, f2.x, f2.y);
        if (ray1 > 180.0f && ray2 < 180.0f) ray2 += 360.0f;
        float bisector = (ray1 + ray2) / 2.0f;
        if (bisector >= 360.0f) bisector -= 360.0f;
        st.crossing = i;
        st.bisector = bisector;
        if (mode == kModeGuideBisector && InfiniteGuides()) {
          result.Guide(true, i, Along(i, 1000.0 * gZoom, bisector));
          StopBlinking();
          break;
        }
        st.segStart = {WorldToPixelX(i.x), WorldToPixelY(i.y)};
        st.direction = bisector;
        gExpectPoint1 = 0;
        gExpectPoint3 = 1;
        break;
      }
      case kModeGuideCentre:
        if (InfiniteGuides()) {
          const float across = st.segment + 90.0f;
          for (int k = 1; k <= st.count; ++k) {
            const TPointD d = DivisionPoint(p2, k);
            result.Guide(true, d, Along(d, 100.0 * gZoom, across));
          }
          break;
        }
        [[fallthrough]];
      case kModeCentreLines:
        // The segment becomes the reference line, its first division point
        // the base point; point 2 is asked again for the length of the lines.
        gDrawingMode = mode == kModeGuideCentre ? kModeGuideCentreSegments : kModeCentreLinesStep2;
        st.ref1 = st.click1;
        st.ref2 = p2;
        st.base = DivisionPoint(p2, 1);
        st.tracked = false;
        gExpectPoint1 = 0;
        gExpectPoint2 = 1;
        break;
      case kModeGuideCentreSegments:
      case kModeCentreLinesStep2: {
        for (int k = 0; k < st.count; ++k) {
          const TPointD o{k * st.offset.x * gZoom, k * st.offset.y * gZoom};
          if (mode == kModeGuideCentreSegments)
            result.Guide(InfiniteGuides(), Plus(p2, o), Plus(b, o));
          else
            result.Line(Plus(p2, o), Plus(b, o));
        }
        gDrawingMode = mode == kModeGuideCentreSegments ? kModeGuideCentre : kModeCentreLines;
        break;
      }
      default:
        break;
    }
  }
  if (gExpectPoint1 == 1) ToolCursorClip(false);
}

void ConstructionToolThirdClick(QObject*, int, int) {
  const int mode = gDrawingMode;
  TState& st = gState;
  ToolCursorClip(false);
  if (PanelTakesPoint(3, gPoint3X, gPoint3Y)) return;
  gClickInProgress3 = 0;
  DrawConstructionThirdPointFigure();
  ForgetToolFigure();
  gExpectPoint3 = 0;
  double ex = 0.0, ey = 0.0;
  SegmentEnd(st.segStart.x, st.segStart.y, st.direction, gPoint3X, gPoint3Y, ex, ey);
  if (mode == kModeBisector || mode == kModeGuideBisector) {
    gPoint3X = ex;
    gPoint3Y = ey;
    st.segStart = {ex, ey};
    gExpectPoint4 = 1;
    ToolCursorClip(true);
    return;
  }
  gExpectPoint1 = 1;
  if (mode == kModeGuideParallel || mode == kModeGuideParallelAtDistance) {
    TResult result;
    result.Guide(false, World(st.segStart.x, st.segStart.y), World(ex, ey));
  }
}

void ConstructionToolFourthClick(QObject*, int, int) {
  const int mode = gDrawingMode;
  TState& st = gState;
  ToolCursorClip(false);
  if (PanelTakesPoint(4, gPoint4X, gPoint4Y)) return;
  gClickInProgress4 = 0;
  DrawConstructionFourthPointFigure();
  ForgetToolFigure();
  BackToPointOne();
  StopBlinking();
  double ex = 0.0, ey = 0.0;
  SegmentEnd(st.segStart.x, st.segStart.y, st.bisector, gPoint4X, gPoint4Y, ex, ey);
  gPoint4X = ex;
  gPoint4Y = ey;
  TResult result;
  const TPointD a = World(gPoint3X, gPoint3Y), e = World(ex, ey);
  if (mode == kModeBisector)
    result.Line(a, e);
  else if (mode == kModeGuideBisector)
    result.Guide(false, a, e);
}

namespace {

void EraseFigureOfPhase() {
  if (gExpectPoint1 == 1)
    DrawConstructionIdleFigure();
  else if (gExpectPoint2 == 1)
    DrawConstructionPreview();
  else if (gExpectPoint3 == 1)
    DrawConstructionThirdPointFigure();
  else if (gExpectPoint4 == 1)
    DrawConstructionFourthPointFigure();
}

void LeaveSecondStep() {
  if (gDrawingMode == kModeCentreLinesStep2) gDrawingMode = kModeCentreLines;
  if (gDrawingMode == kModeGuideCentreSegments) gDrawingMode = kModeGuideCentre;
}

}  // namespace

void EndConstructionTool() {
  EraseFigureOfPhase();
  BackToPointOne();
  ToolCursorClip(false);
  ForgetToolFigure();
  gState.idleLine = false;
  StopBlinking();
  LeaveSecondStep();
}

void ResetConstructionTool() {
  // A construction dropped while its first line blinks stops the blinking.
  if (gExpectPoint1 != 1) StopBlinking();
  EraseFigureOfPhase();
  ForgetToolFigure();
  gState.idleLine = false;
  LeaveSecondStep();
}

void ResetConstructionToolState() {
  gState = TState{};
  gConstructionAngle = 45.0;
  gConstructionDivision = 50.0;
  gConstructionCount = 1.0;
  gConstructionDistance = 1.0;
  gConstructionDistanceWorld = 0.0;
  gGuideCount = 1.0;
  gGuideDistance = 1.0;
  gParallelDistance = gParallelPanelDistance = gConcentricGuideDistance = 0.0;
}
