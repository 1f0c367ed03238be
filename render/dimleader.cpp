// Leader dimensions (sub-kinds 7, 8, 9: a length, radius or diameter at the
// end of a leader with a horizontal shoulder) and level marks (12, 13: a
// triangle or crosshair with the height against a reference level).
#include <algorithm>
#include <cmath>

#include "kernel/dimensions_store.h"
#include "platform/canvas.h"
#include "render/dimshared.h"
#include "render/renderer.h"

using namespace dim;

namespace {

// Line width of leaders and level marks: the dimension pen's.
int LeaderPenWidth(double u) {
  if (gShowPenWidthsAndColours != 1) return 1;
  return static_cast<int>(std::max<int64_t>(1, platform::Round(gDimensionPenWidth / u)));
}

// The level text against the reference level, with its sign, the locale's
// separator and the text before. Measured from the points as given, not as
// rounded to pixels for drawing, so that the value does not change with the zoom.
// The architectural style's text (decimals setting 4) comes complete from
// GetDimensionData, reference and sign included, and stands as it is.
std::string LevelText(const TDimensionCall& call, const DecimalsScope& scope) {
  const V P1{call.x[0], call.y[0]}, P2{call.x[1], call.y[1]};
  const int decimals = scope.decimals;
  const TDimensionStyle& w = DimensionWorkingSet;
  // The level against the reference.
  int64_t d = platform::Round(Dist(P1, P2) * call.u * scope.unitFactor * call.scale * 10000.0);
  const int64_t reference = platform::Round(w.LevelReference * scope.unitFactor * 10000.0);
  std::string text;
  bool asItStands = !gDimValueText.empty() && w.Decimals == 4;
  if (!gDimValueText.empty() && !asItStands) {
    std::string rest = gDimValueText;
    if (const size_t plus = rest.find('+'); plus != std::string::npos) rest = rest.substr(plus + 1);
    double v = 0.0;
    // A typed text that is no number is shown as it stands.
    if (platform::TryStrToFloatAnySeparator(rest, v)) d = platform::Round(v * 10000.0);
    else asItStands = true;
  }
  const int64_t level = P2.y <= P1.y ? reference + d : reference - d;
  if (asItStands) text = gDimValueText;
  else text = FormatDimensionValue(level, decimals, scope.imperial && gDimValueText.empty());
  if (!asItStands && reference == 0) {
    if (P2.y == P1.y) {
      static const char* const kZero[] = {"±0", "±0.0", "±0.00", "±0.000"};
      text = decimals >= 0 && decimals <= 3 ? kZero[decimals] : "±0.00";
    } else if (P2.y < P1.y) {
      text = "+" + text;
    } else if (text.find('-') == std::string::npos) {
      text = "-" + text;
    }
  }
  text = ApplyDecimalSeparator(text);
  if (!w.TextBefore.empty()) text = w.TextBefore + " " + text;
  return text;
}

// The value of a leader dimension with its prefixes. Measured from the points
// as given, not as rounded to pixels (see LevelText).
std::string LeaderText(const TDimensionCall& call, const DecimalsScope& scope) {
  std::string value = gDimValueText;
  if (value.empty()) {
    const double mm = Dist({call.x[0], call.y[0]}, {call.x[1], call.y[1]}) * call.u;
    value = FormatDimensionValue(platform::Round(mm * scope.unitFactor * call.scale * 10000.0), scope.decimals,
                                 scope.imperial);
  }
  TDimPrefixes which;
  which.radius = call.subKind == kDimLeaderRadius;
  which.diameter = call.subKind == kDimLeaderDiameter;
  return AddDimensionPrefixes(value, which);
}

}  // namespace

std::string LeaderDimensionText(const TDimensionCall& call) {
  DecimalsScope scope;
  return LeaderText(call, scope);
}

std::string LevelMarkValueText(const TDimensionCall& call) {
  DecimalsScope scope;
  return LevelText(call, scope);
}

void DrawLeaderDimension(const TDimensionCall& call) {
  Painter pt(call);
  DecimalsScope scope;
  const TDimensionStyle& w = DimensionWorkingSet;
  const uint8_t k = call.subKind;
  const V P1 = pt.p[0], P2 = pt.p[1], P3 = pt.p[2], P4 = pt.p[3];
  const int lw = LeaderPenWidth(call.u);

  const std::string value = LeaderText(call, scope);
  const std::string closing = DimensionClosingText();

  pt.Font(w.TextHeight, 0.0);
  const TextSize s = pt.Measure(value);
  const double tw0 = s.w, h = s.h;
  const bool above = w.TextPosition == 0;
  const double x = P3.x < P4.x ? P4.x - tw0 : P4.x;
  const double y = above ? P3.y - 1.1 * h : P3.y - 0.5 * h;
  const int32_t valueColour = pt.ValueColour();
  pt.Text(R({x, y}), value, valueColour);

  const Tolerances tol = pt.PrepareTolerances(0.0);
  if (tol.any) {
    const double th = tol.th;
    double uy;
    if (tol.raised) uy = above ? P3.y - 0.7 * h - 0.9 * th : P3.y - 0.9 * th;
    else uy = above ? P3.y - 1.1 * h : P3.y - 0.7 * h;
    const double ly = above ? P3.y - 0.7 * h : P3.y;
    pt.Text(R({x + tw0, uy}), tol.upper, valueColour);
    pt.Text(R({x + tw0, ly}), tol.lower, valueColour);
  }
  const double tw = tol.width;
  if (closing != " " && pt.Font(w.TextHeight, 0.0).w > 3) pt.Text(R({x + tw0 + tw, y}), closing, call.colour);

  // Leader from the arrow point to the knee.
  V A = k == kDimLeader ? R({(P1.x + P2.x) / 2, (P1.y + P2.y) / 2}) : P2;
  const double b = Angle(A, P3);
  A = A + D(b) * (gDimLeaderGap / call.u);
  pt.Line(A, P3, lw);

  // Shoulder, broken for a text on it.
  if (w.TextPosition != 1) {
    pt.Line(P3, P4, lw);
  } else if (P3.x < P4.x) {
    const double end = x > P3.x && x < P4.x ? x : P4.x;
    pt.Line(P3, {end, P3.y}, lw);
  } else if (P4.x < P3.x) {
    const double textEnd = x + tw0 + tw;
    const double end = textEnd > P4.x && textEnd < P3.x ? textEnd : P4.x;
    pt.Line(P3, {end, P3.y}, lw);
  }

  // Terminator at the arrow point with the leader's pen; an unfilled arrow is open.
  pt.c.SetPen(static_cast<platform::ColourRef>(call.colour), lw);
  DrawDimensionTerminator(pt.c, w.Terminator, A.x, A.y, b, w.TerminatorSize / call.u,
                          w.FilledTerminators == 1, call.colour, true);
}

void DrawLevelMark(const TDimensionCall& call) {
  Painter pt(call);
  DecimalsScope scope;
  const TDimensionStyle& w = DimensionWorkingSet;
  const V P3 = pt.p[2], P4 = pt.p[3];
  const int lw = LeaderPenWidth(call.u);

  const std::string text = LevelText(call, scope);
  const std::string closing = DimensionClosingText();

  // Level line and symbol.
  const V F{P4.x, P3.y};
  const bool below = P4.y > P3.y;
  const double sdir = below ? 270.0 : 90.0;
  const bool crosshair = w.LevelMarkStyle == 1;
  double j = w.LevelSymbolSize / 2.0;
  if (j == 0.0) j = crosshair ? 3.0 : 2.0;
  const bool filled = call.subKind == kDimLevelMarkFilled;
  V baseLeft, baseRight;  // base corners on the sides s + 90 and s - 90
  pt.c.SetPen(static_cast<platform::ColourRef>(call.colour), lw);
  if (!crosshair) {
    pt.Line(P3, F, lw);
    const V centre = F + D(sdir) * (std::sqrt(3.0) * j / call.u);
    baseLeft = R(centre + D(sdir + 90.0) * (j / call.u));
    baseRight = R(centre + D(sdir - 90.0) * (j / call.u));
    const V f = R(F);
    std::vector<platform::Point> tri = {{static_cast<int>(f.x), static_cast<int>(f.y)},
                                        {static_cast<int>(baseLeft.x), static_cast<int>(baseLeft.y)},
                                        {static_cast<int>(baseRight.x), static_cast<int>(baseRight.y)}};
    pt.c.SetPen(static_cast<platform::ColourRef>(call.colour), lw);
    if (filled) {
      pt.c.SetBrushSolid(static_cast<platform::ColourRef>(call.colour));
      pt.c.Polygon(tri);
    } else {
      tri.push_back(tri.front());
      pt.c.Polyline(tri);
    }
  } else {
    j = j * 2.0 / 3.0;
    const double arm = 1.5 * j / call.u, rad = j / call.u;
    pt.Line(F - V{0, arm}, F + V{0, arm}, lw);
    pt.Line(F - V{arm, 0}, F + V{arm, 0}, lw);
    const int cx = static_cast<int>(F.x), cy = static_cast<int>(F.y);
    const int r = static_cast<int>(Rd(rad));
    pt.c.SetPen(static_cast<platform::ColourRef>(call.colour), lw);
    pt.c.SetBrushClear();
    pt.c.Ellipse(cx - r, cy - r, cx + r, cy + r);
    if (filled) {
      pt.c.SetPen(static_cast<platform::ColourRef>(call.colour), 2);
      const int last = static_cast<int>(platform::Round(rad + 0.5));
      for (int q = 1; q <= last; ++q) {
        pt.c.Arc(cx - q, cy - q, cx + q, cy + q, cx + q, cy, cx, cy - q);  // upper right
        pt.c.Arc(cx - q, cy - q, cx + q, cy + q, cx - q, cy, cx, cy + q);  // lower left
      }
      pt.c.SetPen(static_cast<platform::ColourRef>(call.colour), lw);
    }
    const V centre = F + D(sdir) * (std::sqrt(3.0) * j / call.u);
    baseLeft = R(centre + D(sdir + 90.0) * (j / call.u));
    baseRight = F;
  }

  // Horizontal texts beside the symbol.
  pt.Font(w.TextHeight, 0.0);
  const TextSize s = pt.Measure(text);
  const double h = s.h;
  V corner = below ? baseRight + V{0, 0.1 * h} : baseLeft - V{0, 1.1 * h};
  if (gDimensionTextOffsetX != 0.0 || gDimensionTextOffsetY != 0.0)
    corner = {gDimensionTextOffsetX, gDimensionTextOffsetY};
  corner = R(corner);
  const int32_t valueColour = pt.ValueColour();
  pt.Text(corner, text, valueColour);
  const Tolerances tol = pt.PrepareTolerances(0.0);
  if (tol.any) {
    const double th = tol.th;
    const double uy = tol.raised ? corner.y + 0.5 * h - 0.9 * th : corner.y;
    pt.Text(R({corner.x + s.w, uy}), tol.upper, valueColour);
    pt.Text(R({corner.x + s.w, corner.y + 0.5 * h - 0.1 * th}), tol.lower, valueColour);
  }
  if (closing != " " && pt.Font(w.TextHeight, 0.0).w > 3)
    pt.Text({corner.x + s.w + tol.width, corner.y}, closing, call.colour);
}
