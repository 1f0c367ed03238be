// Dimension label geometry: where the value text of a dimension lies and how
// large it is, for the selection extents, the area selection and the pick
// that grabs a label.
//
// The linear and angle routines work in label units: world / gZoom rounded
// (the pixels of the current zoom without the view origin); the font is
// measured in the same units and every point is multiplied by gZoom again as
// it leaves. The level-mark routine works in whole world millimetres. Every
// rounding is to the nearest whole number, halves to even.
#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/dimformat.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/textmeasure.h"
#include "state/settings.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "kernel/trig.h"

namespace {

struct Pt {
  double x = 0.0;
  double y = 0.0;
};
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(Pt a, double s) { return {a.x * s, a.y * s}; }
bool operator==(Pt a, Pt b) { return a.x == b.x && a.y == b.y; }

double R(double v) { return static_cast<double>(platform::Round(v)); }
Pt R(Pt p) { return {R(p.x), R(p.y)}; }

// Directions for an angle t in degrees, counter-clockwise on the sheet with
// y growing downwards: dir along t, down its right-hand normal.
Pt Dir(float t) { return {CosDeg(t), -SinDeg(t)}; }
Pt Down(float t) { return {SinDeg(t), CosDeg(t)}; }
Pt Up(float t) { return {-SinDeg(t), -CosDeg(t)}; }

Pt LabelUnits(double x, double y) { return {R(x / gZoom), R(y / gZoom)}; }

void AddWorld(Pt p) { AddPointToSelectionExtents(p.x, p.y); }
void AddLabel(Pt p) { AddPointToSelectionExtents(p.x * gZoom, p.y * gZoom); }

float Angle(Pt from, Pt to) {
  float a = 0.0f;
  SegmentAngleUnrotated(a, from.x, from.y, to.x, to.y);
  return a;
}

// The label never reads upside down: between 90 and 271 degrees (271, not
// 270) it is turned by 180.
float Upright(float a) { return a > 90.0f && a < 271.0f ? a + 180.0f : a; }

// The label font's height: 1.38 times the text height, in label units or in
// millimetres, at least 1.
int LabelFontHeight(bool labelUnits) {
  double h = 1.38 * DimensionWorkingSet.TextHeight;
  if (labelUnits) h /= gZoom;
  return static_cast<int>(std::max<int64_t>(1, platform::Round(h)));
}

platform::TextSize MeasureLabel(const std::string& text, int height, float angle) {
  platform::FontSpec font;
  font.face = DimensionWorkingSet.FontName;
  font.height = -height;
  font.weight = 400;
  font.escapement = static_cast<int>(platform::Round(10.0 * angle));
  return MeasureText(font, text);
}

// The measured length of P1P2 in ten-thousandths of the length unit.
int64_t MeasuredLength(double x1, double y1, double x2, double y2, double unitFactor) {
  const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  return platform::Round(length * unitFactor * gDrawingScale * 10000.0);
}

// The text of a measured length: decimal for metric units and the decimal
// option, imperial fractions otherwise.
std::string LengthText(int64_t v) {
  const TDimensionStyle& w = DimensionWorkingSet;
  if (gUnitIndex < 5 || w.ImperialDecimal == 1)
    return platform::FloatToText(static_cast<double>(RoundToDecimals(v, w.Decimals)) / 10000.0);
  return FormatLengthFraction(v);
}

// The number of a typed level value, read with the system's separator.
double ReadLevelValue(const std::string& s) {
  double v = 0.0;
  if (!platform::TryStrToFloat(s, v)) throw platform::NumberFormatError(s);
  return v;
}

// The value text of a level mark with its sign. forOutline: the rules of the
// pick outline (always exactly d decimals, no separator exchange).
std::string LevelMarkText(double x1, double y1, double x2, double y2, bool forOutline) {
  const TDimensionStyle& w = DimensionWorkingSet;
  int d = w.Decimals;
  const bool valueText = !gDimValueText.empty();
  std::string s;
  if (valueText) {
    s = gDimValueText;
    if (auto minus = s.find('-'); minus != std::string::npos) s = s.substr(minus + 1);
    if (auto plus = s.find('+'); plus != std::string::npos) s = s.substr(plus + 1);
    int64_t v = platform::Round(ReadLevelValue(s) * 10000.0);
    if (!forOutline && w.NoTrailingZeros == 1) {
      v = RoundToDecimals(v, d);
      s = platform::FloatToText(static_cast<double>(v) / 10000.0);
    } else if (d >= 0 && d <= 3) {
      s = platform::FloatToTextFixed(static_cast<double>(v) / 10000.0, d, '.');
    }
  } else {
    // A setting of 5 and more measures in centimetres. Only this label is
    // measured so: the program's length unit stays as it is.
    double unitFactor = gUnitFactor;
    int unitIndex = gUnitIndex;
    if (d >= 5) {
      d -= 5;
      unitFactor = 0.1;
      unitIndex = 2;
    }
    int64_t v = MeasuredLength(x1, y1, x2, y2, unitFactor);
    if (unitIndex < 5 || w.ImperialDecimal == 1) {
      if (!forOutline && w.NoTrailingZeros == 1) {
        v = RoundToDecimals(v, d);
        s = platform::FloatToText(static_cast<double>(v) / 10000.0);
      } else if (d >= 0 && d <= 3) {
        s = platform::FloatToTextFixed(static_cast<double>(v) / 10000.0, d, '.');
      }
    } else {
      s = FormatLengthFraction(v);
    }
  }
  if (y2 > y1) {
    s = "-" + s;
  } else if (y2 < y1) {
    s = "+" + s;
  } else if (valueText) {
    static const char* const kZero[] = {"±0", "±0.0", "±0.00", "±0.000", "±0.00"};
    s = d >= 0 && d <= 4 ? kZero[d] : "±0.00";
  } else {
    s = "±0.00";
  }
  return s;
}

// The point of the level-mark symbol: the foot F of P4 on the horizontal
// through P3, the symbol direction (up when P4 is level with or above P3),
// and the two base corners of a triangle of size S with its tip at F.
struct LevelSymbol {
  Pt foot, c1, c2;
};
LevelSymbol LevelSymbolAt(Pt p3, Pt p4, double size) {
  LevelSymbol s;
  s.foot = {p4.x, p3.y};
  const float a = Angle(s.foot, p4);
  const float sigma = a >= 0.0f && a <= 180.0f ? 90.0f : 270.0f;
  const Pt b1 = R(s.foot + Dir(sigma) * std::sqrt(size * size - (size / 2) * (size / 2)));
  s.c1 = R(b1 + Dir(sigma + 90.0f) * (size / 2));
  s.c2 = R(b1 + Dir(sigma - 90.0f) * (size / 2));
  return s;
}

bool ManualTextPosition() { return gDimPendingTextX != 0.0 || gDimPendingTextY != 0.0; }

// Steps shared by the linear box and the linear pick outline: whether the
// label is cramped, and its corner B (label units). a0 is the text angle
// before the turn, a after it; D the length of the dimension line.
struct LinearCorner {
  bool cramped = false;
  Pt b;
};
LinearCorner PlaceLinearLabel(uint8_t k, Pt p1, Pt p2, float a0, float a, double W, double H,
                              double D, double T) {
  const TDimensionStyle& w = DimensionWorkingSet;
  LinearCorner c;
  const bool arrows = w.Terminator == 0;
  c.cramped = w.TextRightWhenCramped == 1 && (arrows ? W >= D - 3 * T : W >= D - 1.5 * T);
  const Pt m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
  Pt M;
  if (!c.cramped)
    M = R(m - Dir(a) * (W / 2));
  else if (k == 6 && a0 > 90.0f && a0 < 271.0f)
    M = R(m - Dir(a) * ((D + 2 * T + 2 * W) / 2));
  else if (w.TextPosition == 1)
    M = R(m + Dir(a) * ((arrows ? D + 4 * T + 3 : D + 2 * T + 3) / 2));
  else
    M = R(m + Dir(a) * ((D + 3) / 2));
  switch (w.TextPosition) {
    case 0: c.b = R(M + Up(a) * (1.1 * H)); break;
    case 1: c.b = R(M + Up(a) * (0.5 * H)); break;
    case 2: c.b = R(M - Up(a) * (0.1 * H)); break;
    default: c.b = M; break;
  }
  if (ManualTextPosition())
    c.b = {R((gViewOriginX + gDimPendingTextX) / gZoom), R((gViewOriginY + gDimPendingTextY) / gZoom)};
  return c;
}

}  // namespace

void LinearLabelBox(uint8_t k, double X1, double Y1, double X2, double Y2, double X3, double Y3,
                    double X4, double Y4) {
  const TDimensionStyle& w = DimensionWorkingSet;
  const Pt p1 = LabelUnits(X1, Y1), p2 = LabelUnits(X2, Y2);
  const Pt p3 = LabelUnits(X3, Y3), p4 = LabelUnits(X4, Y4);
  const double T = w.TerminatorSize / gZoom;
  const double Ldim = w.DimLineOverhang / gZoom;
  const double Lover = w.ExtLineOverhang / gZoom;
  const double Llen = w.ExtLineLength / gZoom;
  if (k == 6) {
    AddWorld({X1, Y1});
    AddWorld({X2, Y2});
  }
  const double D = R(std::sqrt((p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y)));

  std::string text;
  if (!gDimValueText.empty()) {
    text = gDimValueText;
  } else {
    text = LengthText(MeasuredLength(X1, Y1, X2, Y2, gUnitFactor));
    if (k == 6 && w.RadiusPrefixR == 1) text = "R" + text;
    if (k == 5 && w.DiameterPrefixD == 1) text = "D" + text;
    if (k == 5 && w.DiameterSymbol == 1) text = "Ø" + text;
    if (w.PrefixM == 1) text = "M" + text;
    if (w.ApproxSign != 0) text = "~" + text;
    if (w.ShowUnit == 1) text += " " + gUnitName;
  }
  text += w.UpperTolerance;

  const float a0 = Angle({X1, Y1}, {X2, Y2});
  const float a = Upright(a0);
  const platform::TextSize size = MeasureLabel(text, LabelFontHeight(true), a);
  const double W = size.cx, H = size.cy;
  const LinearCorner c = PlaceLinearLabel(k, p1, p2, a0, a, W, H, D, T);
  const Pt B = c.b;
  gDimLabelX = B.x * gZoom;
  gDimLabelY = B.y * gZoom;

  const Pt C2 = R(B + Dir(a) * (1.1 * W));
  const Pt C3 = R(C2 + Down(a) * (1.1 * H));
  const Pt C4 = R(B + Down(a) * (1.1 * H));
  AddLabel(B);
  AddLabel(C2);
  AddLabel(C3);
  AddLabel(C4);

  const float line = Angle(p1, p2);
  if ((Ldim > 0 && k != 6) || (c.cramped && k == 6)) {
    if (k != 6) {
      AddLabel(R(p1 - Dir(line) * Ldim));
      AddLabel(R(p2 + Dir(line) * Ldim));
    } else {
      AddLabel(R(p2 + Dir(line) * (2 * T)));
      AddLabel(B);
    }
  }
  // Extension lines: the overhang beyond the dimension line and the length
  // towards the measured point.
  const auto extension = [&](Pt from, Pt to) {
    if (from == to) return;
    const float e = Angle(from, to);
    AddLabel(R(from - Dir(e) * Lover));
    AddLabel(R(from + Dir(e) * Llen));
  };
  extension(p1, p3);
  extension(p2, p4);
}

void LevelMarkLabelBox(uint8_t, double X1, double Y1, double X2, double Y2, double X3, double Y3,
                       double X4, double Y4) {
  const TDimensionStyle& w = DimensionWorkingSet;
  const Pt p3{R(X3), R(Y3)}, p4{R(X4), R(Y4)};

  std::string s = LevelMarkText(X1, Y1, X2, Y2, false);
  // The number takes the system's decimal separator.
  const char separator = platform::DecimalSeparator();
  if (separator == '.') {
    if (auto at = s.find(','); at != std::string::npos) s[at] = '.';
  } else if (auto at = s.find('.'); at != std::string::npos) {
    s[at] = ',';
  }
  if (!w.TextBefore.empty()) s = w.TextBefore + " " + s;

  const platform::TextSize size = MeasureLabel(s, LabelFontHeight(false), 0.0f);
  const double W = size.cx, H = size.cy;

  const bool triangle = w.LevelMarkStyle == 0;
  const double S = triangle ? w.LevelSymbolSize : w.LevelSymbolSize * 2 / 3;
  LevelSymbol sym = LevelSymbolAt(p3, p4, S);
  AddWorld(p3);
  if (triangle) AddWorld(sym.foot);
  if (triangle) {
    AddWorld(sym.c1);
    AddWorld(sym.c2);
  } else {
    sym.c2 = R(sym.foot);
    AddWorld(sym.c2 - Pt{1.5 * S, 1.5 * S});
    AddWorld(sym.c2 + Pt{1.5 * S, 1.5 * S});
  }
  Pt T = p4.y <= p3.y ? Pt{sym.c1.x, R(sym.c1.y - 1.1 * H)} : Pt{sym.c2.x, R(sym.c2.y + 1.1 * H)};
  if (ManualTextPosition())
    T = {R(gViewOriginX + gDimPendingTextX), R(gViewOriginY + gDimPendingTextY)};
  AddWorld(T);
  AddWorld({T.x + W, T.y});
}

void AngleLabelBox(uint8_t, double X1, double Y1, double X2, double Y2, double X3, double Y3,
                   double X4, double) {
  const TDimensionStyle& w = DimensionWorkingSet;
  const Pt C{R((gViewOriginX + gDimPendingTextX) / gZoom), R((gViewOriginY + gDimPendingTextY) / gZoom)};
  const double radius = R(X4 / gZoom);
  float a1 = Angle({X1, Y1}, {X2, Y2});
  float a2 = Angle({X1, Y1}, {X3, Y3});

  int64_t v = platform::Round(std::fabs(a2 - a1) * 10000.0);
  if (v > 1800000) {
    if (a2 < a1) a2 += 360.0f;
    v = platform::Round(std::fabs(a1 - a2) * 10000.0);
  }

  AddWorld({gViewOriginX + gDimPendingTextX, gViewOriginY + gDimPendingTextY});
  AddLabel(C + Dir(a1) * radius);
  AddLabel(C + Dir(a2) * radius);
  const float a3 = a2 < a1 ? a2 + 360.0f : a2;
  for (int64_t t = platform::Round(a1); t <= platform::Round(a3); ++t)
    AddLabel(C + Dir(static_cast<float>(t)) * radius);

  std::string text;
  if (!gDimValueText.empty()) {
    text = gDimValueText;
  } else {
    v = RoundToDecimals(v, w.Decimals);
    text = std::string(" ").append(platform::FloatToText(static_cast<double>(v) / 10000.0)).append(" ");
    if (w.DegreeSign == 1) text += "º";
    if (w.ApproxSign != 0) text = "~" + text;
  }

  // The text runs along the horizontal leg where the option asks for it.
  if (gHorizontalAngleText == 1 && (a2 == 0.0f || a2 == 180.0f || a2 == 360.0f) &&
      a1 != 0.0f && a1 != 180.0f)
    std::swap(a1, a2);

  const bool turned = a1 >= 90.0f && a1 <= 270.0f;
  const float e = turned ? a1 + 180.0f : a1;
  const platform::TextSize size = MeasureLabel(text, LabelFontHeight(true), e);
  const double W = size.cx, H = size.cy;

  const double d = R(radius / 10 * 6);
  Pt L0{R(C.x + d * CosDeg(a1)), R(C.y - d * SinDeg(a1))};
  Pt T;
  if (turned) {
    if (a1 > a2) L0 = R(L0 + Dir(a1 - 90.0f) * H);
    T = R(L0 + Dir(a1) * W);
  } else {
    T = a2 > a1 ? R(L0 + Dir(a1 + 90.0f) * H) : L0;
  }
  const Pt U = R(T + Dir(e) * (1.1 * W));
  AddLabel(T);
  AddLabel(U);
  AddLabel(R(U + Down(e) * (1.1 * H)));
  AddLabel(R(T + Down(e) * (1.1 * H)));
}

void ComputeDimensionLabelBox(uint8_t k, double X1, double Y1, double X2, double Y2, double X3,
                              double Y3, double X4, double Y4) {
  const TDimensionStyle& w = DimensionWorkingSet;
  Pt outline[4];
  if (k <= 11) {
    const Pt p1 = LabelUnits(X1, Y1), p2 = LabelUnits(X2, Y2);
    const double T = w.TerminatorSize / gZoom;
    // The dimension line's length from the world points; 0 where it cannot be had.
    const double length = std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1));
    const double scaled = std::nearbyint(std::nearbyint(length) / gZoom);
    const double D = std::isfinite(scaled) ? scaled : 0.0;

    std::string text;
    if (!gDimValueText.empty()) {
      text = gDimValueText + w.UpperTolerance;
    } else {
      std::string value = LengthText(MeasuredLength(X1, Y1, X2, Y2, gUnitFactor));
      std::string prefix;
      if (w.PrefixM == 1) prefix += "M";
      if (k == 5 && w.DiameterSymbol == 1) prefix += "Ø";
      if (k == 5 && w.DiameterPrefixD == 1) prefix += "D";
      if (k == 6 && w.RadiusPrefixR == 1) prefix += "R";
      if (w.ApproxSign != 0) prefix += "~";
      text = w.TextBefore + " " + prefix + value;
      if (w.ShowUnit == 1 && w.Decimals != 4) text += " " + gUnitName;
      text += " " + w.TextAfter + w.UpperTolerance;
    }
    const float a0 = std::trunc(Angle({X1, Y1}, {X2, Y2}));
    const float a = Upright(a0);
    const platform::TextSize size = MeasureLabel(text, LabelFontHeight(true), a);
    const double W = size.cx, H = size.cy;
    const Pt B = PlaceLinearLabel(k, p1, p2, a0, a, W, H, D, T).b;
    gDimLabelX = B.x * gZoom;
    gDimLabelY = B.y * gZoom;
    const Pt B2 = R(B + Dir(a) * (1.1 * W));
    outline[0] = B;
    outline[1] = B2;
    outline[2] = R(B2 + Down(a) * (1.1 * H));
    outline[3] = R(B + Down(a) * (1.1 * H));
  } else {
    const Pt p3 = LabelUnits(X3, Y3), p4 = LabelUnits(X4, Y4);
    std::string s = LevelMarkText(X1, Y1, X2, Y2, true);
    std::string prefix;
    if (w.PrefixM == 1) prefix += "M";
    if (w.ApproxSign != 0) prefix += "~";
    s = w.TextBefore + " " + prefix + s;
    if (w.ShowUnit == 1 && w.Decimals != 4) s += " " + gUnitName;
    s += " " + w.TextAfter;
    const platform::TextSize size = MeasureLabel(s, LabelFontHeight(true), 0.0f);
    const double W = size.cx, H = size.cy;
    const LevelSymbol sym = LevelSymbolAt(p3, p4, w.LevelSymbolSize / gZoom);
    Pt T = p4.y <= p3.y ? Pt{sym.c1.x, R(sym.c1.y - 1.1 * H)} : Pt{sym.c2.x, R(sym.c2.y + 0.1 * H)};
    if (ManualTextPosition())
      T = {R((gViewOriginX + gDimPendingTextX) / gZoom), R((gViewOriginY + gDimPendingTextY) / gZoom)};
    outline[0] = T;
    outline[1] = {R(T.x + 1.1 * W), T.y};
    outline[2] = {R(T.x + 1.1 * W), R(T.y + 1.1 * H)};
    outline[3] = {T.x, R(T.y + 1.1 * H)};
  }
  for (int n = 0; n < 4; ++n) {
    gPointX[n + 1] = outline[n].x * gZoom;
    gPointY[n + 1] = outline[n].y * gZoom;
  }
  gPointX[5] = gPointX[1];
  gPointY[5] = gPointY[1];
  gPointCount = 5;
}
