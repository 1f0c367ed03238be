// The uses of the measuring tool that create no dimension: the area label
// of mode 313 (a flow text), the running sum of picked dimensions in mode
// 316, and the distances the two display-only variants of mode 301 draw on
// the screen without changing the drawing.
#include <QString>
#include <cmath>
#include <numbers>

#include "annotation/measureinternal.h"
#include "annotation/measuretool.h"
#include "annotation/valueformat.h"
#include "kernel/dimensions_store.h"
#include "kernel/dimformat.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/dimensions.h"
#include "state/attributes.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

using namespace measure;

namespace {

// Turns measuring clicks into an area label, a running sum or a distance painted on the screen.
// For an area the clicks fill the shared point buffer, AreaClose turns it into label texts, and
// AreaPlace writes these as one flow text, so the three steps depend on that order. The sum has no
// variable of its own: it is read back from the sum text at each further pick, while the selection
// marks which dimensions are counted. The distance is only drawn and leaves no object behind.
// Decimals equal to 4 selects the architect's format, with metres and two decimals.
bool Architect() { return CurrentDimensionSettings.Decimals == 4; }

// A fixed-point value (times 10000) as the number text of a label.
std::string FixedText(int64_t fixed) {
  return platform::FloatToText(static_cast<double>(fixed) / 10000.0);
}

// An architect's value: rounded to two decimals and always shown with two.
std::string TwoDecimals(double v) { return platform::FloatToTextFixed(v, 2); }

// An area (fixed point, current unit) as its label text.
std::string AreaText(int64_t fixed) {
  if (Architect()) {
    double square = static_cast<double>(fixed) / 10000.0;
    // Dividing by the squared factor gives square millimetres, and 0.000001 turns those into
    // square metres. With a factor of 0.1, 250000 becomes 25000000 and then 25. At 0.001 the value
    // is in square metres already.
    if (gUnitFactor != 0.001) square = square / (gUnitFactor * gUnitFactor) * 0.000001;
    return TwoDecimals(square) + " m²";
  }
  return FixedText(RoundFixedPoint(fixed, CurrentDimensionSettings.Decimals)) + " " + gUnitName +
         "²";
}

void MeasureLabel(const std::string& text) {
  // The value text is only lent to MeasureLabelExtent, which leaves its result in gDimLabelWidth;
  // it is cleared again so that no later label picks it up.
  gDimValueText = text;
  MeasureLabelExtent();
  gDimValueText.clear();
}

}  // namespace

// ---------------------------------------------------------------------------
// Mode 313

void measure::AreaFirstClick() {
  // The outline is stored from index 1, so gPointCount is also the index of the last point. The
  // points stay in view coordinates until AreaClose scales them.
  gPointCount = 1;
  gPointX[1] = Px(gMeasurePoint1.X);
  gPointY[1] = Py(gMeasurePoint1.Y);
}

void measure::AreaNextClick() {
  SetPhase(2);
  // Tested before counting up, so the last index used is kPointBufferSize - 1. Further clicks are
  // ignored, but the outline can still be closed.
  if (gPointCount >= kPointBufferSize - 1) return;  // the buffer is full
  // The clicked point becomes the start of the next side.
  gMeasurePoint1 = gMeasurePoint2;
  ++gPointCount;
  gPointX[gPointCount] = Px(gMeasurePoint2.X);
  gPointY[gPointCount] = Py(gMeasurePoint2.Y);
}

void measure::AreaClose() {
  ErasePreview();
  const int n = gPointCount;
  // The outline in drawing units relative to the view origin.
  for (int k = 1; k <= n; ++k) {
    // The buffer is scaled in place, so an outline may be closed only once; a second pass would
    // multiply by gZoom again.
    gPointX[k] *= gZoom;
    gPointY[k] *= gZoom;
  }
  const bool perimeterOn = BarCheck("CheckBox17", gPerimeterOn);
  const bool plasterOn = BarCheck("CheckBox26", gPlasterDeductionOn);
  const int decimals = CurrentDimensionSettings.Decimals;

  const int64_t area = ToFixedPoint(PolygonArea(0, n));
  std::string text = AreaText(area);
  // The texts before and after the value go only onto an area shown without its perimeter.
  if (!perimeterOn) {
    if (gDimTextBeforeOn) text = gDimTextBefore + " " + text;
    if (gDimTextAfterOn) text = text + " " + gDimTextAfter;
  }
  MeasureLabel(text);
  gAreaText = text;
  // Emptied first, so that texts of an earlier outline do not survive when the switches are off.
  gPerimeterText.clear();
  gLivingAreaText.clear();

  // The plaster deduction needs the perimeter too, even when no perimeter line is wanted.
  if (perimeterOn || plasterOn) {
    const int64_t perimeter = ToFixedPoint(PolylineLength(0, n));
    if (Architect()) {
      double metres = static_cast<double>(perimeter) / 10000.0;
      if (gUnitFactor != 0.001) metres = metres / gUnitFactor * 0.001;
      gPerimeterText = TwoDecimals(metres) + " m";
    } else {
      gPerimeterText = FixedText(RoundFixedPoint(perimeter, decimals)) + " " + gUnitName;
    }
    // MeasureLabel overwrites gDimLabelWidth, so the area's width is kept aside and the larger of
    // the two wins.
    const int32_t width = gDimLabelWidth;
    MeasureLabel(gPerimeterText);
    gDimLabelWidth = std::max(width, gDimLabelWidth);

    if (plasterOn) {
      const double thickness = std::clamp(BarNumber("FSpinEdit21", gPlasterThickness), 0.0, 20.0);
      double t = thickness * 10.0 * 10000.0;
      // The thickness is now in millimetres as a fixed-point number; outside the architect's
      // format the unit factor brings it to the current unit.
      t = Architect() ? t / 1000.0 : t * gUnitFactor;
      const double a = static_cast<double>(area), p = static_cast<double>(perimeter);
      // Area minus perimeter times thickness plus four squared thicknesses, which is exact for
      // outlines with right angles only. For 4 by 5 m and 1.5 cm, a = 200000, p = 180000 and t =
      // 150 give 197309, that is 19.7309 = 3.97 x 4.97. Products of two fixed-point numbers carry
      // the factor 10000 twice, hence the scaling of a and the final division.
      const double living = (a * 10000.0 - p * t + 4.0 * t * t) / 10000.0;
      gLivingAreaText = AreaText(static_cast<int64_t>(platform::Round(living)));
    }
  }
  SetPhase(5);
}

void measure::AreaPlace() {
  const bool perimeterOn = BarCheck("CheckBox17", gPerimeterOn);
  const bool plasterOn = BarCheck("CheckBox26", gPlasterDeductionOn);
  int count = 0;
  auto add = [&](const std::string& line) {
    ++count;
    gFlowTextLines[count] = line;
    // One style character is enough for the whole line when it is measured, since missing ones
    // read as 0.
    gFlowTextStyles[count] = "0";
  };
  std::string widest;
  if (!perimeterOn && !plasterOn) {
    add(gAreaText);
    widest = gAreaText;
  } else {
    add("F: " + gAreaText);
    if (perimeterOn) add("U: " + gPerimeterText);
    if (plasterOn) add("WFl: " + gLivingAreaText);
    widest = gFlowTextLines[1];
    if (count > 1 && gFlowTextLines[2].size() > widest.size()) widest = gFlowTextLines[2];
  }
  // The frame is as wide as the longer of the first two lines and a digit.
  MeasureLabel(widest + "1");
  // The undo step has to be open before the object is added. If adding fails, nothing is stamped
  // or drawn, yet the outline is still dropped and the tool starts over in phase 1.
  BeginUndoStep();
  const TDimensionStyle& s = CurrentDimensionSettings;
  if (AddFlowText(s.FontName, static_cast<uint8_t>(count), gMeasurePoint5.X, gMeasurePoint5.Y,
                  static_cast<float>(gDimLabelWidth * gZoom), s.TextHeight, 0.0f, 4,
                  gDimColour, 0, 0, 0, 0, 100)) {
    StampNewObject(gObjectCount);
    DrawNewObject(gObjectCount, 1);
  }
  gPointCount = 0;
  SetPhase(1);
}

// ---------------------------------------------------------------------------
// Mode 316

namespace {

// The dimension at (x, y) with its value; the pick toggles its selection.
int32_t PickDimension(int x, int y, double& value, bool& hasValue) {
  int32_t object = 0;
  PickObjectAt(x, y, object);
  // The kind is tested first, so a value is asked only of a dimension.
  hasValue = object > 0 && GetObjectKind(object) == kKindDimension &&
             GetDimensionValue(object, value);
  return object;
}

double SumValue() {
  double v = 0.0;
  // A sum text that does not read as a number counts as 0, so the next pick starts from there.
  return platform::TryStrToFloatAnySeparator(SumText(), v) ? v : 0.0;
}

}  // namespace

void measure::SumFirstClick(int x, int y) {
  SelectionChanged();
  Host().rahmenloeschen();
  double value = 0.0;
  bool hasValue = false;
  // A dimension starts the sum, another object is deselected again, and a click on empty ground
  // begins a rectangle.
  const int32_t object = PickDimension(x, y, value, hasValue);
  if (hasValue) {
    SetSumText(platform::FloatToText(value));
    // Set outright, because the pick may just have toggled an already selected dimension off
    // although its value is now the sum.
    SetSelected(object, 1);
    DrawNewObject(object, 1);
    SetPhase(2);
  } else if (object > 0) {
    SetSelected(object, 0);
    DrawNewObject(object, 1);
    SetPhase(1);
  } else {
    gMeasureDragPending = 1;
    SetPhase(2);
  }
}

void measure::SumNextClick(int x, int y) {
  SetPhase(2);
  double value = 0.0;
  bool hasValue = false;
  const int32_t object = PickDimension(x, y, value, hasValue);
  if (!hasValue) return;
  // The pick has toggled the selection: a dimension counted before goes out.
  const bool selected = gSelected[object] != 0;
  // With a sum of 5, picking an unselected dimension of 2.5 gives 7.5; picking it again deselects
  // it and gives 5.
  SetSumText(platform::FloatToText(SumValue() + (selected ? value : -value)));
  SetSelected(object, selected ? 1 : 0);
  DrawNewObject(object, 1);
}

void measure::SumRectangle() {
  WindowSelectDimensions(Px(gMeasurePoint1.X), Py(gMeasurePoint1.Y), Px(gMeasurePoint2.X),
                         Py(gMeasurePoint2.Y));
  double sum = 0.0;
  bool first = true;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    double value = 0.0;
    // Each selected dimension with a value is summed, so the selection and the shown total agree
    // afterwards.
    if (!gSelected[i] || !ObjectExists(i) || GetObjectKind(i) != kKindDimension ||
        !GetDimensionValue(i, value))
      continue;
    sum = first ? value : sum + value;
    first = false;
    DrawNewObject(i, 1);
  }
  SetSumText(platform::FloatToText(sum));
  // Without a positive sum the next click is a first click again and replaces the text instead of
  // adding to it.
  SetPhase(sum > 0.0 ? 2 : 1);
  gMeasureDragPending = 0;
}

// ---------------------------------------------------------------------------
// The displayed distance

void DrawMeasuredDistance(double x1, double y1, double x2, double y2) {
  TToolWindow* w = ToolWindow();
  if (!w) return;
  platform::Canvas& canvas = w->PaintBoxCanvas();
  // Both early returns come before Save, so Save and Restore stay paired.
  if (!canvas.IsActive()) return;
  const TDimensionStyle& s = CurrentDimensionSettings;
  const double scale = CurrentLayerScale();
  const int sx1 = static_cast<int>(platform::Round(Px(x1))), sy1 = static_cast<int>(platform::Round(Py(y1)));
  const int sx2 = static_cast<int>(platform::Round(Px(x2))), sy2 = static_cast<int>(platform::Round(Py(y2)));
  // Taken from the unrounded drawing coordinates, so neither zoom nor pixel rounding changes the
  // shown length.
  const double length = std::hypot(x2 - x1, y2 - y1) * scale * gUnitFactor;
  float a = 0.0f;
  SegmentAngle(a, x1, y1, x2, y2);
  // Directions in the lower half are shown as negative angles: 270 becomes -90.
  if (a > 180.0f && a < 360.0f) a -= 360.0f;
  const double k = static_cast<double>(platform::Round(s.TextHeight * 4.5));

  canvas.Save();
  canvas.SetPenMode(platform::PenMode::Copy);
  canvas.SetPen(static_cast<platform::ColourRef>(gDimColour), 1);
  canvas.SetBrushSolid(static_cast<platform::ColourRef>(gDimColour));
  canvas.MoveTo(sx1, sy1);
  canvas.LineTo(sx2, sy2);
  if (gDimUseForMeasuring) {
    DrawDimensionTerminator(canvas, s.Terminator, sx1, sy1, a, k, s.FilledTerminators == 1,
                            gDimColour);
    // The far end is turned by 180 degrees so that the two terminators face opposite ways.
    DrawDimensionTerminator(canvas, s.Terminator, sx2, sy2, a + 180.0, k, s.FilledTerminators == 1,
                            gDimColour);
  } else {
    const double b = Direction(sx1, sy1, sx2, sy2);
    for (int end = 0; end < 2; ++end) {
      const double ex = end == 0 ? sx1 : sx2, ey = end == 0 ? sy1 : sy2;
      // Each end gets an open-drawn triangle with its tip on the end point and its base k further
      // along the line, k wide. With b = 0, k = 10 and the first tip at (100, 50), the base runs
      // from (110, 45) to (110, 55).
      const double h = (end == 0 ? b + 90.0 : b - 90.0) * std::numbers::pi / 180.0;
      const double bx = ex + k * std::sin(h), by = ey + k * std::cos(h);
      const double w1 = h + std::numbers::pi / 2, w2 = h + 3 * std::numbers::pi / 2;
      const int ax1 = static_cast<int>(platform::Round(bx + k / 2 * std::sin(w1)));
      const int ay1 = static_cast<int>(platform::Round(by + k / 2 * std::cos(w1)));
      const int ax2 = static_cast<int>(platform::Round(bx + k / 2 * std::sin(w2)));
      const int ay2 = static_cast<int>(platform::Round(by + k / 2 * std::cos(w2)));
      canvas.MoveTo(ax1, ay1);
      canvas.LineTo(static_cast<int>(ex), static_cast<int>(ey));
      canvas.LineTo(ax2, ay2);
      canvas.LineTo(ax1, ay1);
    }
  }

  // The length above the line and the direction between the two.
  const int decimals = s.Decimals == 4 ? 2 : s.Decimals;
  auto fixedText = [&](double v) {
    std::string t = platform::FloatToTextFixed(v, decimals, '.');
    // A sample number shows which decimal separator FloatToText uses; if it is a comma, the point
    // is replaced, so 3.50 reads 3,50.
    const std::string nine = platform::FloatToText(9.9);
    if (nine.find(',') != std::string::npos && nine.find('.') == std::string::npos) {
      if (const size_t dot = t.find('.'); dot != std::string::npos) t[dot] = ',';
    }
    return t;
  };
  const std::string lengthText =
      (gUnitIndex < 5 || s.ImperialDecimal == 1 ? fixedText(length)
                                                : FormatLengthFraction(ToFixedPoint(length))) +
      " " + gUnitName;
  const std::string angleText = fixedText(a) + "º";
  float c = Direction(x1, y1, x2, y2);
  // Turns text that would stand upside down: 180 becomes 360, while 90 stays. The extra degree
  // keeps nearly vertical lines from flipping through rounding.
  if (c > 91.0f && c < 271.0f) c += 180.0f;
  platform::FontSpec font;
  font.face = s.FontName;
  font.height = -gMeasureTextPixels;
  font.escapement = static_cast<int>(platform::Round(c * 10.0));
  canvas.SetFont(font);
  canvas.SetBkMode(platform::BkMode::Transparent);
  canvas.SetTextColour(static_cast<platform::ColourRef>(gDimColour));
  const double mx = (sx1 + sx2) / 2.0, my = (sy1 + sy2) / 2.0;
  const double cr = c * std::numbers::pi / 180.0, nr = (c + 90.0) * std::numbers::pi / 180.0;
  // The lift is in text heights, measured at right angles to the line. With c = 0, my = 100 and a
  // height of 20, the length is put out at y = 78 and the angle at y = 98; both are centred on the
  // middle of the line.
  for (const auto& [text, lift] : {std::pair{lengthText, 1.1}, std::pair{angleText, 0.1}}) {
    const platform::TextSize size = canvas.TextExtent(text);
    const double tx = mx - size.cx / 2.0 * std::cos(cr) + lift * size.cy * std::cos(nr);
    const double ty = my + size.cx / 2.0 * std::sin(cr) - lift * size.cy * std::sin(nr);
    canvas.TextOut(static_cast<int>(platform::Round(tx)), static_cast<int>(platform::Round(ty)), text);
  }
  canvas.Restore();
}
