// The click side of the measuring and dimensioning tool: what each click of
// each mode picks or keeps, and when a dimension is appended, each in its
// own undo step; the chains, multiple dimensions and level marks that go on
// over many clicks. The previews between the clicks are measurepreview.cpp.
#include "annotation/measuretool.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <cmath>
#include <numbers>
#include <utility>

#include "annotation/measureinternal.h"
#include "annotation/modal.h"
#include "annotation/valueformat.h"
#include "kernel/auxlines.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/textmeasure.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "state/settings.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

using namespace measure;

// ---------------------------------------------------------------------------
// Shared helpers

void measure::SetPhase(int phase) {
  gExpectPoint1 = phase == 1;
  gExpectPoint2 = phase == 2;
  gExpectPoint3 = phase == 3;
  gExpectPoint4 = phase == 4;
  gExpectPoint5 = phase == 5;
}

int measure::Phase() {
  if (gExpectPoint1) return 1;
  if (gExpectPoint2) return 2;
  if (gExpectPoint3) return 3;
  if (gExpectPoint4) return 4;
  if (gExpectPoint5) return 5;
  return 0;
}

double measure::Px(double worldX) { return WorldToPixelX(worldX); }
double measure::Py(double worldY) { return WorldToPixelY(worldY); }

bool measure::ManualPosition() { return gDimManualPosition == 1 || gDimManualPosition == 3; }

double measure::CurrentLayerScale() {
  const double s = gCurrentLayer < 65 ? gLayerScale[gCurrentLayer] : 0.0;
  return s != 0.0 ? s : gDrawingScale;
}

float measure::Direction(double x1, double y1, double x2, double y2) {
  float a = 0.0f;
  SegmentAngleUnrotated(a, x1, y1, x2, y2);
  return a;
}

bool measure::BarCheck(const char* name, bool fallback) {
  TToolWindow* w = ToolWindow();
  if (auto* box = w ? qobject_cast<QCheckBox*>(w->Control(name)) : nullptr) return box->isChecked();
  return fallback;
}

double measure::BarNumber(const char* name, double fallback) {
  TToolWindow* w = ToolWindow();
  QWidget* control = w ? w->Control(name) : nullptr;
  QString text;
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) text = spin->text();
  else if (auto* edit = qobject_cast<QLineEdit*>(control)) text = edit->text();
  else return fallback;
  double v = 0.0;
  return platform::TryStrToFloatAnySeparator(text.toStdString(), v) ? v : fallback;
}

std::string measure::SumText() {
  TToolWindow* w = ToolWindow();
  if (auto* edit = w ? qobject_cast<QLineEdit*>(w->Control("Masanzeige")) : nullptr)
    return edit->text().toStdString();
  return gMeasureSumText;
}

void measure::SetSumText(const std::string& text) {
  gMeasureSumText = text;
  TToolWindow* w = ToolWindow();
  if (auto* edit = w ? qobject_cast<QLineEdit*>(w->Control("Masanzeige")) : nullptr)
    edit->setText(QString::fromStdString(text));
}

namespace {

bool IsLevelKind(uint8_t kind) { return kind == kSubLevelFinished || kind == kSubLevelShell; }

}  // namespace

bool measure::AppendDimension(uint8_t kind, const TDimPoints& p, bool withTexts) {
  // "Strecken messen ohne Maßlinie" and the other buttons decide the line of
  // the dimensions the tool makes; the settings keep what they held, which
  // is what the file readers and macros give their dimensions.
  TDimensionStyle& s = CurrentDimensionSettings;
  const uint8_t keptNoDimLine = s.NoDimLine;
  s.NoDimLine = gDimWithoutLine;
  const bool angle = kind == kSubAngleSymbol;
  const bool made =
      AddDimension(kind, gDimColour, Px(p.x1), Py(p.y1), Px(p.x2), Py(p.y2), Px(p.x3), Py(p.y3),
                   angle ? p.x4 / gZoom : Px(p.x4), angle ? 0.0 : Py(p.y4), p.x5, p.y5);
  s.NoDimLine = keptNoDimLine;
  if (!made) return false;
  if (withTexts)
    SetDimensionTexts(gObjectCount, gDimTextBefore, gDimTextAfter, gDimTextBeforeOn,
                      gDimTextAfterOn);
  else
    SetDimensionTexts(gObjectCount, "", "", false, false);
  StampNewObject(gObjectCount);
  DrawNewObject(gObjectCount, 1);
  return true;
}

bool measure::CreateDimension(uint8_t kind, const TDimPoints& p, bool withTexts) {
  // The same refusal as AddDimension's, before the undo step is opened.
  if (p.x1 == p.x2 && p.y1 == p.y2 && !(IsLevelKind(kind) && p.x4 != p.x1)) return false;
  BeginUndoStep();
  gDimValueText.clear();
  return AppendDimension(kind, p, withTexts);
}

void measure::CreateOpeningHeight(const TDimPoints& p) {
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
    AppendDimension(kSubLinear, {p.x1, p.y1, p.x2, p.y2, p.x3, p.y3, p.x4, p.y4}, true);
    gDimOpeningHeightPending = 0;
    gDimValueText.clear();
  }
  s.TextPosition = position;
}

void measure::MeasurePendingLabel(const std::string& text) {
  gDimValueText = text;
  MeasureLabelExtent();
  gDimValueText.clear();
}

namespace {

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

// The dimension the current click completes, kept for the placement click;
// for a chain also the new chain point the link ends at.
struct TPending {
  uint8_t kind = 0;
  TDimPoints points;
  bool chainLink = false;
  double newX = 0.0, newY = 0.0;
};
TPending gPending;

// The dimension line through point 3 of the linear kinds, point 1 to point 2.
TDimPoints LinearPoints() {
  UpdateDimensionLine(gMeasurePoint1.X, gMeasurePoint1.Y, gMeasurePoint2.X, gMeasurePoint2.Y,
                      gMeasurePoint3, true);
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

// Either keeps the dimension for the placement click (phase 5) or creates it
// now (phase 1). True when it waits for the placement.
bool CreateOrPlace(uint8_t kind, const TDimPoints& p, const std::string& label, bool withTexts,
                   bool openingHeight = false) {
  if (ManualPosition()) {
    MeasurePendingLabel(label);
    gPending = {kind, p, false, 0.0, 0.0};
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

// Alt held during a chain click asks for the opening height of that link.
bool TakeAlt() {
  const bool alt = gAltDown != 0;
  gAltDown = 0;
  return alt;
}

// A level mark from point 1 (origin), point 2 (height) and point 3 (label).
void CreateLevelMark() {
  TDimensionStyle& s = CurrentDimensionSettings;
  const double kept = s.LevelReference;
  s.LevelReference = BarCheck("CheckBox21", gLevelAddReference)
                         ? BarNumber("FSpinEdit20", gLevelReferenceValue) / gUnitFactor
                         : 0.0;
  if (BarCheck("CheckBox22", gLevelWithoutLine)) gMeasurePoint2.X = gMeasurePoint3.X;
  const TDimPoints p{gMeasurePoint1.X, gMeasurePoint1.Y, gMeasurePoint1.X, gMeasurePoint2.Y,
                     gMeasurePoint2.X, gMeasurePoint2.Y, gMeasurePoint3.X, gMeasurePoint3.Y};
  CreateDimension(gDrawingMode == kModeLevelFinished ? kSubLevelFinished : kSubLevelShell, p, true);
  s.LevelReference = kept;
  // "Ursprung beibehalten": the next two clicks place another mark from here.
  SetPhase(BarCheck("CheckBox20", gLevelKeepOrigin) ? 2 : 1);
}

// The first link of a chain or the first multiple dimension, at the third click.
void StartChain(int mode) {
  const TDimensionStyle& s = CurrentDimensionSettings;
  const TDimPoints p = LinearPoints();
  gChainExtensionStart = gWorkDistance - s.ExtLineLength;
  gMeasureAngle4 = gMeasureAngle2;
  gDimMultipleCount = 0;
  SetPhase(4);
  if (ManualPosition()) {
    MeasurePendingLabel(FormatDimensionValue(kSubLinear, p.x1, p.y1, p.x2, p.y2));
    gMeasureLine2 = {p.x1, p.y1, p.x2, p.y2};
    gPending = {kSubLinear, p, true, gMeasurePoint2.X, gMeasurePoint2.Y};
    gChainCount = 1;
    SetPhase(5);
  } else if (mode == kModeDimChain && TakeAlt()) {
    CreateOpeningHeight(p);
  } else {
    CreateDimension(kSubLinear, p, true);
  }
  if (mode == kModeMultipleDimension) gWorkDistance += gDimMultipleSpacing;
}

// A link in phase 4: from the previous chain point (311) or the base point
// (312) to the foot of the new point.
void NextLink(int mode) {
  UpdateNextLink(gMeasurePoint4);
  const double nx = gIntersectionX, ny = gIntersectionY;
  const TMeasurePoint& from = mode == kModeMultipleDimension ? gMeasurePoint1 : gMeasurePoint2;
  const TMeasureSegment& l = gMeasureLine2;
  const TDimPoints p{l.X1, l.Y1, l.X2, l.Y2, from.X, from.Y, nx, ny};
  SetPhase(4);
  if (ManualPosition()) {
    MeasurePendingLabel(FormatDimensionValue(kSubLinear, l.X1, l.Y1, l.X2, l.Y2));
    gPending = {kSubLinear, p, true, nx, ny};
    ++gChainCount;
    SetPhase(5);
  } else {
    if (mode == kModeDimChain && TakeAlt())
      CreateOpeningHeight(p);
    else
      CreateDimension(kSubLinear, p, true);
    // The chain goes on from the new point (a base set keeps its direction).
    if (nx != gMeasurePoint1.X || ny != gMeasurePoint1.Y) {
      gMeasurePoint2.X = nx;
      gMeasurePoint2.Y = ny;
    }
  }
  if (mode == kModeMultipleDimension) gWorkDistance += gDimMultipleSpacing;
}

}  // namespace

void ResetMeasureState() {
  gMeasureEdge1 = gMeasureEdge2 = 0;
  gMeasureLine1 = gMeasureLine2 = gMeasureReferenceLine = {};
  gMeasureArcCentreX = gMeasureArcCentreY = 0.0;
  gMeasureArcRadius1 = gMeasureArcRadius2 = 0.0;
  gMeasureAngle1 = gMeasureAngle2 = gMeasureAngle3 = gMeasureAngle4 = gMeasureAngle5 = 0.0f;
  gMeasureFootX = gMeasureFootY = 0.0;
  gDimLineOffset1X = gDimLineOffset1Y = gDimLineOffset2X = gDimLineOffset2Y = 0.0;
  gWorkDistance = 0.0;
  gMeasureArcLengthRadius = 0.0;
  gDimLabelWidth = gDimLabelHeight = 0;
  gPreviewLineX1 = gPreviewLineY1 = gPreviewLineX2 = gPreviewLineY2 = 0.0;
  gPreviewLeaderX = gPreviewLeaderY = 0.0;
  gWorkPointX = gWorkPointY = 0.0;
  gMeasureDragged = 0;
  gOpeningHeight = 0.0;
  gDimManualPosition = 0;
  gChainCount = 0;
  gChainExtensionStart = 0.0;
  gAreaText.clear();
  gPerimeterText.clear();
  gLivingAreaText.clear();
  gMeasureSumText = "0";
  gLevelKeepOrigin = gLevelAddReference = gLevelWithoutLine = false;
  gLevelReferenceValue = 0.0;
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

// ---------------------------------------------------------------------------
// Clicks

void MeasureToolMouseDown(QObject*, int X, int Y) {
  ErasePreview();
  gMeasureDragged = 0;
  gCurrentObject = 0;
  gSecondObject = 0;
  SetPhase(2);
  // The first point arrives in pixels; from here on it is kept in world units.
  gMeasurePoint1.X = PixelToWorldX(gMeasurePoint1.X);
  gMeasurePoint1.Y = PixelToWorldY(gMeasurePoint1.Y);

  const int mode = gDrawingMode;
  switch (mode) {
    case kModeAddDimensions:
      return SumFirstClick(X, Y);
    case kModeMeasureArea:
      return AreaFirstClick();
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
      // The reference point follows to the foot: the distance is measured from there.
      Host().ToggleReferencePointMarker();
      gReferencePointX = gMeasureFootX / gZoom;
      gReferencePointY = gMeasureFootY / gZoom;
      Host().ToggleReferencePointMarker();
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
      const double h = (a + 90.0) * std::numbers::pi / 180.0;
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
  ErasePreview();
  const int mode = gDrawingMode;
  SetPhase(3);
  switch (mode) {
    case kModeMeasureArea:
      return AreaNextClick();
    case kModeAddDimensions:
      return SumNextClick(X, Y);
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
      // The dimension measures the smaller angle between the legs, whichever
      // leg was picked first: the arc runs from one leg to the other the short way.
      float a1 = Direction(vx, vy, gMeasureLine1.X1, gMeasureLine1.Y1);
      float a2 = Direction(vx, vy, gMeasureLine2.X1, gMeasureLine2.Y1);
      if (a2 < a1) a2 += 360.0f;
      if (a2 - a1 > 180.0f) {
        std::swap(gMeasureLine1, gMeasureLine2);
        std::swap(a1, a2);
        if (a2 < a1) a2 += 360.0f;
      }
      gMeasureAngle1 = a1;
      gMeasureAngle2 = a2;
      return;
    }
    case kModeDimChain:
      if (gChainHorizontal == 1) gMeasurePoint2.Y = gMeasurePoint1.Y;
      if (gChainVertical == 1) gMeasurePoint2.X = gMeasurePoint1.X;
      return;
    case kModeMeasureArcLength: {
      UpdateArcLengthLines(gMeasurePoint2);
      const TMeasureSegment &a = gMeasureLine1, &b = gMeasureLine2;
      const TDimPoints p{a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2};
      CreateOrPlace(kSubArcLength, p,
                    FormatArcLengthValue(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2), false);
      return;
    }
    case kModeDimDiameter: {
      UpdateDimensionLine(gMeasureLine1.X1, gMeasureLine1.Y1, gMeasureLine1.X2, gMeasureLine1.Y2,
                          gMeasurePoint2, false);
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
      if (gMeasureTwoPoints == 1 || gMeasureLinePoint == 1) {
        DrawMeasuredDistance(gMeasurePoint1.X, gMeasurePoint1.Y, gMeasurePoint2.X,
                             gMeasurePoint2.Y);
        SetPhase(1);
      }
      return;
    default:
      return;
  }
}

void MeasureToolThirdClick(QObject*, int, int) {
  ErasePreview();
  const int mode = gDrawingMode;
  SetPhase(1);
  switch (mode) {
    case kModeAddDimensions:
      return SumRectangle();
    case kModeAutoChain:
      return AutoDimensionMeasuringArea();
    case kModeDimChain:
    case kModeMultipleDimension:
      return StartChain(mode);
    case kModeLevelFinished:
    case kModeLevelShell: {
      if (ManualPosition()) {
        const TDimPoints p{gMeasurePoint1.X, gMeasurePoint1.Y, gMeasurePoint1.X, gMeasurePoint2.Y,
                           gMeasurePoint2.X, gMeasurePoint2.Y, gMeasurePoint3.X, gMeasurePoint3.Y};
        const uint8_t kind = mode == kModeLevelFinished ? kSubLevelFinished : kSubLevelShell;
        MeasurePendingLabel(FormatDimensionValue(kind, p.x1, p.y1, p.x2, p.y2));
        gPending = {kind, p, false, 0.0, 0.0};
        SetPhase(5);
        return;
      }
      return CreateLevelMark();
    }
    case kModeMeasureLength:
    case kModeChainToReference: {
      const TDimPoints p = LinearPoints();
      const std::string label = FormatDimensionValue(kSubLinear, p.x1, p.y1, p.x2, p.y2);
      if (mode == kModeMeasureLength) {
        CreateOrPlace(kSubLinear, p, label, true, gMeasureManualHeight == 1 && !ManualPosition());
        return;
      }
      // The perpendicular chain goes on as a chain of mode 311 from point 2.
      gDrawingMode = kModeDimChain;
      gMeasureAngle4 = gMeasureAngle2;
      gChainExtensionStart = gWorkDistance - CurrentDimensionSettings.ExtLineLength;
      SetPhase(4);
      if (ManualPosition()) {
        MeasurePendingLabel(label);
        gMeasureLine2 = {p.x1, p.y1, p.x2, p.y2};
        gPending = {kSubLinear, p, true, gMeasurePoint2.X, gMeasurePoint2.Y};
        gChainCount = 1;
        SetPhase(5);
      } else {
        CreateDimension(kSubLinear, p, true);
      }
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
  ErasePreview();
  const int mode = gDrawingMode;
  if (mode == kModeDimChain || mode == kModeMultipleDimension) return NextLink(mode);
  SetPhase(1);
}

void PlaceMeasureResult(QObject*, int, int) {
  ErasePreview();
  SetPhase(1);
  if (gDrawingMode == kModeMeasureArea) return AreaPlace();
  TPending pending = gPending;
  gPending = {};
  if (pending.kind == 0) return;
  TDimPoints p = pending.points;
  if (pending.chainLink) {
    // A link of a chain or a multiple dimension placed by hand.
    p.x5 = gMeasurePoint5.X;
    p.y5 = gMeasurePoint5.Y;
    CreateDimension(kSubLinear, p, true);
    if (pending.newX != gMeasurePoint1.X || pending.newY != gMeasurePoint1.Y) {
      gMeasurePoint2.X = pending.newX;
      gMeasurePoint2.Y = pending.newY;
    }
    SetPhase(4);
    return;
  }
  switch (pending.kind) {
    case kSubLinear:
    case kSubDiameter:
    case kSubRadius:
      p.x5 = gMeasurePoint5.X;
      p.y5 = gMeasurePoint5.Y;
      CreateDimension(pending.kind, p, true);
      return;
    case kSubLevelFinished:
    case kSubLevelShell:
      return CreateLevelMark();
    case kSubArcLength:
    case kSubAngleArc:
      // The text direction the placement preview chose.
      gDimPendingOffset = gMeasureAngle4;
      CreateDimension(pending.kind, p, true);
      return;
    case kSubArrowLength:
    case kSubArrowRadius:
    case kSubArrowDiameter: {
      // The text's offset along the landing of the leader, in pixels.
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

void EndMeasureTool() {
  const int mode = gDrawingMode;
  if (mode == kModeMeasureArea && Phase() == 2) return AreaClose();
  ErasePreview();
  SetPhase(1);
  gPending = {};
  ToolCursorClip(false);
  if (mode == kModeAddDimensions) {
    SelectionChanged();
    RedrawDrawingArea();
  }
  // A perpendicular chain that went on as a plain chain is itself again.
  // Any other mode stays: arming "Maße addieren" while the drawing area holds
  // the cursor ends the previous input here before the group has noted its
  // new tool, and taking that note back would arm the previous tool.
  if (gDrawingMode == kModeDimChain && gLastMeasureTool == kModeChainToReference)
    gDrawingMode = kModeChainToReference;
}

void ResetMeasureTool() { ErasePreview(); }
