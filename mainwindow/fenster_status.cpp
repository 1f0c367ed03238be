// The coordinate status display: while a tool runs, the status panel shows
// the cursor in the user's coordinate system and the size of the object being
// drawn. Every tool's move handler stores the snapped cursor in the slot of
// its click phase and calls TFenster::koordinaten.
#include <QApplication>
#include <QLabel>
#include <QString>

#include <cmath>
#include <string>

#include "kernel/dimformat.h"
#include "annotation/measurestate.h"
#include "annotation/measuretool.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/coordentry.h"
#include "mainwindow/optionpanels.h"
#include "settings/spinfield.h"
#include "state/attributes.h"
#include "mainwindow/settingspass.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/display.h"
#include "state/window.h"
#include "platform/numbers.h"
#include "kernel/trig.h"
#include "state/drawingmodes.h"
#include "tools/linetool.h"
#include "tools/snap.h"

namespace {

// Any text put into a field is cut after its 20th character.
void SetField(std::string& field, const std::string& text) {
  field = QString::fromStdString(text).left(20).toStdString();
}

// The scale of the current layer, or the drawing scale when that is 0.
double LayerScale() {
  const double s = (gCurrentLayer < 65) ? gLayerScale[gCurrentLayer] : 0.0;
  return s == 0 ? gDrawingScale : s;
}

int Decimals() { return DimensionWorkingSet.Decimals <= 3 ? DimensionWorkingSet.Decimals : 2; }

// A user length as the status shows it: fractions for imperial units unless
// decimal notation is chosen, else fixed-point with the system's separator.
std::string LengthText(double v) {
  if (gUnitIndex >= 5 && DimensionWorkingSet.ImperialDecimal == 0)
    return FormatLengthFraction(static_cast<int64_t>(platform::Round(v * 10000)));
  return platform::FloatToTextFixed(v, Decimals());
}
std::string AngleText(double a) { return platform::FloatToTextFixed(a, Decimals()) + "°"; }

double ScreenLength(double l) { return l * gZoom * LayerScale() * gUnitFactor; }
double WorldLength(double l) { return l * LayerScale() * gUnitFactor; }
std::string Len(double screen) { return LengthText(ScreenLength(screen)) + " " + gUnitName; }
std::string WLen(double world) { return LengthText(WorldLength(world)) + " " + gUnitName; }

double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }
float ShownAngle(double x1, double y1, double x2, double y2) {
  float a = 0;
  SegmentAngle(a, x1, y1, x2, y2);
  return a;
}

}  // namespace

void ShownArcAngles(float& start, float& end) {
  const QWidget* focus = QApplication::focusWidget();
  const bool typing =
      focus && (focus->objectName() == "x3eingabe" || focus->objectName() == "y3eingabe");
  start = typing ? gEntryArcStartAngle : gArcStartAngle;
  end = typing ? gEntryArcEndAngle : gArcEndAngle;
}

void CoordinatePointOfPhase(double& x, double& y) {
  const int phase = ExpectedPoint();
  if (IsMeasureMode(gDrawingMode)) {
    const TMeasurePoint* measure[5] = {&gMeasurePoint1, &gMeasurePoint2, &gMeasurePoint3,
                                     &gMeasurePoint4, &gMeasurePoint5};
    const TMeasurePoint& p = *measure[phase >= 1 ? phase - 1 : 0];
    if (phase >= 2 && phase <= 4) {
      x = (p.X - gViewOriginX) / gZoom;
      y = (p.Y - gViewOriginY) / gZoom;
    } else {
      x = p.X;
      y = p.Y;
    }
    return;
  }
  switch (phase) {
    case 2: x = gPoint2X; y = gPoint2Y; break;
    case 3: x = gPoint3X; y = gPoint3Y; break;
    case 4:
    case 5: x = gPoint4X; y = gPoint4Y; break;
    default: x = gPoint1X; y = gPoint1Y; break;
  }
}

namespace {

// The coordinates show the decimals chosen for dimensions ("Bemaßung..."),
// the architectural style with two.
uint8_t CoordinateDecimals() {
  const uint8_t chosen = CurrentDimensionSettings.Decimals;
  return chosen <= 3 ? chosen : 2;
}

// The distance of the dimension line (or arc) the measuring tool places from
// what it measures, as its move tracking keeps it: sheet millimetres.
std::string DimensionLineDistance() {
  return gLabelDistance + platform::FloatToTextFixed(gWorkDistance, Decimals()) + " mm";
}

bool In(int mode, std::initializer_list<int> modes) {
  for (int m : modes)
    if (m == mode) return true;
  return false;
}

}  // namespace

void BuildCartesianFields() {
  DimensionWorkingSet.Decimals = CoordinateDecimals();
  double px = 0, py = 0;
  CoordinatePointOfPhase(px, py);
  double wx = px * gZoom + gViewOriginX, wy = py * gZoom + gViewOriginY;
  const double ox = gUserOriginX, oy = gUserOriginY;
  if (gCoordinateRotation != 0) {
    const double dx = wx - ox, dy = wy - oy;
    const double c = CosDeg(gCoordinateRotation), s = SinDeg(gCoordinateRotation);
    wx = ox + dx * c - dy * s;
    wy = oy + dy * c + dx * s;
  }
  const double ux = (wx - ox) * LayerScale() * gUnitFactor;
  const double uy = -(wy - oy) * LayerScale() * gUnitFactor;
  SetField(gStatusField1, "X: " + LengthText(ux) + " " + gUnitName);
  SetField(gStatusField2, "Y: " + LengthText(uy) + " " + gUnitName);
}

void BuildPolarFields() {
  DimensionWorkingSet.Decimals = CoordinateDecimals();
  double px = 0, py = 0;
  CoordinatePointOfPhase(px, py);
  const double wx = px * gZoom + gViewOriginX, wy = py * gZoom + gViewOriginY;
  SetField(gStatusField1, gLabelDistance + WLen(Dist(gUserOriginX, gUserOriginY, wx, wy)));
  SetField(gStatusField2, gLabelAngle + AngleText(ShownAngle(gUserOriginX, gUserOriginY, wx, wy)));
}

void BuildSizeFieldsPhase1() {
  if (gDrawingMode != kModeRotatePanel) return;
  const double cx = (gSelectionMinX + gSelectionMaxX) / 2, cy = (gSelectionMinY + gSelectionMaxY) / 2;
  const double wx = gPoint1X * gZoom + gViewOriginX, wy = gPoint1Y * gZoom + gViewOriginY;
  SetField(gStatusField3, gLabelAngle + AngleText(ShownAngle(cx, cy, wx, wy)));
}

void BuildSizeFieldsPhase2() {
  const int m = gDrawingMode;
  const double P1x = gPoint1X, P1y = gPoint1Y, P2x = gPoint2X, P2y = gPoint2Y;
  // The construction tools measure from their own reference point.
  double Rx = 0, Ry = 0;
  if (IsConstructionToolMode(m)) {
    ConstructionReferencePoint(m, P2x * gZoom + gViewOriginX, P2y * gZoom + gViewOriginY, Rx, Ry);
    Rx = (Rx - gViewOriginX) / gZoom;
    Ry = (Ry - gViewOriginY) / gZoom;
  }
  if (m == kModeMeasureArcLength) {
    SetField(gStatusField3, DimensionLineDistance());
    gStatusField1.clear();
    gStatusField2.clear();
  } else if (In(m, {kModeLine, kModeLineOrthogonal, kModePolyline, kModeAreaPolygon, kModeSpare29,
                    kModeSpare33, kModeRotateCoordinates, kModeAngle, kModeCentreLines, kModeWall,
                    kModeGuideHorizontal, kModeGuideVertical, kModeGuideFree,
                    kModeGuidePerpendicular, kModeGuideAngle})) {
    const double l = Dist(P1x, P1y, P2x, P2y);
    if (m == kModeSpare29 || m == kModeSpare33)
      SetField(gStatusField3, "R1: " + LengthText(ScreenLength(l)));
    else if (m != kModeRotateCoordinates)
      SetField(gStatusField3, gLabelLength + Len(l));
    SetField(gStatusField4, gLabelAngle + AngleText(ShownAngle(P1x, P1y, P2x, P2y)));
  } else if (In(m, {kModeMeasureLength, kModeAutoChain, kModeChainToReference})) {
    const TMeasurePoint &a = gMeasurePoint1, &b = gMeasurePoint2;
    SetField(gStatusField3, gLabelLength + WLen(Dist(a.X, a.Y, b.X, b.Y)));
    float ang = ShownAngle(a.X, a.Y, b.X, b.Y);
    if (ang > 180 && ang < 360) ang -= 360;
    SetField(gStatusField4, gLabelAngle + AngleText(ang));
  } else if (In(m, {kModeRectangle, kModeAreaRectangle, kModeRoom})) {
    const bool turned = gCoordinateRotation != 0;
    const double w = turned ? Dist(P2x, P2y, gPoint3X, gPoint3Y) : std::fabs(P2x - P1x);
    const double h = turned ? Dist(P2x, P2y, gPoint4X, gPoint4Y) : std::fabs(P2y - P1y);
    SetField(gStatusField3, (m == kModeRoom ? std::string("L: ") : gLabelWidth) + Len(w));
    SetField(gStatusField4, (m == kModeRoom ? std::string("B: ") : gLabelHeight) + Len(h));
  } else if (m == kModeMoveSelection) {
    SetField(gStatusField3, "dx: " + Len(std::fabs(gPoint3X - P1x)));
    SetField(gStatusField4, "dy: " + Len(std::fabs(gPoint3Y - P1y)));
  } else if (In(m, {kModeGripLeftBottom, kModeGripLeftTop, kModeGripRightBottom, kModeGripRightTop,
                    kModeGripTopMiddle, kModeGripBottomMiddle, kModeGripLeftMiddle,
                    kModeGripRightMiddle})) {
    SetField(gStatusField3, gLabelWidth + Len(std::fabs(gPoint3X - P1x)));
    SetField(gStatusField4, gLabelHeight + Len(std::fabs(gPoint3Y - P1y)));
    const double xL = (gSelectionMinX - gViewOriginX) / gZoom, xR = (gSelectionMaxX - gViewOriginX) / gZoom;
    const double yT = (gSelectionMinY - gViewOriginY) / gZoom, yB = (gSelectionMaxY - gViewOriginY) / gZoom;
    double f = 0;
    if (In(m, {kModeGripLeftBottom, kModeGripLeftTop, kModeGripLeftMiddle}) && xR != xL)
      f = (xR - P2x) / (xR - xL);
    if (In(m, {kModeGripRightBottom, kModeGripRightTop, kModeGripRightMiddle}) && xR != xL)
      f = (P2x - xL) / (xR - xL);
    if (m == kModeGripTopMiddle && yB != yT) f = (yB - P2y) / (yB - yT);
    if (m == kModeGripBottomMiddle && yB != yT) f = (P2y - yT) / (yB - yT);
    SetField(gStatusField5, "Größe: " + platform::FloatToTextFixed(f * 100, Decimals()) + "%");
  } else if (In(m, {kModeCircle, kModeArcCcw, kModeArcCw, kModeAreaCircle, kModeAreaArc,
                    kModeSpare20, kModeAreaRing, kModeAreaRingSegment, kModeCircleTwoPoints,
                    kModeConcentric, kModeGradientCircle, kModeGuideCircle})) {
    SetField(gStatusField3,
             gLabelRadius + (m == kModeConcentric ? WLen(gCircleRadius) : Len(gCircleRadius)));
  } else if (In(m, {kModeEllipse, kModeEllipseArcCcw, kModeEllipseArcCw, kModeAreaEllipse,
                    kModeAreaEllipseArc, kModeSpare22, kModeEllipseInRectangle, kModeSpare32})) {
    SetField(gStatusField3, "X-" + gLabelRadius + Len(gRadius1));
    SetField(gStatusField4, "Y-" + gLabelRadius + Len(gRadius2));
  } else if (In(m, {kModePerpendicular, kModeCentreLinesStep2, kModeGuideCentreSegments,
                    kModeParallel, kModeParallelogram, kModeGuideParallel})) {
    const std::string label = In(m, {kModeParallel, kModeParallelogram, kModeGuideParallel})
                                  ? gLabelDistance
                                  : gLabelLength;
    SetField(gStatusField3, label + Len(Dist(Rx, Ry, P2x, P2y)));
  } else if (m == kModeTangentToCircle) {
    SetField(gStatusField3, gLabelLength + Len(Dist(Rx, Ry, P2x, P2y)));
    SetField(gStatusField4, gLabelAngle + AngleText(ShownAngle(Rx, Ry, P2x, P2y)));
  } else if (m == kModeSpare300 || m == kModeDimDiameter) {
    SetField(gStatusField3, gLabelDistance + WLen(gWorkDistance));
  }
  if (In(m, {kModeAngle, kModeGuidePerpendicular, kModeGuideAngle})) gStatusField4.clear();
  if (In(m, {kModeGuideFree, kModeGuidePerpendicular, kModeGuideAngle}) && gGuideLineKind == 1)
    gStatusField3.clear();
}

void BuildSizeFieldsPhase3() {
  const int m = gDrawingMode;
  if (In(m, {kModeArcCcw, kModeEllipseArcCcw, kModeArcCw, kModeEllipseArcCw, kModeAreaArc,
             kModeSpare20, kModeAreaEllipseArc, kModeSpare22})) {
    float start = 0, end = 0;
    ShownArcAngles(start, end);
    SetField(gStatusField3, gLabelStartAngle + AngleText(start));
  } else if (m == kModeGuideParallel || m == kModeGuideParallelAtDistance) {
    SetField(gStatusField3, gLabelLength + Len(Dist(gPoint3X, gPoint3Y, gPoint4X, gPoint4Y)));
  } else if (In(m, {kModeMeasureLength, kModeDimChain, kModeMultipleDimension, kModeAutoChain,
                    kModeChainToReference})) {
    SetField(gStatusField3, DimensionLineDistance());
    gStatusField1.clear();
    gStatusField2.clear();
  } else if (In(m, {kModeAreaRing, kModeAreaRingSegment, kModeSpare29, kModeSpare33})) {
    SetField(gStatusField3, "X-" + gLabelRadius + Len(gCircleRadius));
    SetField(gStatusField4, "Y-" + gLabelRadius + Len(gMinorRadius));
    if (m == kModeAreaRingSegment) {
      float start = 0, end = 0;
      ShownArcAngles(start, end);
      SetField(gStatusField5, gLabelStartAngle + AngleText(start));
    }
  }
}

void BuildSizeFieldsPhase4() {
  const int m = gDrawingMode;
  if (In(m, {kModeArcCcw, kModeEllipseArcCcw, kModeArcCw, kModeEllipseArcCw, kModeAreaArc,
             kModeSpare20, kModeAreaEllipseArc, kModeSpare22, kModeAreaRingSegment})) {
    float start = 0, e = 0;
    ShownArcAngles(start, e);
    SetField(gStatusField3, gLabelStartAngle + AngleText(start));
    if (e < 0) e += 360;
    if (e > 360) e -= 360;
    SetField(gStatusField4, gLabelEndAngle + AngleText(e));
  } else if (m == kModeBisector) {
    SetField(gStatusField3, gLabelLength + Len(Dist(gPoint3X, gPoint3Y, gPoint4X, gPoint4Y)));
  }
}

// The click prompt the status line shows last, alone or at the end of the
// coordinate line: a tool left without one takes it away.
namespace {
std::string& ShownClickPrompt() {
  static std::string shown;
  return shown;
}
}  // namespace

// What the armed tool waits for on the drawing area, for the status line;
// empty for the selection tool, which takes any click.
std::string ClickPrompt(int mode, int point) {
  if (point < 1 || mode == kModeSelect) return {};
  switch (mode) {
    // The transform panels take their values in the panel: a click into the
    // drawing area ends the panel, it gives no point.
    case kModeRotatePanel:
    case kModeMovePanel:
    case kModeScalePanel:
    case kModeMirrorPanel: return {};
    case kModeMirror:
    case kModeMirrorCopy:
      return point == 1 ? "Ersten Punkt der Spiegelachse anklicken" : "Zweiten Punkt der Spiegelachse anklicken";
    case kModePickColour: return "Objekt anklicken, dessen Farbe übernommen wird";
    case kModeDoor:
      return point == 1 ? "Wandkante anklicken, an der die Tür beginnt" : "Richtung und Anschlag anklicken";
    case kModeWindow:
      return point == 1 ? "Wandkante anklicken, an der das Fenster beginnt" : "Richtung anklicken";
    default: break;
  }
  if (IsModifyToolMode(mode)) return point == 1 ? "Objekt anklicken" : "Zweites Objekt anklicken";
  static const char* const kPoints[] = {"Ersten", "Zweiten", "Dritten", "Vierten"};
  if (point <= 4) return std::string(kPoints[point - 1]) + " Punkt anklicken";
  return "Lage anklicken";
}

namespace {
// Puts `prompt` in place of the prompt shown at the end of the status line,
// the coordinates before it staying (with the spaces before it when the new
// prompt is empty). Nothing changes when the line does not end with a prompt
// shown before: a tool wrote its own text there.
void ReplaceShownPrompt(TFenster& w, const std::string& prompt) {
  auto* label = w.statusanzeige ? w.statusanzeige->findChild<QLabel*>("Statustext") : nullptr;
  std::string& shown = ShownClickPrompt();
  if (!label || shown.empty()) return;
  const std::string text = label->text().toStdString();
  if (!text.ends_with(shown)) return;
  std::string rest = text.substr(0, text.size() - shown.size());
  if (prompt.empty())
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  w.SetStatusText(rest + prompt);
  shown = prompt;
}
}  // namespace

void TFenster::ShowClickPrompt() {
  // A prompt shown before goes when the new tool has none, also from the end
  // of the coordinate line, which carries it; other texts stay.
  const std::string prompt = ClickPrompt(gDrawingMode, ExpectedPoint());
  if (prompt.empty()) {
    ReplaceShownPrompt(*this, prompt);
    return;
  }
  SetStatusText(prompt);
  ShownClickPrompt() = prompt;
}

// A click may leave the tool waiting for another point, or for its first one
// again once its object is made: the prompt at the end of the status line
// follows at once, before the pointer moves, and the coordinates before it
// stay. A text the tool wrote there itself is left as it is.
void TFenster::RenewClickPromptAfterClick() {
  const std::string prompt = ClickPrompt(gDrawingMode, ExpectedPoint());
  if (prompt == ShownClickPrompt()) return;
  ReplaceShownPrompt(*this, prompt);
}

// While the coordinate system is being turned, its angle box shows the
// rotation the second click will give (within -180 to 180), and before that
// the rotation in force; the box's change handler leaves both alone.
void TFenster::ShowTurnInRotationBox() {
  auto* box = qobject_cast<TFSpinEdit*>(Control("FSpinEdit4"));
  if (!box || box->hasFocus()) return;
  float a = gCoordinateRotation;
  if (ExpectedPoint() == 2) a += ShownAngle(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  gOriginRotationGuard = 1;
  box->SetValue(a);
  gOriginRotationGuard = 0;
}

void TFenster::ShowCoordinateStatus() {
  if (gCoordinateDisplayMode == 0 && gShowSizes == 0) return;
  for (std::string* f : {&gStatusField1, &gStatusField2, &gStatusField3, &gStatusField4,
                         &gStatusField5})
    f->clear();
  if (gCoordinateDisplayMode == 1) BuildCartesianFields();
  if (gCoordinateDisplayMode == 2) BuildPolarFields();
  if (gShowSizes) {
    switch (ExpectedPoint()) {
      case 1: BuildSizeFieldsPhase1(); break;
      case 2: BuildSizeFieldsPhase2(); break;
      case 3: BuildSizeFieldsPhase3(); break;
      case 4: BuildSizeFieldsPhase4(); break;
      default: break;
    }
  }
  if (gShowSizes && gDrawingMode == kModeRotateCoordinates) ShowTurnInRotationBox();
  // The third click of a chain places its dimension line, not a further point.
  if (ExpectedPoint() == 3 && In(gDrawingMode, {kModeDimChain, kModeMultipleDimension}))
    SetField(gStatusField5, "Lage der Maßlinie");
  const std::string prompt = ClickPrompt(gDrawingMode, ExpectedPoint());
  ShownClickPrompt() = prompt;
  SetStatusText("  " + gStatusField1 + "   " + gStatusField2 + "   " + gStatusField3 + "   " +
                gStatusField4 + "   " + gStatusField5 + (prompt.empty() ? "" : "   " + prompt));
  if (statusanzeige) statusanzeige->repaint();
  // The coordinate entry panel proposes the same point.
  RefreshCoordinateInput();
}

void TFenster::koordinaten() { ShowCoordinateStatus(); }
