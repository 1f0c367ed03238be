// Dash patterns of styled lines: lengths in pixels and the walk along a segment.
#include "render/dashes.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

int DashEntryOfStyle(int style) {
  if (style >= 2 && style <= 9) return style;
  if (style >= 70 && style <= 90) return style - 59;
  return 0;
}

bool DashLengthsInPixels(const double* dashes, double dashCount, bool builtIn, int32_t penWidth,
                         double unitsPerPixel, bool preview, bool catalogue, TDashPixels& out) {
  out.count = 0;
  // The count is a real in the table and may come from a file: keep it to 0..12.
  if (!(dashCount >= 0.5)) return false;
  int count = static_cast<int>(std::min<int64_t>(platform::Round(std::min(dashCount, 12.0)), 12));
  if (count <= 0) return false;

  // Pens below 0.15 mm count as 0.1 mm, so built-in dashes stay visible.
  double penMm = penWidth >= 1500 ? penWidth / 10000.0 : 0.1;
  double scale = unitsPerPixel;
  if (builtIn) scale /= penMm;
  if (preview) scale = 0.33;
  if (catalogue) scale = 1.0;
  if (!(scale > 0) || !std::isfinite(scale)) return false;

  double longest = 0;
  for (int i = 0; i < count; ++i) {
    double len = dashes[i] / scale;
    // A negative or broken length would walk backwards for ever: it counts as 0.
    if (!(len > 0) || !std::isfinite(len)) len = 0;
    out.length[i] = len;
    longest = std::max(longest, len);
  }
  if (longest < 1.5) return false;
  out.count = count;
  return true;
}

namespace {

// The part [lo, hi] of the walk parameter t (0..length) whose points P1 + t*f
// lie in the rectangle; false when none does.
bool VisibleRange(double x1, double y1, double fx, double fy, double length, const QRect& r,
                  double& lo, double& hi) {
  lo = 0;
  hi = length;
  auto clip = [&](double p, double dir, double minV, double maxV) {
    if (dir == 0) return p >= minV && p <= maxV;
    double a = (minV - p) / dir, b = (maxV - p) / dir;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo <= hi;
  };
  return clip(x1, fx, r.left(), r.right()) && clip(y1, fy, r.top(), r.bottom());
}

}  // namespace

void WalkDashes(QPoint p1, QPoint p2, const TDashPixels& d, const QRect& visible,
                std::vector<QPoint>& points) {
  if (d.count <= 0) return;
  const double x1 = p1.x(), y1 = p1.y();
  const double dx = p2.x() - x1, dy = p2.y() - y1;
  const double exact = std::hypot(dx, dy);
  double fx = 1, fy = 0;  // a segment without length walks towards +x
  if (exact > 0) {
    fx = dx / exact;
    fy = dy / exact;
  }
  const double L = static_cast<double>(platform::Round(exact));

  double lo, hi;
  if (!VisibleRange(x1, y1, fx, fy, L, visible, lo, hi)) return;

  // One period of the pattern: an odd number of entries alternates the pen
  // state on each repetition, so two repetitions make the period.
  double sum = 0;
  for (int i = 0; i < d.count; ++i) sum += d.length[i];
  const double period = (d.count % 2 == 0) ? sum : 2 * sum;
  double t = 0;
  if (period > 0 && lo > 2 * period) {
    // Skip whole periods that end before the visible part; the first dash kept
    // then still lies outside it, so the result equals a walk from P1.
    t = std::floor(lo / period - 1) * period;
  }

  const QPoint step(static_cast<int>(platform::Round(fx)), static_cast<int>(platform::Round(fy)));
  int dashCount = 0;
  auto at = [&](double dist) {
    return QPoint(static_cast<int>(platform::Round(x1 + dist * fx)),
                  static_cast<int>(platform::Round(y1 + dist * fy)));
  };
  auto store = [&](QPoint q) {
    if (!points.empty() && q == points.back()) q += step;
    points.push_back(q);
  };
  const size_t first = points.size();
  bool down = true;
  for (;;) {
    for (int i = 0; i < d.count; ++i) {
      const double len = d.length[i];
      if (down) {
        if (t > hi || dashCount >= kMaxDashPoints / 2 ||
            static_cast<int>(points.size() - first) >= kMaxDashPoints) {
          return;
        }
        const bool last = t + len > L;
        const double tEnd = last ? L : t + len;
        if (tEnd >= lo) {
          store(at(t));
          store(last ? p2 : at(tEnd));
          ++dashCount;
        }
        if (last) return;
        t += len;
        down = false;
      } else {
        t += len;
        down = true;
        if (t > L) return;
      }
    }
  }
}
