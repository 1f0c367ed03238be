#include "exchange/dxfspline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// A control point in homogeneous form: its coordinates times its weight,
// and the weight.
using Homogeneous = std::array<double, 4>;

// How finely the curve is followed: at least this many points along its
// length, and one more wherever it turns by this angle. The program's
// natural spline through points spaced so stays within about 0.01 % of the
// curve's size (most at its ends, where the spline runs straight out).
constexpr double kStepsAlong = 24;
constexpr double kTurnPerStep = std::numbers::pi / 24;
// Points sampled per knot span to measure length and turning.
constexpr int kProbesPerSpan = 32;
// Upper bound of the points passed on for one spline.
constexpr int kMostPoints = 4000;
// Higher degrees are taken as this one (the file's knots then do not fit).
constexpr int kHighestDegree = 15;

class SplineEvaluator {
 public:
  explicit SplineEvaluator(const DxfSpline& s) {
    const int n = static_cast<int>(s.control.size());
    p_ = std::clamp(s.degree, 1, std::min(n - 1, kHighestDegree));
    const bool weighted = static_cast<int>(s.weights.size()) == n &&
                          std::all_of(s.weights.begin(), s.weights.end(),
                                      [](double w) { return std::isfinite(w) && w > 0; });
    for (int i = 0; i < n; ++i) {
      const double w = weighted ? s.weights[i] : 1.0;
      const TCadPoint& c = s.control[i];
      points_.push_back({c.x * w, c.y * w, c.z * w, w});
    }
    knots_ = s.knots;
    if (!KnotsFit()) {
      // Uniform knots: a closed spline runs on over its first control
      // points and closes; an open one starts and ends on its end points.
      knots_.clear();
      if (s.closed) {
        for (int i = 0; i < p_; ++i) points_.push_back(points_[i]);
        for (int i = 0; i <= static_cast<int>(points_.size()) + p_; ++i) knots_.push_back(i);
      } else {
        knots_.assign(p_ + 1, 0.0);
        for (int i = 1; i < n - p_; ++i) knots_.push_back(i);
        knots_.insert(knots_.end(), p_ + 1, n - p_);
      }
    }
  }

  double Start() const { return knots_[p_]; }
  double End() const { return knots_[points_.size()]; }
  // The spans of the domain that have a length: their start knot indices.
  std::vector<int> Spans() const {
    std::vector<int> spans;
    for (int k = p_; k < static_cast<int>(points_.size()); ++k)
      if (knots_[k + 1] > knots_[k]) spans.push_back(k);
    return spans;
  }
  double Knot(int k) const { return knots_[k]; }

  // The point at parameter t of the domain (de Boor's algorithm).
  TCadPoint At(double t) const {
    const int n = static_cast<int>(points_.size());
    int k = p_;
    while (k < n - 1 && !(t < knots_[k + 1])) ++k;
    std::array<Homogeneous, kHighestDegree + 1> d;
    const int p = p_;
    for (int j = 0; j <= p; ++j) d[j] = points_[j + k - p];
    for (int r = 1; r <= p; ++r)
      for (int j = p; j >= r; --j) {
        const double lo = knots_[j + k - p], hi = knots_[j + 1 + k - r];
        const double a = hi > lo ? (t - lo) / (hi - lo) : 0.0;
        for (int c = 0; c < 4; ++c) d[j][c] = (1.0 - a) * d[j - 1][c] + a * d[j][c];
      }
    const double w = d[p][3];
    return {d[p][0] / w, d[p][1] / w, d[p][2] / w};
  }

 private:
  bool KnotsFit() const {
    const std::size_t n = points_.size();
    if (knots_.size() != n + p_ + 1) return false;
    for (std::size_t i = 0; i < knots_.size(); ++i)
      if (!std::isfinite(knots_[i]) || (i > 0 && knots_[i] < knots_[i - 1])) return false;
    return knots_[n] > knots_[p_];
  }

  int p_ = 1;
  std::vector<Homogeneous> points_;
  std::vector<double> knots_;
};

double SplinePointDistance(const TCadPoint& a, const TCadPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

}  // namespace

std::vector<TCadPoint> DxfSpline::CurvePoints() const {
  std::vector<TCadPoint> out;
  if (control.size() < 2 || Straight()) {
    out = control;
    if (closed && out.size() > 2 && SplinePointDistance(out.front(), out.back()) > 0)
      out.push_back(out.front());
    return out;
  }
  const SplineEvaluator curve(*this);
  // Probes along the curve: their parameters, points and a measure that
  // grows with the length and the turning between them.
  std::vector<double> t;
  for (const int k : curve.Spans())
    for (int j = 0; j < kProbesPerSpan; ++j)
      t.push_back(curve.Knot(k) + (curve.Knot(k + 1) - curve.Knot(k)) * j / kProbesPerSpan);
  t.push_back(curve.End());
  std::vector<TCadPoint> probe;
  for (const double u : t) probe.push_back(curve.At(u));
  double length = 0;
  for (std::size_t j = 1; j < probe.size(); ++j)
    length += SplinePointDistance(probe[j - 1], probe[j]);
  if (!(length > 0) || !std::isfinite(length)) return {probe.front(), probe.back()};
  std::vector<double> measure(probe.size(), 0.0);
  TCadPoint heading{};  // the direction of the last step of some length
  for (std::size_t j = 1; j < probe.size(); ++j) {
    const double d = SplinePointDistance(probe[j - 1], probe[j]);
    double turn = 0;
    if (d > 0) {
      const TCadPoint dir{(probe[j].x - probe[j - 1].x) / d, (probe[j].y - probe[j - 1].y) / d,
                          (probe[j].z - probe[j - 1].z) / d};
      if (heading.x != 0 || heading.y != 0 || heading.z != 0) {
        const double dot = dir.x * heading.x + dir.y * heading.y + dir.z * heading.z;
        turn = std::acos(std::clamp(dot, -1.0, 1.0));
      }
      heading = dir;
    }
    measure[j] = measure[j - 1] + d / length * kStepsAlong + turn / kTurnPerStep;
  }
  // Points at equal steps of the measure, each evaluated on the curve.
  const double total = measure.back();
  const int count = static_cast<int>(std::min<double>(std::ceil(total), kMostPoints)) + 1;
  std::size_t j = 0;
  for (int i = 0; i < count; ++i) {
    const double m = total * i / (count - 1);
    while (j + 2 < measure.size() && measure[j + 1] <= m) ++j;
    const double span = measure[j + 1] - measure[j];
    const double f = span > 0 ? std::clamp((m - measure[j]) / span, 0.0, 1.0) : 0.0;
    out.push_back(curve.At(t[j] + (t[j + 1] - t[j]) * f));
  }
  out.back() = probe.back();
  // A closed curve ends exactly where it starts.
  if (closed && SplinePointDistance(out.front(), out.back()) <= 1e-6 * length)
    out.back() = out.front();
  return out;
}

namespace {

// Points along an arc of the circle or ellipse around c (major axis m,
// minor / major ratio) from parameter a1 to a2 in radians, counter-clockwise
// or clockwise; the first point is left out, so that arcs chain.
void AppendArc(std::vector<TCadPoint>& out, TCadPoint c, double mx, double my, double ratio,
               double a1, double a2, bool ccw) {
  if (ccw) {
    while (a2 <= a1) a2 += 2 * std::numbers::pi;
  } else {
    while (a2 >= a1) a2 -= 2 * std::numbers::pi;
  }
  const int steps =
      std::clamp(static_cast<int>(std::ceil(std::fabs(a2 - a1) / (std::numbers::pi / 36))), 1, 144);
  for (int k = 1; k <= steps; ++k) {
    const double t = a1 + (a2 - a1) * k / steps, u = std::cos(t), w = std::sin(t) * ratio;
    out.push_back({c.x + u * mx - w * my, c.y + u * my + w * mx, 0});
  }
}

void AppendPoint(std::vector<TCadPoint>& out, double x, double y) {
  if (out.empty() || out.back().x != x || out.back().y != y) out.push_back({x, y, 0});
}

}  // namespace

void AppendDxfHatchEdge(std::vector<TCadPoint>& loop, const DL_HatchEdgeData& d) {
  switch (d.type) {
    case 0:  // a polyline: x, y, bulge per vertex
      // A polyline loop is this one edge. The reader hands the hatch's
      // seed points (inside points, no corners) over as a second one.
      if (!loop.empty()) break;
      for (std::size_t k = 0; k < d.vertices.size(); ++k) {
        const std::vector<double>& v = d.vertices[k];
        if (v.size() < 2) continue;
        AppendPoint(loop, v[0], v[1]);
        const std::vector<double>& w = d.vertices[(k + 1) % d.vertices.size()];
        const double b = v.size() > 2 ? v[2] : 0;
        if (b == 0 || w.size() < 2 || !std::isfinite(b)) continue;
        // The arc of the bulge: centre and radius from the chord.
        const double dx = w[0] - v[0], dy = w[1] - v[1];
        if (dx == 0 && dy == 0) continue;
        const double f = (1.0 / b - b) / 2.0;
        const TCadPoint c{(v[0] + w[0] - f * dy) / 2.0, (v[1] + w[1] + f * dx) / 2.0, 0};
        const double r = std::hypot(v[0] - c.x, v[1] - c.y);
        AppendArc(loop, c, r, 0, 1, std::atan2(v[1] - c.y, v[0] - c.x),
                  std::atan2(w[1] - c.y, w[0] - c.x), b > 0);
      }
      break;
    case 1:
      AppendPoint(loop, d.x1, d.y1);
      AppendPoint(loop, d.x2, d.y2);
      break;
    case 2: {
      // Clockwise arcs give their angles mirrored.
      const double s = d.ccw ? d.angle1 : -d.angle1, e = d.ccw ? d.angle2 : -d.angle2;
      AppendPoint(loop, d.cx + d.radius * std::cos(s), d.cy + d.radius * std::sin(s));
      AppendArc(loop, {d.cx, d.cy, 0}, d.radius, 0, 1, s, e, d.ccw);
      break;
    }
    case 3: {
      const double s = d.ccw ? d.angle1 : -d.angle1, e = d.ccw ? d.angle2 : -d.angle2;
      AppendPoint(loop, d.cx + std::cos(s) * d.mx - std::sin(s) * d.ratio * d.my,
                  d.cy + std::cos(s) * d.my + std::sin(s) * d.ratio * d.mx);
      AppendArc(loop, {d.cx, d.cy, 0}, d.mx, d.my, d.ratio, s, e, d.ccw);
      break;
    }
    case 4: {
      // A spline edge: points along the curve of its control points, else
      // the points it passes through.
      DxfSpline spline;
      spline.degree = static_cast<int>(d.degree);
      spline.closed = d.periodic;
      spline.knots = d.knots;
      if (d.rational) spline.weights = d.weights;
      for (const std::vector<double>& p : d.controlPoints)
        if (p.size() >= 2) spline.control.push_back({p[0], p[1], 0});
      if (spline.control.size() >= 2) {
        for (const TCadPoint& p : spline.CurvePoints()) AppendPoint(loop, p.x, p.y);
      } else {
        for (const std::vector<double>& p : d.fitPoints)
          if (p.size() >= 2) AppendPoint(loop, p[0], p[1]);
      }
      break;
    }
    default:
      break;
  }
}
