// The click side of the measuring and dimensioning tool: what each click of
// each mode picks or keeps, and when a dimension is appended, each in its
// own undo step. The move routines keep the tool's points and the dimension
// line up to date between the clicks and show the crosshair.
#include "annotation/measuretool.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "annotation/measurestate.h"
#include "annotation/modal.h"
#include "annotation/valueformat.h"
#include "kernel/auxlines.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/textmeasure.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "state/settings.h"
#include "state/view.h"
#include "tools/snap.h"
#include "tools/toolsurface.h"

namespace {

constexpr double kPi = std::numbers::pi;

void SetPhase(int phase) {
  gExpectPoint1 = phase == 1;
  gExpectPoint2 = phase == 2;
  gExpectPoint3 = phase == 3;
  gExpectPoint4 = phase == 4;
  gExpectPoint5 = phase == 5;
}

// The figure that follows the cursor between the clicks, as segments in
// pixels; it is drawn inverting, so drawing it again removes it.
using TSegments = std::vector<std::array<double, 4>>;
TSegments gFigure;

void DrawSegments(const TSegments& segments) {
  if (segments.empty()) return;
  PaintToolFigure([&](platform::Canvas& canvas) {
    for (const auto& s : segments) FigureLine(canvas, s[0], s[1], s[2], s[3]);
  });
}

void EraseFigure() {
  DrawSegments(gFigure);
  gFigure.clear();
}

void ShowFigure(TSegments segments) {
  EraseFigure();
  gFigure = std::move(segments);
  DrawSegments(gFigure);
}

void EraseCrosshair() {
  EraseFigure();
  if (gCrosshairX >= 0.0 || gCrosshairY >= 0.0) DrawCrosshairAt(gCrosshairX, gCrosshairY);
  gCrosshairX = gCrosshairY = -1.0;
}

void ShowCrosshair(double pixelX, double pixelY) {
  if (gCrosshairX >= 0.0 || gCrosshairY >= 0.0) DrawCrosshairAt(gCrosshairX, gCrosshairY);
  DrawCrosshairAt(pixelX, pixelY);
  gCrosshairX = pixelX;
  gCrosshairY = pixelY;
}

double Px(double worldX) { return WorldToPixelX(worldX); }
double Py(double worldY) { return WorldToPixelY(worldY); }

bool ManualPosition() { return gDimManualPosition == 1 || gDimManualPosition == 3; }

// The scale of the current layer, or the drawing scale when it has none.
double CurrentLayerScale() {
  const double s = gCurrentLayer < 65 ? gLayerScale[gCurrentLayer] : 0.0;
  return s != 0.0 ? s : gDrawingScale;
}

float Direction(double x1, double y1, double x2, double y2) {
  float a = 0.0f;
  SegmentAngleUnrotated(a, x1, y1, x2, y2);
  return a;
}

// The line of a picked segment (world), extended across the view for an
// infinite construction line; the edge number picks the polygon edge.
TMeasureSegment SegmentOf(int32_t object, uint16_t edge) {
  TMeasureSegment s;
  const uint16_t kept = gPickedPolygonEdge;
  gPickedPolygonEdge = edge;
  GetLinePoints(object, s.X1, s.Y1, s.X2, s.Y2);
  gPickedPolygonEdge = kept;
  ExtendAuxiliaryLineToView(object, s.X1, s.Y1, s.X2, s.Y2);
  return s;
}

// The dimension line through point (x, y) parallel to the measured segment:
// the offsets from the point to its two ends, and the point's distance.
void TrackDimensionLine(const TMeasureSegment& measured, double x, double y) {
  double fx = 0.0, fy = 0.0;
  PerpendicularFoot(fx, fy, measured.X1, measured.Y1, measured.X2, measured.Y2, x, y);
  gDimLineOffset1X = measured.X1 - fx;
  gDimLineOffset1Y = measured.Y1 - fy;
  gDimLineOffset2X = measured.X2 - fx;
  gDimLineOffset2Y = measured.Y2 - fy;
  gWorkDistance = std::hypot(x - fx, y - fy);
}

// The radial lines of the arc-length dimension for a cursor at (x, y): from
// the arc's start and end points outwards to the cursor's distance.
void TrackArcLines(double x, double y) {
  const double cx = gMeasureArcCentreX, cy = gMeasureArcCentreY, r = gMeasureArcRadius1;
  double d = std::hypot(x - cx, y - cy);
  if (std::fabs(d - r) < 1e-9) d = 0.0;
  auto at = [&](float angle, double radius, double& px, double& py) {
    const double a = angle * kPi / 180.0;
    px = cx + radius * std::cos(a);
    py = cy - radius * std::sin(a);
  };
  at(gMeasureAngle1, r, gMeasureLine1.X1, gMeasureLine1.Y1);
  at(gMeasureAngle1, d, gMeasureLine1.X2, gMeasureLine1.Y2);
  at(gMeasureAngle2, r, gMeasureLine2.X1, gMeasureLine2.Y1);
  at(gMeasureAngle2, d, gMeasureLine2.X2, gMeasureLine2.Y2);
  gWorkDistance = d;
}

// A dimension's points in world coordinates, P5 in pixels (0, 0: none).
struct TDimPoints {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  double x5 = 0, y5 = 0;
};

// The dimension the current click completes, kept for the placement click.
struct TPending {
  uint8_t kind = 0;
  TDimPoints points;
  bool openingHeight = false;
};
TPending gPending;

// Appends one dimension in its own undo step, gives it the texts before and
// after the value when asked, stamps and draws it. False when nothing was
// appended (its first two points coincide).
bool CreateDimension(uint8_t kind, const TDimPoints& p, bool withTexts) {
  if (p.x1 == p.x2 && p.y1 == p.y2) return false;
  BeginUndoStep();
  gDimValueText.clear();
  const bool angle = kind == kSubAngleSymbol;
  if (!AddDimension(kind, gCurrentColour, Px(p.x1), Py(p.y1), Px(p.x2), Py(p.y2), Px(p.x3),
                    Py(p.y3), angle ? p.x4 / gZoom : Px(p.x4), angle ? 0.0 : Py(p.y4), p.x5, p.y5))
    return false;
  if (withTexts)
    SetDimensionTexts(gObjectCount, gDimTextBefore, gDimTextAfter, gDimTextBeforeOn,
                      gDimTextAfterOn);
  else
    SetDimensionTexts(gObjectCount, "", "", false, false);
  StampNewObject(gObjectCount);
  DrawNewObject(gObjectCount, 1);
  return true;
}

// The opening width and, below it, its height as a second dimension with
// the typed value; nothing when the dialog gives 0.
void CreateOpeningHeight(const TDimPoints& p) {
  const double scale = CurrentLayerScale();
  TNumberQuery q;
  q.caption = "Eingabe der Öffnungshöhe";
  q.prompt = "Geben Sie bitte die Öffnungshöhe ein.";
  q.unit = gUnitName;
  q.value = gOpeningHeight * gUnitFactor;
  q.maximum = 10000.0 * gUnitFactor * scale;
  q.minimum = -q.maximum;
  const double result = AskNumber(q);
  if (result == 0.0 || !std::isfinite(result)) return;
  gOpeningHeight = result / gUnitFactor;
  TDimensionStyle& s = CurrentDimensionSettings;
  const uint8_t position = s.TextPosition;
  s.TextPosition = 0;
  if (CreateDimension(kSubLinear, p, true)) {
    s.TextPosition = 2;
    gDimValueText = platform::FloatToText(result / scale / gUnitFactor);
    gDimOpeningHeightPending = 1;
    AddDimension(kSubLinear, gCurrentColour, Px(p.x1), Py(p.y1), Px(p.x2), Py(p.y2), Px(p.x3),
                 Py(p.y3), Px(p.x4), Py(p.y4), 0.0, 0.0);
    gDimOpeningHeightPending = 0;
    gDimValueText.clear();
    SetDimensionTexts(gObjectCount, gDimTextBefore, gDimTextAfter, gDimTextBeforeOn,
                      gDimTextAfterOn);
    StampNewObject(gObjectCount);
    DrawNewObject(gObjectCount, 1);
  }
  s.TextPosition = position;
}

// The linear dimension of modes 301 and 318 from points 1 to 3.
TDimPoints LinearPoints() {
  TMeasureSegment measured{gMeasurePoint1.X, gMeasurePoint1.Y, gMeasurePoint2.X, gMeasurePoint2.Y};
  TrackDimensionLine(measured, gMeasurePoint3.X, gMeasurePoint3.Y);
  TDimPoints p;
  p.x1 = gMeasurePoint3.X + gDimLineOffset1X;
  p.y1 = gMeasurePoint3.Y + gDimLineOffset1Y;
  p.x2 = gMeasurePoint3.X + gDimLineOffset2X;
  p.y2 = gMeasurePoint3.Y + gDimLineOffset2Y;
  p.x3 = gMeasurePoint1.X;
  p.y3 = gMeasurePoint1.Y;
  p.x4 = gMeasurePoint2.X;
  p.y4 = gMeasurePoint2.Y;
  return p;
}

// The label of the dimension about to be placed: its text is formatted,
// measured and cleared again.
void MeasurePendingLabel(const std::string& text) {
  gDimValueText = text;
  MeasureLabelExtent();
  gDimValueText.clear();
}

// Either keeps the dimension for the placement click (phase 5) or creates it
// now (phase 1). True when it waits for the placement.
bool CreateOrPlace(uint8_t kind, const TDimPoints& p, const std::string& label, bool withTexts,
                   bool openingHeight = false) {
  if (ManualPosition()) {
    MeasurePendingLabel(label);
    gPending = {kind, p, openingHeight};
    SetPhase(5);
    return true;
  }
  SetPhase(1);
  if (openingHeight)
    CreateOpeningHeight(p);
  else
    CreateDimension(kind, p, withTexts);
  return false;
}

void Refuse() { SetPhase(1); }

}  // namespace

void ResetMeasureState() {
  gMeasureEdge1 = gMeasureEdge2 = 0;
  gMeasureLine1 = gMeasureLine2 = gMeasureReferenceLine = {};
  gMeasureArcCentreX = gMeasureArcCentreY = 0.0;
  gMeasureArcRadius1 = gMeasureArcRadius2 = 0.0;
  gMeasureAngle1 = gMeasureAngle2 = gMeasureAngle3 = gMeasureAngle4 = 0.0f;
  gMeasureFootX = gMeasureFootY = 0.0;
  gDimLineOffset1X = gDimLineOffset1Y = gDimLineOffset2X = gDimLineOffset2Y = 0.0;
  gWorkDistance = 0.0;
  gMeasureArcLengthRadius = 0.0;
  gDimLabelWidth = gDimLabelHeight = 0;
  gPreviewLineX1 = gPreviewLineX2 = gWorkPointX = 0.0;
  gMeasureDragged = 0;
  gOpeningHeight = 0.0;
  gDimManualPosition = 0;
  gPending = {};
}

void MeasureLabelExtent() {
  platform::FontSpec font;
  font.face = CurrentDimensionSettings.FontName;
  font.height = -static_cast<int>(
      platform::Round(CurrentDimensionSettings.TextHeight * 1.57 / gZoom));
  const platform::TextSize size = MeasureText(font, gDimValueText);
  gDimLabelWidth = size.cx;
  gDimLabelHeight = size.cy;
}

void MeasureToolMouseDown(QObject*, int X, int Y) {
  EraseCrosshair();
  gMeasureDragged = 0;
  gCurrentObject = 0;
  gSecondObject = 0;
  SetPhase(2);
  // The first point arrives in pixels; from here on it is kept in world units.
  gMeasurePoint1.X = PixelToWorldX(gMeasurePoint1.X);
  gMeasurePoint1.Y = PixelToWorldY(gMeasurePoint1.Y);

  const int mode = gDrawingMode;
  switch (mode) {
    case kModeArrowLength:
    case kModeDimAngleSymbol:
    case kModeDimAngleArc: {
      PickSegmentAt(X, Y, 1, gCurrentObject);
      if (gCurrentObject == 0) return Refuse();
      gMeasureEdge1 = gPickedPolygonEdge;
      gMeasureLine1 = SegmentOf(gCurrentObject, gMeasureEdge1);
      return;
    }
    case kModeChainToReference:
    case kModeMeasureLength: {
      if (mode == kModeMeasureLength && gMeasureLinePoint != 1) return;
      PickSegmentAt(X, Y, 1, gCurrentObject);
      if (gCurrentObject == 0) return Refuse();
      gMeasureEdge1 = gPickedPolygonEdge;
      gMeasureReferenceLine = SegmentOf(gCurrentObject, gMeasureEdge1);
      const TMeasureSegment& r = gMeasureReferenceLine;
      PerpendicularFoot(gMeasureFootX, gMeasureFootY, r.X1, r.Y1, r.X2, r.Y2, gMeasurePoint1.X,
                        gMeasurePoint1.Y);
      return;
    }
    case kModeDimDiameter:
    case kModeDimRadius:
    case kModeMeasureArcLength:
    case kModeArrowRadius:
    case kModeArrowDiameter: {
      PickArcAt(X, Y, 1, gCurrentObject);
      if (gCurrentObject == 0) return Refuse();
      GetArcData(gCurrentObject, gMeasureArcCentreX, gMeasureArcCentreY, gMeasureArcRadius1,
                 gMeasureArcRadius2, gMeasureAngle1, gMeasureAngle2, gMeasureAngle3);
      if (gMeasureArcRadius1 != gMeasureArcRadius2) return Refuse();  // an ellipse
      const double cx = gMeasureArcCentreX, cy = gMeasureArcCentreY, r = gMeasureArcRadius1;
      if (mode == kModeMeasureArcLength) {
        if (gMeasureAngle1 == gMeasureAngle2 || gMeasureAngle1 + 360.0f == gMeasureAngle2)
          return Refuse();  // a full circle has no arc length
        return;
      }
      // The direction of the click about the centre, in steps of 15 degrees.
      double a = Direction(cx, cy, gMeasurePoint1.X, gMeasurePoint1.Y);
      a = std::trunc((a + 7.5) / 15.0) * 15.0;
      const double h = (a + 90.0) * kPi / 180.0;
      const double dx = r * std::sin(h), dy = r * std::cos(h);
      if (mode == kModeDimRadius) {
        gMeasureLine1 = {cx, cy, cx + dx, cy + dy};
        TDimPoints p{cx, cy, cx + dx, cy + dy, cx, cy, cx + dx, cy + dy};
        CreateOrPlace(kSubRadius, p,
                      FormatDimensionValue(kSubRadius, p.x1, p.y1, p.x2, p.y2), true);
        return;
      }
      gMeasureLine1 = {cx - dx, cy - dy, cx + dx, cy + dy};
      return;
    }
    default:
      return;  // the point is only kept
  }
}

void MeasureToolSecondClick(QObject*, int X, int Y) {
  EraseCrosshair();
  const int mode = gDrawingMode;
  SetPhase(3);
  switch (mode) {
    case kModeDimAngleSymbol:
    case kModeDimAngleArc: {
      PickSegmentAt(X, Y, 1, gSecondObject);
      gMeasureEdge2 = gPickedPolygonEdge;
      if (gSecondObject == 0 ||
          (gSecondObject == gCurrentObject && gMeasureEdge2 == gMeasureEdge1))
        return Refuse();
      gMeasureLine1 = SegmentOf(gCurrentObject, gMeasureEdge1);
      gMeasureLine2 = SegmentOf(gSecondObject, gMeasureEdge2);
      const TMeasureSegment &a = gMeasureLine1, &b = gMeasureLine2;
      double vx = 0.0, vy = 0.0;
      IntersectLines(vx, vy, a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2);
      if (vx == 0.0 || vy == 0.0) return Refuse();
      gMeasureArcCentreX = vx;
      gMeasureArcCentreY = vy;
      // Each leg points from the vertex towards the click that picked it.
      auto orient = [&](TMeasureSegment& leg, double cx, double cy) {
        const bool betweenX = (leg.X1 < cx && cx < vx) || (vx < cx && cx < leg.X1);
        const bool betweenY = (leg.Y1 < cy && cy < vy) || (vy < cy && cy < leg.Y1);
        if (!betweenX && !betweenY) {
          leg.X1 = leg.X2;
          leg.Y1 = leg.Y2;
        }
      };
      orient(gMeasureLine1, gMeasurePoint1.X, gMeasurePoint1.Y);
      orient(gMeasureLine2, gMeasurePoint2.X, gMeasurePoint2.Y);
      gMeasureAngle1 = Direction(vx, vy, gMeasureLine1.X1, gMeasureLine1.Y1);
      gMeasureAngle2 = Direction(vx, vy, gMeasureLine2.X1, gMeasureLine2.Y1);
      if (gMeasureAngle2 < gMeasureAngle1) gMeasureAngle2 += 360.0f;
      return;
    }
    case kModeDimChain:
      if (gChainHorizontal == 1) gMeasurePoint2.Y = gMeasurePoint1.Y;
      if (gChainVertical == 1) gMeasurePoint2.X = gMeasurePoint1.X;
      return;
    case kModeMeasureArcLength: {
      TrackArcLines(gMeasurePoint2.X, gMeasurePoint2.Y);
      const TMeasureSegment &a = gMeasureLine1, &b = gMeasureLine2;
      const TDimPoints p{a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2};
      CreateOrPlace(kSubArcLength, p,
                    FormatArcLengthValue(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2), false);
      return;
    }
    case kModeDimDiameter: {
      TrackDimensionLine(gMeasureLine1, gMeasurePoint2.X, gMeasurePoint2.Y);
      TDimPoints p;
      p.x1 = gMeasurePoint2.X + gDimLineOffset1X;
      p.y1 = gMeasurePoint2.Y + gDimLineOffset1Y;
      p.x2 = gMeasurePoint2.X + gDimLineOffset2X;
      p.y2 = gMeasurePoint2.Y + gDimLineOffset2Y;
      p.x3 = gMeasureLine1.X1;
      p.y3 = gMeasureLine1.Y1;
      p.x4 = gMeasureLine1.X2;
      p.y4 = gMeasureLine1.Y2;
      CreateOrPlace(kSubDiameter, p, FormatDimensionValue(kSubDiameter, p.x1, p.y1, p.x2, p.y2),
                    true);
      return;
    }
    case kModeMeasureLength:
      // The display-only distances end here.
      if (gMeasureTwoPoints == 1 || gMeasureLinePoint == 1) SetPhase(1);
      return;
    default:
      return;
  }
}

void MeasureToolThirdClick(QObject*, int, int) {
  EraseCrosshair();
  const int mode = gDrawingMode;
  SetPhase(1);
  switch (mode) {
    case kModeMeasureLength:
    case kModeChainToReference: {
      const TDimPoints p = LinearPoints();
      const std::string label = FormatDimensionValue(kSubLinear, p.x1, p.y1, p.x2, p.y2);
      CreateOrPlace(kSubLinear, p, label, true,
                    mode == kModeMeasureLength && gMeasureManualHeight == 1 && !ManualPosition());
      return;
    }
    case kModeDimAngleArc: {
      const TMeasureSegment &a = gMeasureLine1, &b = gMeasureLine2;
      TDimPoints p{gMeasureArcCentreX, gMeasureArcCentreY, a.X1, a.Y1, b.X1, b.Y1,
                   gMeasurePoint3.X,   gMeasurePoint3.Y};
      gWorkDistance = std::hypot(gMeasurePoint3.X - p.x1, gMeasurePoint3.Y - p.y1);
      CreateOrPlace(kSubAngleArc, p,
                    FormatArcLengthValue(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2), true);
      return;
    }
    case kModeArrowLength:
    case kModeArrowRadius:
    case kModeArrowDiameter: {
      const uint8_t kind = mode == kModeArrowLength   ? kSubArrowLength
                           : mode == kModeArrowRadius ? kSubArrowRadius
                                                      : kSubArrowDiameter;
      TDimPoints p;
      if (mode == kModeArrowRadius) {
        p.x1 = gMeasureArcCentreX;
        p.y1 = gMeasureArcCentreY;
        p.x2 = gMeasureLine1.X2;
        p.y2 = gMeasureLine1.Y2;
      } else {
        p.x1 = gMeasureLine1.X1;
        p.y1 = gMeasureLine1.Y1;
        p.x2 = gMeasureLine1.X2;
        p.y2 = gMeasureLine1.Y2;
      }
      p.x3 = gMeasurePoint2.X;
      p.y3 = gMeasurePoint2.Y;
      p.x4 = gMeasurePoint3.X;
      p.y4 = gMeasurePoint2.Y;
      CreateOrPlace(kind, p, FormatDimensionValue(kind, p.x1, p.y1, p.x2, p.y2), true);
      return;
    }
    case kModeDimAngleSymbol: {
      const double vx = gMeasureArcCentreX, vy = gMeasureArcCentreY;
      const std::string label = FormatAngleValue(vx, vy, gMeasureLine1.X1, gMeasureLine1.Y1,
                                                 gMeasureLine2.X1, gMeasureLine2.Y1);
      if (ManualPosition()) MeasurePendingLabel(label);
      // The size of the symbol is stored as it stands, P5 is the label position.
      TDimPoints p{vx, vy, gMeasureLine1.X1, gMeasureLine1.Y1, gMeasureLine2.X1, gMeasureLine2.Y1,
                   gDimAngleSymbolSize, 0.0};
      p.x5 = Px(gMeasurePoint3.X);
      p.y5 = Py(gMeasurePoint3.Y);
      CreateDimension(kSubAngleSymbol, p, true);
      return;
    }
    default:
      return;
  }
}

void MeasureToolFourthClick(QObject*, int, int) {
  EraseCrosshair();
  SetPhase(1);
}

void PlaceMeasureResult(QObject*, int, int) {
  EraseCrosshair();
  SetPhase(1);
  TPending pending = gPending;
  gPending = {};
  if (pending.kind == 0) return;
  TDimPoints p = pending.points;
  switch (pending.kind) {
    case kSubLinear:
    case kSubDiameter:
    case kSubRadius:
      p.x5 = gMeasurePoint5.X;
      p.y5 = gMeasurePoint5.Y;
      CreateDimension(pending.kind, p, true);
      return;
    case kSubArcLength:
    case kSubAngleArc:
      // The text direction about the centre, towards the placement.
      gMeasureAngle4 = Direction(pending.kind == kSubArcLength ? gMeasureArcCentreX : p.x1,
                                 pending.kind == kSubArcLength ? gMeasureArcCentreY : p.y1,
                                 PixelToWorldX(gMeasurePoint5.X), PixelToWorldY(gMeasurePoint5.Y));
      gDimPendingOffset = gMeasureAngle4;
      CreateDimension(pending.kind, p, true);
      return;
    case kSubArrowLength:
    case kSubArrowRadius:
    case kSubArrowDiameter: {
      // The text's offset along the landing of the leader, in pixels.
      gPreviewLineX1 = Px(p.x3);
      gPreviewLineX2 = Px(p.x4);
      gWorkPointX = gMeasurePoint5.X;
      const double left =
          gPreviewLineX2 > gPreviewLineX1 ? gPreviewLineX2 - gDimLabelWidth : gPreviewLineX2;
      gDimPendingOffset = gWorkPointX - left;
      CreateDimension(pending.kind, p, true);
      return;
    }
    default:
      return;
  }
}

void MeasureToolMouseMove(QObject*, int X, int Y) {
  if (!gPointTyped) SnapPoint(X, Y, gMeasurePoint1.X, gMeasurePoint1.Y);
  ShowToolCoordinates();
  ShowCrosshair(gMeasurePoint1.X, gMeasurePoint1.Y);
}

namespace {

// Snaps the pointer into a world point slot and shows the crosshair there.
void TrackWorldPoint(TMeasurePoint& slot, int X, int Y) {
  double x = X, y = Y;
  if (!gPointTyped) SnapPoint(X, Y, x, y);
  slot.X = PixelToWorldX(x);
  slot.Y = PixelToWorldY(y);
  ShowToolCoordinates();
  ShowCrosshair(x, y);
}

}  // namespace

namespace {

std::array<double, 4> Seg(double x1, double y1, double x2, double y2) {
  return {Px(x1), Py(y1), Px(x2), Py(y2)};
}

// The dimension line through (x, y) and the lines from the measured points to it.
TSegments DimensionLineFigure(const TMeasureSegment& measured, double x, double y) {
  TrackDimensionLine(measured, x, y);
  const double ax = x + gDimLineOffset1X, ay = y + gDimLineOffset1Y;
  const double bx = x + gDimLineOffset2X, by = y + gDimLineOffset2Y;
  return {Seg(ax, ay, bx, by), Seg(measured.X1, measured.Y1, ax, ay),
          Seg(measured.X2, measured.Y2, bx, by)};
}

}  // namespace

void MeasureToolTrackSecondPoint(QObject*, int X, int Y) {
  TrackWorldPoint(gMeasurePoint2, X, Y);
  const TMeasurePoint &p1 = gMeasurePoint1, &p2 = gMeasurePoint2;
  switch (gDrawingMode) {
    case kModeMeasureArcLength: {
      TrackArcLines(p2.X, p2.Y);
      const TMeasureSegment &a = gMeasureLine1, &b = gMeasureLine2;
      ShowFigure({Seg(a.X1, a.Y1, a.X2, a.Y2), Seg(b.X1, b.Y1, b.X2, b.Y2)});
      break;
    }
    case kModeDimDiameter:
      ShowFigure(DimensionLineFigure(gMeasureLine1, p2.X, p2.Y));
      break;
    case kModeArrowLength:
    case kModeArrowRadius:
    case kModeArrowDiameter:
      ShowFigure({Seg((gMeasureLine1.X1 + gMeasureLine1.X2) / 2, (gMeasureLine1.Y1 + gMeasureLine1.Y2) / 2,
                      p2.X, p2.Y)});
      break;
    case kModeDimAngleSymbol:
    case kModeDimAngleArc:
      break;
    default:
      ShowFigure({Seg(p1.X, p1.Y, p2.X, p2.Y)});
      break;
  }
}

void MeasureToolTrackThirdPoint(QObject*, int X, int Y) {
  TrackWorldPoint(gMeasurePoint3, X, Y);
  const TMeasurePoint &p2 = gMeasurePoint2, &p3 = gMeasurePoint3;
  switch (gDrawingMode) {
    case kModeMeasureLength:
    case kModeChainToReference:
      ShowFigure(DimensionLineFigure(
          {gMeasurePoint1.X, gMeasurePoint1.Y, gMeasurePoint2.X, gMeasurePoint2.Y}, p3.X, p3.Y));
      break;
    case kModeArrowLength:
    case kModeArrowRadius:
    case kModeArrowDiameter:
      ShowFigure({Seg((gMeasureLine1.X1 + gMeasureLine1.X2) / 2, (gMeasureLine1.Y1 + gMeasureLine1.Y2) / 2,
                      p2.X, p2.Y),
                  Seg(p2.X, p2.Y, p3.X, p2.Y)});
      break;
    case kModeDimAngleSymbol:
    case kModeDimAngleArc:
      ShowFigure({Seg(gMeasureArcCentreX, gMeasureArcCentreY, gMeasureLine1.X1, gMeasureLine1.Y1),
                  Seg(gMeasureArcCentreX, gMeasureArcCentreY, gMeasureLine2.X1, gMeasureLine2.Y1),
                  Seg(gMeasureArcCentreX, gMeasureArcCentreY, p3.X, p3.Y)});
      break;
    default:
      break;
  }
}

void MeasureToolTrackFourthPoint(QObject*, int X, int Y) { TrackWorldPoint(gMeasurePoint4, X, Y); }

void MeasureToolTrackPlacement(QObject*, int X, int Y) {
  double x = X, y = Y;
  if (!gPointTyped) SnapPoint(X, Y, x, y);
  gMeasurePoint5.X = x;
  gMeasurePoint5.Y = y;
  ShowToolCoordinates();
  ShowCrosshair(x, y);
}

void EndMeasureTool() {
  EraseCrosshair();
  SetPhase(1);
  gPending = {};
  ToolCursorClip(false);
  if (gDrawingMode == kModeAddDimensions) RedrawDrawingArea();
  gDrawingMode = static_cast<uint16_t>(gLastMeasureTool);
}

void ResetMeasureTool() { EraseCrosshair(); }
