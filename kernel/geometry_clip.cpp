// Clipping of segments and polygons to rectangles, and the area and length of
// outlines in real units (world lengths times the layer scale and the unit
// factor). The polygon routines work on the first point buffer and may change it.
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "state/attributes.h"
#include "platform/messages.h"

namespace {

// Stands for an infinite parameter in the polygon clipper.
constexpr double kInfinity = 17523.6;

// Puts the effective scale into gDrawingScale while an area or length is
// computed, and the previous value back afterwards.
class DrawingScaleOverride {
 public:
  explicit DrawingScaleOverride(double scale) : saved_(gDrawingScale) { gDrawingScale = scale; }
  ~DrawingScaleOverride() { gDrawingScale = saved_; }
  DrawingScaleOverride(const DrawingScaleOverride&) = delete;
  DrawingScaleOverride& operator=(const DrawingScaleOverride&) = delete;

 private:
  double saved_;
};

double RoundToThousandths(double v) { return std::nearbyint(v * 1000.0) / 1000.0; }

struct ClipPoint {
  double x, y;
};

// The polygon clipper's working list, kept between calls so that a redraw
// does not allocate it for every polygon. It grows as far as a result needs.
thread_local std::vector<ClipPoint> gClipPoints;

}  // namespace

void RectOutcode(uint8_t& code, double x, double y, double left, double top, double right,
                 double bottom) {
  code = 0;
  if (y > bottom) {
    code = 8;
  } else if (y < top) {
    code = 4;
  }
  if (x > right) {
    code += 2;
  } else if (x < left) {
    code += 1;
  }
}

bool ClipLineToRect(double& x1, double& y1, double left, double top, double right, double bottom,
                    double& x2, double& y2) {
  uint8_t c1, c2;
  RectOutcode(c1, x1, y1, left, top, right, bottom);
  RectOutcode(c2, x2, y2, left, top, right, bottom);
  // Each pass moves one end point onto a border line; a handful of passes
  // settles any segment. The bound only guards against values that are no number.
  for (int pass = 0; pass < 16; ++pass) {
    if (c1 == 0 && c2 == 0) return true;
    if ((c1 & c2) != 0) return false;
    const uint8_t c = c1 != 0 ? c1 : c2;
    double x, y;
    if (c & 8) {
      y = bottom;
      x = x1 + (x2 - x1) * (bottom - y1) / (y2 - y1);
    } else if (c & 4) {
      y = top;
      x = x1 + (x2 - x1) * (top - y1) / (y2 - y1);
    } else if (c & 2) {
      x = right;
      y = y1 + (y2 - y1) * (right - x1) / (x2 - x1);
    } else {
      x = left;
      y = y1 + (y2 - y1) * (left - x1) / (x2 - x1);
    }
    if (c == c1) {
      x1 = x;
      y1 = y;
      RectOutcode(c1, x1, y1, left, top, right, bottom);
    } else {
      x2 = x;
      y2 = y;
      RectOutcode(c2, x2, y2, left, top, right, bottom);
    }
  }
  return false;
}

void ClipSegmentAtRectEdges(double& x1, double& y1, double left, double top, double right,
                            double bottom, double& x2, double& y2) {
  bool first = true;
  auto take = [&](double X, double Y) {
    if (first) {
      x1 = X;
      y1 = Y;
      first = false;
    } else {
      x2 = X;
      y2 = Y;
    }
  };
  double X, Y;
  // An edge parallel to the line has no crossing (TryIntersectLines says so);
  // taking the (0, 0) of "none" for a crossing would move an end point there.
  if (TryIntersectLines(X, Y, x1, y1, x2, y2, left, top, right, top) && left < X && X < right)
    take(X, Y);
  if (TryIntersectLines(X, Y, x1, y1, x2, y2, left, bottom, right, bottom) && left < X &&
      X < right)
    take(X, Y);
  if (TryIntersectLines(X, Y, x1, y1, x2, y2, left, top, left, bottom) && top < Y && Y < bottom)
    take(X, Y);
  if (TryIntersectLines(X, Y, x1, y1, x2, y2, right, top, right, bottom) && top < Y && Y < bottom)
    take(X, Y);
}

namespace {

// Whether the n points lie within left..right, top..bottom (NaN does not),
// every point tested without a branch: a short loop of its own, so that its
// bounds stay in registers.
[[gnu::noipa]] bool AllWithin(const double* xs, const double* ys, int n, double left, double top, double right,
                                 double bottom) {
  bool all = true;
  for (int i = 0; i < n; ++i) all &= (xs[i] >= left) & (xs[i] <= right) & (ys[i] >= top) & (ys[i] <= bottom);
  return all;
}

}  // namespace

bool ClipPolygonToRect(int n, int& count, double xMin, double yMin, double xMax, double yMax) {
  if (n > kPointBufferSize) n = kPointBufferSize;  // the buffer holds no more
  std::vector<ClipPoint>& out = gClipPoints;
  out.clear();
  auto append = [&out](double x, double y) { out.push_back({x, y}); };

  // A polygon that lies inside the rectangle by a pixel or more (most areas
  // of a view): every edge ends inside, so the walk below would give each
  // edge's end point and nothing else, points 2..n. With the margin of 1
  // and coordinates within 2^40 the walk's quotients cannot round onto its
  // borders, so the result is the same; the points move down in place.
  {
    const double limit = 1099511627776.0;  // 2^40
    bool inside = n >= 2 && std::fabs(xMin) <= limit && std::fabs(xMax) <= limit && std::fabs(yMin) <= limit &&
                  std::fabs(yMax) <= limit;
    // A point within the rectangle's bounds lies within 2^40 as they do.
    if (inside) inside = AllWithin(&gPointX[1], &gPointY[1], n, xMin + 1, yMin + 1, xMax - 1, yMax - 1);
    if (inside) {
      std::memmove(&gPointX[1], &gPointX[2], sizeof(double) * static_cast<size_t>(n - 1));
      std::memmove(&gPointY[1], &gPointY[2], sizeof(double) * static_cast<size_t>(n - 1));
      gPointX[n] = gPointX[1];
      gPointY[n] = gPointY[1];
      gPointCount = static_cast<uint16_t>(n);
      count = n - 1;
      return true;
    }
  }

  for (int i = 1; i <= n - 1; ++i) {
    const double xi = gPointX[i], yi = gPointY[i];
    const double dx = gPointX[i + 1] - xi, dy = gPointY[i + 1] - yi;
    double xIn, xOut, yIn, yOut;
    if (dx > 0 || (dx == 0 && xi > xMax)) {
      xIn = xMin, xOut = xMax;
    } else {
      xIn = xMax, xOut = xMin;
    }
    if (dy > 0 || (dy == 0 && yi > yMax)) {
      yIn = yMin, yOut = yMax;
    } else {
      yIn = yMax, yOut = yMin;
    }
    const double tOutX = dx != 0 ? (xOut - xi) / dx
                                 : (xMin <= xi && xi <= xMax ? kInfinity : -kInfinity);
    const double tOutY = dy != 0 ? (yOut - yi) / dy
                                 : (yMin <= yi && yi <= yMax ? kInfinity : -kInfinity);
    const double tOut1 = tOutX < tOutY ? tOutX : tOutY;
    const double tOut2 = tOutX < tOutY ? tOutY : tOutX;
    if (!(tOut2 > 0)) continue;

    const double tInX = dx != 0 ? (xIn - xi) / dx : -kInfinity;
    const double tInY = dy != 0 ? (yIn - yi) / dy : -kInfinity;
    const double tIn2 = tInX >= tInY ? tInX : tInY;
    if (tOut1 < tIn2) {
      // The edge misses the rectangle; where it passes a corner region the
      // outline turns there.
      if (0 < tOut1 && tOut1 <= 1) {
        if (tInX < tInY) {
          append(xOut, yIn);
        } else {
          append(xIn, yOut);
        }
      }
    } else if (0 < tOut1 && tIn2 <= 1) {
      if (0 < tIn2) {
        if (tInX > tInY) {
          append(xIn, yi + tInX * dy);
        } else {
          append(xi + tInY * dx, yIn);
        }
      }
      if (tOut1 < 1) {
        if (tOutX < tOutY) {
          append(xOut, yi + tOutX * dy);
        } else {
          append(xi + tOutY * dx, yOut);
        }
      } else {
        append(gPointX[i + 1], gPointY[i + 1]);
      }
    }
    if (0 < tOut2 && tOut2 <= 1) append(xOut, yOut);
  }

  // The result goes back into the point buffer, closed by a repeat of its
  // first point; the count must also fit gPointCount.
  const int k = static_cast<int>(out.size());
  if (k + 1 > kPointBufferSize) {
    count = 0;
    gPointCount = 1;
    platform::ShowMessage(platform::MsgType::Error,
                          "Das zugeschnittene Polygon hat mehr als " +
                              std::to_string(kPointBufferSize - 1) +
                              " Punkte und kann nicht verarbeitet werden.");
    return false;
  }
  for (int j = 0; j < k; ++j) {
    gPointX[j + 1] = out[static_cast<std::size_t>(j)].x;
    gPointY[j + 1] = out[static_cast<std::size_t>(j)].y;
  }
  gPointX[k + 1] = gPointX[1];
  gPointY[k + 1] = gPointY[1];
  gPointCount = static_cast<uint16_t>(k + 1);
  count = k;
  return true;
}

bool CoordinatesFitGdiRange(int32_t a, int32_t b, int32_t c, int32_t d) {
  auto fits = [](int32_t v) { return v >= -32767 && v <= 32766; };
  return fits(a) && fits(b) && fits(c) && fits(d);
}

double EffectiveScale(int object) {
  const int layer = object == 0 ? gCurrentLayer : GetLayer(object);
  const double scale = layer >= 1 && layer <= 64 ? gLayerScale[layer] : 0.0;
  return scale != 0.0 ? scale : gDrawingScale;
}

double TrapezoidArea(int object, double x1, double y1, double x2, double y2) {
  const double f = EffectiveScale(object) * gUnitFactor;
  return std::fabs(x2 - x1) * f * ((y1 + y2) / 2.0 * f);
}

namespace {

// The number of points of the closed outline 1..n: when the last point differs
// from the first, the first is repeated as point n + 1 (written into the
// buffer when it has room; the edge counts either way).
int CloseOutline(int n, double& closeX, double& closeY) {
  closeX = gPointX[1];
  closeY = gPointY[1];
  if (gPointX[n] == gPointX[1] && gPointY[n] == gPointY[1]) return n;
  if (n + 1 <= kPointBufferSize) {
    gPointX[n + 1] = gPointX[1];
    gPointY[n + 1] = gPointY[1];
  }
  return n + 1;
}

// The first n points of the point buffer (at most its size), closed back to
// the first point, measured at the scale of the object while it lives.
class ClosedOutline {
 public:
  ClosedOutline(int object, int n)
      : scale_(EffectiveScale(object)),
        n_(std::min(n, kPointBufferSize)),
        last_(CloseOutline(n_, closeX_, closeY_)) {}
  // The number of the closing point.
  int Last() const { return last_; }
  double X(int c) const { return c <= n_ ? gPointX[c] : closeX_; }
  double Y(int c) const { return c <= n_ ? gPointY[c] : closeY_; }

 private:
  DrawingScaleOverride scale_;
  int n_;
  double closeX_ = 0.0, closeY_ = 0.0;
  int last_;
};

}  // namespace

double PolygonArea(int object, int n) {
  if (n < 2) return 0.0;
  const ClosedOutline outline(object, n);
  double sum = 0.0;
  for (int c = 1; c <= outline.Last() - 1; ++c) {
    const double xa = outline.X(c), xb = outline.X(c + 1);
    if (xa > xb) {
      sum += TrapezoidArea(object, xa, outline.Y(c), xb, outline.Y(c + 1));
    } else if (xa < xb) {
      sum -= TrapezoidArea(object, xa, outline.Y(c), xb, outline.Y(c + 1));
    }
  }
  if (gSignedArea) return sum;
  return std::fabs(RoundToThousandths(sum));
}

double PolylineLength(int object, int n) {
  if (n < 2) return 0.0;
  const ClosedOutline outline(object, n);
  double sum = 0.0;
  for (int c = 1; c <= outline.Last() - 1; ++c) {
    const double dx = outline.X(c + 1) - outline.X(c), dy = outline.Y(c + 1) - outline.Y(c);
    sum += std::sqrt(dx * dx + dy * dy);
  }
  sum = sum * gUnitFactor * gDrawingScale;
  return std::fabs(RoundToThousandths(sum));
}
