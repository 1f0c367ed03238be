// The dimensions of a DXF export as plain lines, circles and texts, each
// with its value as the program shows it.
#include <algorithm>
#include <cmath>
#include <string>

#include "exchange/qzv.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/textmeasure.h"
#include "render/dimensions.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// A point or a vector in sheet coordinates, y growing downwards; the operators below do plain
// component arithmetic on it.
struct V {
  double x, y;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(double k, V a) { return {k * a.x, k * a.y}; }
// The unit vector of a direction in degrees (y down on the sheet).
V Dir(double a) { return {std::cos(a * kDeg), -std::sin(a * kDeg)}; }

// Direction from a to b in degrees, the counterpart of Dir: a + k * Dir(Angle(a, b)) moves from a
// towards b. The angle passes through a float, so it carries only single precision into the double
// arithmetic that follows.
double Angle(V a, V b) {
  float t = 0.0f;
  SegmentAngleUnrotated(t, a.x, a.y, b.x, b.y);
  return t;
}

// Width and height of a text in sheet millimetres: the font height given in
// logical units, the measured extent divided by 100.
void TextBox(const std::string& text, const std::string& font, int height, double angle, double& w, double& h) {
  platform::FontSpec fontSpec;
  fontSpec.face = font;
  // A height that rounds to zero, or a negative one, is raised to 1. The escapement is in tenths
  // of a degree, so 45.0 becomes 450.
  fontSpec.height = height < 1 ? 1 : height;
  fontSpec.escapement = static_cast<int>(std::nearbyint(angle * 10));
  const platform::TextSize size = MeasureText(fontSpec, text);
  w = size.cx / 100.0;
  h = size.cy / 100.0;
}

// The upper tolerance as the painter writes it: with a plus-minus sign where
// it stands alone and the style asks for one.
std::string UpperToleranceShown(const TDimensionStyle& s) {
  return s.LowerTolerance.empty() && s.PlusMinusSign ? "±" + s.UpperTolerance : s.UpperTolerance;
}

// The width in sheet millimetres the tolerances take behind the value, the
// wider of the two, measured in the painter's font size as the value.
double ToleranceWidth(const TDimensionStyle& s, double angle) {
  const int height = static_cast<int>(std::nearbyint(s.ToleranceTextHeight * 1.38 * 100));
  double upper, lower, h;
  // The upper tolerance is measured with its plus-minus sign because that is how it is written; a
  // text set behind the tolerances would otherwise run into it. The heights land in h and are
  // dropped.
  TextBox(UpperToleranceShown(s), s.FontName, height, angle, upper, h);
  TextBox(s.LowerTolerance, s.FontName, height, angle, lower, h);
  return std::max(upper, lower);
}

}  // namespace

// P1 and P2 are the ends of the dimension line, P3 and P4 give the directions of the extension
// lines. The text is placed first, because its measured width decides whether it fits and how the
// line is broken. A position given in textX, textY takes a shorter path, which writes its lines
// before the text and returns after the tolerances.
void ExportDimensionAsPrimitives(uint8_t subKind, double x1, double y1, double x2, double y2, double x3,
                                 double y3, double x4, double y4, const std::string& shownText,
                                 const TDimensionStyle& s, double textX, double textY,
                                 const std::string& closingText) {
  const V p1{x1, y1}, p2{x2, y2}, p3{x3, y3}, p4{x4, y4};
  const double S = std::hypot(x2 - x1, y2 - y1);
  const double a3 = Angle(p1, p2);
  // Directions that would put the text upside down are turned by 180 degrees: 135 becomes 315,
  // while 90 stays and reads upwards. A is the reading direction from here on, a3 remains the
  // direction from P1 to P2, and the two must not be mixed up.
  double A = a3 > 91 && a3 < 271 ? a3 + 180 : a3;
  const double textAngle = std::nearbyint(A * 10) / 10;
  // n points to the top side of the text: for A = 0 it is (0, -1), up on the sheet.
  const V dirA = Dir(A), n = Dir(A + 90), dirA3 = Dir(a3);
  const V mid = 0.5 * (p1 + p2);
  const double J = s.TerminatorSize, K = s.DimLineOverhang, L = s.ExtLineOverhang, M = s.ExtLineLength;
  const uint8_t pen = gQzvObjPen;
  // The position (0, 0) means that the text is placed automatically, so the sheet's origin itself
  // cannot be given as a text position.
  const bool manual = !(textX == 0.0 && textY == 0.0);
  const V T{textX, textY};

  // The unit and text after follow the value in its text; behind
  // tolerances they are a text of their own, as the painter sets them.
  const bool tolerances = !s.UpperTolerance.empty() || !s.LowerTolerance.empty();
  const std::string text = tolerances ? shownText : shownText + closingText;
  double O, P;
  TextBox(text, s.FontName, static_cast<int>(std::nearbyint(s.TextHeight * 1.38 * 100)), A, O, P);
  // Without TextRightWhenCramped the text counts as fitting whatever its width. Otherwise room for
  // the terminators is taken off the length first: with S = 20 and J = 3, arrows leave 11 and the
  // other terminators 15.5, so a text 12 wide fits only with the latter.
  const bool inside = !s.TextRightWhenCramped || (s.Terminator == 0 && S - 3 * J > O) ||
                      (s.Terminator != 0 && S - 1.5 * J > O);
  // D is the start of the text on the level of the dimension line. A fitting text is centred on
  // the middle; a cramped one starts 2 J past the end of the line in reading direction. For
  // sub-kind 6 with a turned text the whole width O is taken off as well, so that the text ends 2
  // J before the line: S = 10, J = 3, O = 12 starts it 23 before the middle and ends it 11 before.
  V D;
  if (inside)
    D = mid - (O / 2) * dirA;
  else if (subKind == 6 && a3 > 90 && a3 < 271)
    D = mid - ((4 * J + S + 2 * O) / 2) * dirA;
  else
    D = mid + ((4 * J + S) / 2) * dirA;
  // F is the upper left corner of the text box. With P = 4 its top lies 4.4 above the line for
  // position 0, which leaves a gap of 0.4 below the text, 2 above for position 1, which centres
  // it, and 0.4 below the line for the others.
  V F = s.TextPosition == 0 ? D + (1.1 * P) * n : s.TextPosition == 1 ? D + (0.5 * P) * n : D - (0.1 * P) * n;
  if (manual) F = T;

  // Each extension line runs through its end of the dimension line: L beyond it, away from the
  // measured point, and M back towards that point. Its length is therefore L + M, however far away
  // the point is.
  auto extensionLines = [&] {
    // Where both points coincide there is no direction to take, so the perpendicular to the
    // dimension line is used.
    const double d1 = (p3.x == p1.x && p3.y == p1.y) ? a3 - 90 : Angle(p1, p3) + 180;
    WriteQzvDimensionLine(pen, (p1 + L * Dir(d1)).x, (p1 + L * Dir(d1)).y, (p1 - M * Dir(d1)).x, (p1 - M * Dir(d1)).y);
    const double d2 = (p4.x == p2.x && p4.y == p2.y) ? a3 - 90 : Angle(p2, p4) + 180;
    WriteQzvDimensionLine(pen, (p2 + L * Dir(d2)).x, (p2 + L * Dir(d2)).y, (p2 - M * Dir(d2)).x, (p2 - M * Dir(d2)).y);
  };
  auto line = [&](uint8_t p, V a, V b) { WriteQzvDimensionLine(p, a.x, a.y, b.x, b.y); };

  // With a given text position the line is written whole, without a gap for the text, and an
  // overhang lengthens it by K at both ends, except for sub-kind 6.
  if (manual) {
    line(pen, p1, p2);
    if (K > 0 && subKind != 6) {
      line(pen, p1 + K * Dir(a3 + 180), p1);
      line(pen, p2 + K * dirA3, p2);
    }
    extensionLines();
  }
  WriteQzvDimensionText(text, s.FontName, F.x, F.y, s.TextHeight, textAngle);

  double Q = 0.0, R = 0.0;
  if (tolerances) {
    TextBox(s.UpperTolerance, s.FontName, static_cast<int>(std::nearbyint(s.ToleranceTextHeight * 1.38 * 100)), A,
            Q, R);
    // Right behind the value, as the painter sets them.
    const V Dt = (manual ? T : D) + O * dirA;
    // Two tolerances are stacked, so the upper one has to be raised whatever the style says;
    // ToleranceNotRaised only counts when it stands alone.
    const bool raised = !s.LowerTolerance.empty() || !s.ToleranceNotRaised;
    if (!s.UpperTolerance.empty()) {
      // The offsets go up from the level of the line. For position 0 with P = 4 and R = 2 a raised
      // upper tolerance has its top at 2.8 + 1.5 = 4.3, just under the value's top at 4.4, and the
      // lower one starts at 2.8. An unraised one takes the same offset as the value itself.
      V Fu;
      if (manual)
        Fu = raised ? Dt + (0.3 * R) * n : Dt;
      else if (raised)
        Fu = s.TextPosition == 1   ? Dt + (0.75 * R) * n
             : s.TextPosition == 2 ? Dt - (0.6 * P) * n + (0.75 * R) * n
                                   : Dt + (0.7 * P) * n + (0.75 * R) * n;
      else
        Fu = s.TextPosition == 1 ? Dt + (0.5 * P) * n : s.TextPosition == 2 ? Dt - (0.1 * P) * n : Dt + (1.1 * P) * n;
      WriteQzvDimensionText(UpperToleranceShown(s), s.FontName, Fu.x, Fu.y, s.ToleranceTextHeight, textAngle);
    }
    if (!s.LowerTolerance.empty()) {
      const V Fl = manual                ? Dt - (0.3 * P) * n
                   : s.TextPosition == 1 ? Dt
                   : s.TextPosition == 2 ? Dt - (0.6 * P) * n
                                         : Dt + (0.7 * P) * n;
      WriteQzvDimensionText(s.LowerTolerance, s.FontName, Fl.x, Fl.y, s.ToleranceTextHeight, textAngle);
    }
    if (!closingText.empty()) {
      // The closing text keeps the height of the value and starts behind the wider of the two
      // tolerances.
      const V Fc = F + (O + ToleranceWidth(s, A)) * dirA;
      WriteQzvDimensionText(closingText, s.FontName, Fc.x, Fc.y, s.TextHeight, textAngle);
    }
  }
  // The dimension line and the extension lines of this case are already written above; going on
  // would write them a second time.
  if (manual) return;

  // A centred text interrupts the line, with half a millimetre of air at each end of the value: O
  // = 9 ends the first part 5 before the middle. A text set outside needs no gap. For sub-kind 6
  // with the text outside nothing is drawn between P1 and P2 here.
  if (s.TextPosition == 1 && inside) {
    line(pen, mid - ((O + 1) / 2) * dirA3, p1);
    line(pen, mid + ((O + 1) / 2 + Q) * dirA3, p2);
  } else if (!(subKind == 6 && !inside)) {
    line(pen, p1, p2);
  }
  double B = a3;
  if ((K > 0 && subKind != 6) || (subKind == 6 && !inside)) {
    B = a3 + 180;
    if (subKind == 6) {
      // This piece is exactly as long as the distance the cramped text keeps from P2, so it leads
      // up to the text.
      line(pen, p2 + (2 * J) * dirA3, p2);
    } else {
      line(pen, p1 + K * Dir(B), p1);
      line(pen, p2 + K * dirA3, p2);
    }
  }
  const uint8_t tpen = s.TerminatorPen;
  if (s.Terminator == 0 || subKind == 6) {
    // A closed triangle with its tip at E and its base J away in direction beta. The base is half
    // as wide as the arrow is long: J = 4 gives a base of 2.
    auto arrow = [&](V E, double beta) {
      const V C = E + J * Dir(beta);
      const V Fp = C + (0.25 * J) * Dir(beta + 90), H = C + (0.25 * J) * Dir(beta + 270);
      line(tpen, Fp, E);
      line(tpen, E, H);
      line(tpen, Fp, H);
    };
    // Sub-kind 6 gets an arrow whatever terminator the style names, and only at P2.
    if (subKind != 6) arrow(p1, B - 180);
    arrow(p2, B);
  } else if (s.Terminator == 1) {
    // A stroke of total length J through the end point, at 45 degrees to the dimension line.
    for (V E : {p1, p2}) line(tpen, E + (J / 2) * Dir(B - 135), E - (J / 2) * Dir(B - 135));
  } else if (s.Terminator == 2) {
    // A full circle is written as an arc from 0 to 360 degrees, with J as its diameter. Any other
    // terminator value writes nothing.
    for (V E : {p2, p1}) WriteQzvArc(tpen, 0, E.x, E.y, J / 2, J / 2, 0, 360, 0.0f, "", 0);
  }
  extensionLines();
}

// The line runs level from P3 to the foot F below or above P4; the symbol stands on F towards P4,
// and the text is set from the symbol's corner. Points are rounded to whole millimetres at each
// step, so later points build on rounded ones.
void ExportLevelMarkAsPrimitives(double x3, double y3, double x4, double y4, const std::string& shownText,
                                 const TDimensionStyle& s, const std::string& closingText) {
  const uint8_t pen = gQzvObjPen;
  // The unit and text after behind tolerances as a text of their own (see
  // ExportDimensionAsPrimitives).
  const bool tolerances = !s.UpperTolerance.empty() || !s.LowerTolerance.empty();
  const std::string t = tolerances ? shownText : shownText + closingText;
  double tw, th;
  // The font is asked for in whole millimetres here, not in hundredths: a height of 3.5 gives
  // 4.83, rounded to 5. TextBox still divides by 100, which the next line has to undo.
  TextBox(t, s.FontName, static_cast<int>(std::nearbyint(s.TextHeight * 1.38)), 0, tw, th);
  tw *= 100, th *= 100;  // this box is taken in millimetres as measured

  const V p3{std::nearbyint(x3), std::nearbyint(y3)}, p4{std::nearbyint(x4), std::nearbyint(y4)};
  const V F{p4.x, p3.y};
  const V Fr{std::nearbyint(F.x), std::nearbyint(F.y)};
  auto round = [](V a) { return V{std::nearbyint(a.x), std::nearbyint(a.y)}; };
  auto line = [&](V a, V b) { WriteQzvDimensionLine(pen, a.x, a.y, b.x, b.y); };
  line(p3, Fr);
  const double side = Angle(F, p4);
  // F and P4 share their x, so the symbol goes either up (90) or down (270), to the side of P4.
  const double A1 = side >= 0 && side <= 180 ? 90 : 270;
  V K, N;
  if (s.LevelMarkStyle == 0) {
    // p is half the side of an equilateral triangle with its tip at F: size 6 gives p = 3, a base
    // of 6 and a height of about 5.2 before rounding. Size 0 stands for p = 2.
    const double p = s.LevelSymbolSize == 0 ? 2 : s.LevelSymbolSize / 2;
    const V B = round(F + (std::sqrt(3.0) * p) * Dir(A1));
    K = round(B + p * Dir(A1 + 90));
    N = round(B + p * Dir(A1 - 90));
    line(Fr, K);
    line(K, N);
    line(N, Fr);
  } else {
    // A circle of radius r with a cross through it: size 6 gives r = 2 and arms of 3. C and K are
    // not drawn; K only serves as the corner from which the text is set.
    const double r = s.LevelSymbolSize == 0 ? 2 : s.LevelSymbolSize / 3;
    const V C = round(F + (std::sqrt(3.0) * r) * Dir(A1));
    K = round(C + r * Dir(A1 + 90));
    N = Fr;
    const double h = std::nearbyint(1.5 * r);
    line({Fr.x, Fr.y - h}, {Fr.x, Fr.y + h});
    line({std::nearbyint(Fr.x - 1.5 * r), Fr.y}, {std::nearbyint(Fr.x + 1.5 * r), Fr.y});
    WriteQzvArc(pen, 0, Fr.x, Fr.y, r, r, 0, 360, 0.0f, "", 0);
  }
  // N and K change sides with the symbol's direction: for the triangle N is the left corner when
  // it points down and K when it points up, so the text starts at the left either way. It hangs
  // 0.1 of its height below the corner, or has its top 1.1 above it.
  const V S = p4.y > p3.y ? V{N.x, std::nearbyint(N.y + 0.1 * th)} : V{K.x, std::nearbyint(K.y - 1.1 * th)};
  WriteQzvDimensionText(t, s.FontName, S.x, S.y, s.TextHeight, 0);
  if (tolerances) {
    double rw, rt;
    TextBox(s.UpperTolerance, s.FontName, static_cast<int>(std::nearbyint(s.ToleranceTextHeight * 1.38)), 0, rw, rt);
    rt *= 100;
    const double x = S.x + tw;
    if (!s.UpperTolerance.empty()) {
      // Both stacked tolerances are set around the middle of the value, 0.8 of their own height
      // apart: th = 5 and rt = 3 put the upper one 0.2 above S.y and the lower one 2.2 below it,
      // before rounding.
      const double y = (!s.LowerTolerance.empty() || !s.ToleranceNotRaised) ? std::nearbyint(S.y + 0.5 * th - 0.9 * rt)
                                                                            : S.y;
      WriteQzvDimensionText(UpperToleranceShown(s), s.FontName, x, y, s.ToleranceTextHeight, 0);
    }
    if (!s.LowerTolerance.empty())
      WriteQzvDimensionText(s.LowerTolerance, s.FontName, x, std::nearbyint(S.y + 0.5 * th - 0.1 * rt),
                            s.ToleranceTextHeight, 0);
    if (!closingText.empty())
      WriteQzvDimensionText(closingText, s.FontName, x + ToleranceWidth(s, 0), S.y, s.TextHeight, 0);
  }
}

namespace {

// A terminator at tip pointing into the direction c (degrees); a leader's
// arrow is open.
void WriteQzvDimensionTerminator(uint8_t kind, double J, double c, V tip, bool open = false) {
  const uint8_t pen = gQzvObjPen;
  auto line = [&](V a, V b) { WriteQzvDimensionLine(pen, a.x, a.y, b.x, b.y); };
  if (kind == 0) {
    // The arrow's body extends from the tip in direction c, so callers pass the direction that
    // leads from the tip back along the line. An unknown kind writes nothing.
    const V C = tip + J * Dir(c);
    const V F = C + (0.25 * J) * Dir(c + 90), H = C + (0.25 * J) * Dir(c + 270);
    line(F, tip);
    line(tip, H);
    if (!open) line(H, F);
  } else if (kind == 1) {
    line(tip + (J / 2) * Dir(c - 135), tip - (J / 2) * Dir(c - 135));
  } else if (kind == 2) {
    WriteQzvArc(pen, 0, tip.x, tip.y, J / 2, J / 2, 0, 360, 0.0f, "", 0);
  }
}

}  // namespace

// P1, P2 and P3 only supply the directions of the two legs. The figure is drawn at the vertex T,
// with legs of length size and an arc at half of it.
void ExportAngleDimensionAsPrimitives(double x1, double y1, double x2, double y2, double x3, double y3, double size,
                                      double vertexX, double vertexY, const std::string& shownText,
                                      const TDimensionStyle& s) {
  const V p1{x1, y1}, T{vertexX, vertexY};
  double a1 = Angle(p1, {x2, y2}), a2 = Angle(p1, {x3, y3});
  // The difference is compared as a whole number of ten-thousandths of a degree, 1800000 being 180
  // degrees. For a1 = 350 and a2 = 20 the difference is 330, so a2 becomes 380 and the legs are 30
  // apart.
  int64_t t = static_cast<int64_t>(std::nearbyint(std::fabs(a2 - a1) * 10000));
  if (t > 1800000) {
    if (a2 < a1) a2 += 360;
    t = static_cast<int64_t>(std::nearbyint(std::fabs(a1 - a2) * 10000));
  }
  const uint8_t pen = gQzvObjPen;
  const V l1 = T + size * Dir(a1), l2 = T + size * Dir(a2);
  WriteQzvDimensionLine(pen, T.x, T.y, l1.x, l1.y);
  WriteQzvDimensionLine(pen, T.x, T.y, l2.x, l2.y);
  // The arc has to run upwards in angle and take the smaller side. For a1 = 100 and a2 = 30, e is
  // 390 and the way from a1 would be 290, so the arc goes from 390 to 460 instead, which is 70.
  double e = a2 < a1 ? a2 + 360 : a2;
  if (e - a1 > 180)
    WriteQzvArc(pen, 0, T.x, T.y, size / 2, size / 2, e, a1 + 360, 0.0f, "", 0);
  else
    WriteQzvArc(pen, 0, T.x, T.y, size / 2, size / 2, a1, e, 0.0f, "", 0);
  const std::string& text = shownText;
  // The text is written along the leg a1. The swap makes that the level leg when only the second
  // one is level; the arc is already written, so it is not affected.
  if (gHorizontalAngleText && (a2 == 0 || a2 == 180 || a2 == 360 || a2 == 540) && a1 != 0 && a1 != 180)
    std::swap(a1, a2);
  const bool turned = (a1 >= 90 && a1 <= 270) || a1 >= 540;
  const double angle = turned ? a1 + 180 : a1;
  const double escapement = std::nearbyint(angle * 10);
  double O, P;
  // The factor to the font height is 1.57 here, where the linear dimensions use 1.38.
  TextBox(text, s.FontName, static_cast<int>(std::nearbyint(s.TextHeight * 1.57 * 100)), angle, O, P);
  const V B = T + (0.6 * size) * Dir(a1);
  // The text begins 0.6 of size from the vertex. A turned one reads back towards the vertex, so it
  // has to start a full width O further out. The shift by P puts the box on the other side of the
  // leg: for a1 = 30 and a2 = 80 the text stands above the leg, towards the second one.
  V start;
  if (turned) {
    V anchor = a2 < a1 ? B + P * Dir(a1 - 90) : B;
    start = anchor + O * Dir(a1);
  } else {
    start = a2 > a1 ? B + P * Dir(a1 + 90) : B;
  }
  WriteQzvDimensionText(text, s.FontName, start.x, start.y, s.TextHeight, escapement / 10);
}

namespace {

// What the arc-length dimension does differently from the angle dimension with arc.
struct ArcLayout {
  // When set, the ends of the arc are rounded to whole millimetres, the tolerance height is
  // measured with the value's font attributes, and the extension lines are left to the caller.
  bool arcLength = false;
};

// Value text, tolerance texts, dimension arc and terminators of the
// dimensions measured along an arc (centre c, legs at a1 and a2, radius q);
// returns the rounded vertex for the extension lines.
void WriteArcDimension(V c, double a1, double a2, float q, const std::string& text, const TDimensionStyle& s,
                       const ArcLayout& layout) {
  // The bisector is only right if a2 is not below a1, which both callers ensure by adding 360:
  // legs at 300 and 40 come as 300 and 400 and give 350, not 170.
  double a3 = (a1 + a2) / 2;
  double a = a3 + 270;
  if (a > 360) a -= 360;
  // The text lies along the tangent at the bisector. On the lower part of the circle it would be
  // upside down and is turned, after which its top points to the centre; the radial and tangential
  // offsets below change sign for that reason.
  const bool turned = a > 90 && a < 270;
  if (turned) a += 180;
  const double E = std::nearbyint(a * 10);
  platform::FontSpec fontSpec;
  fontSpec.face = s.FontName;
  fontSpec.height = std::max(1, static_cast<int>(std::nearbyint(s.TextHeight * 1.38 * 100)));
  fontSpec.weight = s.TextFlags & 1 ? 700 : 400;
  fontSpec.italic = s.TextFlags & 2;
  fontSpec.underline = s.TextFlags & 4;
  fontSpec.escapement = static_cast<int>(E);
  const platform::TextSize box = MeasureText(fontSpec, text);
  const double M = std::nearbyint(box.cx / 100.0), N = std::nearbyint(box.cy / 100.0);
  const V Vx{std::nearbyint(c.x), std::nearbyint(c.y)};
  const double R = std::nearbyint(q);
  auto round = [](V v) { return V{std::nearbyint(v.x), std::nearbyint(v.y)}; };
  // As for the linear dimensions, but measured along the radius: with R = 50 and N = 4, position 0
  // puts the top edge at 54.4, or at 45.6 for a turned text.
  const double k = s.TextPosition == 0 ? 1.1 : s.TextPosition == 1 ? 0.5 : -0.1;
  const double d = turned ? R - k * N : R + k * N;
  const V S = round(Vx + d * Dir(a3));
  const V start = round(turned ? S + (M / 2) * Dir(a3 - 90) : S - (M / 2) * Dir(a3 - 90));
  WriteQzvDimensionText(text, s.FontName, start.x, start.y, s.TextHeight, (E > 3600 ? E - 3600 : E) / 10);
  double Tw = 0;
  if (!s.UpperTolerance.empty() || !s.LowerTolerance.empty()) {
    double yw, Y;
    if (layout.arcLength) {
      platform::FontSpec tol = fontSpec;
      tol.height = std::max(1, static_cast<int>(std::nearbyint(s.ToleranceTextHeight * 1.38 * 100)));
      Y = std::nearbyint(MeasureText(tol, s.UpperTolerance).cy / 100.0);
    } else {
      TextBox(s.UpperTolerance, s.FontName, static_cast<int>(std::nearbyint(s.ToleranceTextHeight * 1.38)), a, yw, Y);
      Y *= 100;
    }
    const double sg = turned ? -1 : 1;
    // The tolerances start at the end of the value, half its width M from the bisector in reading
    // direction, at their own distance dd from the vertex.
    auto place = [&](double dd) {
      const V Sx = round(Vx + dd * Dir(a3));
      return round(turned ? Sx - (M / 2) * Dir(a3 - 90) : Sx + (M / 2) * Dir(a3 - 90));
    };
    if (!s.UpperTolerance.empty()) {
      std::string upper = s.UpperTolerance;
      if (s.LowerTolerance.empty() && s.PlusMinusSign) upper = "±" + upper;
      double dd;
      if (!s.LowerTolerance.empty() || !s.ToleranceNotRaised)
        dd = s.TextPosition != 0 ? R + sg * 0.9 * Y : R + sg * (0.7 * N + 0.9 * Y);
      else
        dd = s.TextPosition != 0 ? R + sg * 0.5 * N : R + sg * 1.1 * N;
      const V F = place(dd);
      WriteQzvDimensionText(upper, s.FontName, F.x, F.y, s.ToleranceTextHeight, std::nearbyint(a * 10) / 10);
    }
    if (!s.LowerTolerance.empty()) {
      const V F = place(s.TextPosition != 0 ? R : R + sg * 0.7 * N);
      WriteQzvDimensionText(s.LowerTolerance, s.FontName, F.x, F.y, s.ToleranceTextHeight,
                            std::nearbyint(a * 10) / 10);
    }
    platform::FontSpec own;
    for (const std::string* tol : {&s.UpperTolerance, &s.LowerTolerance})
      Tw = std::max(Tw, static_cast<double>(MeasureText(own, *tol).cx));
  }
  const uint8_t pen = gQzvObjPen;
  if (a2 > 360 && a2 - 360 > a3) a3 += 360;
  if (s.TextPosition == 1 && a1 < a3 && a3 < a2) {
    // u is the length of one degree of arc and turns widths into angles: R = 100 gives about 1.75,
    // so a value 20 wide opens about 6.9 degrees to each side. The lower limit of 1 keeps a tiny
    // radius from dividing by zero.
    const double u = std::max(1.0, 2 * R * 3.14159265358979323846 / 360);
    const double g1 = std::max(0.0, 0.6 * M / u), g2 = std::max(0.0, 0.6 * Tw / u);
    // The extra gap for the tolerances belongs where the text ends. An unturned text reads
    // clockwise, towards a1, a turned one towards a2.
    if (!turned) {
      WriteQzvArc(pen, 0, c.x, c.y, q, q, a1, a3 - g1 - g2, 0.0f, "", 0);
      WriteQzvArc(pen, 0, c.x, c.y, q, q, a3 + g1, a2, 0.0f, "", 0);
    } else {
      WriteQzvArc(pen, 0, c.x, c.y, q, q, a1, a3 - g1, 0.0f, "", 0);
      WriteQzvArc(pen, 0, c.x, c.y, q, q, a3 + g1 + g2, a2, 0.0f, "", 0);
    }
  } else {
    WriteQzvArc(pen, 0, c.x, c.y, q, q, a1, a2 < a1 ? a2 + 360 : a2, 0.0f, "", 0);
  }
  const double unit = layout.arcLength ? 1.0 : 100.0;  // whole millimetres or hundredths
  auto snap = [unit](V v) { return V{std::nearbyint(v.x * unit) / unit, std::nearbyint(v.y * unit) / unit}; };
  const V e1 = snap(c + static_cast<double>(q) * Dir(a1)), e2 = snap(c + static_cast<double>(q) * Dir(a2));
  // Both directions follow the tangent into the arc, so the arrows lie along the arc with their
  // tips at its ends.
  WriteQzvDimensionTerminator(s.Terminator, s.TerminatorSize, a1 + 90, e1);
  WriteQzvDimensionTerminator(s.Terminator, s.TerminatorSize, a2 + 270, e2);
  if (layout.arcLength) return;
  for (V e : {e1, e2}) {
    const double len = std::hypot(e.x - Vx.x, e.y - Vx.y);
    // An end that falls on the rounded vertex has no radial direction; skipping it avoids a
    // division by zero.
    if (len == 0) continue;
    const V u{(e.x - Vx.x) / len, (e.y - Vx.y) / len};
    const V from = snap(e + s.ExtLineOverhang * u), to = snap(e - s.ExtLineLength * u);
    WriteQzvDimensionLine(pen, from.x, from.y, to.x, to.y);
  }
}

}  // namespace

// P2 and P3 give the directions of the legs, P4 only the radius, by its distance from the vertex
// P1.
void ExportArcAngleDimensionAsPrimitives(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                         double y4, const std::string& shownText, const TDimensionStyle& s) {
  const V p1{x1, y1};
  double a1 = Angle(p1, {x2, y2}), a2 = Angle(p1, {x3, y3});
  if (a2 < a1) a2 += 360;
  const std::string& text = shownText;
  WriteArcDimension(p1, a1, a2, static_cast<float>(std::hypot(x4 - x1, y4 - y1)), text, s, ArcLayout{});
}

// The centre is computed from the four points; the arc starts at the angle of P1, ends at that of
// P3 and takes its radius from P1. The extension lines follow here because the shared routine
// leaves them out for this kind.
void ExportArcLengthDimensionAsPrimitives(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                          double y4, const std::string& shownText, const TDimensionStyle& s) {
  double cx = 0, cy = 0;
  ArcLengthCentre(cx, cy, x1, y1, x2, y2, x3, y3, x4, y4);
  const V c{cx, cy};
  double a1 = Angle(c, {x1, y1}), a2 = Angle(c, {x3, y3});
  if (a2 < a1) a2 += 360;
  const float r = static_cast<float>(std::hypot(x1 - cx, y1 - cy));
  const std::string& text = shownText;
  WriteArcDimension(c, a1, a2, r, text, s, ArcLayout{true});
  const uint8_t pen = gQzvObjPen;
  auto round = [](V p) { return V{std::nearbyint(p.x), std::nearbyint(p.y)}; };
  const V p1 = round({x1, y1}), p2 = round({x2, y2}), p3 = round({x3, y3}), p4 = round({x4, y4});
  for (const auto& [from, to] : {std::pair{p1, p2}, std::pair{p3, p4}}) {
    const double len = std::hypot(to.x - from.x, to.y - from.y);
    // Tested after the rounding, since two points less than a millimetre apart can become one and
    // then give no direction.
    if (len == 0) continue;
    const V u{(to.x - from.x) / len, (to.y - from.y) / len};
    const V a = round(to + s.ExtLineOverhang * u), b = round(to - s.ExtLineLength * u);
    WriteQzvDimensionLine(pen, a.x, a.y, b.x, b.y);
  }
}

void ExportLeaderDimensionAsPrimitives(uint8_t subKind, double x1, double y1, double x2, double y2, double x3,
                                       double y3, double x4, double y4, const std::string& shownText,
                                       const TDimensionStyle& s, const std::string& closingText) {
  const V p1{x1, y1}, p2{x2, y2}, p3{x3, y3}, p4{x4, y4};
  const uint8_t pen = gQzvObjPen;
  auto line = [&](V a, V b) { WriteQzvDimensionLine(pen, a.x, a.y, b.x, b.y); };
  // The text on the shoulder P3 P4, ending at P4 when the shoulder runs right;
  // the unit and text after behind tolerances as a text of their own (see
  // ExportDimensionAsPrimitives).
  const bool tolerances = !s.UpperTolerance.empty() || !s.LowerTolerance.empty();
  const std::string text = tolerances ? shownText : shownText + closingText;
  double O, P;
  TextBox(text, s.FontName, static_cast<int>(std::nearbyint(s.TextHeight * 1.38 * 100)), 0, O, P);
  const bool above = s.TextPosition == 0;
  // With P3.x = 10, P4.x = 40 and a text 12 wide the text starts at 28; on a shoulder running left
  // it starts at P4 itself.
  const double x = p3.x < p4.x ? p4.x - O : p4.x;
  const double y = above ? p3.y - 1.1 * P : p3.y - 0.5 * P;
  WriteQzvDimensionText(text, s.FontName, x, y, s.TextHeight, 0);
  // The tolerances behind the value, as the painter sets them.
  if (tolerances) {
    double Q, R;
    TextBox(s.UpperTolerance, s.FontName, static_cast<int>(std::nearbyint(s.ToleranceTextHeight * 1.38 * 100)), 0,
            Q, R);
    if (!s.UpperTolerance.empty()) {
      const bool raised = !s.LowerTolerance.empty() || !s.ToleranceNotRaised;
      const double uy = raised ? (above ? p3.y - 0.7 * P - 0.9 * R : p3.y - 0.9 * R)
                               : (above ? p3.y - 1.1 * P : p3.y - 0.7 * P);
      WriteQzvDimensionText(UpperToleranceShown(s), s.FontName, x + O, uy, s.ToleranceTextHeight, 0);
    }
    if (!s.LowerTolerance.empty())
      WriteQzvDimensionText(s.LowerTolerance, s.FontName, x + O, above ? p3.y - 0.7 * P : p3.y,
                            s.ToleranceTextHeight, 0);
    if (!closingText.empty())
      WriteQzvDimensionText(closingText, s.FontName, x + O + ToleranceWidth(s, 0), y, s.TextHeight, 0);
  }
  // The leader from the arrow point (the middle of P1 P2 for a length) to the knee.
  V a = subKind == 7 ? 0.5 * (p1 + p2) : p2;
  const double b = Angle(a, p3);
  // The leader starts gDimLeaderGap away from its point, and the terminator below is set at this
  // moved start as well.
  a = a + gDimLeaderGap * Dir(b);
  line(a, p3);
  // The shoulder, broken for a text on it.
  if (s.TextPosition != 1) {
    line(p3, p4);
  } else if (p3.x < p4.x) {
    // The shoulder stops where the text begins: from 10 to 28 in the example above. A text as wide
    // as the shoulder or wider leaves no such place, and the line then runs through to P4.
    line(p3, {x > p3.x && x < p4.x ? x : p4.x, p3.y});
  } else if (p4.x < p3.x) {
    const double end = x + O;
    line(p3, {end > p4.x && end < p3.x ? end : p4.x, p3.y});
  }
  WriteQzvDimensionTerminator(s.Terminator, s.TerminatorSize, b, a, true);
}

// Fetches the points and the kind of dimension i, then lets the text function of that kind format
// the value. The comparisons with <= depend on the numeric order of the kDim constants, so a new
// kind has to be fitted into that order.
TDimensionShownText DimensionTextAsShown(int32_t i, double scale) {
  TDimensionCall call;
  call.u = 1.0;
  call.scale = scale;
  uint8_t kind = 0;
  GetDimensionData(i, 0.0, 0.0, call.x[0], call.y[0], call.x[1], call.y[1], call.x[2], call.y[2], call.x[3],
                   call.y[3], kind);
  call.subKind = kind;
  std::string text;
  // The unit and the text after, which the painters write behind the value
  // and its tolerances (the angles have their text after in the value).
  bool closing = true;
  if (kind <= kDimRadius) {
    text = LinearDimensionText(call);
  } else if (kind <= kDimLeaderDiameter) {
    text = LeaderDimensionText(call);
  } else if (kind == kDimAngleSymbol || kind == kDimAngleArc) {
    text = AngleDimensionText(call);
    closing = false;
  } else if (kind == kDimArcLength) {
    // A value text set by hand stands alone, without unit and text after.
    closing = gDimValueText.empty();
    text = ArcLengthDimensionText(call);
  } else {
    text = LevelMarkValueText(call);
  }
  TDimensionShownText shown{text, closing ? DimensionClosingText() : std::string()};
  // Blanks at the end draw nothing.
  auto trimEnd = [](std::string& t) {
    // base() of the last character that is no blank points just behind it, so the erase takes the
    // trailing blanks only, or the whole string if it is all blanks.
    t.erase(std::find_if(t.rbegin(), t.rend(), [](char c) { return c != ' '; }).base(), t.end());
  };
  trimEnd(shown.closing);
  // Blanks at the end of the value stay when a closing text follows, since they separate the two.
  if (shown.closing.empty()) trimEnd(shown.value);
  return shown;
}
