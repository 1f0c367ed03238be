// Value texts of dimensions and measurements, built from definition points.
#include "annotation/valueformat.h"

#include <cmath>
#include <exception>
#include <numbers>

#include "annotation/measurestate.h"
#include "kernel/dimensions_store.h"
#include "kernel/dimformat.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "platform/numbers.h"
#include "state/settings.h"

namespace {

double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Decimals, or the imperial notation for an imperial unit without decimal display.
std::string LengthText(int64_t value) {
  // The value is in ten-thousandths. The fraction notation receives it unrounded; only the decimal
  // display applies the style's decimals.
  const TDimensionStyle& w = DimensionWorkingSet;
  if (gUnitIndex < 5 || w.ImperialDecimal == 1)
    return platform::FloatToText(static_cast<double>(RoundFixedPoint(value, w.Decimals)) / 10000.0);
  return FormatLengthFraction(value);
}

// The two directions from the centre to the points, the second raised by 360
// when it is the smaller.
void Directions(double cx, double cy, double x1, double y1, double x2, double y2, float& a1,
                float& a2) {
  // Keeps the difference a2 - a1 from being negative: directions of 350 and 20 become 350 and 380,
  // a span of 30. Equal directions give 0, not a full turn.
  SegmentAngleUnrotated(a1, cx, cy, x1, y1);
  SegmentAngleUnrotated(a2, cx, cy, x2, y2);
  if (a2 < a1) a2 += 360.0f;
}

}  // namespace

int64_t ToFixedPoint(double value) { return platform::Round(value * 10000.0); }

// Rounds a value in ten-thousandths to 0..3 decimals; other settings return it unchanged. With 2
// decimals, 123456 becomes 1235 and then 123500, which is shown as 12.35.
int64_t RoundFixedPoint(int64_t value, int decimals) {
  if (decimals < 0 || decimals > 3) return value;
  const double scale = std::pow(10.0, decimals);
  const int64_t rounded = platform::Round(static_cast<double>(value) * scale / 10000.0);
  return platform::Round(static_cast<double>(rounded) * 10000.0 / scale);
}

std::string FormatDimensionValue(uint8_t kind, double ax, double ay, double bx, double by) {
  const TDimensionStyle& w = DimensionWorkingSet;
  // Unit and drawing scale are applied before the rounding, so the decimals refer to the displayed
  // number.
  std::string text = LengthText(ToFixedPoint(Dist(ax, ay, bx, by) * gUnitFactor * gDrawingScale));
  const bool radius = kind == kSubRadius || kind == kSubArrowRadius;
  const bool diameter = kind == kSubDiameter || kind == kSubArrowDiameter;
  // Each sign is put in front of the text so far, so the last one added stands leftmost: an
  // approximate diameter of 12.5 with its symbol reads "~Ø12.5". Changing the order of these lines
  // changes the text.
  if (radius && w.RadiusPrefixR == 1) text = "R" + text;
  if (diameter && w.DiameterPrefixD == 1) text = "D" + text;
  if (diameter && w.DiameterSymbol == 1) text = "Ø" + text;
  if (w.PrefixM == 1) text = "M" + text;
  if (w.ApproxSign != 0) text = "~" + text;
  if (w.ShowUnit == 1) text += " " + gUnitName;
  return text;
}

std::string FormatAngleValue(double vx, double vy, double px, double py, double qx, double qy) {
  const TDimensionStyle& w = DimensionWorkingSet;
  float a1 = 0.0f, a2 = 0.0f;
  Directions(vx, vy, px, py, qx, qy, a1, a2);
  // Besides returning the text, the call leaves both directions and their bisector in the
  // measuring state. The second direction and the bisector can exceed 360: 350 and 380 give 365.
  gMeasureAngle1 = a1;
  gMeasureAngle2 = a2;
  gMeasureAngle3 = (a1 + a2) / 2.0f;
  const int64_t value = RoundFixedPoint(ToFixedPoint(static_cast<double>(a2) - a1), w.Decimals);
  std::string text = platform::FloatToText(static_cast<double>(value) / 10000.0);
  if (w.DegreeSign == 1) text += "º";
  if (w.ApproxSign != 0) text = "~" + text;
  return text;
}

std::string FormatArcLengthValue(double x1, double y1, double x2, double y2, double x3,
                                 double y3, double x4, double y4) {
  const TDimensionStyle& w = DimensionWorkingSet;
  double cx = 0.0, cy = 0.0;
  ArcLengthCentre(cx, cy, x1, y1, x2, y2, x3, y3, x4, y4);
  // The radius comes from point 1, the span from the directions to points 1 and 3.
  const double r = Dist(cx, cy, x1, y1);
  gMeasureArcLengthRadius = r;
  float a1 = 0.0f, a2 = 0.0f;
  Directions(cx, cy, x1, y1, x3, y3, a1, a2);
  // Already in ten-thousandths, so the result goes to LengthText without ToFixedPoint. A radius of
  // 10 gives 628319; a span of 90 degrees at factor and scale 1 gives 157080, or 15.71 with two
  // decimals.
  const int64_t circumference = platform::Round(2.0 * std::numbers::pi * r * 10000.0);
  const int64_t value = platform::Round((static_cast<double>(a2) - a1) *
                                        static_cast<double>(circumference) / 360.0 * gUnitFactor *
                                        gDrawingScale);
  std::string text = LengthText(value);
  if (w.ShowUnit == 1) text += gUnitName;
  if (w.ApproxSign != 0) text = "~" + text;
  return text;
}

// The number a dimension stands for: its own value text if it has one, otherwise the length
// measured from its points. On false, value is left untouched.
bool GetDimensionValue(int32_t object, double& value) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  uint8_t kind = 0;
  try {
    GetDimensionData(object, 0.0, 0.0, x1, y1, x2, y2, x3, y3, x4, y4, kind);
  } catch (const std::exception&) {
    return false;  // a stored value that is no number
  }
  if (kind == kSubAngleSymbol || kind >= kSubLevelFinished) return false;
  const uint8_t layer = GetLayer(object);
  // The layer's own scale comes first; 0, or a layer beyond the table's 65 entries, falls back to
  // the drawing scale.
  double scale = layer < 65 ? gLayerScale[layer] : 0.0;
  if (scale == 0.0) scale = gDrawingScale;

  const TDimensionStyle& w = DimensionWorkingSet;
  auto arcLength = [&] {
    double cx = 0.0, cy = 0.0;
    ArcLengthCentre(cx, cy, x1, y1, x2, y2, x3, y3, x4, y4);
    float a1 = 0.0f, a2 = 0.0f;
    Directions(cx, cy, x1, y1, x3, y3, a1, a2);
    return (static_cast<double>(a2) - a1) * 2.0 * std::numbers::pi * Dist(cx, cy, x1, y1) /
           360.0 * gUnitFactor * scale;
  };
  // Chooses the points by the numeric order of the kinds: up to kSubRadius points 3 and 4, up to
  // kSubArrowDiameter points 1 and 2, after that the arc. Renumbering the kinds would change the
  // choice.
  auto measured = [&] {
    if (kind <= kSubRadius) return Dist(x3, y3, x4, y4) * gUnitFactor * scale;
    if (kind <= kSubArrowDiameter) return Dist(x1, y1, x2, y2) * gUnitFactor * scale;
    return arcLength();
  };

  // A value text takes precedence over the geometry; if it is no number the call fails and does
  // not measure instead.
  if (!gDimValueText.empty()) {
    double shown = 0.0;
    if (!platform::TryStrToFloat(gDimValueText, shown)) return false;
    if (w.Decimals == 4) {
      double g = 0.0;
      if (kind <= kSubRadius) g = Dist(x3, y3, x4, y4) / 1000.0 * scale;
      else if (kind <= kSubArrowDiameter) g = Dist(x1, y1, x2, y2) / 1000.0 * scale;
      else g = arcLength();
      // Compares the text with the measured size to detect a number written 100 times larger. A
      // straight distance of 2500 at scale 1 gives g = 2.5; a text of 250 exceeds 125 and becomes
      // 2.5, while a text of 2.5 stays.
      if (g * 50.0 < shown) shown /= 100.0;
      // An upper tolerance of "5" counts as a further half hundredth: 2.5 becomes 2.505.
      if (w.UpperTolerance == "5") shown += 0.005;
    }
    value = shown;
    return true;
  }
  double v = measured();
  // Rounded as displayed, so 12.3456 with two decimals yields 12.35; with more than three decimals
  // the measured value is returned as it is.
  if (w.Decimals <= 3) {
    const double f = std::pow(10.0, w.Decimals);
    v = static_cast<double>(platform::Round(v * f)) / f;
  }
  value = v;
  return true;
}
