// What all dimension painters share: value texts, fonts, colours, pens and
// terminators.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/dimformat.h"
#include "state/commands.h"
#include "state/drawing.h"
#include "kernel/dimensions_store.h"
#include "settings/options.h"
#include "state/settings.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/dimshared.h"
#include "render/renderer.h"
#include "kernel/trig.h"
#include "state/pens.h"

namespace dim {

// Turns a dimension's value into text, supplies the pens, fonts and terminators it is drawn with,
// and picks the painter for its kind. DrawDimension is the entry; a Painter object wraps one
// call's canvas and puts its font back when destroyed. The style is read from the global
// DimensionWorkingSet, which must hold this dimension's style beforehand. Measure and Text work
// with the font chosen by the last Font call, so the order of these calls matters. Values to be
// written are integers in ten-thousandths, so 125000 reads 12.5.
std::string RoundedText(int64_t value, int decimals) {
  return platform::FloatToText(static_cast<double>(RoundToDecimals(value, decimals)) / 10000.0,
                               '.');
}

DecimalsScope::DecimalsScope() : unitFactor(gUnitFactor), imperial(gUnitIndex >= 5) {
  decimals = DimensionWorkingSet.Decimals;
  // Decimals of 7, for example, gives 2 decimals and the factor 0.1. Clearing imperial keeps
  // FormatDimensionValue from writing a fraction even while the program's unit is an imperial one.
  if (decimals >= 5 && decimals <= 8) {
    decimals -= 5;
    unitFactor = 0.1;
    imperial = false;
  }
}

// Keeps references to the call and its canvas, so both must outlive the painter and the canvas
// must not be null. The font is saved here, before any step can select another.
Painter::Painter(const TDimensionCall& dimCall) : c(*dimCall.canvas), call(dimCall), replacedFont(c.Font()) {
  for (int k = 0; k < 4; ++k) p[k] = {Rd(call.x[k]), Rd(call.y[k])};
  const TDimensionStyle& w = DimensionWorkingSet;
  // Without the pen width display every pen is one pixel wide; with it, a table width of 0 is
  // still raised to 1.
  const bool widths = gShowPenWidthsAndColours == 1;
  dimPen = widths ? std::max(1, gPenPixelWidths[ClampPenIndex(call.pen)]) : 1;
  extPen = widths ? std::max(1, gPenPixelWidths[ClampPenIndex(w.ExtLinePen)]) : 1;
  termPen = widths ? std::max(1, gPenPixelWidths[ClampPenIndex(w.TerminatorPen)]) : 1;
}

// Only the font returns to what it was: background mode and brush are set to fixed values, and the
// pen stays as the last step left it.
Painter::~Painter() {
  c.SetFont(replacedFont);
  c.SetBkMode(platform::BkMode::Transparent);
  c.SetBrushSolid(0xFFFFFF);
}

void Painter::Line(V a, V b, int width) {
  // The pen is set for every line because Terminator may have left another colour or width on the
  // canvas.
  c.SetPen(static_cast<platform::ColourRef>(call.colour), width);
  c.MoveTo(static_cast<int>(Rd(a.x)), static_cast<int>(Rd(a.y)));
  c.LineTo(static_cast<int>(Rd(b.x)), static_cast<int>(Rd(b.y)));
}

void Painter::Polyline(const std::vector<V>& points, int width) {
  std::vector<platform::Point> pts;
  pts.reserve(points.size());
  for (const V& v : points) pts.push_back({static_cast<int>(Rd(v.x)), static_cast<int>(Rd(v.y))});
  c.SetPen(static_cast<platform::ColourRef>(call.colour), width);
  c.Polyline(pts);
}

void Painter::Terminator(V at, double angle, bool openArrow) {
  const TDimensionStyle& w = DimensionWorkingSet;
  // With pen widths shown, the outline has the call's colour and the terminator pen's width.
  // Otherwise it is one pixel wide in that pen's own colour, except while erasing, when the call's
  // colour must stay. The fill has the call's colour in all cases.
  int32_t penColour = call.colour;
  int width = 1;
  if (gShowPenWidthsAndColours == 1) {
    width = termPen;
  } else if (gEraseObjects == 0) {
    penColour = gPenColours[ClampPenIndex(w.TerminatorPen)];
  }
  c.SetPen(static_cast<platform::ColourRef>(penColour), width);
  DrawDimensionTerminator(c, w.Terminator, at.x, at.y, angle, w.TerminatorSize / call.u,
                          w.FilledTerminators == 1, call.colour, openArrow);
}

TextSize Painter::Font(float heightMm, double angle) {
  const int px = DimensionFontPixels(heightMm, call.u);
  const uint8_t bits = DimensionWorkingSet.TextFlags;
  // The angle is handed over in tenths of a degree, so 45.5 becomes 455.
  PrepareLogFont(px, 0, static_cast<int>(platform::Round(angle * 10.0)), bits & 1 ? 1 : 0,
                 bits & 2 ? 1 : 0, bits & 4 ? 1 : 0, 0, DimensionWorkingSet.FontName);
  c.SetFont(FontFromLogFont(gLogFont));
  // LettersAsBox, Measure and Text rely on these two values, so they must change together with the
  // canvas's font.
  fontPixels = px;
  fontAngle = angle;
  // Bit 16 puts a white background behind the letters. The other branch is needed because an
  // earlier Font call may have left the mode opaque.
  if (bits & 16) {
    c.SetBkColour(0xFFFFFF);
    c.SetBkMode(platform::BkMode::Opaque);
  } else {
    c.SetBkMode(platform::BkMode::Transparent);
  }
  return {px, 0};
}

int32_t Painter::ValueColour(bool keepPainterColour) const {
  // White as the edited colour means that none is set; a selected dimension also keeps the call's
  // colour.
  if (keepPainterColour || gDimShowingEditedValue == 0 || gDimEditedColour == 0xFFFFFF ||
      gShownSelected == 1)
    return call.colour;
  // On printer targets and gPMultiImage1Canvas the edited colour appears only if gDimEditedPrint
  // is 1.
  const bool print = IsPrinterTarget(&c) || &c == gPMultiImage1Canvas;
  return !print || gDimEditedPrint == 1 ? gDimEditedColour : call.colour;
}

bool Painter::LettersAsBox() const { return fontPixels <= 3 && &c == gVorschauimageCanvas; }

void Painter::Text(V corner, const std::string& text, int32_t colour) {
  if (text.empty()) return;
  if (LettersAsBox()) {
    // The box along the text's direction, its height downwards from the
    // corner: the polygon's outline takes the last row and column.
    const TextSize s = Measure(text);
    // At angle 0, D(-90) is (0, 1), which is down on the screen. Twenty letters at 3 pixels
    // measure 33 by 3, so the far corner lies 32 right and 2 down.
    const V along = D(fontAngle) * std::max(0, s.w - 1), down = D(fontAngle - 90.0) * std::max(0, s.h - 1);
    const V corners[4] = {corner, corner + along, corner + along + down, corner + down};
    platform::Point box[4];
    for (int k = 0; k < 4; ++k) box[k] = {static_cast<int>(Rd(corners[k].x)), static_cast<int>(Rd(corners[k].y))};
    c.SetPen(static_cast<platform::ColourRef>(colour), 1);
    c.SetBrushSolid(static_cast<platform::ColourRef>(colour));
    c.Polygon(box, 4);
    return;
  }
  c.SetTextColour(static_cast<platform::ColourRef>(colour));
  c.TextOut(static_cast<int>(Rd(corner.x)), static_cast<int>(Rd(corner.y)), text);
}

TextSize Painter::Measure(const std::string& text) {
  if (text.empty()) return {0, 0};
  if (LettersAsBox()) {
    // Most of a label's characters are digits, a little over half the font's
    // height wide; the box is as high as the font.
    std::size_t chars = 0;
    // Counts UTF-8 characters by skipping continuation bytes: "±5" has three bytes but counts as
    // 2.
    for (const unsigned char ch : text) chars += (ch & 0xC0) != 0x80;
    return {static_cast<int>(Rd(0.55 * fontPixels * static_cast<double>(chars))), fontPixels};
  }
  const platform::TextSize s = c.TextExtent(text);
  return {s.cx, s.cy};
}

Tolerances Painter::PrepareTolerances(double angle) {
  const TDimensionStyle& w = DimensionWorkingSet;
  Tolerances t;
  t.upper = w.UpperTolerance;
  t.lower = w.LowerTolerance;
  // Returns before Font is called, so without tolerances the font selected earlier stays in use.
  if (t.upper.empty() && t.lower.empty()) return t;
  t.any = true;
  if (t.lower.empty() && w.PlusMinusSign == 1 && !t.upper.empty()) t.upper = "±" + t.upper;
  // A lower tolerance always makes the pair raised; the style's setting decides only for a lone
  // upper one.
  t.raised = !t.lower.empty() || w.ToleranceNotRaised == 0;
  Font(w.ToleranceTextHeight, angle);
  // An empty text measures 0 by 0, so the larger size is that of the text present.
  const TextSize su = Measure(t.upper), sl = Measure(t.lower);
  t.th = std::max(su.h, sl.h);
  t.width = std::max(su.w, sl.w);
  return t;
}

}  // namespace dim

using dim::Rd;
using dim::V;

// Uses the canvas's current pen, so the caller sets it first. Size is in pixels, and an unknown
// kind draws nothing.
void DrawDimensionTerminator(platform::Canvas& canvas, int kind, double x, double y, double angle,
                             double size, bool filled, int32_t fillColour, bool openArrow) {
  const V tip{x, y};
  switch (kind) {
    case kTerminatorArrow: {
      // The angle leads from the tip towards the base, which is half as wide as the arrow is long.
      // With tip (100, 100), size 12 and angle 0, the base corners are (112, 97) and (112, 103).
      const V b = dim::R(tip + dim::D(angle) * size);
      const V c1 = dim::R(b + dim::D(angle + 90.0) * (0.25 * size));
      const V c2 = dim::R(b - dim::D(angle + 90.0) * (0.25 * size));
      const platform::Point t{static_cast<int>(Rd(x)), static_cast<int>(Rd(y))};
      const platform::Point p1{static_cast<int>(c1.x), static_cast<int>(c1.y)};
      const platform::Point p2{static_cast<int>(c2.x), static_cast<int>(c2.y)};
      if (filled) {
        canvas.SetBrushSolid(static_cast<platform::ColourRef>(fillColour));
        canvas.Polygon(std::vector<platform::Point>{p1, t, p2});
      } else if (openArrow) {
        // The tip is the middle point, so leaving out the return to p1 leaves two strokes that
        // meet there.
        canvas.Polyline(std::vector<platform::Point>{p1, t, p2});
      } else {
        canvas.Polyline(std::vector<platform::Point>{p1, t, p2, p1});
      }
      break;
    }
    case kTerminatorStroke: {
      // Makes a stroke centred on the point at 45 degrees to the line: size 20 at (100, 100) and
      // angle 0 runs from (93, 107) to (107, 93).
      const V half = dim::D(angle - 135.0) * (size / 2.0);
      const V a = dim::R(tip + half), b = dim::R(tip - half);
      canvas.MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
      canvas.LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
      break;
    }
    case kTerminatorCircle: {
      // The brush is set either way, since the ellipse would otherwise be filled with whatever
      // brush the canvas still holds.
      if (filled) canvas.SetBrushSolid(static_cast<platform::ColourRef>(fillColour));
      else canvas.SetBrushClear();
      const int r = static_cast<int>(Rd(size / 2.0));
      const int cx = static_cast<int>(Rd(x)), cy = static_cast<int>(Rd(y));
      canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
      break;
    }
    default: break;
  }
}

// The fraction form ignores decimals. Otherwise 125000 with 2 decimals gives 12.5 without trailing
// zeros and 12.50 with them, always with a point; ApplyDecimalSeparator changes that mark.
std::string FormatDimensionValue(int64_t value, int decimals, bool imperial) {
  const TDimensionStyle& w = DimensionWorkingSet;
  if (imperial && gUnitIndex >= 5 && w.ImperialDecimal != 1) return FormatLengthFraction(value);
  if (w.NoTrailingZeros == 1) return dim::RoundedText(value, decimals);
  return platform::FloatToTextFixed(static_cast<double>(value) / 10000.0, std::clamp(decimals, 0, 18), '.');
}

std::string ApplyDecimalSeparator(std::string text) {
  const char from = platform::DecimalSeparator() == ',' ? '.' : ',';
  // Only the first match is replaced, so it should be the number's own mark: any text already put
  // in front would be searched first.
  const size_t at = text.find(from);
  if (at != std::string::npos) text[at] = platform::DecimalSeparator();
  return text;
}

std::string AddDimensionPrefixes(std::string text, TDimPrefixes which) {
  const TDimensionStyle& w = DimensionWorkingSet;
  // Each step writes in front of the previous ones, so later steps stand further left: 5 with the
  // tilde, the radius letter and a TextBefore of "ca" becomes "ca R~5". Reordering the lines
  // changes the label.
  if (which.tilde && w.ApproxSign == 1) text = "~" + text;
  if (which.radius && w.RadiusPrefixR == 1) text = "R" + text;
  if (which.diameter && w.DiameterPrefixD == 1) text = "D" + text;
  if (which.diameter && w.DiameterSymbol == 1) text = "Ø" + text;
  if (which.m && w.PrefixM == 1) text = "M" + text;
  if (!w.TextBefore.empty()) text = w.TextBefore + " " + text;
  return text;
}

std::string DimensionClosingText() {
  const TDimensionStyle& w = DimensionWorkingSet;
  std::string text;
  if (w.ShowUnit == 1 && w.Decimals != 4) text = " " + gUnitName;
  // The blank is added even when TextAfter is empty, so the result is never empty.
  return text + " " + w.TextAfter;
}

void DrawDimension(const TDimensionCall& call) {
  // The Painter constructor dereferences the canvas, so a null one must stop here.
  if (!call.canvas) return;
  const uint8_t k = call.subKind;
  // The first two tests are ranges and depend on the numbering of the sub kinds: a new kind
  // numbered up to kDimLeaderDiameter would go to one of these two painters. Values that match no
  // test draw nothing.
  if (k <= kDimRadius) DrawLinearDimension(call);
  else if (k <= kDimLeaderDiameter) DrawLeaderDimension(call);
  else if (k == kDimAngleSymbol) DrawAngleSymbolDimension(call);
  else if (k == kDimArcLength) DrawArcLengthDimension(call);
  else if (k == kDimLevelMark || k == kDimLevelMarkFilled) DrawLevelMark(call);
  else if (k == kDimAngleArc) DrawAngleDimension(call);
}
