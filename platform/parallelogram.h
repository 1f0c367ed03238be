// A picture put into a parallelogram of a target's pixels, nearest pixel:
// the one rule of the canvas's parallelogram blit on images and of the
// renderer's turned pictures, which sample a picture for the pixels in view
// only and must show what the blit of the whole picture would (a picture
// far larger than its place is first reduced, and then shows nearly that).
//
// The picture's top-left, top-right and bottom-left corners go to the
// whole-pixel points p0, p1 and p2; a target pixel whose centre falls
// within the parallelogram shows the picture pixel under that centre.
#pragma once
#include <algorithm>
#include <cmath>

namespace platform {

class ParallelogramMap {
 public:
  // A picture of width x height pixels onto p0 = (x0, y0), p1, p2.
  ParallelogramMap(int width, int height, int x0, int y0, int x1, int y1, int x2, int y2)
      : width_(width), height_(height), x0_(x0), y0_(y0) {
    // The picture's pixel (u, v) lies at p0 + u (p1 - p0) / width + v (p2 - p0) / height.
    const double ux = static_cast<double>(x1 - x0) / width, uy = static_cast<double>(y1 - y0) / width;
    const double vx = static_cast<double>(x2 - x0) / height, vy = static_cast<double>(y2 - y0) / height;
    const double det = ux * vy - uy * vx;
    valid_ = width > 0 && height > 0 && det != 0;
    if (!valid_) return;
    a_ = vy / det, b_ = -vx / det, c_ = -uy / det, d_ = ux / det;
  }

  // False when the parallelogram has no area (or the picture no pixels).
  bool Valid() const { return valid_; }

  // The picture's pixel (u, v) under the centre of target pixel (x, y);
  // false when that centre lies beyond the picture.
  bool At(int x, int y, int& u, int& v) const { return At(Column(x), Row(y), u, v); }

  // The same from the parts of the sums a column and a row give, for a
  // caller that walks many pixels of each (with the same result).
  struct Terms {
    double u = 0, v = 0;
  };
  Terms Column(int x) const {
    const double cx = (x - x0_) + 0.5;
    return {a_ * cx, c_ * cx};
  }
  Terms Row(int y) const {
    const double cy = (y - y0_) + 0.5;
    return {b_ * cy, d_ * cy};
  }
  // How much a column's part grows from one column to the next.
  Terms ColumnStep() const { return {a_, c_}; }
  bool At(Terms column, Terms row, int& u, int& v) const {
    const double pu = column.u + row.u, pv = column.v + row.v;
    if (!(pu >= 0 && pu < width_ && pv >= 0 && pv < height_)) return false;
    u = static_cast<int>(pu);
    v = static_cast<int>(pv);
    return true;
  }

  // The columns of the row whose part is `row` whose centres may lie
  // within the picture: first..last, a column more on each side than the
  // sums say exactly, so that At decides at the edges. False when none may.
  bool Span(Terms row, int& first, int& last) const {
    double lo = -kFar, hi = kFar;
    // Where k * cx + r lies within [0, size), cx being the column's centre
    // less x0: an interval of cx, or none, or all of them when k is 0.
    const auto within = [&lo, &hi](double k, double r, double size) {
      if (k == 0) {
        if (!(r >= 0 && r < size)) lo = kFar, hi = -kFar;
        return;
      }
      const double t0 = -r / k, t1 = (size - r) / k;
      lo = std::max(lo, std::min(t0, t1));
      hi = std::min(hi, std::max(t0, t1));
    };
    within(a_, row.u, width_);
    within(c_, row.v, height_);
    if (!valid_ || lo > hi) return false;
    first = static_cast<int>(std::floor(std::clamp(lo + x0_ - 0.5, -kFar, kFar))) - 1;
    last = static_cast<int>(std::ceil(std::clamp(hi + x0_ - 0.5, -kFar, kFar))) + 1;
    return true;
  }

 private:
  static constexpr double kFar = 1 << 30;
  int width_, height_, x0_, y0_;
  bool valid_ = false;
  // The inverse of the placement, from a target pixel's offset to p0.
  double a_ = 0, b_ = 0, c_ = 0, d_ = 0;
};

}  // namespace platform
