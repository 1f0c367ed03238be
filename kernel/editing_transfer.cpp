// Attribute transfer ("Eigenschaften übertragen"): the attributes of one
// object picked up into a program-wide buffer and written into other objects,
// each taking what it has; and the search for the wall outline lines next to
// three points that the wall calculation runs.
#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/editing.h"
#include "kernel/editing_records.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"

namespace {

using namespace editing_records;

// Gradient areas count here through IsPolygonKind, while HasLineStyleField and IsShapeKind name
// polygon and spline one by one and so leave them out.
bool HasOwnColour(TObjectKind k) {
  return IsLineKind(k) || IsPolygonKind(k) || k == kKindArc || k == kKindBezier ||
         k == kKindText || k == kKindFlowText || k == kKindDimension;
}
bool HasLineStyleField(TObjectKind k) {
  return IsLineKind(k) || k == kKindPolygon || k == kKindSpline || k == kKindArc ||
         k == kKindBezier;
}
bool IsShapeKind(TObjectKind k) {
  return k == kKindPolygon || k == kKindSpline || k == kKindArc || k == kKindBezier;
}

// Both coordinates within the wall range and the points closer than a tenth
// of the wall thickness in x and in y.
bool IsSameWallPoint(double x1, double y1, double x2, double y2) {
  // Both limits belong to the range. A NaN coordinate fails the comparisons, so it never matches a
  // point.
  auto inRange = [](double v) { return v >= -200000.0 && v <= 200000.0; };
  if (!inRange(x1) || !inRange(y1) || !inRange(x2) || !inRange(y2)) return false;
  // With a wall thickness of 30 the tolerance is 3, applied to x and y separately. The comparison
  // is strict, so at thickness 0 even identical points do not match.
  const double tolerance = gMergeWallThickness / 10.0;
  return std::fabs(x1 - x2) < tolerance && std::fabs(y1 - y2) < tolerance;
}

// The transferred part of a dimension style, both ways.
template <typename From, typename To>
void CopyStyleFields(const From& f, To& t) {
  // Only the fields listed here travel. A style field that is not listed keeps the target's value,
  // and a new one needs a member of the same name on both sides.
  t.UpperTolerance = f.UpperTolerance;
  t.LowerTolerance = f.LowerTolerance;
  // The font name doubles as the mark that the buffer holds a dimension style;
  // ApplyPickedAttributes tests it.
  t.FontName = f.FontName;
  t.Terminator = f.Terminator;
  t.TextPosition = f.TextPosition;
  t.Decimals = f.Decimals;
  t.DimLinePen = f.DimLinePen;
  t.ExtLinePen = f.ExtLinePen;
  t.TerminatorPen = f.TerminatorPen;
  t.TextHeight = f.TextHeight;
  t.ToleranceTextHeight = f.ToleranceTextHeight;
  t.TerminatorSize = f.TerminatorSize;
  t.DimLineOverhang = f.DimLineOverhang;
  t.ExtLineOverhang = f.ExtLineOverhang;
  t.ExtLineLength = f.ExtLineLength;
  t.FilledTerminators = f.FilledTerminators;
  t.RadiusPrefixR = f.RadiusPrefixR;
  t.DiameterPrefixD = f.DiameterPrefixD;
  t.PrefixM = f.PrefixM;
  t.DiameterSymbol = f.DiameterSymbol;
  t.ShowUnit = f.ShowUnit;
  t.DegreeSign = f.DegreeSign;
  t.PlusMinusSign = f.PlusMinusSign;
  t.ToleranceNotRaised = f.ToleranceNotRaised;
  t.ApproxSign = f.ApproxSign;
  t.ImperialDecimal = f.ImperialDecimal;
  t.TextRightWhenCramped = f.TextRightWhenCramped;
}

}  // namespace

// For any other kind DimensionOf gives null and the buffer stays as it was.
void CopyDimensionStyle(int32_t i) {
  if (const tmessdaten* d = DimensionOf(i)) CopyStyleFields(d->Style, gAttributeTransfer.Dimension);
}

void PasteDimensionStyle(int32_t i) {
  if (tmessdaten* d = DimensionOf(i)) CopyStyleFields(gAttributeTransfer.Dimension, d->Style);
}

void PickUpAttributes(int32_t i) {
  TAttributeTransfer& b = gAttributeTransfer;
  const TObjectKind kind = gObjectKind[i];
  // The two font names must be emptied first: ApplyPickedAttributes takes a non-empty name as the
  // sign that flow text or dimension values were picked up, so a leftover name would paste the
  // style of an earlier source.
  b.HatchName.clear();
  b.FlowFontName.clear();
  b.Dimension.FontName.clear();
  b.TextureNumber = 0;
  b.HatchAngle = 0.0f;

  // What the source has decides what a later click applies: a field the
  // source lacks keeps the buffer's old value but is not written anywhere.
  b.HasColour = HasOwnColour(kind);
  // A dimension passes on its pen but no line style, so the two flags differ for it.
  b.HasPen = HasLineStyleField(kind) || kind == kKindDimension;
  b.HasLineStyle = HasLineStyleField(kind);
  b.HasFill = IsShapeKind(kind);
  // A gradient area passes on its transparency without texture, hatch, outline or fill colour,
  // which depend on HasFill.
  b.HasAlpha = IsShapeKind(kind) || kind == kKindGradient;
  b.HasGradientColours = kind == kKindGradient || kind == kKindFlowText;
  b.HasLineEnds = kind == kKindLine;

  GetObjectColour(i, b.Colour);
  b.Pen = GetPen(i);
  // The stored style: the transfer writes stored styles back.
  if (TLineRecord* l = LineOf(i)) {
    b.LineStyle = l->LineStyle;
  } else if (TShape s = Shape(i)) {
    b.LineStyle = *s.LineStyle;
  } else {
    // Reached when neither lookup gives a record. For kinds without the field HasLineStyle is
    // false and this 1 is never written.
    b.LineStyle = 1;
  }
  GetTexture(i, b.TextureNumber, b.TextureSize, b.TextureRotation);
  GetHatchName(i, b.HatchName);
  GetHatchAngle(i, b.HatchAngle);
  b.Outline = GetOutlineFlag(i);
  b.FillColour = GetFillColour(i);
  b.Alpha = GetTransparency(i);
  if (kind == kKindLine) {
    double x1, y1, x2, y2;
    // The coordinates are not used. The call stands here for the line ends, which are read from
    // the globals right after it, so keep the three lines together.
    GetLinePoints(i, x1, y1, x2, y2);
    b.LineStart = gObjLineStart;
    b.LineEnd = gObjLineEnd;
  }
  GetGradientColours(i, b.GradientColour1, b.GradientColour2);
  GetFlowTextAttributes(i, b.FlowFontName, b.FlowFontHeight, b.FlowBoxWidth, b.FlowAngle,
                        b.FlowAlignment, b.FlowGradient, b.Flow3DDirection, b.Flow3DDepth,
                        b.FlowLineSpacing);
  CopyDimensionStyle(i);
}

// The buffer is only read, so one pick-up can serve any number of targets. The flags describe the
// source; apart from the line ends, whether the target can take a value is left to the called
// functions.
void ApplyPickedAttributes(int32_t i) {
  const TAttributeTransfer& b = gAttributeTransfer;
  if (b.HasColour) TransferColour(i, b.Colour);
  if (b.HasPen) TransferPen(i, b.Pen);
  if (b.HasFill) {
    SetTexture(i, b.TextureNumber, b.TextureSize, b.TextureRotation);
    SetHatchName(i, b.HatchName);
    SetHatchAngle(i, b.HatchAngle);
  }
  if (b.HasLineStyle) TransferLineStyle(i, b.LineStyle);
  // Line ends need a plain line on both sides: HasLineEnds checks the source, the kind test the
  // target.
  if (b.HasLineEnds && gObjectKind[i] == kKindLine) SetLineEnds(i, b.LineStart, b.LineEnd);
  if (b.HasFill) {
    SetOutlineFlag(i, b.Outline);
    SetFillColour(i, b.FillColour);
  }
  if (b.HasAlpha) SetTransparency(i, b.Alpha);
  if (b.HasGradientColours) SetGradientColours(i, b.GradientColour1, b.GradientColour2);
  if (!b.FlowFontName.empty())
    SetFlowTextAttributes(i, b.FlowFontName, b.FlowFontHeight, b.FlowBoxWidth, b.FlowAngle,
                          b.FlowAlignment, b.FlowGradient, b.Flow3DDirection, b.Flow3DDepth,
                          b.FlowLineSpacing);
  if (!b.Dimension.FontName.empty()) PasteDimensionStyle(i);
}

void FindAdjacentWallLines(uint8_t layer, const int32_t exclude[6], double p1x, double p1y,
                           double p2x, double p2y, double p3x, double p3y, int32_t& r1,
                           int32_t& r2, int32_t& r3) {
  const int32_t n = gObjectCount;
  if (n == 0) return;
  const double px[3] = {p1x, p2x, p3x};
  const double py[3] = {p1y, p2y, p3y};
  int32_t* result[3] = {&r1, &r2, &r3};
  // The starting value is also a limit: a foot must lie less than 2 units away and at most a third
  // of the wall thickness. Thickness 3 allows 1 unit, thickness 30 would allow 10 but stays below
  // 2.
  double best[3] = {2.0, 2.0, 2.0};
  // Object numbers start at 1, so 0 means that no line was found for the point.
  r1 = r2 = r3 = 0;
  for (int32_t i = 1; i <= n; ++i) {
    // A distance of 0 cannot be improved, so the walk ends once all three points have one.
    if (best[0] == 0.0 && best[1] == 0.0 && best[2] == 0.0) break;
    if (gObjectKind[i] != kKindWallOutline || !ObjectExists(i) || GetLayer(i) != layer) continue;
    if (std::find(exclude, exclude + 6, i) != exclude + 6) continue;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetLinePoints(i, x1, y1, x2, y2);
    for (int k = 0; k < 3; ++k) {
      if (!(best[k] > 0.0)) continue;
      // A matching end point counts as distance 0 and beats any line found by its perpendicular,
      // even one found earlier. The first such line in table order stays.
      if (IsSameWallPoint(px[k], py[k], x1, y1) || IsSameWallPoint(px[k], py[k], x2, y2)) {
        *result[k] = i;
        best[k] = 0.0;
        // Goes on to the next point, not the next line: one line may be the result for several
        // points.
        continue;
      }
      double fx = 0, fy = 0;
      PerpendicularFoot(fx, fy, x1, y1, x2, y2, px[k], py[k]);
      // The foot may lie beyond the ends of the line, so it must fall within the line's bounding
      // box widened by 1 unit. For x from 0 to 100 a foot at 100.5 passes and one at 101.5 does
      // not.
      if (fx < std::min(x1, x2) - 1.0 || fx > std::max(x1, x2) + 1.0) continue;
      if (fy < std::min(y1, y2) - 1.0 || fy > std::max(y1, y2) + 1.0) continue;
      const double d = std::hypot(fx - px[k], fy - py[k]);
      // Strictly smaller, so of two lines equally far away the one with the lower number is kept.
      if (d < best[k] && d <= gMergeWallThickness / 3.0) {
        *result[k] = i;
        best[k] = d;
      }
    }
  }
}

void ResetEditingAttributeState() {
  gAttributeTransfer = TAttributeTransfer{};
  gApplyFontName = 0;
  gApplyTextHeight = 0;
  gApplyTextAngle = 0;
  gFlowTextAlignment = 0;
  // At thickness 0 no end points match and FindAdjacentWallLines accepts only a foot exactly on
  // the point, so the thickness has to be set before a search.
  gMergeWallThickness = 0.0;
}
