// Dimensions around a point: the angle beside a small angle symbol (10), the
// arc length (11) and the angle with a dimension arc about the vertex (14).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "platform/canvas.h"
#include "render/dimshared.h"
#include "render/renderer.h"

using namespace dim;

namespace {

// An angle value: the typed text as it stands, or the angle written by the
// shared rules with the decimal separator of the locale; then "~", the text
// before, the degree sign and the text after.
std::string AngleText(double degrees, int decimals) {
  const TDimensionStyle& w = DimensionWorkingSet;
  std::string text = gDimValueText;
  if (text.empty())
    text = ApplyDecimalSeparator(
        FormatDimensionValue(platform::Round(degrees * 10000.0), decimals == 4 ? 2 : decimals, false));
  if (w.ApproxSign == 1) text = "~" + text;
  if (!w.TextBefore.empty()) text = w.TextBefore + " " + text;
  if (w.DegreeSign == 1) text += "º";
  return text + " " + w.TextAfter;
}

// The sweep from the first leg counter-clockwise to the second.
void Sweep(double& a1, double& a2) {
  if (a2 < a1) a2 += 360.0;
}

// The centre of an arc-length dimension: where the lines P1P2 and P3P4 meet,
// or the middle of P1 and P3 when they are one line or do not meet.
void ArcCentre(V& c, V P1, V P2, V P3, V P4) {
  ArcLengthCentre(c.x, c.y, P1.x, P1.y, P2.x, P2.y, P3.x, P3.y, P4.x, P4.y);
}

// The angle a dimension measures, from its points as given, not as rounded to
// pixels for drawing: the value must not change with the zoom, nor when the
// dimension is turned, moved or copied with its legs.
double MeasuredAngle(const TDimensionCall& call) {
  const V P1{call.x[0], call.y[0]};
  double a1 = Angle(P1, {call.x[1], call.y[1]}), a2 = Angle(P1, {call.x[2], call.y[2]});
  Sweep(a1, a2);
  return a2 - a1;
}

struct ArcSpec {
  V centre;
  double a1 = 0, a2 = 0;  // a1 <= a2
  double R = 0;           // pixels
  std::string value;      // prefixed value
  std::string closing;    // " " when there is none
};

// The dimension arc, text, tolerances and terminators that sub-kinds 11 and
// 14 share.
void DrawArcPart(Painter& pt, const ArcSpec& a) {
  const TDimensionStyle& w = DimensionWorkingSet;
  const double m = (a.a1 + a.a2) / 2.0;
  double t = std::fmod(m + 270.0, 360.0);
  const bool turned = t > 90.0 && t < 270.0;
  if (turned) t += 180.0;
  pt.Font(w.TextHeight, t);
  const TextSize s = pt.Measure(a.value);
  const double tw0 = s.w, h = s.h;
  const double sign = turned ? -1.0 : 1.0;
  double off;
  if (w.TextPosition == 0) off = 1.1 * h;
  else if (w.TextPosition == 1) off = 0.5 * h;
  else off = -0.1 * h;
  const V onRadius = a.centre + D(m) * (a.R + sign * off);
  const V back = D(turned ? m - 90.0 : m + 90.0) * (tw0 / 2.0);
  const V corner = R(onRadius + back);
  const int32_t valueColour = pt.ValueColour();
  pt.Text(corner, a.value, valueColour);

  const Tolerances tol = pt.PrepareTolerances(t);
  if (tol.any) {
    const double th = tol.th;
    const bool aboveText = w.TextPosition == 0;
    double upOff, lowOff;
    if (tol.raised) upOff = aboveText ? 0.7 * h + 0.9 * th : 0.9 * th;
    else upOff = aboveText ? 1.1 * h : 0.5 * h;
    lowOff = aboveText ? 0.7 * h : 0.0;
    const V forward = D(t) * (tw0 / 2.0);
    pt.Text(R(a.centre + D(m) * (a.R + sign * upOff) + forward), tol.upper, valueColour);
    pt.Text(R(a.centre + D(m) * (a.R + sign * lowOff) + forward), tol.lower, valueColour);
  }
  const double tw = tol.width;
  if (a.closing != " " && pt.Font(w.TextHeight, t).w > 3)
    pt.Text(R(corner + D(t) * (tw0 + tw)), a.closing, pt.call.colour);

  // The arc as a polyline with straight overhangs along the tangents.
  const double circumference = 2.0 * std::numbers::pi * a.R;
  const double step = circumference < 1.0 ? 360.0 : std::clamp(360.0 / circumference, 1.0, 20.0);
  const double overhang = w.DimLineOverhang / pt.call.u;
  // The arc's points come from the double-precision sine and cosine: there
  // are up to 360 of them per arc, and the degree helpers' extended
  // precision buys nothing at pixel size.
  auto at = [&](double angle) {
    const double r = static_cast<float>(angle) * (std::numbers::pi / 180.0);
    return a.centre + V{std::cos(r), -std::sin(r)} * a.R;
  };
  auto arc = [&](double from, double to, bool startOverhang, bool endOverhang) {
    std::vector<V> points;
    if (startOverhang) points.push_back(at(from) - D(from + 90.0) * overhang);
    for (double q = from; q < to; q += step) points.push_back(at(q));
    points.push_back(at(to));
    if (endOverhang) points.push_back(at(to) + D(to + 90.0) * overhang);
    pt.Polyline(points, pt.dimPen);
  };
  if (w.TextPosition == 1 && m > a.a1 && m < a.a2) {
    const double p = std::max(1.0, circumference / 360.0);
    double g1 = m - 0.6 * tw0 / p, g2 = m + 0.6 * tw0 / p;
    if (turned) g2 += 0.6 * tw / p;
    else g1 -= 0.6 * tw / p;
    arc(a.a1, std::max(a.a1, g1), true, false);
    arc(std::min(a.a2, g2), a.a2, false, true);
  } else {
    arc(a.a1, a.a2, true, true);
  }
  pt.Terminator(at(a.a1), a.a1 + 90.0);
  pt.Terminator(at(a.a2), a.a2 + 270.0);
}

// The value of an arc-length dimension: the typed text as it stands, or the
// measured length with its prefixes. Measured from the points as given, not
// as rounded to pixels (see MeasuredAngle).
std::string ArcLengthText(const TDimensionCall& call, const DecimalsScope& scope) {
  if (!gDimValueText.empty()) return gDimValueText;
  const V P1{call.x[0], call.y[0]}, P3{call.x[2], call.y[2]};
  V c;
  ArcCentre(c, P1, {call.x[1], call.y[1]}, P3, {call.x[3], call.y[3]});
  double a1 = Angle(c, P1), a2 = Angle(c, P3);
  Sweep(a1, a2);
  const double r = Dist(c, P1) * call.u;
  const double length = (a2 - a1) * 2.0 * std::numbers::pi * r / 360.0;
  const int decimals = scope.decimals == 4 ? 2 : scope.decimals;
  TDimPrefixes which;
  return AddDimensionPrefixes(
      FormatDimensionValue(platform::Round(length * scope.unitFactor * call.scale * 10000.0), decimals,
                           scope.imperial),
      which);
}

}  // namespace

std::string ArcLengthDimensionText(const TDimensionCall& call) {
  DecimalsScope scope;
  return ArcLengthText(call, scope);
}

std::string AngleDimensionText(const TDimensionCall& call) {
  DecimalsScope scope;
  return AngleText(MeasuredAngle(call), scope.decimals);
}

void DrawAngleSymbolDimension(const TDimensionCall& call) {
  Painter pt(call);
  DecimalsScope scope;
  const TDimensionStyle& w = DimensionWorkingSet;
  const V P1 = pt.p[0];
  double a1 = Angle(P1, pt.p[1]), a2 = Angle(P1, pt.p[2]);
  Sweep(a1, a2);
  const std::string text = AngleText(MeasuredAngle(call), scope.decimals);

  // The symbol at the text position: two legs and an arc between them.
  const V S{Rd(gDimensionTextOffsetX), Rd(gDimensionTextOffsetY)};
  const double L = Rd(call.x[3]);
  pt.Line(S, S + D(a1) * L, pt.dimPen);
  pt.Line(S, S + D(a2) * L, pt.dimPen);
  const int r = static_cast<int>(Rd(L / 2.0));
  const V e1 = R(S + D(a1) * (L / 2.0)), e2 = R(S + D(a2) * (L / 2.0));
  pt.c.SetBrushClear();
  pt.c.Arc(static_cast<int>(S.x) - r, static_cast<int>(S.y) - r, static_cast<int>(S.x) + r,
           static_cast<int>(S.y) + r, static_cast<int>(e1.x), static_cast<int>(e1.y),
           static_cast<int>(e2.x), static_cast<int>(e2.y));

  // The text along the first leg, or along a horizontal second leg.
  const auto level = [](double v) { return v == 0.0 || v == 180.0 || v == 360.0 || v == 540.0; };
  if (level(a2) && a1 != 0.0 && a1 != 180.0 && gHorizontalAngleText == 1) std::swap(a1, a2);
  const bool turned = (a1 >= 90.0 && a1 <= 270.0) || a1 >= 450.0;
  pt.Font(w.TextHeight, turned ? a1 + 180.0 : a1);
  const TextSize s = pt.Measure(text);
  V B = S + D(a1) * Rd(0.6 * L);
  V corner;
  if (!turned) {
    corner = a2 > a1 ? B + D(a1 + 90.0) * s.h : B;
  } else {
    if (a2 < a1) B = B + D(a1 - 90.0) * s.h;
    corner = B + D(a1) * s.w;
  }
  pt.Text(R(corner), text, pt.ValueColour());
}

void DrawArcLengthDimension(const TDimensionCall& call) {
  Painter pt(call);
  DecimalsScope scope;
  const TDimensionStyle& w = DimensionWorkingSet;
  const V P1 = pt.p[0], P2 = pt.p[1], P3 = pt.p[2], P4 = pt.p[3];
  ArcSpec a;
  ArcCentre(a.centre, P1, P2, P3, P4);
  a.a1 = Angle(a.centre, P1);
  a.a2 = Angle(a.centre, P3);
  Sweep(a.a1, a.a2);
  a.R = Rd(Dist(a.centre, P4));
  a.value = ArcLengthText(call, scope);
  a.closing = gDimValueText.empty() ? DimensionClosingText() : " ";
  DrawArcPart(pt, a);

  // Radial extension lines at the ends of the dimension arc.
  const double over = w.ExtLineOverhang / call.u, length = w.ExtLineLength / call.u;
  if (!(P2 == P1)) {
    const V d = D(Angle(P1, P2));
    pt.Line(P2 + d * over, P2 - d * length, pt.extPen);
  }
  if (!(P4 == P3)) {
    const V d = D(Angle(P3, P4));
    pt.Line(P4 + d * over, P4 - d * length, pt.extPen);
  }
}

void DrawAngleDimension(const TDimensionCall& call) {
  Painter pt(call);
  DecimalsScope scope;
  const TDimensionStyle& w = DimensionWorkingSet;
  const V P1 = pt.p[0];
  ArcSpec a;
  a.centre = P1;
  a.a1 = Angle(P1, pt.p[1]);
  a.a2 = Angle(P1, pt.p[2]);
  Sweep(a.a1, a.a2);
  a.R = Dist(P1, pt.p[3]);
  a.value = AngleText(MeasuredAngle(call), scope.decimals);
  a.closing = " ";
  DrawArcPart(pt, a);

  // Extension lines on the legs at the two ends of the arc.
  const double over = w.ExtLineOverhang / call.u, length = w.ExtLineLength / call.u;
  for (const double leg : {a.a1, a.a2}) {
    const V end = P1 + D(leg) * a.R;
    pt.Line(end + D(leg) * over, end - D(leg) * length, pt.extPen);
  }
}
