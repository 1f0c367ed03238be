// Glyph patterns of styled lines: cell size, reference points and the figures
// each cell code draws.
#include "render/glyphs.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace {

int RoundGlyph(double v) { return static_cast<int>(platform::Round(v)); }
QPoint RP(double x, double y) { return QPoint(RoundGlyph(x), RoundGlyph(y)); }

// Reference points of a cell, relative to its centre.
struct TCellPoints {
  // Entry 0 stays unused so that the indexes match the numbering.
  QPoint P[9];  // P[1]..P[8]: ahead, ahead left, left, behind left, behind, behind right, right, ahead right
  // Hp and Hm lie half a cell ahead and behind, Np and Nm half a cell to the left and right. A1 to
  // A4 are the corners of a box half a cell along and a full cell across. K1 and K2 stay at the
  // centre except in styles 120 and 121.
  QPoint Hp, Hm, Np, Nm, A1, A2, A3, A4, K1, K2;
  QPoint T[18];  // crown points (styles 120 and 121 only)
};

// Computes the points from the unit direction (fx, fy), so the figures turn with the line. For S =
// 4 and travel to the right, P[1] is (4, 0), P[2] is (4, -4), P[3] is (0, -4) and P[7] is (0, 4).
TCellPoints CellPoints(int S, double fx, double fy, int style) {
  TCellPoints c;
  const double nx = fy, ny = -fx;  // a quarter turn to the left of travel (y grows downwards)
  c.P[1] = RP(S * fx, S * fy);
  c.P[2] = RP(S * (fx + nx), S * (fy + ny));
  c.P[3] = RP(S * nx, S * ny);
  c.P[4] = RP(S * (nx - fx), S * (ny - fy));
  c.P[5] = RP(-S * fx, -S * fy);
  c.P[6] = RP(-S * (fx + nx), -S * (fy + ny));
  c.P[7] = RP(-S * nx, -S * ny);
  c.P[8] = RP(S * (fx - nx), S * (fy - ny));
  const double h = S / 2.0;
  c.Hp = RP(h * fx, h * fy);
  c.Hm = RP(-h * fx, -h * fy);
  c.Np = RP(h * nx, h * ny);
  c.Nm = RP(-h * nx, -h * ny);
  // These add points that are already rounded, so the box sides line up exactly with the pixels of
  // P[3], P[7], Hp and Hm.
  c.A1 = c.P[3] + c.Hp;
  c.A2 = c.P[3] + c.Hm;
  c.A3 = c.P[7] + c.Hm;
  c.A4 = c.P[7] + c.Hp;
  if (style == 120 || style == 121) {
    c.K1 = c.Hp + c.Nm;
    c.K2 = c.Nm - c.P[1];
    // The crown is an upright ellipse; only its starting point turns with f = (sin phi, cos phi).
    const double wx = c.Np.x() - S / 5.0 * fx + S * nx;
    const double wy = c.Np.y() - S / 5.0 * fy + S * ny;
    const double phi = std::atan2(fx, fy);
    // The 18 points are 20 degrees apart and stop at 340, so the first one is not repeated.
    for (int k = 0; k < 18; ++k) {
      const double a = phi + k * 20.0 * M_PI / 180.0;
      c.T[k] = RP(wx + 0.5 * S * std::sin(a), wy + 0.6 * S * std::cos(a));
    }
  }
  return c;
}

// Turns points relative to the cell centre into absolute ones and appends the figures to the
// caller's vector. It holds a reference to that vector, which must outlive it.
class FigureSink {
 public:
  FigureSink(std::vector<TGlyphFigure>& out, QPoint centre) : out_(out), c_(centre) {}
  void Line(QPoint a, QPoint b) { Poly({a, b}); }
  void Poly(std::initializer_list<QPoint> pts) { Add(TGlyphFigure::kPolyline, false, pts); }
  void Polygon(bool filled, std::initializer_list<QPoint> pts) { Add(TGlyphFigure::kPolygon, filled, pts); }
  void Crown(const QPoint* t, int from, int to) {
    TGlyphFigure f;
    f.kind = TGlyphFigure::kPolyline;
    // Both ends are included. Entries 0 to 11 make 12 points, exactly what TGlyphFigure can hold;
    // a longer range would run past its array.
    for (int k = from; k <= to; ++k) f.points[f.count++] = c_ + t[k];
    out_.push_back(f);
  }
  void Dot() {
    TGlyphFigure f;
    f.kind = TGlyphFigure::kDot;
    f.count = 1;
    f.points[0] = c_;
    out_.push_back(f);
  }
  void Circle(bool filled, int radius) {
    TGlyphFigure f;
    f.kind = TGlyphFigure::kCircle;
    f.filled = filled;
    f.radius = radius;
    f.count = 1;
    f.points[0] = c_;
    out_.push_back(f);
  }

 private:
  void Add(TGlyphFigure::Kind kind, bool filled, std::initializer_list<QPoint> pts) {
    TGlyphFigure f;
    f.kind = kind;
    f.filled = filled;
    // Nothing checks the count here, so a list passed in may have at most 12 points.
    for (QPoint p : pts) f.points[f.count++] = c_ + p;
    out_.push_back(f);
  }
  std::vector<TGlyphFigure>& out_;
  QPoint c_;
};

// The figures of one cell code around centre C.
void CellFigures(uint16_t code, uint16_t prev, uint16_t next, int S, const TCellPoints& p,
                 QPoint C, std::vector<TGlyphFigure>& out) {
  FigureSink s(out, C);
  const QPoint O(0, 0);
  // Bit 0 alone is the dot. Together with other bits it selects a variant: filled instead of
  // outlined shapes, or a shorter or displaced stroke.
  const bool variant = code & 0x1;
  if (code == 1) s.Dot();
  if (code & 0x2) {
    // A full stroke runs from P[5] to P[1], which is 2 S and thus joins up with the next cell.
    // Beside a neighbour with 0x4000 it stops half a cell from the centre on that side.
    if (variant) s.Line(p.Hp, p.Hm);
    else if (prev & 0x4000) s.Line(p.Hm, p.P[1]);
    else if (next & 0x4000) s.Line(p.P[5], p.Hp);
    else s.Line(p.P[5], p.P[1]);
  }
  if (code & 0x4) s.Line(p.P[3], p.P[7]);
  if (code & 0x8) s.Line(p.P[2], p.P[6]);
  if (code & 0x10) s.Line(p.P[4], p.P[8]);
  if (code & 0x20) s.Polygon(variant, {p.P[4], p.P[2], p.P[8], p.P[6]});
  if (code & 0x40) s.Polygon(variant, {p.P[3], p.P[1], p.P[7], p.P[5]});
  if (code & 0x80) s.Circle(variant, S);

  // Without 0x4000 the bits 0x100 to 0x2000 are independent strokes. With it, 0x1000 and 0x2000
  // choose among three sets of figures for the bits 0x100 to 0x800, so 0x4100, 0x5100 and 0x6100
  // draw different things. If both are set, 0x1000 wins.
  if (!(code & 0x4000)) {
    if (code & 0x100) s.Line(p.P[4], p.P[2]);
    if (code & 0x200) s.Line(p.P[6], p.P[8]);
    if (code & 0x400) s.Line(p.P[3], O);
    if (code & 0x800) {
      if (variant) s.Line(p.A2, p.A3);
      else s.Line(p.A1, p.A4);
    }
    if (code & 0x1000) s.Poly({p.Np, p.Hp, p.Nm});
    if (code & 0x2000) s.Line(p.A3, p.A1);
  } else if (!(code & 0x1000) && !(code & 0x2000)) {
    if (code & 0x100) {
      s.Poly({p.A1, p.A2, p.A3, p.A4});
      s.Line(p.Hm, p.Hp);
    }
    if (code & 0x200) {
      s.Line(p.P[3], p.P[7]);
      s.Line(p.A2, p.A1);
    }
    if (code & 0x400) s.Poly({p.A1, p.A2, p.A3, p.A4, p.Hp, O});
    if (code & 0x800) {
      s.Line(p.P[6], p.P[8]);
      s.Line(p.P[7], p.P[5]);
      s.Line(p.P[7], p.A2);
      s.Line(p.P[7], p.Hp);
    }
  } else if (code & 0x1000) {
    if (code & 0x100) {
      s.Line(p.P[6], p.P[8]);
      s.Line(p.A3, p.P[5]);
      s.Line(p.P[7], p.A1);
    }
    if (code & 0x200) {
      s.Line(p.P[6], p.P[8]);
      s.Line(p.A3, p.P[5]);
      s.Line(p.A4, p.P[2]);
      // Entries 0 to 11 cover 220 degrees of the crown. The points exist for styles 120 and 121;
      // in other styles they all coincide with the centre.
      s.Crown(p.T, 0, 11);
    }
    if (code & 0x400) {
      s.Line(p.P[6], p.P[8]);
      s.Line(p.A3, p.P[4]);
      s.Line(p.A4, O);
      s.Crown(p.T, 2, 9);
    }
    if (code & 0x800) {
      s.Line(p.P[6], p.P[8]);
      s.Line(p.P[7], p.K2);
      // The polyline passes through P[7] twice, so one figure draws two strokes from the same
      // point.
      s.Poly({p.P[7], p.Hm, p.P[7], p.K1});
    }
  } else {  // 0x4000 with 0x2000, without 0x1000
    if (code & 0x100) {
      s.Line(p.P[6], p.P[8]);
      s.Line(p.A3, p.K2);
      s.Line(p.P[7], p.Hp);
    }
    if (code & 0x200) {
      s.Line(p.P[6], p.P[8]);
      s.Line(p.A3, p.P[1]);
    }
    if (code & 0x400) {
      s.Line(p.P[6], p.P[8]);
      s.Line(p.P[7], p.Hm);
      s.Line(p.A4, p.Nm);
    }
  }
}

}  // namespace

// Returns half the distance between cells, since WalkGlyphs places them 2 S apart.
int GlyphCellSize(int style, bool ownSize, double sizeMm, int penPixels, bool preview, double zoom) {
  double s;
  if (style <= 32 && ownSize && zoom > 0) {
    // An own size of 3 at a zoom of 0.1 gives S = 15 and a cell every 30 pixels. A zoom of 0 or
    // less falls through to the pen width.
    s = sizeMm * 0.5 / zoom;
  } else if (preview) {
    s = (style >= 91 && style <= 94 ? 2.0 : 5.0) * penPixels;
  } else {
    s = 2.0 * penPixels;
  }
  // A cell of no size (or a broken one from a pattern file) would never advance.
  if (!(s >= 0.5)) return 1;
  // The cap comes before the rounding, so an enormous size still fits an int.
  return static_cast<int>(platform::Round(std::min(s, 1.0e6)));
}

// Walks the cell centres from p1 at distances S, 3 S, 5 S and so on, and hands those near the
// visible part to CellFigures. The direction is constant, so one set of cell points serves the
// whole segment.
void WalkGlyphs(QPoint p1, QPoint p2, int style, int S, bool preview, const TGlyphCodes& codes,
                const QRect& visible, std::vector<TGlyphFigure>& figures) {
  if (S < 1) S = 1;
  const double x1 = p1.x(), y1 = p1.y();
  const double dx = p2.x() - x1, dy = p2.y() - y1;
  const double exact = std::hypot(dx, dy);
  // A segment of no length keeps this default direction, but L is then 0 and no cell is placed.
  double fx = 1, fy = 0;
  if (exact > 0) {
    fx = dx / exact;
    fy = dy / exact;
  }
  const double L = static_cast<double>(platform::Round(exact));
  const TCellPoints pts = CellPoints(S, fx, fy, style);

  // These styles sit one cell to the right or left of the line instead of on it. The preview keeps
  // them centred.
  QPoint shift(0, 0);
  if (!preview) {
    if (style == 100 || style == 102 || style == 122 || style == 124) shift = pts.P[7];
    if (style == 120 || style == 121 || style == 123) shift = pts.P[3];
  }

  // A cell's figures stay within 3 S of its place on the segment.
  const QRect reach = visible.adjusted(-3 * S, -3 * S, 3 * S, 3 * S);
  // lo and hi are distances from p1 between which cells can be visible. Each clip call narrows
  // them for one axis.
  double lo = 0, hi = L;
  {
    auto clip = [&](double p, double dir, double minV, double maxV) {
      // A line parallel to this axis limit has no crossing with it: it lies either wholly inside
      // or wholly outside.
      if (dir == 0) return p >= minV && p <= maxV;
      double a = (minV - p) / dir, b = (maxV - p) / dir;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
      return lo <= hi;
    };
    if (!clip(x1, fx, reach.left(), reach.right()) || !clip(y1, fy, reach.top(), reach.bottom())) return;
  }

  // The codes repeat after the first end mark, or after all twelve.
  int endMark = 0;
  for (int k = 1; k <= 12; ++k) {
    if (codes.code[k - 1] & 0x8000) {
      endMark = k;
      break;
    }
  }
  if (endMark == 1) return;  // a pattern that ends before its first cell draws nothing
  // An end mark in place 5 gives a period of 4 cells.
  const int period = endMark ? endMark - 1 : 12;
  auto codeAt = [&](int k) -> uint16_t { return codes.code[k - 1]; };

  double t = S;
  int k = 1;
  uint16_t prev = 0;
  // Skip whole periods of cells that lie before the visible part.
  const int64_t firstCell = static_cast<int64_t>(std::floor((lo - S) / (2.0 * S)));
  // Rounding down to whole periods keeps k at 1 and the pattern in phase. With S = 5, lo = 205 and
  // a period of 4, cell 20 is the first of interest, so 5 periods are skipped and t starts at 205.
  const int64_t skipPeriods = firstCell > 0 ? firstCell / period : 0;
  if (skipPeriods > 0) {
    t = S + 2.0 * S * static_cast<double>(skipPeriods * period);
    // The first cell after the skip must see the same previous cell as in a full walk, which is
    // the last one of the period.
    if (codes.wordCodes) prev = codeAt(period);
  }

  while (t < L && t <= hi) {
    const uint16_t code = codeAt(k);
    if (code & 0x8000) {
      // t does not advance here. The loop still ends because a mark in the first place has
      // returned above.
      k = 1;  // the pattern restarts at the same place
      continue;
    }
    if (t >= lo) {
      const QPoint C = RP(x1 + t * fx, y1 + t * fy) + shift;
      const uint16_t next = codes.wordCodes ? codeAt(k % 12 + 1) : 0;
      CellFigures(code, codes.wordCodes ? prev : 0, next, S, pts, C, figures);
    }
    prev = code;
    k = k % 12 + 1;
    t += 2.0 * S;
  }
}

// Takes the direction for each cell, because it changes along a curved path, and computes the cell
// points anew. The sideways shift of WalkGlyphs is not applied, so C must already be the final
// centre.
void AppendGlyphCell(uint16_t code, uint16_t prev, uint16_t next, int S, double fx, double fy, int style,
                     QPoint C, std::vector<TGlyphFigure>& figures) {
  CellFigures(code, prev, next, std::max(S, 1), CellPoints(std::max(S, 1), fx, fy, style), C, figures);
}
