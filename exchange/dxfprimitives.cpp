// The small record writers that the DXF export's explosions and the
// line-end markers use; they append to the file the QZV writer has open and
// share its change-only attribute state.
#include <cmath>
#include <string>

#include "exchange/qzv.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "platform/codepage.h"
#include "state/export.h"
#include "state/pens.h"

namespace {

constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

// The stream pointer is dereferenced unchecked, so gQzvStream must be set before a writer here is
// called.
std::ostream& Out() { return *gQzvStream; }
void Line(const std::string& s) { Out() << s << "\r\n"; }
void Int(long v) { Line(std::to_string(v)); }
void Real(double v) { Line(QzvRealText(v)); }
// Rounded to 4 decimals, halves to the even neighbour.
double Round4(double v) { return std::nearbyint(v * 10000.0) / 10000.0; }
void Real4(double v) { Real(Round4(v)); }

// The pen comes from the caller, the line style from the shared gQzvObjLineStyle. A P or S record
// goes out only when the value differs from the last one written, so code that writes such a
// record elsewhere must update gQzvLastPen or gQzvLastStyle too.
void PenAndStyle(uint8_t pen) {
  if (pen != gQzvLastPen) {
    Line("P");
    Int(pen);
    gQzvLastPen = pen;
  }
  if (gQzvObjLineStyle != gQzvLastStyle) {
    Line("S");
    Int(gQzvObjLineStyle);
    gQzvLastStyle = static_cast<int8_t>(gQzvObjLineStyle & 0xFF);
  }
}

}  // namespace

// Writes the bare segment without rounding to 4 decimals; pen, style and colour must already be in
// force.
void WriteQzvLine(double x1, double y1, double x2, double y2) {
  Line("L");
  Real(x1);
  Real(y1);
  Real(x2);
  Real(y2);
}

void WriteQzvDimensionLine(uint8_t pen, double x1, double y1, double x2, double y2) {
  PenAndStyle(pen);
  Line("L");
  Real4(x1);
  Real4(y1);
  Real4(x2);
  Real4(y2);
}

// Takes the style as an argument instead of from the object. The attribute records go before the L
// record, so a run of lines with the same pen, style and colour writes them just once.
void WriteQzvHatchLine(uint8_t pen, int8_t style, double x1, double y1, double x2, double y2, int32_t colour) {
  if (pen != gQzvLastPen) {
    Line("P");
    Int(pen);
    gQzvLastPen = pen;
  }
  if (style != gQzvLastStyle) {
    Line("S");
    Int(style);
    gQzvLastStyle = style;
  }
  if (colour != gQzvLastColour) {
    Line("C");
    Int(colour);
    gQzvLastColour = colour;
  }
  WriteQzvLine(x1, y1, x2, y2);
}

void WriteQzvDimensionText(const std::string& text, const std::string& fontName, double x, double y,
                           double height, double angle) {
  std::string t = platform::Utf8ToCp1252(text);
  // Sized after the conversion, so there is one style digit per code page byte: "ö" is two bytes
  // in UTF-8 but gets one digit.
  std::string style(t.size(), '0');
  Line("D");
  Real4(x);
  Real4(y);
  Real4(height);
  Line("1000");
  Real4(angle);
  Line(platform::Utf8ToCp1252(fontName));
  Line("0");
  Line("1");
  if (t == "G") {
    t = "G ";
    style += "0";
  }
  // The first carriage return goes together with the style digit at its index, which keeps both
  // strings equally long.
  const std::size_t cr = t.find('\r');
  if (cr != std::string::npos) {
    t.erase(cr, 1);
    if (cr < style.size()) style.erase(cr, 1);
  }
  Line(t);
  Line(style);
}

// A circular arc without rotation becomes a B record, another arc an F polygon. Both ways fill
// gPointX and gPointY from index 1, overwriting what they held.
void WriteQzvArc(uint8_t pen, uint8_t closed, double cx, double cy, double rx, double ry, double startAngle,
                 double endAngle, float rotation, const std::string& hatchName, uint8_t outline) {
  PenAndStyle(pen);
  bool byB = false;
  if (std::fabs(rx - ry) < 0.00001 && rotation == 0.0f) {
    if (hatchName.empty() || outline == 1) {
      Line("B");
      Real4(cx);
      Real4(cy);
      Real4(rx);
      Real4(ry);
      Real4(startAngle);
      Real4(endAngle);
      Real4(rotation);
    }
    byB = true;
  }
  const double rr = rotation * kRadPerDeg;
  // The sine is negated because y grows downwards: with rotation 0, angle 90 gives (cx, cy - ry).
  // Rotation turns the same way, so angle 0 with rotation 90 gives (cx, cy - rx).
  auto point = [&](double a, double& X, double& Y) {
    const double px = std::cos(a * kRadPerDeg) * rx, py = -std::sin(a * kRadPerDeg) * ry;
    X = cx + std::cos(rr) * px + std::sin(rr) * py;
    Y = cy - std::sin(rr) * px + std::cos(rr) * py;
  };
  const double sweep = endAngle - startAngle;
  const bool drawnSides = byB && (hatchName.empty() || outline == 1);
  int n = 0;
  double sx, sy;
  point(startAngle, sx, sy);
  // A closed partial arc is a sector: its polygon starts at the centre, and beside a B record its
  // two radii are written as lines.
  if (closed == 1 && sweep != 360) {
    ++n;
    gPointX[n] = cx;
    gPointY[n] = cy;
    if (drawnSides) WriteQzvLine(cx, cy, sx, sy);
  }
  ++n;
  gPointX[n] = sx;
  gPointY[n] = sy;
  // Up to a full turn no step exceeds 10 degrees; a sweep of 90 gives 18 steps of 5.
  double step = sweep < 90 ? sweep / 9 : sweep < 180 ? sweep / 18 : sweep < 270 ? sweep / 27 : sweep / 36;
  if (gDxfExportFineArcs) step /= 10;
  // A sweep of zero or less adds no points between the two ends. Otherwise the loop stops one step
  // short of endAngle, which is added below. Its cap leaves n at 360 at most, so the end point and
  // a closing point reach index 362.
  if (step > 0) {
    double a = startAngle;
    do {
      a += step;
      ++n;
      point(a, gPointX[n], gPointY[n]);
    } while (endAngle - step > a && n + 1 <= 360);
  }
  ++n;
  point(endAngle, gPointX[n], gPointY[n]);
  if (outline == 1 || !hatchName.empty()) {
    if (closed == 1 && sweep != 360) {
      if (drawnSides) WriteQzvLine(gPointX[n], gPointY[n], cx, cy);
      ++n;
      gPointX[n] = cx;
      gPointY[n] = cy;
    } else if (sweep == 360) {
      ++n;
      gPointX[n] = gPointX[1];
      gPointY[n] = gPointY[1];
    }
  }
  if (!byB) {
    Line("F");
    Int(n);
    for (int k = 1; k <= n; ++k) {
      Real4(gPointX[k]);
      Real4(gPointY[k]);
    }
  }
  // Hatch lines of an exploded arc need the renderer's area filler, which
  // the export does not reach from here; the outline stands for the area.
  gQzvLastColour = -1;
  // 127 stands for no known state, so the next pen or style other than 127 is written out again.
  gQzvLastPen = 127;
  gQzvLastStyle = 127;
}

// Code 0 means no marker. A pen above 24 takes its marker size from width 0.
void ExportLineEndMarkers(uint8_t startCode, uint8_t endCode, double x1, double y1, double x2, double y2,
                          uint8_t pen) {
  const bool dxf = gDxfExportMode != 0;
  // The size comes from the line's own pen.
  const double r = 2.0 * gPenWidths[pen <= 24 ? pen : 0] / 10000.0;
  float theta = 0.0f;
  SegmentAngleUnrotated(theta, x1, y1, x2, y2);
  auto solid = [] {
    if (gQzvLastStyle != 1) {
      Line("S");
      Int(1);
      gQzvLastStyle = 1;
    }
  };
  auto marker = [&](uint8_t code, double ex, double ey, double wAngle, double nAngle) {
    const double wx = std::cos(wAngle * kRadPerDeg), wy = -std::sin(wAngle * kRadPerDeg);
    const double nx = std::cos(nAngle * kRadPerDeg), ny = -std::sin(nAngle * kRadPerDeg);
    struct P {
      double x, y;
    };
    // The point i radii along w and j along n from the line end. With r = 2, the end at (10, 10),
    // wAngle 0 and nAngle 90, Q(1, 1) is (12, 8).
    auto Q = [&](int i, int j) { return P{ex + r * (i * wx + j * nx), ey + r * (i * wy + j * ny)}; };
    const P e{ex, ey};
    auto line = [&](P a, P b) { WriteQzvLine(a.x, a.y, b.x, b.y); };
    // For DXF the shape becomes its closed outline, the last point joined to the first; otherwise
    // an f record under style -1, which stays in force afterwards.
    auto filled = [&](std::initializer_list<P> pts) {
      if (dxf) {
        const P* first = pts.begin();
        for (const P* p = pts.begin(); p != pts.end(); ++p) line(*p, p + 1 == pts.end() ? *first : *(p + 1));
        return;
      }
      if (gQzvLastStyle != -1) {
        Line("S");
        Int(-1);
        gQzvLastStyle = -1;
      }
      Line("f");
      Int(static_cast<long>(pts.size()));
      for (const P& p : pts) {
        Real(p.x);
        Real(p.y);
      }
      Line("");
      Line("-1");
      Int(gQzvLastColour);
    };
    // Codes 6 to 10 are 1 to 5 with i negated, so they lie on the other side of the end point. An
    // unlisted code draws nothing.
    switch (code) {
      case 1: line(Q(1, 1), e), line(e, Q(1, -1)); break;
      case 2: filled({Q(1, 1), e, Q(1, -1)}); break;
      case 3: line(Q(2, 1), e), line(e, Q(2, -1)); break;
      case 4: filled({Q(2, 1), e, Q(2, -1)}); break;
      case 5: filled({Q(2, 1), e, Q(2, -1), Q(1, 0)}); break;
      case 6: line(Q(-1, 1), e), line(e, Q(-1, -1)); break;
      case 7: filled({Q(-1, 1), e, Q(-1, -1)}); break;
      case 8: line(Q(-2, 1), e), line(e, Q(-2, -1)); break;
      case 9: filled({Q(-2, 1), e, Q(-2, -1)}); break;
      case 10: filled({Q(-2, 1), e, Q(-2, -1), Q(-1, 0)}); break;
      case 11: line(Q(0, 1), Q(0, -1)); break;
      case 12: line(Q(-1, -1), Q(1, 1)); break;
      case 13: line(Q(-1, 1), Q(1, -1)), line(Q(1, 1), Q(-1, -1)); break;
      case 14: filled({Q(1, 1), Q(-1, 1), Q(-1, -1), Q(1, -1)}); break;
      case 15: filled({Q(0, 1), Q(-1, 0), Q(0, -1), Q(1, 0)}); break;
      case 16:
        if (dxf) {
          // Equal radii and no rotation make this a B record; the call also resets the remembered
          // pen, style and colour.
          WriteQzvArc(pen, 0, ex, ey, r, r, 0, 360, 0.0f, "", 0);
        } else {
          if (gQzvLastStyle != -1) {
            Line("S");
            Int(-1);
            gQzvLastStyle = -1;
          }
          Line("b");
          Real(ex);
          Real(ey);
          Real(r);
          Real(r);
          Line("0");
          Line("360");
          Line("0");
          Line("");
          Line("-1");
          Int(gQzvLastColour);
        }
        break;
      default:
        break;
    }
  };
  solid();
  if (startCode != 0) marker(startCode, x1, y1, theta, theta + 90);
  if (endCode != 0) {
    // Needed again because a filled or round start marker leaves another style behind. Both angles
    // are a half turn from the start marker's, so the same code points the opposite way here.
    solid();
    marker(endCode, x2, y2, theta - 180, theta - 90);
  }
}
