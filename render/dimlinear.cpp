// Linear dimensions (sub-kinds 0..4), diameters (5) and radii (6): the value
// along the dimension line, never upside down, moved beyond the line's end
// when it does not fit; the line with its gap, overhangs, terminators and
// extension lines.
#include <algorithm>

#include "kernel/dimensions_store.h"
#include "platform/canvas.h"
#include "render/dimshared.h"
#include "render/renderer.h"

using namespace dim;

namespace {

// The value text of a linear dimension, prefixes included.
std::string LinearValueText(const TDimensionCall& call, const DecimalsScope& scope) {
  const int decimals = scope.decimals;
  const uint8_t k = call.subKind;
  std::string text;
  if (gDimValueText.empty()) {
    // From the points as given, not as rounded to pixels for drawing: the
    // value must not change with the zoom or when the dimension is turned.
    const double mm = Dist({call.x[2], call.y[2]}, {call.x[3], call.y[3]}) * call.u;
    text = FormatDimensionValue(platform::Round(mm * scope.unitFactor * call.scale * 10000.0), decimals,
                                scope.imperial);
  } else if (DimensionWorkingSet.Decimals <= 3) {
    // An own text is written again with 0 to 3 decimals; from 4 on (the
    // architectural style and the centimetre settings) it stays as typed.
    double v = 0.0;
    // A typed text that is no number is shown as it stands, its points and
    // commas too ("ca. 100" is no decimal number to localise).
    const bool number = platform::TryStrToFloat(gDimValueText, v);
    text = number ? ApplyDecimalSeparator(platform::FloatToTextFixed(v, decimals)) : gDimValueText;
  } else {
    text = ApplyDecimalSeparator(gDimValueText);
  }
  if (gDimValueText.empty()) text = ApplyDecimalSeparator(text);
  TDimPrefixes which;
  which.radius = k == kDimRadius;
  which.diameter = k == kDimDiameter;
  return AddDimensionPrefixes(text, which);
}

}  // namespace

std::string LinearDimensionText(const TDimensionCall& call) {
  DecimalsScope scope;
  return LinearValueText(call, scope);
}

void DrawLinearDimension(const TDimensionCall& call) {
  Painter pt(call);
  DecimalsScope scope;
  const TDimensionStyle& w = DimensionWorkingSet;
  const uint8_t k = call.subKind;
  const bool radius = k == kDimRadius;
  const V P1 = pt.p[0], P2 = pt.p[1], P3 = pt.p[2], P4 = pt.p[3];

  const double L = Rd(Dist(P1, P2));
  const double a = Angle(P1, P2);
  const std::string closing = DimensionClosingText();

  const double t = a > 91.0 && a < 271.0 ? a + 180.0 : a;
  const TextSize font = pt.Font(w.TextHeight, t);
  // The value is written and measured only where it is drawn (in a font of
  // more than 3 pixels) or where its size places what is drawn: the gap of
  // a text on the line, a cramped text moved out, the tolerances beside it.
  // A whole view or the save's preview of a large plan thus lays out none of
  // the thousands of labels too small to be seen.
  const bool sizeUsed = font.w > 3 || w.TextPosition == 1 || w.TextRightWhenCramped == 1 ||
                        !w.UpperTolerance.empty() || !w.LowerTolerance.empty();
  const std::string value = sizeUsed ? LinearValueText(call, scope) : std::string();
  const TextSize size = pt.Measure(value);
  const double tw0 = size.w, h = size.h;

  // Along the line.
  const bool arrows = w.Terminator == kTerminatorArrow;
  const double T = w.TerminatorSize / call.u;
  const double p = pt.dimPen;
  const bool cramped = w.TextRightWhenCramped == 1 && (arrows ? tw0 >= L - 3 * T : tw0 >= L - 1.5 * T);
  const V M{(P1.x + P2.x) / 2, (P1.y + P2.y) / 2};
  V S;
  if (!cramped)
    S = M - D(t) * (tw0 / 2);
  else if (radius && a > 90.0 && a < 271.0)
    S = M - D(t) * ((L + 2 * T + 2 * tw0) / 2);
  else if (w.TextPosition == 1)
    S = M + D(t) * ((arrows ? L + 4 * T + 3 * p : L + 2 * T + 3 * p) / 2);
  else
    S = M + D(t) * ((L + 3 * p) / 2);

  // Across the line.
  const V n = D(t + 90.0);
  const bool manual = gDimensionTextOffsetX != 0.0 || gDimensionTextOffsetY != 0.0;
  V corner;
  if (manual) corner = {gDimensionTextOffsetX, gDimensionTextOffsetY};
  else if (w.TextPosition == 0) corner = R(S + n * (1.1 * h));
  else if (w.TextPosition == 1) corner = R(S + n * (0.5 * h));
  else corner = R(S - n * (0.1 * h));

  // Value text (not at 3 pixels or less); greyed dimensions and opening
  // heights keep the painter's colour.
  const int32_t valueColour = pt.ValueColour(gShownGrey == 1 || (k == 2 && w.LevelMarkStyle == 1));
  if (font.w > 3) pt.Text(corner, value, valueColour);

  // Tolerances after the value.
  const Tolerances tol = pt.PrepareTolerances(t);
  if (tol.any) {
    const V ref = (manual ? corner : S) + D(t) * tw0;
    const double th = tol.th;
    V up, low;
    if (manual) {
      up = tol.raised ? ref + n * (0.3 * th) : ref;
      low = ref - n * (0.3 * h);
    } else if (w.TextPosition == 1) {
      up = tol.raised ? ref + n * (0.75 * th) : ref + n * (0.5 * h);
      low = ref;
    } else if (w.TextPosition == 2) {
      up = tol.raised ? ref - n * (0.6 * h) + n * (0.75 * th) : ref - n * (0.1 * h);
      low = ref - n * (0.6 * h);
    } else {
      up = tol.raised ? ref + n * (0.7 * h) + n * (0.75 * th) : ref + n * (1.1 * h);
      low = ref + n * (0.7 * h);
    }
    pt.Text(R(up), tol.upper, valueColour);
    pt.Text(R(low), tol.lower, valueColour);
  }
  const double tw = tol.width;

  // Closing text with the value's font.
  if (closing != " " && pt.Font(w.TextHeight, t).w > 3)
    pt.Text(R(corner + D(t) * (tw0 + tw)), closing, call.colour);

  if (w.NoDimLine == 1) return;
  // Dimension line: with the text on it, centred and placed automatically,
  // a gap 1 mm wider than the text, the tolerances on the side of P2.
  const V da = D(a);
  if (w.TextPosition == 1 && !cramped && !manual) {
    const double g = (1.0 / call.u + tw0) / 2.0;
    pt.Line(P1, M - da * g, pt.dimPen);
    pt.Line(P2, M + da * (g + tw), pt.dimPen);
  } else if (!(radius && cramped)) {
    pt.Line(P1, P2, pt.dimPen);
  }

  // Overhangs.
  const bool inward = cramped && arrows;
  const double r = inward ? 2 * T : w.DimLineOverhang / call.u;
  if (!radius) {
    pt.Line(P1 + D(a + 180.0) * r, P1, pt.dimPen);
    pt.Line(P2 + da * r, P2, pt.dimPen);
  } else if (cramped) {
    pt.Line(P2 + da * (2 * T), P2, pt.dimPen);
  }

  // Terminators point outwards, or inwards from outside when the text went out.
  const double turn = inward ? 180.0 : 0.0;
  if (!radius) pt.Terminator(P1, a + turn);
  pt.Terminator(P2, a + 180.0 + turn);

  // Extension lines of fixed length from the dimension line towards the object.
  if (radius) return;
  const double over = w.ExtLineOverhang / call.u, length = w.ExtLineLength / call.u;
  const V ends[2][2] = {{P1, P3}, {P2, P4}};
  for (const auto& e : ends) {
    const double dir = e[0] == e[1] ? a - 90.0 : Angle(e[1], e[0]);
    pt.Line(e[0] + D(dir) * over, e[0] - D(dir) * length, pt.extPen);
  }
}
